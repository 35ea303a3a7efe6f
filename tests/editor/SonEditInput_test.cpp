// Keys, caret moves, scrolling, the wheel, mouse selection with autoscroll,
// resizing and the text drag of the editor engine. Metrics: 8 pixels per
// byte, rows 18 pixels apart from y 4, text from x 10; a 640 x 480 client
// holds 26 rows (page margin 6).
#include "EngineFixture.h"
#include "RecordingSurface.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

constexpr int kW = 640, kH = 480;
// Top pixel of a row on the page, not of a row in the text: RowY(1) is 22. The two agree while
// TopRow is 0; after a scroll to TopRow 1, RowY(5) points at text row 6.
int RowY(int r) {
  return 4 + 18 * r;
}
int ColX(int c) {
  return 10 + 8 * c;
}

struct InputEngine : Engine {
  InputEngine() : Engine(TEngineSetup().Size(kW, kH).Applied()) {}
};

// Every line gets a line end, so the text has n + 1 rows and the last one is empty: Lines(40) has
// rows 0 to 40.
std::string Lines(int n, const std::string &each = "line") {
  std::string t;
  for (int i = 0; i < n; ++i)
    t += each + std::to_string(i) + "\r\n";
  return t;
}

// ---- caret moves from the key map

struct MoveCase {
  const char *name;
  std::string text;
  int col, row; // caret before
  WORD key;
  TShiftState shift;
  int wantCol, wantRow;
  // Entries that leave this out wrap after 10 bytes, so 25 letters make rows of 10, 10 and 5.
  int column = 10; // wrap column
};

class KeyMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(KeyMoves, CaretLandsWhereExpected) {
  const MoveCase &c = GetParam();
  InputEngine e;
  e.ed.SetColumn(c.column);
  e.ed.SetText(c.text);
  e.ed.MoveCaretTo(c.col, c.row, 0);
  e.Key(c.key, c.shift);
  EXPECT_EQ(e.Caret(), std::make_pair(c.wantCol, c.wantRow));
}

// Two-byte characters in runs of 6, 8 and 4 bytes, so the runs start at byte columns 0, 6 and 14.
// Wrap column 72 keeps them in one row; at 10 the row breaks after five characters, inside the
// second run.
const std::string kKana =
    "\x82\xa0\x82\xa2\x82\xa4\x83\x4a\x83\x5e\x83\x4a\x83\x69\x8a\xbf\x8e\x9a";

// Columns count bytes, so a double-byte character is a step of 2. Right from column 9 of a full
// 10-byte row goes to (0, 1), not to column 10, while a real line end can hold the caret, as (2,
// 0) does after "ab". Down onto column 1 of a double-byte row moves on to 2, because 1 lies
// between the two bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyMoves,
    ::testing::Values(
        MoveCase{"RightOverSoftEnd", std::string(25, 'a'), 9, 0, VK_RIGHT, 0, 0, 1},
        MoveCase{"LeftBackOverSoftEnd", std::string(25, 'a'), 0, 1, VK_LEFT, 0, 9, 0},
        MoveCase{"LeftOverLineEnd", "ab\r\ncd", 0, 1, VK_LEFT, 0, 2, 0},
        MoveCase{"RightOverLineEnd", "ab\r\ncd", 2, 0, VK_RIGHT, 0, 0, 1},
        MoveCase{"RightStopsAtEnd", "ab", 2, 0, VK_RIGHT, 0, 2, 0},
        MoveCase{"LeftStopsAtStart", "ab", 0, 0, VK_LEFT, 0, 0, 0},
        MoveCase{"RightOverDoubleByte", "\x82\xa0x", 0, 0, VK_RIGHT, 0, 2, 0},
        MoveCase{"LeftOverDoubleByte", "x\x82\xa0", 3, 0, VK_LEFT, 0, 1, 0},
        MoveCase{"CtrlRightHiraganaToKatakana", kKana, 0, 0, VK_RIGHT, ssCtrl, 6, 0, 72},
        MoveCase{"CtrlRightKatakanaToKanji", kKana, 6, 0, VK_RIGHT, ssCtrl, 14, 0, 72},
        MoveCase{"CtrlRightStaysInTheRow", kKana, 6, 0, VK_RIGHT, ssCtrl, 0, 1, 10},
        MoveCase{"CtrlRightStopsBeforeTab", "ab\tcd", 0, 0, VK_RIGHT, ssCtrl, 2, 0},
        MoveCase{"CtrlRightOverTabIsOneChar", "ab\tcd", 2, 0, VK_RIGHT, ssCtrl, 3, 0},
        MoveCase{"CtrlLeftToWordStart", "abc def", 6, 0, VK_LEFT, ssCtrl, 4, 0},
        MoveCase{"CtrlLeftAfterTabIsOneChar", "ab\tcd", 3, 0, VK_LEFT, ssCtrl, 2, 0},
        MoveCase{"Home", "abcdef", 4, 0, VK_HOME, 0, 0, 0},
        MoveCase{"End", "abc\r\nx", 1, 0, VK_END, 0, 3, 0},
        MoveCase{"CtrlHome", "ab\r\ncd\r\nef", 1, 2, VK_HOME, ssCtrl, 0, 0},
        MoveCase{"CtrlEnd", "ab\r\ncd\r\nef", 0, 0, VK_END, ssCtrl, 2, 2},
        MoveCase{"CtrlComma", "abcdef", 4, 0, VK_OEM_COMMA, ssCtrl, 0, 0},
        MoveCase{"CtrlPeriod", "abc\r\n", 0, 0, VK_OEM_PERIOD, ssCtrl, 3, 0},
        MoveCase{"UpAtFirstRow", "abc", 2, 0, VK_UP, 0, 2, 0},
        MoveCase{"DownAtLastRow", "abc", 2, 0, VK_DOWN, 0, 2, 0},
        MoveCase{"DownNeverSplitsDoubleByte", "abc\r\n\x82\xa0\x82\xa0", 1, 0, VK_DOWN, 0, 2, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// The goal column outlives a row too short for it. Down from column 5 is cut to 2 on "ab", and the
// next Down uses the kept 5, not the 2.
TEST(SonEditInput, GoalColumnSurvivesAShortRow) {
  InputEngine e;
  e.ed.SetText("abcdef\r\nab\r\nabcdef");
  e.ed.MoveCaretTo(5, 0, 0);
  e.Key(VK_RIGHT);
  e.Key(VK_LEFT); // sets the goal column to 5
  e.Key(VK_DOWN);
  EXPECT_EQ(e.Caret(), std::make_pair(2, 1));
  e.Key(VK_DOWN);
  EXPECT_EQ(e.Caret(), std::make_pair(5, 2));
}

// The anchor stays at (1, 0) while Shift is held and the caret end travels: to (3, 0), down to (3,
// 1), then back to (2, 1). The move without Shift gives up the selection.
TEST(SonEditInput, ShiftExtendsAndAPlainMoveRemovesTheSelection) {
  InputEngine e;
  e.ed.SetText("abcdef\r\nxyz");
  e.ed.MoveCaretTo(1, 0, 0);
  e.Key(VK_RIGHT, ssShift);
  e.Key(VK_RIGHT, ssShift);
  e.Key(VK_DOWN, ssShift);
  EXPECT_TRUE(e.ed.Caret().Selected);
  EXPECT_EQ(e.ed.SelText(), "bcdef\r\nxyz");
  e.Key(VK_LEFT, ssShift);
  EXPECT_EQ(e.ed.SelText(), "bcdef\r\nxy");
  e.Key(VK_LEFT);
  EXPECT_FALSE(e.ed.SelAvail());
  EXPECT_EQ(e.ed.SelText(), "");
}

TEST(SonEditInput, ShiftCtrlHomeSelectsToTheStart) {
  InputEngine e;
  e.ed.SetText("ab\r\ncd");
  e.ed.MoveCaretTo(1, 1, 0);
  e.Key(VK_HOME, ssCtrl | ssShift);
  EXPECT_EQ(e.ed.SelText(), "ab\r\nc");
}

// ---- key map actions other than moves

TEST(SonEditInput, EditingKeysAndReadOnly) {
  InputEngine e;
  e.ed.SetText("abc");
  e.ed.MoveCaretTo(3, 0, 0);
  e.Key(VK_BACK);
  EXPECT_EQ(e.ed.GetText(), "ab");
  e.Key(VK_RETURN);
  e.Key(VK_TAB, ssCtrl);
  EXPECT_EQ(e.ed.GetText(), "ab\r\n\t");
  e.Key(VK_Z, ssCtrl);
  EXPECT_EQ(e.ed.GetText(), "ab\r\n");
  e.ed.ReadOnly = true;
  e.Key(VK_BACK);
  e.ed.Input().KeyPress('q', 0);
  e.Key(VK_RETURN);
  EXPECT_EQ(e.ed.GetText(), "ab\r\n");
  e.Key(VK_LEFT); // moves still work
  EXPECT_EQ(e.Caret(), std::make_pair(2, 0));
}

// KeyPress filters its input: 0x41 and the single byte 0xB1 go in, while the tab, 0x7F and 0xE0 do
// not. In Shift_JIS 0xE0 opens a double-byte character, so alone it would leave half a character
// in the text. With Ctrl held even a plain letter is refused.
TEST(SonEditInput, CharactersTypeOnlyPrintableBytesWithoutCtrl) {
  InputEngine e;
  for (unsigned ch : {0x41u, 0xB1u, 0x09u, 0x7Fu, 0xE0u})
    e.ed.Input().KeyPress(static_cast<unsigned char>(ch), 0);
  e.ed.Input().KeyPress('c', ssCtrl);
  EXPECT_EQ(e.ed.GetText(), "A\xb1");
}

TEST(SonEditInput, InsertTogglesTheModeAndReports) {
  InputEngine e;
  std::vector<bool> reported;
  const plat::TSubscription onChangeInsMode =
      e.ed.OnChangeInsMode.Add([&](ZIvoVodu &, bool on) { reported.push_back(on); });
  e.Key(VK_INSERT);
  EXPECT_FALSE(e.ed.InsertMode());
  e.Key(VK_INSERT);
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

// The handler gets the key by reference, and setting it to 0 keeps the key map from acting on it.
TEST(SonEditInput, KeyDownHandlerCanSwallowTheKey) {
  InputEngine e;
  e.ed.SetText("abc");
  const plat::TSubscription onKeyDown = e.ed.OnKeyDown.Add([](ZIvoVodu &, WORD &key, TShiftState) {
    if (key == VK_RIGHT) key = 0;
  });
  e.Key(VK_RIGHT);
  EXPECT_EQ(e.Caret(), std::make_pair(0, 0));
}

TEST(SonEditInput, ConvertKeyPutsTheCaretAtTheSelectionStart) {
  InputEngine e;
  e.ed.SetText("abcdef");
  e.ed.SetSelection(1, 0, 4, 0);
  int raised = 0;
  e.Key(VK_CONVERT); // no handler: nothing
  EXPECT_EQ(e.Caret(), std::make_pair(4, 0));
  const plat::TSubscription onIMEReConvert = e.ed.OnIMEReConvert.Add([&](ZIvoVodu &) { ++raised; });
  e.Key(VK_CONVERT);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(e.Caret(), std::make_pair(1, 0));
  EXPECT_EQ(e.ed.SelText(), "bcd");
}

// ---- vertical scrolling by keys

TEST(SonEditInput, HeldDownScrollsOneRowFourTimesThenScrollStep) {
  InputEngine e;
  e.ed.SetText(Lines(200));
  ASSERT_EQ(e.ed.RowsPerPage(), 26);
  e.ed.MoveCaretTo(0, 20, 0); // TopRow + RowsPerPage - margin
  std::vector<int> tops;
  // KeyDown is repeated with no KeyUp between, as a held key does. The first four repeats scroll
  // one row each and the next two scroll two rows each, and the caret ends 20 rows below the top,
  // at 8 + 20 = 28.
  for (int i = 0; i < 6; ++i) {
    e.ed.Input().KeyDown(VK_DOWN, 0);
    tops.push_back(e.ed.TopRow());
  }
  EXPECT_EQ(tops, (std::vector<int>{1, 2, 3, 4, 6, 8}));
  EXPECT_EQ(e.ed.CaretRow(), 28);
  // Releasing the key resets the repeat count, so the next press scrolls a single row again.
  e.ed.Input().KeyUp(VK_DOWN, 0);
  e.ed.Input().KeyDown(VK_DOWN, 0);
  EXPECT_EQ(e.ed.TopRow(), 9);
}

TEST(SonEditInput, PageDownOnTheLastPageMovesOnlyTheCaret) {
  InputEngine e;
  e.ed.SetText(Lines(40));
  const int maxTop = e.ed.MaxTopRow();
  e.ed.MoveCaretTo(0, maxTop, 0);
  e.ed.SetTopRow(maxTop);
  e.Key(VK_NEXT);
  EXPECT_EQ(e.ed.TopRow(), maxTop);
  EXPECT_EQ(e.ed.CaretRow(), 40);
  e.Key(VK_NEXT);
  EXPECT_EQ(e.ed.CaretRow(), 40);
}

// View and caret move by the same 26 rows, so the caret goes from row 3 to 29 and keeps its column
// and its place on the page.
TEST(SonEditInput, PageUpAndDownMoveByAPage) {
  InputEngine e;
  e.ed.SetText(Lines(200));
  e.ed.MoveCaretTo(2, 3, 0);
  e.Key(VK_NEXT);
  EXPECT_EQ(e.ed.TopRow(), 26);
  EXPECT_EQ(e.Caret(), std::make_pair(2, 29));
  e.Key(VK_PRIOR);
  EXPECT_EQ(e.ed.TopRow(), 0);
  EXPECT_EQ(e.ed.CaretRow(), 3);
  e.Key(VK_PRIOR); // at the top: the caret moves by itself
  EXPECT_EQ(e.ed.TopRow(), 0);
  EXPECT_EQ(e.ed.CaretRow(), 0);
}

// ---- scroll bar and wheel

TEST(SonEditInput, ScrollBarUnitForOneHundredThousandRows) {
  InputEngine e;
  std::string text;
  for (int i = 0; i < 99999; ++i)
    text += "\r\n";
  e.ed.SetText(text);
  ASSERT_EQ(e.ed.RowCount(), 100000);
  const int maxTop = e.ed.MaxTopRow();
  // The bar range has to stay within 32767, so with this many rows one bar position stands for 4
  // rows: position 1000 is row 4000. Rounding up lets the last position reach maxTop when it is no
  // multiple of 4.
  EXPECT_EQ(e.host.Vert.Max, (maxTop + 3) / 4);
  EXPECT_LE(e.host.Vert.Max, 32767);
  e.ed.Input().VScroll(SB_THUMBTRACK, 1000);
  EXPECT_EQ(e.ed.TopRow(), 4000);
  EXPECT_EQ(e.host.Vert.Pos, 1000);
  e.ed.Input().VScroll(SB_BOTTOM, 0);
  EXPECT_EQ(e.ed.TopRow(), maxTop);
}

TEST(SonEditInput, VScrollLimitsItsStepAndReportsIt) {
  InputEngine e;
  e.ed.SetText(Lines(100));
  EXPECT_EQ(e.ed.Input().VScroll(SB_LINEUP, 0), 0);
  EXPECT_EQ(e.ed.Input().VScroll(SB_PAGEDOWN, 0), 26);
  EXPECT_EQ(e.ed.Input().VScroll(SB_TOP, 0), -26);
  // SB_THUMBPOSITION leaves the view alone. The next check depends on that: from row 5, SB_BOTTOM
  // would return 5 less than MaxTopRow.
  EXPECT_EQ(e.ed.Input().VScroll(SB_THUMBPOSITION, 5), 0);
  EXPECT_EQ(e.ed.Input().VScroll(SB_BOTTOM, 0), e.ed.MaxTopRow());
  EXPECT_EQ(e.ed.Input().VScroll(SB_LINEDOWN, 0), 0);
}

// A notch is 120 and scrolls 2 rows; positive turns go up. What is left below a notch is carried
// over: 60 alone does nothing, 240 more makes two notches with 60 remaining, and three turns of 20
// complete another, so the top goes 50, 46, 44.
TEST(SonEditInput, WheelNotchesAndAccumulation) {
  InputEngine e;
  e.ed.SetText(Lines(200));
  e.ed.SetTopRow(50);
  e.ed.Input().MouseWheel(60);
  EXPECT_EQ(e.ed.TopRow(), 50);
  e.ed.Input().MouseWheel(240); // two notches of WheelStep 2; the 60 is kept
  EXPECT_EQ(e.ed.TopRow(), 46);
  for (int i = 0; i < 3; ++i)
    e.ed.Input().MouseWheel(20); // 60 + 60 = one more notch
  EXPECT_EQ(e.ed.TopRow(), 44);
  e.ed.Input().MouseWheel(-120);
  EXPECT_EQ(e.ed.TopRow(), 46);
}

TEST(SonEditInput, WithCaretScrollFixTheWheelLeavesTheCaretUntilTheNextKey) {
  InputEngine e;
  e.ed.CaretScrollFix = true;
  e.ed.SetText(Lines(200));
  e.ed.MoveCaretTo(3, 5, 0);
  for (int i = 0; i < 10; ++i)
    e.ed.Input().MouseWheel(-120);
  EXPECT_EQ(e.ed.TopRow(), 20);
  EXPECT_EQ(e.Caret(), std::make_pair(3, 5));
  // The key acts on the caret's own row 5, not on the rows in view, and then brings that row back
  // onto the page.
  e.Key(VK_RIGHT);
  EXPECT_EQ(e.Caret(), std::make_pair(4, 5));
  EXPECT_LE(e.ed.TopRow(), 5);
}

TEST(SonEditInput, WithoutCaretScrollFixTheCaretMovesWithTheView) {
  InputEngine e;
  e.ed.SetText(Lines(200));
  e.ed.MoveCaretTo(3, 5, 0);
  e.ed.Input().MouseWheel(-120);
  EXPECT_EQ(e.ed.TopRow(), 2);
  EXPECT_EQ(e.ed.CaretRow(), 7);
}

TEST(SonEditInput, HorizontalScrollMovesPixelsAndTheRuler) {
  InputEngine e;
  e.ed.HorzScrollBar = true;
  e.ed.SetWordWrap(false);
  e.ed.SetText(std::string(300, 'w'));
  FakeHost &h = e.host;
  // The painter measures the widest row.
  struct Null : plat::Surface {
    void SetFont(const plat::FontSpec &) override {}
    void SetUnderline(bool) override {}
    void SetTextColor(TColor) override {}
    void SetBkColor(TColor) override {}
    void TextOutOpaque(int, int, const plat::TRect &, std::string_view) override {}
    void TextOutTransparent(int, int, std::string_view) override {}
    void FillRect(const plat::TRect &, TColor) override {}
    void FrameRect(const plat::TRect &, TColor) override {}
    void SetPen(TColor, int, plat::PenMode) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void DottedLine(int, int, int, int, TColor) override {}
    void ScrollRect(const plat::TRect &, int, int) override {}
  } null;
  // Painting has to come before the scrolling, since it finds the widest row: 300 * 8 = 2400
  // pixels, more than the 630 of the text area, so the bar is enabled.
  e.ed.Paint(null, {0, 0, kW, kH});
  EXPECT_EQ(e.ed.Painter().WidestRow(), 2400);
  EXPECT_TRUE(h.Horz.Enabled);
  h.ClearRecords();
  e.ed.Input().HScroll(SB_LINERIGHT, 0);
  EXPECT_EQ(e.ed.HorzOffset(), e.ed.HorzStep());
  ASSERT_EQ(h.Scrolled.size(), 1u);
  EXPECT_EQ(h.Scrolled[0].Dx, -e.ed.HorzStep());
  EXPECT_EQ(h.Invalidated.back(), (plat::TRect{0, 0, kW, 4}));
  e.ed.Input().HScroll(SB_LINELEFT, 0);
  e.ed.Input().HScroll(SB_LINELEFT, 0);
  EXPECT_EQ(e.ed.HorzOffset(), 0);
}

// ---- mouse

TEST(SonEditInput, MouseDragSelectsAndReleaseEndsIt) {
  InputEngine e;
  e.ed.SetText("abcdef\r\nghijkl");
  e.ed.Input().MouseDown(mbLeft, 0, ColX(2), RowY(0) + 5);
  EXPECT_TRUE(e.host.HasFocus);
  EXPECT_TRUE(e.ed.Input().MouseSelecting());
  e.ed.Input().MouseMove(0, ColX(3), RowY(1) + 5);
  EXPECT_EQ(e.ed.SelText(), "cdef\r\nghi");
  e.ed.Input().MouseUp(mbLeft, 0, ColX(3), RowY(1) + 5);
  EXPECT_FALSE(e.ed.Input().MouseSelecting());
  EXPECT_EQ(e.ed.SelText(), "cdef\r\nghi");
  EXPECT_EQ(e.host.Timers.count(ZIvoVodu::kAutoScrollTimer), 0u);
}

// A Shift press keeps the old caret position, column 1, as the anchor and selects up to column 4.
// A press without Shift starts over; one pixel past the edge of column 5 still counts as column 5.
TEST(SonEditInput, ShiftClickExtendsAndAPlainClickClears) {
  InputEngine e;
  e.ed.SetText("abcdef");
  e.ed.MoveCaretTo(1, 0, 0);
  e.ed.Input().MouseDown(mbLeft, ssShift, ColX(4), RowY(0));
  e.ed.Input().MouseUp(mbLeft, ssShift, ColX(4), RowY(0));
  EXPECT_EQ(e.ed.SelText(), "bcd");
  e.ed.Input().MouseDown(mbLeft, 0, ColX(5) + 1, RowY(0));
  e.ed.Input().MouseUp(mbLeft, 0, ColX(5) + 1, RowY(0));
  EXPECT_FALSE(e.ed.SelAvail());
  EXPECT_EQ(e.Caret(), std::make_pair(5, 0));
}

// A press at x 2 is left of the text and selects whole rows. A drag selects down to the start of
// the row under the pointer, so with the pointer on row 2 the selection is rows 0 and 1 with their
// line ends.
TEST(SonEditInput, MarginPressSelectsTheRowWithItsLineEnd) {
  InputEngine e;
  e.ed.SetText("abc\r\ndef\r\nghi");
  e.ed.Input().MouseDown(mbLeft, 0, 2, RowY(0) + 3);
  EXPECT_EQ(e.ed.SelText(), "abc\r\n");
  EXPECT_EQ(e.Caret(), std::make_pair(0, 0));
  e.ed.Input().MouseMove(0, 2, RowY(1) + 3);
  e.ed.Input().MouseMove(0, 2, RowY(2) + 3);
  EXPECT_EQ(e.ed.SelText(), "abc\r\ndef\r\n");
  e.ed.Input().MouseUp(mbLeft, 0, 2, RowY(2) + 3);
  // The last row: up to the end-of-text marker.
  e.ed.Input().MouseDown(mbLeft, 0, 2, RowY(2) + 3);
  EXPECT_EQ(e.ed.SelText(), "ghi");
}

// A double click arrives as a press with ssDouble and, separately, as DblClick. The press must
// leave caret and selection alone, and the handler runs once for the pair.
TEST(SonEditInput, DoubleClickPressIsIgnored) {
  InputEngine e;
  e.ed.SetText("abc def");
  int dbl = 0;
  const plat::TSubscription onDblclick = e.ed.OnDblclick.Add([&](ZIvoVodu &) { ++dbl; });
  e.ed.Input().MouseDown(mbLeft, ssDouble, ColX(5), RowY(0));
  e.ed.Input().DblClick();
  EXPECT_EQ(e.Caret(), std::make_pair(0, 0));
  EXPECT_FALSE(e.ed.SelAvail());
  EXPECT_EQ(dbl, 1);
}

TEST(SonEditInput, RightPressOpensThePopupMenu) {
  InputEngine e;
  e.ed.Input().MouseDown(mbRight, 0, 30, 40);
  ASSERT_EQ(e.host.PopupAt.size(), 1u);
  EXPECT_EQ(e.host.PopupAt[0], (plat::TPoint{30, 40}));
}

TEST(SonEditInput, PressCompletesAnOpenComposition) {
  InputEngine e;
  e.ed.Input().CompositionStart();
  e.ed.Input().MouseDown(mbLeft, 0, ColX(0), RowY(0));
  EXPECT_EQ(e.host.CompositionsCompleted, 1);
}

// With the pointer below the page, timer ticks move the caret one row each. Ten ticks take it from
// row 10 to 20 with the view still. Row 21 would pass 26 - 6 = 20, the last row above the margin,
// so the eleventh tick scrolls as well.
TEST(SonEditInput, AutoscrollBelowThePageMovesTheCaretEachTick) {
  InputEngine e;
  e.ed.SetText(Lines(100));
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1), RowY(10));
  ASSERT_EQ(e.host.Timers.at(ZIvoVodu::kAutoScrollTimer), 40);
  e.ed.Input().MouseMove(0, ColX(1), kH - 2); // below the last full row
  const auto before = e.Caret();
  EXPECT_EQ(before.second, 10); // the caret does not follow beyond the text
  for (int i = 0; i < 10; ++i)
    e.ed.Input().TimerFired(ZIvoVodu::kAutoScrollTimer);
  EXPECT_EQ(e.ed.CaretRow(), 20);
  EXPECT_EQ(e.ed.TopRow(), 0);
  e.ed.Input().TimerFired(ZIvoVodu::kAutoScrollTimer); // at the page margin the view follows
  EXPECT_EQ(e.ed.CaretRow(), 21);
  EXPECT_EQ(e.ed.TopRow(), 1);
  EXPECT_EQ(e.ed.SelText().substr(0, 6), "ine10\r");
  e.ed.Input().MouseMove(0, ColX(1), RowY(5)); // back inside: the caret follows
  e.ed.Input().MouseUp(mbLeft, 0, ColX(1), RowY(5));
  EXPECT_EQ(e.host.Timers.count(ZIvoVodu::kAutoScrollTimer), 0u);
  const int row = e.ed.CaretRow();
  // A tick that arrives when the button is already up must not move the caret.
  e.ed.Input().TimerFired(ZIvoVodu::kAutoScrollTimer); // after release: nothing
  EXPECT_EQ(e.ed.CaretRow(), row);
}

// The property itself is switched off during a mouse selection and put back on release, so code
// that reads it in between gets false, not the value that was set.
TEST(SonEditInput, CaretScrollFixIsSuspendedWhileTheMouseSelects) {
  InputEngine e;
  e.ed.CaretScrollFix = true;
  e.ed.Input().MouseDown(mbLeft, 0, ColX(0), RowY(0));
  EXPECT_FALSE(e.ed.CaretScrollFix);
  e.ed.Input().MouseUp(mbLeft, 0, ColX(0), RowY(0));
  EXPECT_TRUE(e.ed.CaretScrollFix);
}

// ---- focus and resizing

TEST(SonEditInput, FocusCreatesAndHidesTheCaret) {
  InputEngine e;
  e.ed.SetText("abc");
  e.ed.MoveCaretTo(2, 0, 0);
  e.ed.Input().FocusIn();
  EXPECT_EQ(e.host.CaretWidth, 2);
  EXPECT_EQ(e.host.CaretHeight, 16);
  EXPECT_TRUE(e.host.CaretShown);
  EXPECT_EQ(e.host.CompositionPos, (plat::TPoint{ColX(2), RowY(0)}));
  e.ed.Input().FocusOut();
  EXPECT_FALSE(e.host.CaretShown);
}

// 70 bytes need 560 pixels, so the row would wrap once the client is narrower than 570. Resize
// only schedules the reflow: 21 calls leave one pending timer, and the rows change when it fires.
TEST(SonEditInput, AStormOfResizesRewrapsOnce) {
  InputEngine e;
  e.ed.SetAutoWrap(true);
  e.ed.SetText(std::string(70, 'a'));
  ASSERT_EQ(e.ed.RowCount(), 1);
  for (int w = 600; w >= 200; w -= 20)
    e.ed.Input().Resize(w, kH);
  // Not yet: the rows still have the old width; the zero timer is pending.
  EXPECT_EQ(e.ed.RowCount(), 1);
  ASSERT_EQ(e.host.Timers.at(ZIvoVodu::kReflowTimer), 0);
  e.ed.Input().TimerFired(ZIvoVodu::kReflowTimer);
  EXPECT_EQ(e.host.Timers.count(ZIvoVodu::kReflowTimer), 0u);
  // 200 - 10 = 190 pixels hold 23 bytes.
  EXPECT_EQ(e.ed.Lines().Row(0).size(), 23u);
  EXPECT_EQ(e.ed.GetText(), std::string(70, 'a'));
}

// ---- text drag

struct DragEngine : InputEngine {
  // One whole drag. The press has to hit selected text, or it would start a new selection; the
  // small offsets put the pointer inside the cell. drop is the shift state at the release, which
  // tells a copy from a move.
  void Drag(int fromCol, int fromRow, int toCol, int toRow, TShiftState drop = 0) {
    ed.Input().MouseDown(mbLeft, 0, ColX(fromCol) + 1, RowY(fromRow) + 2);
    ed.Input().MouseMove(0, ColX(toCol) + 1, RowY(toRow) + 2);
    ed.Input().MouseUp(mbLeft, drop, ColX(toCol) + 1, RowY(toRow) + 2);
  }
};

// The drop point is corrected for the 3 bytes cut in front of it: column 11 becomes 8, and the
// caret ends behind the inserted text, at 11 again. Cut and insertion are two undo steps, taken
// back in reverse order.
TEST(SonEditInput, DragMovesTheTextAndUndoTakesBackTheInsertion) {
  DragEngine e;
  e.ed.SetText("abc def ghi");
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);
  EXPECT_TRUE(e.ed.Input().Dragging());
  EXPECT_EQ(e.host.Cursor, 1);
  e.ed.Input().MouseMove(0, ColX(11), RowY(0) + 2);
  e.ed.Input().MouseUp(mbLeft, 0, ColX(11), RowY(0) + 2);
  EXPECT_FALSE(e.ed.Input().Dragging());
  EXPECT_EQ(e.host.Cursor, 0);
  EXPECT_EQ(e.ed.GetText(), " def ghiabc");
  EXPECT_EQ(e.Caret(), std::make_pair(11, 0));
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), " def ghi");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abc def ghi");
}

// Ctrl pressed or released in mid drag changes the cursor. The copy is decided by the shift state
// given to MouseUp, so this drop copies although Ctrl was reported up before it.
TEST(SonEditInput, DragWithCtrlCopiesAndShowsTheCopyCursor) {
  DragEngine e;
  e.ed.SetText("abc def");
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);
  e.ed.Input().KeyDown(VK_CONTROL, ssCtrl);
  EXPECT_EQ(e.host.Cursor, 2);
  e.ed.Input().KeyUp(VK_CONTROL, 0);
  EXPECT_EQ(e.host.Cursor, 1);
  e.ed.Input().MouseMove(0, ColX(7), RowY(0) + 2);
  e.ed.Input().MouseUp(mbLeft, ssCtrl, ColX(7), RowY(0) + 2);
  EXPECT_EQ(e.ed.GetText(), "abc defabc");
}

TEST(SonEditInput, DropInsideTheSelectionOnlyRemovesIt) {
  DragEngine e;
  e.ed.SetText("abc def");
  e.ed.SetSelection(0, 0, 5, 0);
  e.Drag(1, 0, 3, 0);
  EXPECT_EQ(e.ed.GetText(), "abc def");
  EXPECT_FALSE(e.ed.SelAvail());
  EXPECT_EQ(e.Caret(), std::make_pair(3, 0));
}

// Cutting two rows above the drop point moves it from row 3 to row 1. Inserting them there pushes
// "l4" back to row 3, with the caret in front of it.
TEST(SonEditInput, MovedLinesLandOnTheSameTextAsBefore) {
  DragEngine e;
  e.ed.SetText("l1\r\nl2\r\nl3\r\nl4");
  e.ed.SetSelection(0, 0, 0, 2); // "l1\r\nl2\r\n"
  e.Drag(0, 1, 0, 3);            // before "l4"
  EXPECT_EQ(e.ed.GetText(), "l3\r\nl1\r\nl2\r\nl4");
  EXPECT_EQ(e.Caret(), std::make_pair(0, 3));
}

// The cut joins the two rows to "acd", so the drop point changes row and column: (1, 1) becomes
// (2, 0), the 1 byte before the selection plus its own column 1.
TEST(SonEditInput, MoveOnTheRowAfterASelectedLineEnd) {
  DragEngine e;
  e.ed.SetText("ab\r\ncd\r\nef");
  e.ed.SetSelection(1, 0, 0, 1); // "b\r\n"
  e.Drag(1, 0, 1, 1);            // between c and d
  EXPECT_EQ(e.ed.GetText(), "acb\r\nd\r\nef");
}

// The drop point (5, 1) is byte 15 of its logical line. Less the 4 bytes cut in front of it, that
// is byte 11, just behind "456789abcde", however the rows break after the cut.
TEST(SonEditInput, WrappedDropPointIsCorrectedInLogicalLines) {
  DragEngine e;
  e.ed.SetColumn(10);
  e.ed.SetText("0123456789abcdefghij\r\nxyz");
  ASSERT_EQ(e.ed.RowCount(), 4);
  e.ed.SetSelection(0, 0, 4, 0); // "0123"
  e.Drag(1, 0, 5, 1);            // before "f"
  EXPECT_EQ(e.ed.GetText(), "456789abcde0123fghij\r\nxyz");
}

// After Escape the button is still down, so the later release over the text must not drop
// anything. In the other pass the release at x 690 is past the 640 pixel client.
TEST(SonEditInput, EscapeOrAReleaseOutsideCancelsTheDrag) {
  for (bool escape : {true, false}) {
    DragEngine e;
    e.ed.SetText("abc def");
    e.ed.SetSelection(0, 0, 3, 0);
    e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);
    e.ed.Input().MouseMove(0, ColX(6), RowY(0) + 2);
    if (escape) {
      e.ed.Input().KeyDown(VK_ESCAPE, 0);
      EXPECT_FALSE(e.ed.Input().Dragging());
    }
    e.ed.Input().MouseUp(mbLeft, 0, escape ? ColX(6) : kW + 50, RowY(0) + 2);
    EXPECT_EQ(e.ed.GetText(), "abc def");
    EXPECT_EQ(e.host.Cursor, 0);
    EXPECT_FALSE(e.ed.Input().Dragging());
  }
}

// SetText during a drag makes the old selection meaningless, since its columns now belong to other
// text. The release must end the drag without a cut or an insertion.
TEST(SonEditInput, DropAfterTheTextWasReplacedChangesNothing) {
  DragEngine e;
  e.ed.SetText("abc def");
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);
  e.ed.SetText("new");
  e.ed.Input().MouseMove(0, ColX(2), RowY(0) + 2);
  e.ed.Input().MouseUp(mbLeft, 0, ColX(2), RowY(0) + 2);
  EXPECT_EQ(e.ed.GetText(), "new");
  EXPECT_FALSE(e.ed.Input().Dragging());
}

TEST(SonEditInput, ReadOnlyDropChangesNothing) {
  DragEngine e;
  e.ed.SetText("abc def");
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.ReadOnly = true;
  e.Drag(1, 0, 7, 0);
  EXPECT_EQ(e.ed.GetText(), "abc def");
}

// In manual mode a handler that leaves can at true lets the drag start. Without a handler the
// press acts as a plain click and clears the selection, so it is set again for the second half.
TEST(SonEditInput, ManualDragModeAsksTheHost) {
  DragEngine e;
  e.ed.SetText("abc def");
  e.ed.DragMode = TDragMode::dmManual;
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2); // no handler
  EXPECT_FALSE(e.ed.Input().Dragging());
  EXPECT_FALSE(e.ed.SelAvail());
  e.ed.Input().MouseUp(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);

  std::string asked;
  const plat::TSubscription onManualStartDrag =
      e.ed.OnManualStartDrag.Add([&](ZIvoVodu &, const std::string &s, bool &can) {
        asked = s;
        EXPECT_TRUE(can);
      });
  e.ed.SetSelection(0, 0, 3, 0);
  e.ed.Input().MouseDown(mbLeft, 0, ColX(1) + 1, RowY(0) + 2);
  EXPECT_EQ(asked, "abc");
  EXPECT_TRUE(e.ed.Input().Dragging());
}

// ---- random input

// Random keys, characters, mouse actions, wheel and scroll requests, drags,
// clipboard and composition on random Japanese text: the rows stay well
// formed, the caret stays on a character boundary inside the text, painting
// works, and no handler reports an error.
class RandomInput : public ::testing::TestWithParam<int> {};

// Each seed is one session of 400 steps on one engine, so what an action leaves behind, such as a
// held button, meets the next one. An ASSERT ends the session at the first broken rule.
TEST_P(RandomInput, KeepsTheModelValid) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::string pieces[] = {"a",        "b ",   "\t",           "\r\n", "\x82\xa0", "\x88\x9f",
                                "\x81\x40", "\xb1", "http://x.jp ", "> ",   "tag:a.b "};
  InputEngine e;
  e.ed.SetColumn(10 + pick(10));
  e.ed.ShowUnderLine = pick(2) == 0;
  e.ed.SetShowLineNumber(pick(2) == 0);
  e.ed.SetShowTAB(true);
  e.ed.HorzScrollBar = true;
  // Settings taken from the seed overlap in different ways: seed 9 gets auto wrap with
  // CaretScrollFix, seed 12 auto wrap followed by word wrap off.
  e.ed.SetAutoWrap(GetParam() % 3 == 0);
  e.ed.CaretScrollFix = GetParam() % 4 == 1;
  e.ed.ApplySettings();
  if (GetParam() % 5 == 2) e.ed.SetWordWrap(false);
  std::string text;
  for (int i = 0; i < 60; ++i)
    text += pieces[pick(11)];
  e.ed.SetText(text);
  const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,   VK_HOME,   VK_END,    VK_PRIOR,
                       VK_NEXT, VK_BACK,  VK_DELETE, VK_TAB,    VK_RETURN, VK_Z,      VK_X,
                       VK_C,    VK_V,     VK_A,      VK_INSERT, VK_ESCAPE, VK_CONVERT};
  const TShiftState shifts[] = {0, ssShift, ssCtrl, ssShift | ssCtrl};
  RecordingSurface surface;
  std::string trace; // the actions so far, for the failure message
  for (int step = 0; step < 400; ++step) {
    const int x = pick(kW + 40) - 20, y = pick(kH + 40) - 20;
    const int action = pick(11);
    trace += std::to_string(action) + " ";
    switch (action) {
    case 0:
    case 1:
    case 2:
      e.Key(keys[pick(20)], shifts[pick(4)]);
      break;
    case 3:
      e.ed.Input().KeyPress(static_cast<unsigned char>(pick(256)), 0);
      break;
    case 4:
      e.ed.Input().MouseDown(mbLeft, shifts[pick(2)], x, y);
      break;
    case 5:
      e.ed.Input().MouseMove(0, x, y);
      // The tick is sent by hand, so a button held beyond the page can autoscroll here.
      e.ed.Input().TimerFired(ZIvoVodu::kAutoScrollTimer);
      break;
    case 6:
      e.ed.Input().MouseUp(mbLeft, shifts[pick(4)], x, y);
      break;
    case 7:
      e.ed.Input().MouseWheel(pick(481) - 240);
      break;
    case 8:
      e.ed.Input().VScroll(pick(9), pick(50));
      e.ed.Input().HScroll(pick(9), pick(50));
      break;
    case 9: {
      const UINT msgs[] = {EM_SETSEL,     ZIvoVodu::WM_ZIVOVODU_SETCARETPOS,
                           WM_VSCROLL,    WM_HSCROLL,
                           EM_LINELENGTH, WM_CLEAR,
                           WM_PASTE,      WM_CUT,
                           WM_SIZE,       WM_CHAR};
      // About one word in three comes from the full 16-bit range, to try positions far outside the
      // text; the others stay below 40.
      const auto word = [&] {
        return static_cast<unsigned>(pick(3) == 0 ? pick(65536) : pick(40));
      };
      e.ed.Perform(msgs[pick(10)], static_cast<WPARAM>(MAKELONG(word(), word())),
                   MAKELONG(word(), word() % 100));
      // A random WM_SIZE can make the client tens of thousands of pixels wide; the usual size is
      // put back before painting.
      if (e.ed.ClientWidth() > 4000) e.ed.Input().Resize(kW, kH);
      break;
    }
    default:
      e.ed.Input().CompositionStart();
      e.ed.Input().CompositionResult(pieces[pick(11)]);
      e.ed.Input().CompositionEnd();
      break;
    }
    if (pick(8) == 0) {
      e.ed.Input().Resize(200 + pick(500), 100 + pick(400));
      // Resize leaves the wrapping to this timer, so it is fired here to fit the rows to the new
      // width before painting.
      e.ed.Input().TimerFired(ZIvoVodu::kReflowTimer);
    }
    surface.Clear();
    e.ed.Paint(surface, {0, 0, e.ed.ClientWidth(), e.ed.ClientHeight()});

    const int rows = e.ed.RowCount();
    ASSERT_GE(rows, 1);
    const std::string_view last = e.ed.Lines().Row(rows - 1);
    ASSERT_GE(last.size(), 2u);
    // The length is given because a string built from the literal alone would end at the first
    // zero byte. The two zeros mark the end of the text, and the next loop checks that no earlier
    // row holds one.
    ASSERT_EQ(last.substr(last.size() - 2), std::string("\0\0", 2)) << "step " << step;
    for (int r = 0; r + 1 < rows; ++r)
      ASSERT_EQ(e.ed.Lines().Row(r).find('\0'), std::string::npos) << "row " << r;
    const int row = e.ed.CaretRow(), col = e.ed.CaretCol();
    ASSERT_TRUE(row >= 0 && row < rows) << "row " << row << " of " << rows << " after " << trace;
    ASSERT_TRUE(col >= 0 && col <= e.ed.TextLength(row)) << "step " << step;
    // A column in range is not enough: the caret must not stand before the second byte of a
    // character either.
    ASSERT_NE(e.ed.ByteKind(e.ed.Lines().Row(row), col), bkTrail) << "step " << step;
    // front() is evaluated only when the assertion fails, so an empty list is not touched.
    ASSERT_TRUE(e.host.Errors.empty()) << e.host.Errors.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Range(1, 41));

} // namespace
