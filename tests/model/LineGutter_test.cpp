#include "model/LineGutter.h"

#include "../editor/FakeHost.h"
#include "../editor/RecordingSurface.h"
#include "editor/SonEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Doc {
  FakeHost host;
  ZIvoVodu ed{host};
  FixedMetrics gutterMetrics{7, 19};
  RecordingSurface s;
  explicit Doc(const std::string &text, int rows = 8) {
    ed.SetColumn(10);
    ed.SetWordWrap(true);
    ed.SetTopMargin(4);
    ed.ApplySettings();
    ed.SetClientSize(400, 4 + rows * ed.LinePitch());
    ed.SetText(text);
  }
  // What each row band of the pane shows, with the blanks trimmed off.
  std::vector<std::string> Shown(int width = 50) {
    s.Clear();
    PaintLineGutter(ed, s, gutterMetrics, width, 300);
    std::vector<std::string> out;
    for (const auto &c : s.Texts()) {
      EXPECT_EQ(c.y, static_cast<int>(out.size()) * ed.LinePitch() + ed.TopMargin());
      EXPECT_EQ(c.x + gutterMetrics.TextWidth(c.text), width - 10) << "right-aligned";
      EXPECT_EQ(c.text.substr(0, 4), "    ");
      out.push_back(c.text.substr(4));
    }
    return out;
  }
};

TEST(LineGutter, NumbersLogicalLinesAndLeavesContinuationRowsBlank) {
  // Line 2 wraps over three rows at column 10.
  Doc d("one\r\n" + std::string(25, 'x') + "\r\nthree", 7);
  ASSERT_EQ(d.ed.RowCount(), 5);
  EXPECT_EQ(d.Shown(), (std::vector<std::string>{"1", "2", "", "", "3", "", ""}));
}

TEST(LineGutter, FollowsTheTopRowAndGreyOnWhite) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "line\r\n";
  Doc d(text, 5);
  d.ed.SetTopRow(30);
  EXPECT_EQ(d.Shown(), (std::vector<std::string>{"31", "32", "33", "34", "35"}));
  for (const auto &c : d.s.Texts()) {
    EXPECT_EQ(c.textColor, clGray);
    EXPECT_EQ(c.bkColor, clWhite);
  }
  // The edge line at the right, grey, over the full height.
  auto edges = d.s.LinesIn(clGray);
  ASSERT_FALSE(edges.empty());
  EXPECT_EQ(edges.front().x, 49);
  EXPECT_EQ(edges.front().y2, 300);
}

TEST(LineGutter, ClearsBelowTheLastRow) {
  Doc d("a\r\nb", 6);
  d.Shown();
  // The strip below the two rows is filled white, short of the edge line.
  bool cleared = false;
  for (const auto &f : d.s.Fills())
    cleared |= f.rect.top == 2 * d.ed.LinePitch() + 4 && f.rect.right == 49 && f.color == clWhite;
  EXPECT_TRUE(cleared);
}

TEST(LineGutter, LayoutChangesOnlyWhenTheNumbersMove) {
  Doc d("one\r\ntwo\r\nthree", 6);
  const TGutterLayout before = GutterLayout(d.ed);
  EXPECT_EQ(before.Labels, (std::vector<std::string>{"1", "2", "3", "", "", ""}));
  EXPECT_EQ(before.TextRows, 3);
  d.ed.MoveCaretTo(1, 1, 0);
  d.ed.TypeText("x"); // within a line: the pane need not be repainted
  EXPECT_EQ(GutterLayout(d.ed), before);
  d.ed.TypeText("\r\n");
  EXPECT_NE(GutterLayout(d.ed), before);
  EXPECT_EQ(GutterLayout(d.ed).TextRows, 4);
}

} // namespace
