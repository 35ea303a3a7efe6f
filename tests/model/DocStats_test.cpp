#include "model/DocStats.h"

#include "../editor/FakeHost.h"
#include "editor/SonEdit.h"

#include <gtest/gtest.h>

namespace {

struct CharCase {
  const char *name;
  std::string text;
  std::int64_t chars;
};

class CountChars : public testing::TestWithParam<CharCase> {};

TEST_P(CountChars, CountsAsThePageDoes) {
  EXPECT_EQ(CountDocChars(GetParam().text), GetParam().chars);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountChars,
    testing::Values(CharCase{"Empty", "", 0}, CharCase{"Ascii", "abc", 3},
                    // ｶﾞｷﾞ CR LF あ: the marks and the line break are not counted.
                    CharCase{"VoicedMarksAndBreak", "\xB6\xDE\xB7\xDE\r\n\x82\xA0", 3},
                    // A trail byte equal to a voiced mark belongs to its character.
                    CharCase{"MarkAsTrailByte", "\x83\xDE\x83\xDF", 2},
                    CharCase{"LoneCrAndLfCount", "a\rb\nc", 5}, CharCase{"CrLfOnly", "\r\n\r\n", 0},
                    // A lone lead byte at the end is one character.
                    CharCase{"LoneLeadAtEnd", "a\x82", 2},
                    // Lead-range bytes pair off from the start, as the byte-kind rule does.
                    CharCase{"RunOfLeadBytes", "\x88\x9F\x9F\xDE", 2},
                    CharCase{"MarkAfterACharacter", "\x88\x9F\xDE", 1}),
    [](const auto &info) { return info.param.name; });

TEST(DocStats, CaretAndLineLabels) {
  EXPECT_EQ(CaretPosText(0, 0), "1行 1列");
  EXPECT_EQ(CaretPosText(41, 9), "42行 10列");
  TDocInfo selection;
  EXPECT_EQ(LinesLabel(selection), "-");
  TDocInfo whole;
  whole.Lines = 2;
  EXPECT_EQ(LinesLabel(whole), "2");
}

struct Doc {
  FakeHost host;
  ZIvoVodu ed{host};
  explicit Doc(const std::string &text) {
    ed.SetClientSize(800, 600);
    ed.SetColumn(10);
    ed.SetWordWrap(true);
    ed.SetText(text);
  }
};

TEST(DocStats, NothingSelectedGivesZerosAndNoLineCount) {
  Doc d("abc\r\ndef");
  const TDocInfo info = AnalyseDocument(d.ed, false);
  EXPECT_EQ(info.Chars, 0);
  EXPECT_EQ(info.Bytes, 0);
  EXPECT_EQ(LinesLabel(info), "-");
}

TEST(DocStats, WholeTextCountsMarksAndBreaksAsThePageDoes) {
  // ｶﾞｷﾞ, a line break and あ.
  Doc d("\xB6\xDE\xB7\xDE\r\n\x82\xA0");
  const TDocInfo info = AnalyseDocument(d.ed, true);
  EXPECT_EQ(info.Bytes, 8);
  EXPECT_EQ(info.Chars, 3);
  EXPECT_EQ(info.Lines, 2);
}

TEST(DocStats, SelectionAndCaretInLogicalTerms) {
  // Line 2 wraps: its second row starts at byte 10 of the line.
  Doc d("x\r\n0123456789abcdef\r\nz");
  d.ed.SetSelection(2, 1, 3, 2); // "23456789" "abc"
  const TDocInfo info = AnalyseDocument(d.ed, false);
  EXPECT_EQ(info.Bytes, 11);
  EXPECT_EQ(info.Chars, 11);
  EXPECT_EQ(info.Caret, "2行 14列");
  EXPECT_EQ(DisplayPosText(d.ed), "3行 4列（表示行）");
}

TEST(DocStats, EmptyDocument) {
  Doc d("");
  const TDocInfo info = AnalyseDocument(d.ed, true);
  EXPECT_EQ(info.Bytes, 0);
  EXPECT_EQ(info.Chars, 0);
  EXPECT_EQ(info.Lines, 1);
  EXPECT_EQ(info.Caret, "1行 1列");
}

} // namespace
