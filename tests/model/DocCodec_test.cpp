/*
 * Feeds small byte strings in Shift-JIS, EUC-JP and JIS through opening, the line-break choice and
 * encoding for saving, and compares the results with tables of expected values. The opening test
 * swaps the dialogs for recorders, so a row fixes not only the decoded text and code but also
 * whether a question or a warning appeared.
 */
#include "model/DocCodec.h"

#include "jtext/jconvert.h"
#include "tests/support/OpenBytes.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

const std::string SjisAi = "\x82\xa0\x82\xa2"; // あい
const std::string EucAi = "\xa4\xa2\xa4\xa4";  // あい (also valid Shift-JIS)
// As Shift-JIS, B0, A1 and A4 would be half-width katakana and F3 a lead byte with no trail, so
// only EUC-JP fits and no question is needed.
const std::string EucAn = "\xb0\xa1\xa4\xf3";  // 亜ん (decided EUC-JP)
const std::string SjisAn = "\x88\x9f\x82\xf1"; // 亜ん
const std::string HalfKana = "\xb1\xb2\xb3";   // ｱｲｳ in Shift-JIS
const std::string HalfKanaEuc = "\x8e\xb1\x8e\xb2\x8e\xb3";
// Between the escapes, 30 21 is the EUC-JP pair B0 A1 with the high bits cleared.
const std::string Jis = "\x1b$B\x30\x21\x1b(B"; // 亜 in JIS

// Stands in for the question dialog: answer 1 takes the first choice, Shift-JIS, and 2 the second,
// EUC-JP. The function from fn() holds this object's address, so the object must outlive it.
struct Asked {
  std::vector<std::string> texts;
  std::vector<int> defaults;
  int answer = 2;
  TAskFn fn() {
    return [this](const std::string &t, const std::vector<std::string> &c, int d) {
      texts.push_back(t + "|" + c.at(0) + "|" + c.at(1));
      defaults.push_back(d);
      return answer;
    };
  }
};

} // namespace

// Plain ASCII, binary and JIS take DefJCT as their code (1 Shift-JIS, 2 EUC-JP). Ambiguous bytes
// do not: with the dialog off, EucAi opens as EUC-JP although DefJCT is 1.
TEST(Opening, CharacterCodeDecisions) {
  struct Case {
    std::string text;
    int defJCT;
    bool dialog;
    int answer;
    int jcode;
    std::string shown;
    bool asked, warned, unconverted;
  } cases[] = {
      {SjisAi, 2, true, 0, jciSjis, SjisAi, false, false, false},
      {EucAn, 1, true, 0, jciEuc, SjisAn, false, false, false},
      {"abc\r\n", 2, true, 0, jciEuc, "abc\r\n", false, false, false},
      {"abc", 1, true, 0, jciSjis, "abc", false, false, false},
      {HalfKana, 1, true, 1, jciSjis, HalfKana, true, false, false},
      {EucAi, 1, true, 2, jciEuc, SjisAi, true, false, false},
      {EucAi, 1, false, 0, jciEuc, SjisAi, false, false, false},
      // Binary and JIS stay as they are, even with EUC-JP as the default.
      {std::string("a\x01\xa4\xa2", 4), 2, true, 0, jciEuc, std::string("a\x01\xa4\xa2", 4), false,
       true, true},
      {Jis, 1, true, 0, jciSjis, Jis, false, true, true},
  };
  for (const Case &c : cases) {
    TCodeSettings s;
    s.DefJCT = c.defJCT;
    s.Dialog = c.dialog;
    Asked asked;
    asked.answer = c.answer;
    std::vector<std::string> told;
    TLoadedText r =
        OpenBytes(c.text, s, asked.fn(), [&](const std::string &t) { told.push_back(t); }).Loaded;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(r.JCode, c.jcode);
    EXPECT_EQ(r.Text, c.shown);
    EXPECT_EQ(r.Unconverted, c.unconverted);
    EXPECT_EQ(asked.texts.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asked.texts[0],
                "文字コードを判別出来ませんでした|Shift-JISとして開く|EUC-JPとして開く");
      // The preselected choice is EUC-JP even though DefJCT is 1 in the rows that ask.
      EXPECT_EQ(asked.defaults[0], 2);
    }
    // A wrong count ends the test here, before told[0] is read.
    ASSERT_EQ(told.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(told[0].rfind("未対応文字コード又はバイナリファイルです\r\n", 0), 0u);
    }
  }
}

// A break found in the file wins over its code, so EUC-JP with CR LF stays CR LF. Without one,
// RforJ gives Shift-JIS CR LF and EUC-JP LF; with RforJ off the current setting stays.
TEST(DecideRCode, FollowsTheFirstBreakElseTheCode) {
  struct Case {
    int lineEnd, jcode, current;
    bool rforJ;
    int want;
  } cases[] = {
      {leCrLf, jciEuc, rciCr, true, rciCrLf}, {leCr, jciSjis, rciLf, true, rciCr},
      {leLf, jciSjis, rciCrLf, true, rciLf},  {leNone, jciSjis, rciCr, true, rciCrLf},
      {leNone, jciEuc, rciCr, true, rciLf},   {leNone, jciEuc, rciCr, false, rciCr},
  };
  for (const Case &c : cases) {
    TCodeSettings s;
    s.RforJ = c.rforJ;
    EXPECT_EQ(DecideRCode(c.lineEnd, c.jcode, c.current, s), c.want) << c.lineEnd << " " << c.jcode;
  }
}

// The input rows hold CR LF, which becomes the requested break: "a\r\nb" with rciCr gives "a\rb".
TEST(EncodeForSaving, CodesAndLineBreaks) {
  struct Case {
    std::string text;
    int jcode, rcode;
    bool unconverted;
    std::string want;
  } cases[] = {
      {"a\r\nb\r\n", jciSjis, rciCrLf, false, "a\r\nb\r\n"},
      {"a\r\nb\r\n", jciDefault, rciLf, false, "a\nb\n"},
      {"a\r\nb", jciSjis, rciCr, false, "a\rb"},
      {SjisAn + "\r\n", jciEuc, rciLf, false, EucAn + "\n"},
      // Half-width katakana alone is ambiguous when detected again; the
      // document is Shift-JIS, so it is converted all the same.
      {HalfKana, jciEuc, rciCrLf, false, HalfKanaEuc},
      // Shown unconverted: detected again (JIS becomes EUC-JP, binary stays).
      {Jis, jciEuc, rciCrLf, true, "\xb0\xa1"},
      {std::string("\x01\x82\xa0", 3), jciEuc, rciCrLf, true, std::string("\x01\x82\xa0", 3)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(EncodeForSaving(c.text, c.jcode, c.rcode, c.unconverted), c.want) << c.text;
}
