#include "jtext/CrLfText.h"

#include "jtext/jconvert.h"
#include "tests/support/SlowDocumentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The first line break as a reader sees it, the file coming in pieces of
// `piece` bytes.
int FirstBreakInPieces(const std::string &bytes, std::size_t piece) {
  TFirstBreak first;
  std::string head;
  for (std::size_t at = 0;; at += piece) {
    head.append(bytes, std::min(at, bytes.size()), piece);
    if (first.Look(head, at + piece >= bytes.size())) return first.LineEnd();
  }
}

std::string BuiltInPieces(const std::string &bytes, std::size_t piece) {
  std::string text;
  TCrLfTextBuilder builder(text);
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    builder.Take(bytes.data() + at, std::min(piece, bytes.size() - at));
  builder.End();
  EXPECT_EQ(builder.LineEnd(), DetectLineEnd(bytes));
  return text;
}

} // namespace

TEST(CrLfText, TheFirstBreakDecidesAcrossPieceBoundaries) {
  const std::string longLine(65535, 'x'); // one byte short of a whole piece
  struct Case {
    std::string bytes;
    int want;
  } cases[] = {
      {"", leNone},
      {"abc", leNone},
      {"a\0b"s, leNone}, // a NUL is no line break
      {"a\nb\r\n", leLf},
      {"a\rb\n", leCr},
      {"ab\r\n", leCrLf},
      {"a\r", leCr},
      {longLine + "\r\n", leCrLf}, // the CR is the last byte of the first piece
      {longLine + "\rx", leCr},
      {longLine + "\r", leCr},
      {longLine + "x\n", leLf},
      {std::string(200000, 'y') + "\r\nz", leCrLf},
  };
  for (const Case &c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{65536}, c.bytes.size() + 1})
      EXPECT_EQ(FirstBreakInPieces(c.bytes, piece), c.want) << c.bytes.size() << " bytes";
    EXPECT_EQ(FirstLineBreak(c.bytes), c.want) << c.bytes.size() << " bytes, whole";
    EXPECT_EQ(DetectLineEnd(c.bytes), c.want) << c.bytes.size() << " bytes, DetectLineEnd";
  }
}

// The text built from pieces is the row store's text of the file, whatever
// the pieces cut: a CR LF pair, a run of CR and NUL bytes at the end, the
// first line break itself.
TEST(CrLfText, TheBuiltTextIsTheRowStoresText) {
  const std::vector<std::string> cases = {
      "",          "abc",         "a\r\nb",       "a\r\nb\r",  "a\r\nb\r\r\r", "a\r\nb\r\0"s,
      "a\r\nb\0"s, "\0\0a\r\nb"s, "a\0b\nc\0\n"s, "a\rb\nc\r", "abc\r",        "\0\0\0"s,
      "a\nb\r\n",  "\r\n\r\n\0"s, "x\r\n\r\0\r"s,
  };
  for (const std::string &bytes : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}})
      EXPECT_EQ(BuiltInPieces(bytes, piece), SlowDocumentText(bytes))
          << testing::PrintToString(bytes) << " piece " << piece;
  std::mt19937 rng(11);
  const std::vector<std::string> parts = {"\r", "\n", "\r\n", "\0"s, "a", "\x82\xa0", " "};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    for (std::size_t n = rng() % 40; bytes.size() < n;)
      bytes += parts[rng() % parts.size()];
    const std::size_t piece = 1 + rng() % 7;
    ASSERT_EQ(BuiltInPieces(bytes, piece), SlowDocumentText(bytes))
        << testing::PrintToString(bytes) << " piece " << piece;
  }
}

TEST(CrLfText, NextByteScansOnceAndFirstOf2FindsTheEarlier) {
  const std::string text = "ab\0cd\0e"s;
  const char *end = text.data() + text.size();
  TNextByte nul(end, '\0');
  EXPECT_EQ(nul.From(text.data()), text.data() + 2);
  EXPECT_EQ(nul.From(text.data() + 1), text.data() + 2);
  EXPECT_EQ(nul.From(text.data() + 3), text.data() + 5);
  EXPECT_EQ(nul.From(text.data() + 6), end);
  EXPECT_EQ(FirstOf2(text.data(), end, 'd', 'b'), text.data() + 1);
  EXPECT_EQ(FirstOf2(text.data(), end, 'x', 'y'), end);
}
