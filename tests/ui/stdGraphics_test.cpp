/*
 * Tests the gradient colours, the lines that paint them and the centring arithmetic without a real
 * drawing surface. The colour tests look at the computed lists directly. The drawing tests hand
 * FillGradient and DrawPenLine a canvas that keeps each line with the pen colour then in force,
 * and afterwards read back the lines and the counts of pen changes.
 */
#include "ui/stdGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records pen changes and lines.
class RecordingCanvas : public TLineCanvas {
public:
  struct Line {
    TColor color;
    int x1, y1, x2, y2;
  };
  TColor pen = clBlack;
  int width = 1;
  // Every call of a setter counts, even one that sets the value already held, so a needless call
  // shows up in the tests.
  int colorChanges = 0, widthChanges = 0;
  int x = 0, y = 0;
  std::vector<Line> lines;

  TColor PenColor() const override { return pen; }
  int PenWidth() const override { return width; }
  void SetPenColor(TColor c) override {
    pen = c;
    ++colorChanges;
  }
  void SetPenWidth(int w) override {
    width = w;
    ++widthChanges;
  }
  void MoveTo(int nx, int ny) override {
    x = nx;
    y = ny;
  }
  void LineTo(int nx, int ny) override {
    // The line starts where the last MoveTo or LineTo ended.
    lines.push_back({pen, x, y, nx, ny});
    x = nx;
    y = ny;
  }
};

std::vector<unsigned> Reds(const std::vector<TColor> &colors) {
  std::vector<unsigned> out;
  for (TColor c : colors)
    out.push_back(GetRValue(c));
  return out;
}

TEST(Gradient, EightLinesFrom221To204) {
  EXPECT_EQ(GradientStep(221, 204, 8), -24286);
  const auto colors = GradientColors(8, RGB(221, 221, 221), RGB(204, 204, 204));
  EXPECT_EQ(Reds(colors), (std::vector<unsigned>{221, 219, 217, 214, 212, 209, 207, 204}));
  for (TColor c : colors)
    EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
  EXPECT_EQ(colors.back(), RGB(204, 204, 204));
}

TEST(Gradient, ChannelsRunApartAndEndExactly) {
  struct {
    int lines;
    TColor a, b;
    std::vector<unsigned> reds;
  } cases[] = {
      {0, clBlack, clWhite, {}},
      {1, RGB(10, 0, 0), RGB(200, 0, 0), {10}},         // one line: the start colour
      {2, RGB(10, 0, 0), RGB(200, 0, 0), {10, 200}},    //
      {4, RGB(0, 0, 0), RGB(1, 0, 0), {0, 0, 0, 1}},    // the rounded step alone would end at 0
      {3, RGB(255, 0, 0), RGB(0, 0, 0), {255, 128, 0}}, // 255 - trunc(127.5)
  };
  for (const auto &c : cases)
    EXPECT_EQ(Reds(GradientColors(c.lines, c.a, c.b)), c.reds) << c.lines << " lines";

  const auto mixed = GradientColors(3, RGB(0, 100, 200), RGB(200, 100, 0));
  // At the middle line red has risen by 100, blue has fallen by 100 and green has not moved.
  EXPECT_EQ(mixed[1], RGB(100, 100, 100));
  // System colours are resolved first.
  EXPECT_EQ(GradientColors(1, clMenu, clBlack)[0], ColorToRGB(clMenu));
}

TEST(Gradient, FillDrawsOneLinePerColumnOrRow) {
  RecordingCanvas across;
  // The right edge is exclusive: columns 10 to 17 make 8 lines, each running from y 20 to y 30.
  FillGradient(across, {10, 20, 18, 30}, gdLeftToRight, RGB(221, 221, 221), RGB(204, 204, 204));
  // An ASSERT, because the indexing below would run past a shorter list.
  ASSERT_EQ(across.lines.size(), 8u);
  EXPECT_EQ(across.lines[0].color, RGB(221, 221, 221));
  EXPECT_EQ(across.lines[7].color, RGB(204, 204, 204));
  for (int i = 0; i < 8; ++i) {
    const auto &l = across.lines[i];
    EXPECT_TRUE(l.x1 == 10 + i && l.x2 == 10 + i && l.y1 == 20 && l.y2 == 30) << i;
  }

  RecordingCanvas down;
  FillGradient(down, {10, 20, 18, 23}, gdTopToBottom, clWhite, clBlue);
  ASSERT_EQ(down.lines.size(), 3u);
  // Rows 20, 21 and 22 are drawn, so the last line lies at 22, not at the bottom edge 23.
  EXPECT_TRUE(down.lines[2].x1 == 10 && down.lines[2].x2 == 18 && down.lines[2].y1 == 22);
  EXPECT_EQ(down.lines[2].color, clBlue);

  RecordingCanvas none;
  // No width in the first rectangle, no height in the second: nothing may be drawn.
  FillGradient(none, {10, 20, 10, 30}, gdLeftToRight, clWhite, clBlue);
  FillGradient(none, {10, 20, 40, 20}, gdTopToBottom, clWhite, clBlue);
  EXPECT_TRUE(none.lines.empty());
}

TEST(Gradient, PenLineChangesOnlyWhatDiffers) {
  RecordingCanvas canvas;
  FillGradient(canvas, {0, 0, 5, 1}, gdLeftToRight, clRed, clRed);
  // The one change is from the canvas's initial black to red; the width is already 1.
  EXPECT_EQ(canvas.colorChanges, 1); // five lines, one colour
  EXPECT_EQ(canvas.widthChanges, 0);
  DrawPenLine(canvas, clRed, 3, 1, 2, 3, 4);
  EXPECT_EQ(canvas.colorChanges, 1);
  EXPECT_EQ(canvas.widthChanges, 1);
  EXPECT_EQ(canvas.lines.back().x1, 1);
  EXPECT_EQ(canvas.lines.back().y2, 4);
}

TEST(Gradient, CenterOffsetHalvesEachSideOnItsOwn) {
  EXPECT_EQ(CenterOffset(8, 17), -4);
  EXPECT_EQ(CenterOffset(7, 3), 2); // 3 - 1, where (7 - 3) / 2 would be 2 as well
  EXPECT_EQ(CenterOffset(9, 9), 0);
  EXPECT_EQ(CenterOffset(5, 4), 0); // 2 - 2, not (5 - 4) / 2 rounded
  // Halves are cut towards zero: -3 / 2 is -1, less 1 gives -2. Rounding down would give -3.
  EXPECT_EQ(CenterOffset(-3, 2), -2);
}

} // namespace
