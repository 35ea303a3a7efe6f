/*
 * Pins the rules that turn stored settings into dialog field values and back. Plain functions are
 * fed literals and tables, while the notepad test changes a settings record in place and compares
 * it with an expected copy.
 */
#include "model/CnfRules.h"

#include <gtest/gtest.h>

namespace {

TEST(CnfRules, ExtensionFieldBothWays) {
  EXPECT_EQ(ExtFieldFromFileExt("*.txt;*.htm;*.html;*.shtml;*.cgi"), "txt htm html shtml cgi");
  EXPECT_EQ(FileExtFromExtField("txt log"), "*.txt;*.log");
  EXPECT_EQ(FileExtFromExtField(""), "*.");
  // What the field shows reads back as the setting it came from.
  const std::string stored = "*.txt;*.htm;*.html;*.shtml;*.cgi";
  EXPECT_EQ(FileExtFromExtField(ExtFieldFromFileExt(stored)), stored);
}

TEST(CnfRules, NumberFieldsArePulledIntoRange) {
  // Text that is not wholly a number gives the low end of the range, so "12x" yields 2 rather than
  // 12. Numbers too long for an int still go to the end their sign points to.
  struct {
    const char *text;
    TCnfRange range;
    int value;
  } cases[] = {
      {"700", WidthRange, 700},
      {"100", WidthRange, 320},
      {"5000", WidthRange, 960},
      {"", ColumnRange, 60},
      {"abc", ColumnRange, 60},
      {"12x", TabCountRange, 2},
      {"-5", TabCountRange, 2},
      {" 7 ", TabCountRange, 7},
      {"+90", ColumnRange, 90},
      {"99999999999999999999", HeightRange, 720},
      {"-99999999999999999999", HeightRange, 240},
  };
  for (const auto &c : cases)
    EXPECT_EQ(NumberFieldValue(c.text, c.range), c.value) << c.text;
  // Values read from the file are used as they are until the dialog pulls them in.
  EXPECT_EQ(PullIntoRange(20, ColumnRange), 60);
}

TEST(CnfRules, EnclosureIntervalSnaps) {
  // Zero and below give 0, 1 to 199 rise to 200, and anything above 1000 comes down to 1000.
  const std::pair<int, int> cases[] = {{0, 0},     {1, 200},     {150, 200},   {199, 200},
                                       {200, 200}, {1000, 1000}, {1001, 1000}, {-3, 0}};
  for (auto [in, out] : cases)
    EXPECT_EQ(SnapKakomiInterval(in), out) << in;
}

TEST(CnfRules, CodeListsReadBackAsZeroWhenOutside) {
  // Settings count from 1 and list items from 0; the second argument is the highest valid setting.
  EXPECT_EQ(CodeListItem(1, 2), 0);
  EXPECT_EQ(CodeListItem(2, 2), 1);
  for (int bad : {0, 3, -1, 99}) {
    EXPECT_EQ(CodeListItem(bad, 2), -1) << bad;
    // Item -1 reads back as 0, so a stored 99 does not survive the round trip.
    EXPECT_EQ(CodeSettingFromItem(CodeListItem(bad, 2)), 0) << bad;
  }
  EXPECT_EQ(CodeSettingFromItem(CodeListItem(3, 3)), 3);
}

TEST(CnfRules, NotepadModeSwitchesOffOnlyTheDisplayExtras) {
  TTvlCnf cnf = DefaultTvlCnf("/home/u/Desktop/");
  cnf.ShowLN = cnf.ShowCN = cnf.ShowUL = cnf.ShowEOF = true;
  cnf.AutoIndent = true;
  // Copied after the extras are switched on, so whole-record equality also shows that no other
  // field moved.
  TTvlCnf expected = cnf;
  expected.VToolBar = expected.ShowLN = expected.ShowCN = expected.ShowUL = false;
  expected.ShowCR = expected.ShowDS = expected.ShowEOF = expected.ShowTab = false;
  ApplyNotepadMode(cnf);
  EXPECT_EQ(cnf, expected);
  EXPECT_TRUE(cnf.WordWrap);
  EXPECT_TRUE(cnf.AutoIndent);
  EXPECT_TRUE(cnf.VStatusBar);
}

} // namespace
