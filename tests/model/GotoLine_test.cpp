/*
 * Checks the range offered for a line number, the parsing of the typed number and the caret move
 * that follows. The tests use an editor ten columns wide, so a long logical line takes several
 * rows and line numbers differ from row numbers.
 */
#include "model/GotoLine.h"

#include "../editor/FakeHost.h"
#include "editor/SonEdit.h"

#include <gtest/gtest.h>

namespace {

struct Doc {
  FakeHost host;
  ZIvoVodu ed{host};
  explicit Doc(const char *text) {
    ed.SetClientSize(800, 600);
    ed.SetColumn(10);
    ed.SetText(text);
  }
};

TEST(GotoLine, RangeFollowsTheCaretAndTheRows) {
  Doc d("0123456789ABC\r\nx\r\ny"); // rows: 2 for line 1, then 1 and 1
  d.ed.MoveCaretTo(0, 3, 0);
  const TGotoLineRange r = GotoLineRange(d.ed);
  EXPECT_EQ(r.Value, 3);
  EXPECT_EQ(r.Min, 1);
  // Max comes from the rows, not the logical lines: four rows give 5, though the text has three
  // lines.
  EXPECT_EQ(r.Max, d.ed.RowCount() + 1);
}

TEST(GotoLine, ParsesTheFieldIntoRange) {
  const TGotoLineRange r{1, 1, 11};
  // Text without a usable number gives no value, while a number outside the range is clamped to 1
  // or 11, even one too long for an int.
  struct {
    const char *text;
    std::optional<int> value;
  } cases[] = {{"", std::nullopt}, {"abc", std::nullopt}, {"-3", std::nullopt},        {"0", 1},
               {" 5 ", 5},         {"999", 11},           {"12345678901234567890", 11}};
  for (const auto &c : cases)
    EXPECT_EQ(ParseGotoLine(c.text, r), c.value) << c.text;
}

TEST(GotoLine, MovesToTheFirstRowKeepingTheColumn) {
  Doc d("0123456789ABC\r\nxyz\r\n\x82\xA0\x82\xA2"); // line 3 is "あい"
  d.ed.MoveCaretTo(2, 0, 0);
  GotoLogicalLine(d.ed, 2);
  EXPECT_EQ(d.ed.CaretRow(), 2);
  EXPECT_EQ(d.ed.CaretCol(), 2);
  d.ed.MoveCaretTo(3, 0, 0);
  GotoLogicalLine(d.ed, 3); // column 3 is the trail byte of い
  EXPECT_EQ(d.ed.CaretRow(), 3);
  EXPECT_EQ(d.ed.CaretCol(), 2);
  GotoLogicalLine(d.ed, 999); // beyond the end: the last row
  EXPECT_EQ(d.ed.CaretRow(), d.ed.RowCount() - 1);
}

} // namespace
