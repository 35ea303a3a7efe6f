// The line store's text of a file, made piece by piece, against the store
// itself reading the file: the same bytes however the file is cut, above all
// at the end of a CR LF file, where a run of CR and NUL bytes pairs up.
#include "tools/StoreText.h"

#include "editor/Sonstrings.h"
#include "jtext/jconvert.h"
#include "tests/support/PieceTexts.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using piecetexts::InPieces;
using piecetexts::Shown;

TEST(StoreText, EveryCutGivesTheTextTheStoreReads) {
  std::vector<std::string> texts = piecetexts::AllTexts();
  // Files that end in runs of CR and NUL bytes, of each kind of first break.
  for (const std::string &end : {"\r"s, "\r\r"s, "\0"s, "\0\0\0"s, "\r\n\r\0\0\r"s})
    for (const std::string &start : {"a\r\nb"s, "a\nb"s, "a\rb"s, "ab"s})
      texts.push_back(start + end);
  texts.push_back("x\r\n"s + std::string(5, '\0'));
  texts.push_back("x\r\n"s + std::string(6, '\0'));
  TempDir dir;
  const std::string file = dir.File("text");
  for (const std::string &bytes : texts) {
    WriteBytes(file, bytes);
    TSonStrings rows;
    rows.LoadFromFile(file);
    const std::string expected = rows.GetText();
    for (std::size_t step : {1, 2, 5, 1000}) {
      TStoreTextStream store(DetectLineEnd(bytes));
      EXPECT_EQ(InPieces(bytes, step,
                         [&](std::string_view t, bool last, std::string &out) {
                           return store.Put(t, last, out);
                         }),
                expected)
          << Shown(bytes) << ", step " << step;
    }
  }
}

} // namespace
