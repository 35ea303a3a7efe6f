// Layout metrics, property clamping and bringing the caret into view.
#include "EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// 800 px of text area, 20 rows, no word wrap.
struct LayoutEngine : Engine {
  // 810 - 10 leaves 800 pixels, or 100 columns of 8, and the height gives 20 rows of 18 below the
  // top 4.
  LayoutEngine() : Engine(TEngineSetup().Size(810, 4 + 18 * 20).WordWrap(false).Applied()) {}
};

// n line ends make n + 1 rows, the last one empty.
std::string Lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// Percent space is taken from the font height and rounded to whole pixels: 10 % of 19 is 1.9,
// which gives 19 + 2 = 21, while 10 pixels give 29.
TEST(SonEditLayout, LinePitchFromLineSpace) {
  const struct {
    int height, space;
    TLineSizeUnit unit;
    int pitch;
  } cases[] = {
      {19, 10, TLineSizeUnit::uPercent, 21},  {19, 10, TLineSizeUnit::uPixel, 29},
      {16, 10, TLineSizeUnit::uPercent, 18},  {16, 0, TLineSizeUnit::uPercent, 16},
      {20, 150, TLineSizeUnit::uPercent, 40}, // LineSpace is stored as 100
  };
  for (const auto &c : cases) {
    LayoutEngine e;
    e.host.Fixed.Height = c.height;
    e.ed.SetLineSpace(c.space);
    e.ed.SetLineSpaceUnit(c.unit);
    e.ed.ApplySettings();
    EXPECT_EQ(e.ed.LinePitch(), c.pitch) << c.height << " " << c.space;
  }
}

// Values out of range move to the nearest limit instead of being refused: 9 number columns become
// 5 and 0 becomes 1.
TEST(SonEditLayout, PropertiesAreClamped) {
  LayoutEngine e;
  e.ed.SetLineSpace(150);
  EXPECT_EQ(e.ed.LineSpace(), 100);
  e.ed.SetTopMargin(31);
  EXPECT_EQ(e.ed.TopMargin(), 30);
  e.ed.SetLeftMargin(-1);
  EXPECT_EQ(e.ed.LeftMargin(), 0);
  e.ed.SetLineNoColumn(9);
  EXPECT_EQ(e.ed.LineNoColumn(), 5);
  e.ed.SetLineNoColumn(0);
  EXPECT_EQ(e.ed.LineNoColumn(), 1);
  e.ed.SetColor(0x80000000u | 5); // a system colour is stored resolved
  EXPECT_EQ(e.ed.Color() & 0xFF000000u, 0u);
}

TEST(SonEditLayout, PageMetrics) {
  LayoutEngine e;
  EXPECT_EQ(e.ed.TextLeft(), 10);
  EXPECT_EQ(e.ed.TextAreaWidth(), 800);
  EXPECT_EQ(e.ed.RowsPerPage(), 20);
  EXPECT_EQ(e.ed.ColumnsPerPage(), 100);
  EXPECT_EQ(e.ed.PageMarginRows(), 4);
  EXPECT_EQ(e.ed.HorzStep(), 160);
  EXPECT_EQ(e.ed.CaretMargin(), 10);
  // With this off, the caret margin is a whole HorzStep, 160, in place of 10 pixels.
  e.ed.CurSetMode = false;
  EXPECT_EQ(e.ed.CaretMargin(), 160);
  e.ed.SetShowLineNumber(true);
  e.ed.SetLineNoColumn(3);
  e.ed.ApplySettings();
  EXPECT_EQ(e.ed.GutterWidth(), 8 * 3 + 7);
  EXPECT_EQ(e.ed.TextLeft(), 10 + 31);
}

// The caret is addressed by byte but drawn by display column: the TAB in "def\tg" reaches from
// column 3 to 6, so byte column 4 stands at x 10 + 48.
TEST(SonEditLayout, CaretPositionInClientPixels) {
  LayoutEngine e;
  e.ed.SetText("abc\r\ndef\tg");
  e.ed.MoveCaretTo(3, 0, 0);
  EXPECT_EQ(e.ed.CaretX(), 10 + 24);
  EXPECT_EQ(e.ed.CaretY(), 4);
  e.ed.MoveCaretTo(4, 1, 0); // after the TAB: column 6
  EXPECT_EQ(e.ed.CaretX(), 10 + 48);
  EXPECT_EQ(e.ed.CaretY(), 4 + 18);
  EXPECT_EQ(e.host.CaretPos, (plat::TPoint{58, 22}));
}

// Vertical: 100 rows, 20 on a page, 4 margin rows.
TEST(SonEditLayout, BringingTheCaretIntoView) {
  // mode picks where a row that is out of view lands: 0 scrolls until it clears the margin, 1
  // centres it, 2 leaves 4 rows above it. Lines(100) has 101 rows, so centring row 99 asks for 89
  // and gets the limit 101 - 16 = 85.
  const struct {
    const char *name;
    int top, row, mode, newTop;
  } cases[] = {
      {"already visible", 10, 15, 0, 10},
      {"below the page", 0, 50, 0, 34},        // row - (20 - 4)
      {"above the page", 50, 20, 0, 17},       // row - 4 + 1
      {"centred", 0, 50, 1, 40},               // row - 20 / 2
      {"a fifth below the top", 0, 50, 2, 46}, // row + 16 - 20
      {"centred near the end", 0, 99, 1, 85},  // at most rows - 16
  };
  for (const auto &c : cases) {
    LayoutEngine e;
    e.ed.SetText(Lines(100));
    e.ed.SetTopRow(c.top);
    e.ed.MoveCaretTo(0, c.row, c.mode);
    EXPECT_EQ(e.ed.TopRow(), c.newTop) << c.name;
  }
  // Eleven rows fit a page of 20, so the view ends at row 0 although row 5 was asked for.
  LayoutEngine e;
  e.ed.SetText(Lines(10));
  e.ed.SetTopRow(5);
  e.ed.MoveCaretTo(0, 9, 0);
  EXPECT_EQ(e.ed.TopRow(), 0) << "a text that fits the page starts at row 0";
}

// MoveCaretTo returns whether it scrolled sideways. Column 150 is at 1200 pixels, and the offset
// 560 leaves it 160 short of the right edge, so column 151 needs no scroll.
TEST(SonEditLayout, HorizontalScrollFollowsTheCaret) {
  LayoutEngine e;
  e.ed.SetText(std::string(300, 'x'));
  EXPECT_TRUE(e.ed.MoveCaretTo(150, 0, 0));
  EXPECT_EQ(e.ed.HorzOffset(), 150 * 8 + 160 - 800);
  EXPECT_FALSE(e.ed.MoveCaretTo(151, 0, 0)) << "still in view: no scroll";
  EXPECT_TRUE(e.ed.MoveCaretTo(0, 0, 0));
  EXPECT_EQ(e.ed.HorzOffset(), 0);
}

// Enter on the last rows of the page scrolls so that the caret stays above
// the lower margin, with wrapping on and off.
TEST(SonEditLayout, EnterInTheLowerMarginScrollsDown) {
  for (bool wrap : {false, true}) {
    LayoutEngine e;
    e.ed.SetWordWrap(wrap);
    e.ed.SetText(Lines(100));
    e.ed.MoveCaretTo(0, 14, 0);
    ASSERT_EQ(e.ed.TopRow(), 0);
    e.ed.KeyEnter();
    EXPECT_EQ(e.ed.CaretRow(), 15);
    EXPECT_EQ(e.ed.TopRow(), 0) << "row 15 is above the margin (rows 16 to 19); wrap " << wrap;
    e.ed.KeyEnter();
    EXPECT_EQ(e.ed.CaretRow(), 16);
    EXPECT_EQ(e.ed.TopRow(), 1) << "one row down; wrap " << wrap;
    e.ed.KeyEnter();
    EXPECT_EQ(e.ed.TopRow(), 2) << "wrap " << wrap;
  }
}

// An edit inside one row names only that row as dirty; one that adds rows
// names everything from its row down.
TEST(SonEditLayout, EditsInvalidateTheirRows) {
  for (bool wrap : {false, true}) {
    LayoutEngine e;
    e.ed.SetWordWrap(wrap);
    e.ed.SetText(Lines(30));
    e.ed.MoveCaretTo(2, 3, 0);
    e.host.ClearRecords();
    e.ed.TypeText("x");
    ASSERT_FALSE(e.host.Invalidated.empty());
    EXPECT_EQ(e.host.Invalidated.back(), (plat::TRect{0, 4 + 3 * 18, 810, 4 + 4 * 18}))
        << "wrap " << wrap;
    // Cleared so that back() comes from the Enter. Row 3 starts at y 58; the typed letter dirtied
    // it down to 76, the new row dirties the page down to 364.
    e.host.ClearRecords();
    e.ed.KeyEnter();
    ASSERT_FALSE(e.host.Invalidated.empty());
    EXPECT_EQ(e.host.Invalidated.back(), (plat::TRect{0, 4 + 3 * 18, 810, 4 + 18 * 20}))
        << "wrap " << wrap;
  }
}

TEST(SonEditLayout, AParkedCaret) {
  LayoutEngine e;
  e.ed.SetText(Lines(100));
  e.ed.MoveCaretTo(0, 50, 0);
  e.ed.SetTopRow(0);
  // Row 50 would be at y 904, below the client, yet the caret is parked at a negative y.
  e.ed.UpdateCaret();
  EXPECT_LT(e.host.CaretPos.y, 0) << "off the page: above the client area";
}

} // namespace
