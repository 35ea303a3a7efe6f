// Real UTF-8 Japanese text: every Japanese manual page of manpages-ja that
// holds only characters Shift-JIS has, read as the document window reads a
// file and written back in the code and line break it was read with, comes
// back byte for byte.
#include "model/DocCodec.h"

#include "jtext/jconvert.h"
#include "tests/support/OpenBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const char kManDir[] = "/usr/share/man/ja";

std::string Gunzip(const fs::path &page) {
  const std::string command = "gzip -dc '" + page.string() + "'";
  std::string out;
  if (FILE *p = ::popen(command.c_str(), "r")) {
    char buf[65536];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
      out.append(buf, n);
    if (::pclose(p) != 0) out.clear();
  }
  return out;
}

// The file opened as the document window opens it, and encoded for saving
// again in the code and line break it was opened with.
struct RoundTrip {
  std::string saved;
  long lost = -1;
};

RoundTrip OpenAndSave(const std::string &bytes) {
  const TOpenedBytes opened = OpenBytes(bytes, TCodeSettings(), nullptr, nullptr);
  const TLoadedText &doc = opened.Loaded;
  if (!IsUtf8JCode(doc.JCode)) return {};
  return {EncodeForSaving(doc.Text, doc.JCode, opened.RCode, doc.Unconverted, doc.Utf8.pairs),
          doc.Utf8.lost};
}

TEST(Utf8ManPages, EveryPageWithShiftJisCharactersOnlyRoundTrips) {
  ASSERT_TRUE(fs::is_directory(kManDir)) << "manpages-ja is not installed (scripts/deps.sh)";
  long same = 0, lossy = 0;
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(kManDir)) {
    if (!e.is_regular_file() || e.is_symlink() || e.path().extension() != ".gz") continue;
    const std::string bytes = Gunzip(e.path());
    if (DetectUtf8(bytes) == jcAscii) continue; // not UTF-8 text
    const RoundTrip r = OpenAndSave(bytes);
    ASSERT_GE(r.lost, 0) << e.path();
    if (r.lost > 0) {
      ++lossy;
      continue;
    }
    ++same;
    ASSERT_EQ(r.saved.size(), bytes.size()) << e.path();
    ASSERT_TRUE(r.saved == bytes) << e.path();
  }
  // The package holds about a thousand pages; most are Shift-JIS clean.
  EXPECT_GT(same, 500) << "too few pages were tried; is manpages-ja complete?";
  std::printf("%ld pages came back byte for byte, %ld hold characters Shift-JIS lacks\n", same,
              lossy);
}

} // namespace
