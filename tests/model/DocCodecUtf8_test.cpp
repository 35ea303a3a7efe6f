// The document's codec decisions for UTF-8 files.
#include "model/DocCodec.h"

#include "jtext/jconvert.h"
#include "tests/support/OpenBytes.h"

#include <gtest/gtest.h>

namespace {

TLoadedText Open(std::string_view bytes, const TCodeSettings &s, const TAskFn &ask,
                 const TTellFn &tell) {
  return OpenBytes(bytes, s, ask, tell).Loaded;
}

const std::string kWaveYen = "9\xE6\x99\x82\xE3\x80\x9C\xC2\xA5"
                             "5\r\n"; // 9時〜¥5

TEST(OpeningUtf8, Utf8IsDecidedBeforeTheOtherCodesAndConverted) {
  int asked = 0;
  std::vector<std::string> told;
  TAskFn ask = [&](const std::string &, const std::vector<std::string> &, int) { return ++asked; };
  TTellFn tell = [&](const std::string &t) { told.push_back(t); };
  const TCodeSettings s{jciEuc, rciCrLf, true, true};
  TLoadedText plain = Open(kWaveYen, s, ask, tell);
  EXPECT_EQ(plain.JCode, jciUtf8);
  // YEN SIGN takes a code of the user-defined area (from the top down), the
  // backslash staying itself.
  EXPECT_EQ(plain.Text, "9\x8E\x9E\x81\x60\xF9\xFC"
                        "5\r\n");
  EXPECT_FALSE(plain.Unconverted);
  TLoadedText marked = Open("\xEF\xBB\xBF"
                            "abc",
                            s, ask, tell);
  EXPECT_EQ(marked.JCode, jciUtf8Bom);
  EXPECT_EQ(marked.Text, "abc");
  // ASCII stays ASCII and takes DefJCT, as before.
  EXPECT_EQ(Open("abc", s, ask, tell).JCode, jciEuc);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(told.empty());
  // An emoji takes the next code, and nothing is told.
  TLoadedText emoji = Open("a\xF0\x9F\x98\x80", s, ask, tell);
  EXPECT_EQ(emoji.Text, "a\xF9\xFC");
  EXPECT_EQ(emoji.Utf8.table.Text(0xF9FC), "\xF0\x9F\x98\x80");
  EXPECT_EQ(emoji.Utf8.lost, 0);
  EXPECT_TRUE(told.empty());
}

TEST(OpeningUtf8, ALineWithoutBreakFollowsUtf8WithLf) {
  const TCodeSettings s{jciSjis, rciCr, true, true};
  EXPECT_EQ(DecideRCode(leNone, jciUtf8, rciCrLf, s), rciLf);
  EXPECT_EQ(DecideRCode(leNone, jciUtf8Bom, rciCrLf, s), rciLf);
  EXPECT_EQ(DecideRCode(leCrLf, jciUtf8, rciLf, s), rciCrLf);
}

// Opened, left alone and saved in the code and line break it was opened
// with, a UTF-8 file comes back byte for byte.
TEST(OpeningUtf8, SavingWritesTheFileBack) {
  const TCodeSettings s;
  for (const std::string &file : {kWaveYen, "\xEF\xBB\xBF" + kWaveYen}) {
    std::string lf = ChangeLineEnds(file, leLf);
    TLoadedText doc = Open(file, s, nullptr, nullptr);
    EXPECT_EQ(EncodeForSaving(doc.Text, doc.JCode, rciCrLf, false, doc.Utf8.pairs, nullptr,
                              &doc.Utf8.table),
              file);
    EXPECT_EQ(EncodeForSaving(doc.Text, doc.JCode, rciLf, false, doc.Utf8.pairs, nullptr,
                              &doc.Utf8.table),
              lf);
  }
  // A Shift-JIS document saved as UTF-8 gets the forms iconv gives.
  EXPECT_EQ(EncodeForSaving("\x81\x60\r\n", jciUtf8Bom, rciLf, false),
            "\xEF\xBB\xBF\xEF\xBD\x9E\n");
  // Text shown unconverted (JIS) is turned into Shift-JIS first.
  EXPECT_EQ(EncodeForSaving("\x1B$B0!\x1B(B", jciUtf8, rciCrLf, true), "\xE4\xBA\x9C");
}

} // namespace
