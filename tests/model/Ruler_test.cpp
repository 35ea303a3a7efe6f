/*
 * Paints an editor onto a recording surface and checks the lines and numbers that the ruler left
 * in the top margin. The ruler draws from the editor's user-draw event, so a test first sets up
 * the editor, then paints, then reads the recorded calls. Pen mode tells the two parts apart: the
 * scale is drawn in copy mode, the caret marker in xor mode.
 */
#include "model/Ruler.h"

#include "../editor/FakeHost.h"
#include "../editor/RecordingSurface.h"
#include "editor/SonEdit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An editor whose top margin holds the ruler, drawn from its user-draw event
// inside the paint pass, as the document window does.
struct Doc {
  // The order of the members matters: ed takes a reference to host, so host is built first and
  // destroyed last.
  FakeHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links;
  TRuler ruler;
  RecordingSurface s;
  bool toolBarHidden = false;
  Doc() {
    ed.SetColumn(30);
    ed.SetWordWrap(true);
    ed.SetTopMargin(14);
    ed.ApplySettings();
    ed.SetClientSize(400, 200);
    ed.SetText("abcdef\r\nxyz");
    links.push_back(ed.OnUserDraw.Add([this](ZIvoVodu &sender, int c1, int c2, int x1, int) {
      ruler.Draw(sender, *sender.Canvas(), c1, c2, x1, toolBarHidden);
    }));
  }
  // Clearing first leaves only the calls of the latest pass in the record.
  void Paint() {
    s.Clear();
    ed.Paint(s, {0, 0, 400, 200});
  }
  // Columns count from 1, so column 1 lies at TextLeft and column 10 nine character widths further
  // right. Horizontal scrolling is not taken into account.
  int X(int column) const { return (column - 1) * ed.CharWidth() + ed.TextLeft(); }
  // Copy-mode grey lines in the top strip.
  std::vector<SurfaceCall> Ticks() const {
    std::vector<SurfaceCall> out;
    for (const auto &l : s.LinesIn(clGray))
      if (l.penMode == plat::PenMode::Copy && l.y < 14) out.push_back(l);
    return out;
  }
};

TEST(Ruler, TicksEveryColumnLongTicksAndNumbersEveryTen) {
  Doc d;
  d.Paint();
  const auto ticks = d.Ticks();
  // Columns 1 to 30: a tick each, a long tick at 10, 20, 30, then the base line.
  ASSERT_EQ(ticks.size(), 30u + 3u + 1u);
  EXPECT_EQ(ticks.front().x, d.X(1));
  EXPECT_EQ(ticks.front().y, 11);
  EXPECT_EQ(ticks.front().y2, 5);
  int longTicks = 0;
  // Long ticks are drawn in addition to the ordinary ones, so column 10 has two lines, ending at 5
  // and at 1. The division gives a column counted from 0: column 10 yields 9 and column 20 yields
  // 19, both 9 modulo 10.
  for (const auto &t : ticks)
    if (t.y2 == 1) {
      ++longTicks;
      EXPECT_EQ((t.x - d.ed.TextLeft()) / d.ed.CharWidth() % 10, 9) << t.x;
    }
  EXPECT_EQ(longTicks, 3);
  const auto &base = ticks.back();
  EXPECT_EQ(base.x, d.ed.TextLeft());
  EXPECT_EQ(base.x2, d.X(30) + 1);
  EXPECT_EQ(base.y, 11);
  EXPECT_EQ(base.y2, 11);

  const auto numbers = d.s.OfKind(SurfaceCall::TextTransparent);
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0].text, "10");
  EXPECT_EQ(numbers[0].x, d.X(10) + 1);
  EXPECT_EQ(numbers[0].y, 2);
  EXPECT_EQ(numbers[0].textColor, clGray);
  EXPECT_EQ(numbers[0].font.face, "Terminal");
}

TEST(Ruler, WithoutToolBarEverythingMovesUpOnePixel) {
  Doc d;
  // Set before Paint, because the draw handler reads the flag during the pass.
  d.toolBarHidden = true;
  d.Paint();
  const auto ticks = d.Ticks();
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front().y, 10);
  EXPECT_EQ(ticks.front().y2, 4);
  EXPECT_EQ(d.s.OfKind(SurfaceCall::TextTransparent).front().y, 1);
}

TEST(Ruler, ScrolledColumnsLeftOfTheTextAreNotDrawn) {
  Doc d;
  d.ed.SetWordWrap(false);
  // Five columns and 3 pixels: the tick of column 6 would fall 3 pixels left of the text, so it
  // must be left out.
  d.ed.SetHorzOffset(5 * d.ed.CharWidth() + 3);
  d.Paint();
  for (const auto &t : d.Ticks())
    EXPECT_GE(t.x, d.ed.TextLeft());
}

TEST(Ruler, CaretMarkerIsAnXorBandAtTheCaret) {
  Doc d;
  d.ed.MoveCaretTo(4, 0, 0);
  d.Paint();
  std::vector<SurfaceCall> band;
  for (const auto &l : d.s.Lines())
    if (l.penMode == plat::PenMode::Xor) band.push_back(l);
  ASSERT_EQ(band.size(), 5u);
  const int x = d.ed.CaretX();
  EXPECT_EQ(band.front().x, x - 2);
  EXPECT_EQ(band.back().x, x + 2);
  for (const auto &l : band) {
    // Xor with this colour turns a background of Color() into clGray, and drawing the same band
    // again restores the background.
    EXPECT_EQ(l.penColor, d.ed.Color() ^ clGray);
    EXPECT_EQ(l.y, 0);
    EXPECT_EQ(l.y2, 14);
  }
  EXPECT_EQ(d.ruler.FRulerX, x);
  // The pen is back in copy mode afterwards.
  const auto pens = d.s.OfKind(SurfaceCall::Pen);
  EXPECT_EQ(pens.back().penMode, plat::PenMode::Copy);
  // Moving the caret: the strip at both places is what must be repainted.
  const plat::TRect old = d.ruler.MarkerRect(x);
  // The right edge is exclusive, so covering the band's last line at x + 2 takes at least x + 3.
  EXPECT_LE(old.left, x - 2);
  EXPECT_GE(old.right, x + 3);
  EXPECT_LE(old.bottom, 14);
}

} // namespace
