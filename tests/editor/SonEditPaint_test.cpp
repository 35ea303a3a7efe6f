// Painting of the editor engine, checked through a recording surface: what
// is drawn where for markers, selections, quotes, links, the gutter and the
// underline. Metrics: 8 pixels per byte, characters 16 pixels tall; the
// default margins put the text at x 10, row r at y 4 + 18 r.
#include "EngineFixture.h"
#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <string>

namespace {

using namespace std::string_literals;

constexpr int kW = 640, kH = 480;
constexpr int kLeft = 10;
// A row takes 18 pixels: 16 for the characters and 2 below them, which is where the caret row's
// underline is drawn.
int RowY(int r) {
  return 4 + 18 * r;
}

struct PaintEngine : Engine {
  RecordingSurface s;
  PaintEngine() : Engine(TEngineSetup().Size(kW, kH).Applied()) {}
  RecordingSurface &PaintAll() {
    // Both helpers empty the one shared surface and return a reference to it. A result held from
    // an earlier call therefore shows the latest paint; copy the calls to keep them.
    s.Clear();
    ed.Paint(s, {0, 0, kW, kH});
    return s;
  }
  RecordingSurface &PaintRect(plat::TRect r) {
    s.Clear();
    ed.Paint(s, r);
    return s;
  }
};

// The opaque text outputs whose clip starts at `x` on row `r`.
std::vector<SurfaceCall> TextsAt(const RecordingSurface &s, int r) {
  // Calls are matched to a row by their y alone and keep the order of painting, so element 0 is
  // the first text drawn on that row.
  std::vector<SurfaceCall> out;
  for (const auto &c : s.Texts())
    if (c.y == RowY(r)) out.push_back(c);
  return out;
}

bool HasLine(const RecordingSurface &s, int x1, int y1, int x2, int y2, TColor color) {
  // The end points must match in drawing order: the same line drawn from its other end is not
  // found.
  for (const auto &c : s.Lines())
    if (c.x == x1 && c.y == y1 && c.x2 == x2 && c.y2 == y2 && c.penColor == color) return true;
  return false;
}

// ---- plain rows and markers

TEST(SonEditPaint, PlainRowFillsItsBandAndEndsWithTheLineEndMark) {
  PaintEngine e;
  e.ed.SetText("abc\r\ndef");
  auto &s = e.PaintAll();
  const auto row0 = TextsAt(s, 0);
  ASSERT_FALSE(row0.empty());
  EXPECT_EQ(row0[0].text, "abc");
  EXPECT_EQ(row0[0].x, kLeft);
  // The clip runs to the right edge of the window and down to the next row, so one opaque output
  // also clears what stood behind the text and between the rows.
  EXPECT_EQ(row0[0].rect, (plat::TRect{kLeft, RowY(0), kW, RowY(1)}));
  EXPECT_EQ(row0[0].color, clBlack);
  EXPECT_EQ(row0[0].bkColor, clWhite);
  // The mark after "abc": x = 10 + 24; marks at 0.2 h = 3 and 0.8 h = 13.
  const int x = kLeft + 24, y = RowY(0);
  // A down arrow in the 8-pixel cell behind the text: the shaft is at x + 4, and both strokes of
  // the head go 3 pixels out and up. The heights are rounded: 3.2 to 3 and 12.8 to 13.
  EXPECT_TRUE(HasLine(s, x + 4, y + 3, x + 4, y + 13, clTeal));
  EXPECT_TRUE(HasLine(s, x + 4, y + 13, x + 1, y + 10, clTeal));
  EXPECT_TRUE(HasLine(s, x + 4, y + 13, x + 7, y + 10, clTeal));
}

TEST(SonEditPaint, EofMarkFollowsTheLastRowsText) {
  struct {
    std::string text;
    // The expected place of the mark. A text that ends in a line end has an empty row after it, so
    // the mark stands at the left edge of row 1 and not behind "abc".
    int row, x;
  } cases[] = {{"abc\r\ndef", 1, kLeft + 24}, {"", 0, kLeft}, {"abc\r\n", 1, kLeft}};
  for (const auto &c : cases) {
    PaintEngine e;
    e.ed.SetText(c.text);
    const auto eof = e.PaintAll().TextsContaining("[EOF]");
    ASSERT_EQ(eof.size(), 1u) << c.text;
    EXPECT_EQ(eof[0].x, c.x) << c.text;
    EXPECT_EQ(eof[0].y, RowY(c.row)) << c.text;
    EXPECT_EQ(eof[0].color, clTeal) << c.text;
  }
}

TEST(SonEditPaint, MarkersFollowTheirSwitches) {
  PaintEngine e;
  e.ed.SetText("a\r\nb");
  e.ed.SetShowEOF(false);
  e.ed.SetShowCR(false);
  auto &s = e.PaintAll();
  EXPECT_TRUE(s.TextsContaining("[EOF]").empty());
  EXPECT_TRUE(s.LinesIn(clTeal).empty());
}

TEST(SonEditPaint, FullWidthSpaceGetsADottedBox) {
  PaintEngine e;
  // The literal is split because a hex escape takes all hex digits that follow: "\x40b" would be
  // read as one number.
  e.ed.SetText("a\x81\x40"s + "b");
  auto &s = e.PaintAll();
  // Box of the space at x 18..34: sides 3 pixels in, 2 pixels below and above.
  const auto dots = s.DottedLines();
  ASSERT_EQ(dots.size(), 4u);
  // The starting values lie outside the expected range on the wrong side, so the first line
  // replaces them. The box is then compared by its extent, whatever the order of its four sides.
  int left = 1000, right = 0, top = 1000, bottom = 0;
  for (const auto &d : dots) {
    left = std::min({left, d.x, d.x2});
    right = std::max({right, d.x, d.x2});
    top = std::min({top, d.y, d.y2});
    bottom = std::max({bottom, d.y, d.y2});
    EXPECT_EQ(d.color, clTeal);
  }
  EXPECT_EQ(left, 18 + 3);
  EXPECT_EQ(right, 34 - 3);
  EXPECT_EQ(top, RowY(0) + 2);
  EXPECT_EQ(bottom, RowY(0) + 16 - 2);

  // With single bytes 0x81 and 0x40 are two separate characters, so there is no full-width space
  // to mark.
  e.ed.SingleByteMode = true;
  EXPECT_TRUE(e.PaintAll().DottedLines().empty());
}

// Horizontal arrow shafts of the tab markers on row 0.
std::vector<SurfaceCall> TabShafts(const RecordingSurface &s) {
  std::vector<SurfaceCall> out;
  // Horizontal lines at half the character height are the shafts. The line-end mark has the same
  // colour, but its lines are vertical or slanted.
  for (const auto &c : s.LinesIn(clTeal))
    if (c.y == c.y2 && c.y == RowY(0) + 8) out.push_back(c);
  return out;
}

TEST(SonEditPaint, TabArrowsOnTheFirstHundredTabsOnly) {
  PaintEngine e;
  // With wrapping on, 101 tabs of 6 columns would be spread over many rows; the limit is tested on
  // a single one.
  e.ed.SetWordWrap(false);
  e.ed.SetShowTAB(true);
  e.ed.SetText(std::string(101, '\t'));
  const auto shafts = TabShafts(e.PaintAll());
  ASSERT_EQ(shafts.size(), 100u);
  // A tab is 6 columns: the first shaft from x 11, one space width less 2 long.
  EXPECT_EQ(shafts[0].x, kLeft + 1);
  EXPECT_EQ(shafts[0].x2, kLeft + 1 + 6);
  // Tabs count from the start of the row, in view or not: the last shaft starts at x 10 + 4752 + 1
  // = 4763, far right of the 640-pixel window.
  EXPECT_EQ(shafts[99].x, kLeft + 99 * 48 + 1);
}

TEST(SonEditPaint, TabArrowSitsWhereTheTabStartsAfterText) {
  PaintEngine e;
  e.ed.SetShowTAB(true);
  e.ed.SetText("abcde\tx");
  const auto shafts = TabShafts(e.PaintAll());
  ASSERT_EQ(shafts.size(), 1u);
  // The five letters take 40 pixels, so the tab begins at x 50 and its shaft one pixel further on.
  EXPECT_EQ(shafts[0].x, kLeft + 40 + 1);
}

// ---- selection

TEST(SonEditPaint, SelectionOverAHardLineEndShowsTheInvertedBox) {
  PaintEngine e;
  e.ed.SetText("abc\r\ndef");
  e.ed.SetSelection(1, 0, 1, 1);
  auto &s = e.PaintAll();
  // Selected text has the normal text colour as its background, and the text itself is drawn in
  // that colour's complement.
  const TColor inverted = clBlack ^ 0xFFFFFF;
  bool row0 = false, row1 = false;
  for (const auto &c : s.Texts()) {
    // The black background picks out the selected pieces; the unselected text around them is on
    // white.
    if (c.bkColor != clBlack) continue;
    if (c.y == RowY(0)) {
      row0 = true;
      EXPECT_EQ(c.rect.left, kLeft + 8);
      EXPECT_EQ(c.rect.right, kLeft + 24);
      EXPECT_EQ(c.color, inverted);
    }
    if (c.y == RowY(1)) {
      row1 = true;
      EXPECT_EQ(c.rect, (plat::TRect{kLeft, RowY(1), kLeft + 8, RowY(2)}));
    }
  }
  EXPECT_TRUE(row0 && row1);
  // The 8-pixel box after "abc" and the line-end mark inverted in it.
  bool box = false;
  for (const auto &f : s.Fills())
    if (f.rect == plat::TRect{kLeft + 24, RowY(0), kLeft + 32, RowY(1)} && f.color == clBlack)
      box = true;
  EXPECT_TRUE(box);
  // The selected line end is shown as a box one column wide, and the arrow's colour is
  // complemented like the text, or it would keep its unselected look.
  const int x = kLeft + 24, y = RowY(0);
  EXPECT_TRUE(HasLine(s, x + 4, y + 3, x + 4, y + 13, clTeal ^ 0xFFFFFF));
}

TEST(SonEditPaint, SelectionOverASoftRowEndHasNoLineEndBox) {
  PaintEngine e;
  e.ed.SetColumn(10);
  e.ed.SetText(std::string(25, 'a'));
  ASSERT_EQ(e.ed.RowCount(), 3);
  // 25 letters at a width of 10 make rows of 10, 10 and 5. The selection takes columns 5 to 10 of
  // row 0 and 0 to 5 of row 1, in pixels 50 to 90 and 10 to 50.
  e.ed.SetSelection(5, 0, 5, 1);
  auto &s = e.PaintAll();
  std::vector<plat::TRect> selected;
  for (const auto &c : s.Texts())
    if (c.bkColor == clBlack) selected.push_back(c.rect);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0], (plat::TRect{kLeft + 40, RowY(0), kLeft + 80, RowY(1)}));
  EXPECT_EQ(selected[1], (plat::TRect{kLeft, RowY(1), kLeft + 40, RowY(2)}));
  for (const auto &f : s.Fills())
    EXPECT_NE(f.color, clBlack) << "no selected box after a soft row";
}

TEST(SonEditPaint, SelectAllPaintsEveryRowSelected) {
  PaintEngine e;
  e.ed.SetText("ab\r\ncd\r\nef");
  e.ed.SelectAll();
  auto &s = e.PaintAll();
  int selectedRows = 0;
  for (const auto &c : s.Texts())
    if (c.bkColor == clBlack) ++selectedRows;
  // Three outputs, one for each row, also show that the [EOF] mark is not painted as selected: it
  // would be a fourth.
  EXPECT_EQ(selectedRows, 3);
  EXPECT_EQ(s.TextsContaining("[EOF]").size(), 1u);
}

TEST(SonEditPaint, SearchHitIsPaintedInItsColour) {
  PaintEngine e;
  e.ed.SetText("find me here");
  // The hit runs from column 5 up to but not including column 7, the word "me": 40 to 56 pixels
  // from the text's left edge.
  e.ed.Painter().SetHitPaint(5, 0, 7, 0, clNavy);
  bool hit = false;
  for (const auto &c : e.PaintAll().Texts())
    if (c.bkColor == clNavy) {
      hit = true;
      EXPECT_EQ(c.rect.left, kLeft + 40);
      EXPECT_EQ(c.rect.right, kLeft + 56);
      EXPECT_EQ(c.color, clNavy ^ 0xFFFFFF);
    }
  EXPECT_TRUE(hit);
  e.ed.Painter().ClearHitPaint();
  for (const auto &c : e.PaintAll().Texts())
    EXPECT_NE(c.bkColor, clNavy);
}

// A hit of length 0 has no bytes to paint: a bar two pixels wide in its
// colour stands where it is.
TEST(SonEditPaint, AnEmptyHitIsAThinBarInItsColour) {
  PaintEngine e;
  e.ed.SetText("find me here");
  e.ed.Painter().SetHitPaint(5, 0, 5, 0, clNavy);
  std::vector<plat::TRect> bars;
  for (const auto &c : e.PaintAll().Fills())
    if (c.color == clNavy) bars.push_back(c.rect);
  ASSERT_EQ(bars.size(), 1u);
  // The bar straddles the character boundary: column 5 is at x 50, so it covers 49 and 50.
  EXPECT_EQ(bars[0], (plat::TRect{kLeft + 40 - 1, RowY(0), kLeft + 40 + 1, RowY(1)}));
  e.ed.Painter().ClearHitPaint();
  for (const auto &c : e.PaintAll().Fills())
    EXPECT_NE(c.color, clNavy);
}

// Every hit of the search text on the painted rows shows on its colour;
// none while the search text is empty, none when switched off, and a host
// that cannot search (a pattern error) leaves the page painted without them.
TEST(SonEditPaint, EveryHitOnThePageShowsOnItsColour) {
  PaintEngine e;
  e.ed.SetText("ab x ab\r\nxx\r\nab");
  bool fails = false;
  const plat::TSubscription find =
      e.ed.OnFind.Add([&](ZIvoVodu &, std::string_view str, const std::string &findchr, int,
                          int from, int limit, int &x, int &) {
        if (fails) throw std::runtime_error("need right parenthesis");
        const std::size_t at = str.find(findchr, static_cast<std::size_t>(from));
        // The handler answers with the hit's column counted from 1, and 0 for no hit, while the
        // start it is given counts from 0. A hit that begins at or behind the limit is refused.
        x = at != std::string_view::npos && static_cast<int>(at) < limit ? int(at) + 1 : 0;
      });
  auto marked = [&] {
    std::vector<std::pair<int, int>> spans; // (row top, left)
    // The colour tells the hits from the ordinary text, and row top and left edge are enough to
    // identify each.
    for (const auto &c : e.PaintAll().Texts())
      if (c.bkColor == clYellow) spans.push_back({c.rect.top, c.rect.left});
    return spans;
  };
  e.ed.Painter().ShowAllHits(true, clYellow);
  EXPECT_TRUE(marked().empty()); // no search text
  // Compared as a difference, since the steps above may have caused repaints of their own.
  const int repaints = e.host.InvalidatedAll;
  e.ed.FindReset("ab");
  EXPECT_EQ(e.host.InvalidatedAll, repaints + 1); // a new search text repaints the page
  const std::vector<std::pair<int, int>> want = {
      {RowY(0), kLeft}, {RowY(0), kLeft + 40}, {RowY(2), kLeft}};
  EXPECT_EQ(marked(), want);
  // The marks follow the text as it is edited: a hit split apart loses its
  // mark, a hit typed in gains one.
  e.ed.MoveCaretTo(1, 0, 0);
  e.ed.TypeText("-");
  e.ed.MoveCaretTo(0, 1, 0);
  e.ed.TypeText("ab");
  // Row 0 is now "a-b x ab": its first hit is broken and the second has moved from column 5 to 6,
  // which is 48 pixels. Row 1 has become "abxx" and has a hit at its start.
  const std::vector<std::pair<int, int>> edited = {
      {RowY(0), kLeft + 48}, {RowY(1), kLeft}, {RowY(2), kLeft}};
  EXPECT_EQ(marked(), edited);
  fails = true;
  EXPECT_TRUE(marked().empty());
  // The search works again here, so the empty result that follows can only come from the switch.
  fails = false;
  e.ed.Painter().ShowAllHits(false, clYellow);
  EXPECT_TRUE(marked().empty());
}

// ---- quotes and links

TEST(SonEditPaint, QuoteColourOnEveryRowOfAWrappedQuotedLine) {
  for (bool colour : {true, false}) {
    PaintEngine e;
    e.ed.SetColumn(10);
    e.ed.ColorPrintF = colour;
    // 25 bytes wrap into three rows, and the quote sign stands on the first alone. The colour
    // therefore has to be decided by the start of the line and carried over soft row ends. The
    // last row is a new line and returns to black.
    e.ed.SetText(">" + std::string(24, 'q') + "\r\nplain");
    ASSERT_EQ(e.ed.RowCount(), 4);
    auto &s = e.PaintAll();
    for (int r = 0; r < 3; ++r) {
      const auto texts = TextsAt(s, r);
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts[0].color, colour ? clGray : clBlack) << "row " << r;
    }
    EXPECT_EQ(TextsAt(s, 3)[0].color, clBlack);
  }
}

TEST(SonEditPaint, UrlSpansContinueAcrossSoftRows) {
  PaintEngine e;
  e.ed.SetColumn(10);
  // The address covers bytes 4 to 20. At a width of 10 it is cut into 6 bytes on row 0, all 10 on
  // row 1 and a single one on row 2, which gives the three widths below.
  e.ed.SetText("see http://example.jp x");
  ASSERT_EQ(e.ed.RowCount(), 3);
  std::vector<SurfaceCall> links;
  for (const auto &c : e.PaintAll().Texts())
    if (c.color == clBlue) links.push_back(c);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].rect, (plat::TRect{kLeft + 32, RowY(0), kLeft + 80, RowY(1)}));
  EXPECT_EQ(links[1].rect, (plat::TRect{kLeft, RowY(1), kLeft + 80, RowY(2)}));
  EXPECT_EQ(links[2].rect, (plat::TRect{kLeft, RowY(2), kLeft + 8, RowY(3)}));
  for (const auto &l : links)
    EXPECT_TRUE(l.font.underline);
}

TEST(SonEditPaint, UrlStartedAboveThePageIsStillFound) {
  PaintEngine e;
  e.ed.SetColumn(10);
  e.ed.SetText("http://" + std::string(60, 'x') + " end");
  e.ed.SetTopRow(3);
  const auto texts = e.PaintAll().Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const SurfaceCall &c) {
    // Positions are relative to the page, so the top row is at RowY(0) although it is row 3 of the
    // text.
    return c.color == clBlue && c.y == RowY(0) && c.rect.left == kLeft;
  }));
}

TEST(SonEditPaint, NoLinksWithoutColorPrintF) {
  PaintEngine e;
  e.ed.ColorPrintF = false;
  e.ed.SetText("http://a.jp");
  for (const auto &c : e.PaintAll().Texts())
    EXPECT_NE(c.color, clBlue);
}

TEST(SonEditPaint, LongRowIsDrawnFromItsVisibleCharactersOnly) {
  PaintEngine e;
  e.ed.SetWordWrap(false);
  std::string kanji;
  for (int i = 0; i < 1500; ++i)
    kanji += "\x88\x9f"; // both bytes in the lead range: only the parity tells them apart
  e.ed.SetText(kanji);
  // 808 pixels are 101 bytes, an odd number, so that offset cuts a character in half and the
  // output has to begin at an earlier, even byte. 1600 pixels are 200 bytes and fall on a
  // boundary.
  for (int offset : {0, 808, 1600}) {
    e.ed.SetHorzOffset(offset);
    const auto texts = TextsAt(e.PaintAll(), 0);
    ASSERT_FALSE(texts.empty());
    const SurfaceCall &t = texts[0];
    // Undoes the scrolling: byte 0 would stand at kLeft - offset, and a byte is 8 pixels wide.
    const int firstByte = (t.x - (kLeft - offset)) / 8;
    EXPECT_EQ(firstByte % 2, 0) << "starts on a whole character";
    EXPECT_LE(t.x, kLeft);
    // The output has to reach the right edge, yet stay under 100 bytes of the row's 3000; the
    // window itself shows about 80.
    EXPECT_GE(t.x + 8 * static_cast<int>(t.text.size()), kW);
    EXPECT_LT(t.text.size(), 100u);
    EXPECT_EQ(t.text, kanji.substr(firstByte, t.text.size()));
  }
}

// ---- gutter, underline, strip and events

TEST(SonEditPaint, GutterNumbersRowsAndDrawsItsLine) {
  PaintEngine e;
  e.ed.SetShowLineNumber(true);
  // The gutter becomes part of the text's left edge when the metrics are rebuilt, which this call
  // does.
  e.ed.ApplySettings();
  e.ed.SetText("a\r\nb");
  auto &s = e.PaintAll();
  const int edge = e.ed.TextLeft();
  EXPECT_EQ(edge, 10 + 40 + 7);
  const auto two = s.TextsContaining("2");
  ASSERT_EQ(two.size(), 1u);
  // Numbers are aligned to the right: a single digit, 8 pixels wide, ends 7 pixels before the
  // text.
  EXPECT_EQ(two[0].x, edge - 7 - 8);
  EXPECT_EQ(two[0].y, RowY(1));
  // The dividing line stops at the foot of the last row's characters and does not run on to the
  // bottom of the window.
  EXPECT_TRUE(HasLine(s, edge - 4, 4, edge - 4, RowY(1) + 16, clTeal));
}

TEST(SonEditPaint, GutterWidensAtOneHundredThousandRows) {
  PaintEngine e;
  e.ed.SetShowLineNumber(true);
  e.ed.ApplySettings();
  std::string text;
  // 99998 line ends make 99999 rows, since the text behind the last one is a row too. That is one
  // row short of the change.
  for (int i = 0; i < 99998; ++i)
    text += "\r\n";
  e.ed.SetText(text);
  ASSERT_EQ(e.ed.RowCount(), 99999);
  e.PaintAll();
  EXPECT_EQ(e.ed.TextLeft(), 57);
  e.ed.MoveCaretTo(0, 99998, 0);
  e.host.ClearRecords();
  e.ed.Input().KeyDown(VK_RETURN, 0);
  ASSERT_EQ(e.ed.RowCount(), 100000);
  // The edge moves from 57 to 67 within the key press itself, before any paint. All text shifts
  // with it, so the whole window has to be repainted.
  EXPECT_EQ(e.ed.TextLeft(), 67);
  EXPECT_GT(e.host.InvalidatedAll, 0);
  // Rebuilding the metrics starts the gutter afresh; the next paint widens it again.
  e.ed.ApplySettings();
  e.PaintAll();
  EXPECT_EQ(e.ed.TextLeft(), 67);
}

TEST(SonEditPaint, CaretRowUnderlineOnlyWithoutSelection) {
  PaintEngine e;
  e.ed.ShowUnderLine = true;
  e.ed.SetText("ab\r\ncd");
  e.ed.MoveCaretTo(1, 1, 0);
  EXPECT_TRUE(HasLine(e.PaintAll(), 10, RowY(1) + 16, kW, RowY(1) + 16, clBlack));
  e.ed.SetSelection(0, 0, 1, 0);
  // The selection ends on row 0 and the caret with it, so that is the row where an underline would
  // be.
  EXPECT_FALSE(HasLine(e.PaintAll(), 10, RowY(0) + 16, kW, RowY(0) + 16, clBlack));
}

TEST(SonEditPaint, UnderlineMovesWithTheCaretRow) {
  PaintEngine e;
  e.ed.ShowUnderLine = true;
  e.ed.SetText("ab\r\ncd\r\nef");
  e.PaintAll();
  e.ed.Painter().UpdateUnderline();
  // Leaves just the areas that the key press itself marks.
  e.host.ClearRecords();
  e.ed.Input().KeyDown(VK_DOWN, 0);
  // Both the old and the new underline are marked dirty.
  const auto covers = [&](int y) {
    // The bottom of a rectangle is not part of it, so an area that ends exactly at the underline
    // does not cover it.
    return std::any_of(e.host.Invalidated.begin(), e.host.Invalidated.end(),
                       [y](const plat::TRect &r) { return r.top <= y && y < r.bottom; });
  };
  EXPECT_TRUE(covers(RowY(0) + 16));
  EXPECT_TRUE(covers(RowY(1) + 16));
}

TEST(SonEditPaint, UnderlineMovedByTheHostIsErasedAtTheNextPaint) {
  PaintEngine e;
  e.ed.ShowUnderLine = true;
  e.ed.SetText("ab\r\ncd\r\nef");
  e.PaintAll();
  e.ed.MoveCaretTo(0, 2, 0); // knows nothing of the underline
  e.host.ClearRecords();
  // This paint is limited to row 2, so it cannot wipe the old underline on row 0. It has to mark
  // that place dirty for a later paint instead.
  e.PaintRect({0, RowY(2), kW, RowY(3)});
  const bool oldRowDirty =
      std::any_of(e.host.Invalidated.begin(), e.host.Invalidated.end(), [](const plat::TRect &r) {
        return r.top <= RowY(0) + 16 && RowY(0) + 16 < r.bottom;
      });
  EXPECT_TRUE(oldRowDirty);
}

TEST(SonEditPaint, FullRepaintRaisesTheEventsAndFillsTheStrip) {
  PaintEngine e;
  e.ed.SetText("a\r\nb\r\nc");
  std::vector<int> draw, client;
  int painted = 0;
  const plat::TSubscription onUserDraw =
      e.ed.OnUserDraw.Add([&](ZIvoVodu &ed, int c1, int c2, int x1, int x2) {
        draw = {c1, c2, x1, x2};
        // The surface can be reached through Canvas while the handler runs. After the paint it is
        // null again, so a handler must not keep it.
        EXPECT_NE(ed.Canvas(), nullptr);
      });
  const plat::TSubscription onUserClientDraw =
      e.ed.OnUserClientDraw.Add([&](ZIvoVodu &, int x1, int x2, int l1, int l2) {
        client = {x1, x2, l1, l2};
      });
  const plat::TSubscription onPaint = e.ed.OnPaint.Add([&](ZIvoVodu &) { ++painted; });
  auto &s = e.PaintAll();
  // Columns 1 .. min(Column 72, 640 / 8).
  EXPECT_EQ(draw, (std::vector<int>{1, 72, kLeft, kW}));
  EXPECT_EQ(client, (std::vector<int>{kLeft, kW, 0, 2}));
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(e.ed.Canvas(), nullptr);
  const auto fills = s.Fills();
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const SurfaceCall &f) {
    // The strip above the first row belongs to no row's band and needs a fill of its own.
    return f.rect == plat::TRect{0, 0, kW, 4} && f.color == clWhite;
  }));
  // Below the last row down to the bottom.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const SurfaceCall &f) {
    return f.rect == plat::TRect{0, RowY(3), kW, kH};
  }));

  // A partial repaint of row 2: the row only, L1 one row before it.
  draw.clear();
  auto &p = e.PaintRect({0, RowY(2), kW, RowY(3)});
  EXPECT_TRUE(draw.empty());
  EXPECT_EQ(client, (std::vector<int>{kLeft, kW, 1, 2}));
  EXPECT_EQ(painted, 1);
  for (const auto &c : p.Texts())
    EXPECT_EQ(c.y, RowY(2));
}

TEST(SonEditPaint, TypingMarksOnlyItsRowDirty) {
  PaintEngine e;
  e.ed.SetText("ab\r\ncd\r\nef");
  e.ed.MoveCaretTo(1, 1, 0);
  e.host.ClearRecords();
  e.ed.Input().KeyPress('x', 0);
  EXPECT_EQ(e.host.InvalidatedAll, 0);
  ASSERT_FALSE(e.host.Invalidated.empty());
  for (const auto &r : e.host.Invalidated) {
    EXPECT_GE(r.top, RowY(1));
    // The dirty area may reach down through row 2, one row past the typed one, but nothing above
    // row 1 may be marked.
    EXPECT_LE(r.bottom, RowY(3));
  }
}

// What the rows of the page show, as the texts drawn on each row.
using Screen = std::vector<std::string>;

// Plays the part of a window that keeps its pixels: rows touched by the painted area are emptied
// and take the new texts, the others keep the old ones. A row that should have been marked dirty
// and was not stays wrong here.
void PaintInto(Screen &screen, const RecordingSurface &s, plat::TRect painted) {
  for (int r = 0; r < static_cast<int>(screen.size()); ++r) {
    // Both tests count a shared edge as outside, so an area that ends where a row begins leaves
    // that row alone.
    if (painted.top >= RowY(r + 1) || painted.bottom <= RowY(r)) continue;
    screen[r].clear();
    for (const auto &c : TextsAt(s, r))
      screen[r] += c.text;
  }
}

TEST(SonEditPaint, RepaintingTheDirtyRowsAfterAJoinLeavesNoStaleRow) {
  const struct {
    const char *name;
    int col, row, anchorCol, anchorRow; // anchor -1: no selection
    void (ZIvoVodu::*key)();
  } cases[] = {
      {"BackSpace at a line's start", 0, 3, -1, -1, &ZIvoVodu::KeyBackSpace},
      {"Delete at a line's end", 4, 2, -1, -1, &ZIvoVodu::KeyDelete},
      {"a selection across soft rows", 3, 1, 3, 0, &ZIvoVodu::KeyDelete},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PaintEngine e;
    e.ed.SetColumn(10);
    // At a width of 10 the first and fourth lines take two rows each. Joining "bbbb" and "cccc"
    // gives a single row, so the rows below move up and have to be repainted as well.
    e.ed.SetText("aaaaaaaaaaaaaaa\r\nbbbb\r\ncccc\r\ndddddddddddd\r\neeeee");
    e.ed.MoveCaretTo(c.col, c.row, 0);
    if (c.anchorCol >= 0) e.ed.SetSelection(c.anchorCol, c.anchorRow, c.col, c.row);
    Screen screen(kH / 18);
    PaintInto(screen, e.PaintAll(), {0, 0, kW, kH});
    e.host.ClearRecords();
    (e.ed.*c.key)();
    // A request to repaint everything is counted apart from the rectangles; as a rectangle of the
    // full window it goes through the same loop.
    if (e.host.InvalidatedAll > 0) e.host.Invalidated.push_back({0, 0, kW, kH});
    for (const plat::TRect &dirty : e.host.Invalidated)
      PaintInto(screen, e.PaintRect(dirty), dirty);
    // A full paint of the edited text gives the expected screen, and the one patched from dirty
    // areas must equal it row by row.
    Screen fresh(screen.size());
    PaintInto(fresh, e.PaintAll(), {0, 0, kW, kH});
    EXPECT_EQ(screen, fresh);
  }
}

} // namespace
