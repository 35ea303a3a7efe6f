// Real UTF-8 Japanese text: every Japanese manual page of manpages-ja (some
// hold characters Shift-JIS lacks), read as the document window reads a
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
  bool beyond = false; // it held characters Shift-JIS lacks
};

RoundTrip OpenAndSave(const std::string &bytes) {
  const TOpenedBytes opened = OpenBytes(bytes, TCodeSettings(), nullptr, nullptr);
  const TLoadedText &doc = opened.Loaded;
  if (!IsUtf8JCode(doc.JCode)) return {};
  return {EncodeForSaving(doc.Text, doc.JCode, opened.RCode, doc.Unconverted, doc.Utf8.pairs,
                          nullptr, &doc.Utf8.table),
          doc.Utf8.lost, !doc.Utf8.table.Empty()};
}

TEST(Utf8ManPages, EveryPageRoundTrips) {
  ASSERT_TRUE(fs::is_directory(kManDir)) << "manpages-ja is not installed (scripts/deps.sh)";
  long same = 0, beyond = 0;
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(kManDir)) {
    if (!e.is_regular_file() || e.is_symlink() || e.path().extension() != ".gz") continue;
    const std::string bytes = Gunzip(e.path());
    if (DetectUtf8(bytes) == jcAscii) continue; // not UTF-8 text
    const RoundTrip r = OpenAndSave(bytes);
    ASSERT_EQ(r.lost, 0) << e.path();
    ++same;
    if (r.beyond) ++beyond;
    ASSERT_EQ(r.saved.size(), bytes.size()) << e.path();
    ASSERT_TRUE(r.saved == bytes) << e.path();
  }
  // The package holds about a thousand pages; most are Shift-JIS clean.
  EXPECT_GT(same, 500) << "too few pages were tried; is manpages-ja complete?";
  std::printf("%ld pages came back byte for byte, %ld of them with characters Shift-JIS lacks\n",
              same, beyond);
}

} // namespace
