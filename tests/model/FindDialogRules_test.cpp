// The find dialog's rules: the multi-line switch and its put-aside lines,
// the direction after a press, the replacement question and its answers, and
// the notice and report texts.
#include "model/FindDialogRules.h"

#include <gtest/gtest.h>

namespace {

TEST(FindDialogRules, SingleLineModePutsLinesAsideAndGetsThemBack) {
  TFindDialogState s;
  std::string find = "one", after = "x";
  // Pasting two lines into the single-line field switches multi-line mode on.
  ASSERT_TRUE(s.FindTextChanged("one\ntwo"));
  find = "one\ntwo";
  s.ToggleMultiLine(find, after);
  EXPECT_TRUE(s.MultiLineMode);
  EXPECT_EQ(find, "one\ntwo");
  // Off: the first line stays, the second is put aside; on again: it is back.
  s.ToggleMultiLine(find, after);
  EXPECT_FALSE(s.MultiLineMode);
  EXPECT_EQ(find, "one");
  EXPECT_EQ(s.FindTail, "two");
  s.ToggleMultiLine(find, after);
  EXPECT_EQ(find, "one\ntwo");
  EXPECT_EQ(s.FindTail, "");
}

TEST(FindDialogRules, EditingForgetsTheTail) {
  TFindDialogState s;
  s.MultiLineMode = true;
  std::string find = "a\r\nb\nc", after = "r1\nr2";
  s.ToggleMultiLine(find, after);
  EXPECT_EQ(find, "a");
  EXPECT_EQ(s.FindTail, "b\nc");
  EXPECT_EQ(after, "r1");
  EXPECT_EQ(s.ReplaceTail, "r2");
  EXPECT_FALSE(s.FindTextChanged("ab"));
  EXPECT_FALSE(s.AfterTextChanged("r"));
  after = "r";
  find = "ab";
  s.ToggleMultiLine(find, after);
  EXPECT_EQ(find, "ab");
  EXPECT_EQ(after, "r");
  // In multi-line mode a line break is the text's own: no switch.
  EXPECT_FALSE(s.FindTextChanged("a\nb"));
  EXPECT_FALSE(s.AfterTextChanged("a\nb"));
}

TEST(FindDialogRules, DirectionAfterAPress) {
  using D = TFindDirection;
  EXPECT_EQ(DirectionAfterPress(D::FromTop, false), D::Down);
  EXPECT_EQ(DirectionAfterPress(D::Up, false), D::Up);
  EXPECT_EQ(DirectionAfterPress(D::Down, false), D::Down);
  EXPECT_EQ(DirectionAfterPress(D::Down, true), D::FromTop);
  EXPECT_EQ(DirectionAfterPress(D::Up, true), D::FromTop);
}

TEST(FindDialogRules, ReplacementQuestionAndAnswers) {
  EXPECT_EQ(ReplaceQuestion("abc"), "\"abc\"に置換しますか？");
  EXPECT_EQ(ReplaceQuestion("a\r\nb"), "置換しますか？");
  ASSERT_EQ(ReplaceChoices().size(), 4u);
  EXPECT_EQ(ReplaceChoices()[2], "以降全て置換する");
  struct {
    int choice;
    bool change, kakunin, abort;
  } cases[] = {{1, true, true, false},
               {2, false, true, false},
               {3, true, false, false},
               {4, true, true, true}};
  for (auto c : cases) {
    bool change = true, kakunin = true, abort = false;
    ApplyReplaceAnswer(c.choice, change, kakunin, abort);
    EXPECT_EQ(change, c.change) << c.choice;
    EXPECT_EQ(kakunin, c.kakunin) << c.choice;
    EXPECT_EQ(abort, c.abort) << c.choice;
  }
}

TEST(FindDialogRules, NoticeAndReports) {
  EXPECT_EQ(NotFoundNotice("abc"), "検索結果：「abc」が見つかりませんでした");
  EXPECT_EQ(ReplaceOutcome(5, false), "5ヶ所置換しました");
  EXPECT_EQ(ReplaceOutcome(1, true), "1ヶ所置換しました");
  EXPECT_EQ(ReplaceOutcome(0, true), "置換文字列が見つかりませんでした");
  EXPECT_EQ(ReplaceOutcome(0, false), "置換は行われませんでした");
}

} // namespace
