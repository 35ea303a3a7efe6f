/*
 * Checks the helpers that map wrapped display rows to logical lines and back, using one small
 * document whose row layout is known by hand. Each test builds its own Doc, so caret moves,
 * scrolling and edits don't carry over. The expected tables all follow from that layout and must
 * change with its text or column.
 */
#include "editor/TvlSonEditUtils.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Column 10: "0123456789" "ABCDE\r\n" | "\r\n" | "xy" "z\0\0" ... as rows:
//   0 soft, 1 end (line 0), 2 end (line 1), 3 soft, 4 end (line 2)
struct Doc : Engine {
  Doc() : Engine(TEngineSetup().Size(800, 10 + 4 + 18 * 3).Column(10)) { // three rows per page
    ed.SetText("0123456789ABCDE\r\n\r\n0123456789z");
  }
};

TEST(TvlSonEditUtils, LogicalLinesOfRows) {
  Doc d;
  ASSERT_EQ(d.ed.RowCount(), 5);
  const int lineOf[] = {0, 0, 1, 2, 2};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(LogicalLineOfRow(d.ed, row), lineOf[row]) << "row " << row;
  EXPECT_EQ(LogicalLineOfRow(d.ed, 9), 2) << "past the end: the last line";
  d.ed.MoveCaretTo(1, 3, 0);
  EXPECT_EQ(LogicalLineOfRow(d.ed, -1), 2) << "the caret row";
  EXPECT_EQ(LogicalLineCount(d.ed), 3);
}

TEST(TvlSonEditUtils, FirstRowOfEachLine) {
  Doc d;
  const int first[] = {0, 2, 3};
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(FirstRowOfLogicalLine(d.ed, n), first[n]) << "line " << n;
  // A line number past the last gives RowCount, here 5.
  EXPECT_EQ(FirstRowOfLogicalLine(d.ed, 3), 5);
  EXPECT_EQ(FirstRowOfLogicalLine(d.ed, 100), 5);
}

TEST(TvlSonEditUtils, LineEnds) {
  Doc d;
  const bool ends[] = {false, true, true, false, true};
  for (int row = 0; row < 5; ++row)
    EXPECT_EQ(IsLogicalLineEnd(d.ed, row), ends[row]) << "row " << row;
  // The bounds differ: -1 answers true, while 5, equal to RowCount, throws.
  EXPECT_TRUE(IsLogicalLineEnd(d.ed, -1));
  EXPECT_THROW(IsLogicalLineEnd(d.ed, 5), ESonStringsError);
  d.ed.SetText("a");
  d.ed.SetWordWrap(false);
  EXPECT_TRUE(IsLogicalLineEnd(d.ed, 0));
}

TEST(TvlSonEditUtils, VisibleRows) {
  Doc d;
  ASSERT_EQ(d.ed.RowsPerPage(), 3);
  EXPECT_EQ(VisibleRowCount(d.ed), 3);
  // From top row 3, only rows 3 and 4 remain of the five.
  d.ed.SetTopRow(3);
  EXPECT_EQ(VisibleRowCount(d.ed), 2);
}

// The counts follow edits without a rescan.
TEST(TvlSonEditUtils, CountsFollowEdits) {
  Doc d;
  d.ed.MoveCaretTo(2, 0, 0);
  d.ed.KeyEnter();
  EXPECT_EQ(LogicalLineCount(d.ed), 4);
  EXPECT_EQ(FirstRowOfLogicalLine(d.ed, 1), 1);
  d.ed.Undo();
  EXPECT_EQ(LogicalLineCount(d.ed), 3);
  EXPECT_EQ(FirstRowOfLogicalLine(d.ed, 1), 2);
}

} // namespace
