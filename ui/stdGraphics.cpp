#include "ui/stdGraphics.h"

#include <algorithm>
#include <cmath>

int GradientStep(int from, int to, int lines) {
  if (lines <= 1) return 0;
  return static_cast<int>(std::lround(static_cast<double>(to - from) / (lines - 1) * 10000.0));
}

std::vector<TColor> GradientColors(int lines, TColor a, TColor b) {
  std::vector<TColor> out;
  if (lines <= 0) return out;
  a = ColorToRGB(a);
  b = ColorToRGB(b);
  const int from[3] = {int(GetRValue(a)), int(GetGValue(a)), int(GetBValue(a))};
  const int to[3] = {int(GetRValue(b)), int(GetGValue(b)), int(GetBValue(b))};
  int step[3];
  for (int k = 0; k < 3; ++k)
    step[k] = GradientStep(from[k], to[k], lines);
  out.reserve(lines);
  for (int i = 0; i < lines; ++i) {
    int c[3];
    for (int k = 0; k < 3; ++k) {
      // Truncation towards zero; 64 bits, as i * step can pass 2^31 on long lines.
      const long long offset = static_cast<long long>(i) * step[k] / 10000;
      c[k] = std::clamp(from[k] + static_cast<int>(offset), 0, 255);
    }
    out.push_back(RGB(c[0], c[1], c[2]));
  }
  // The rounded step can leave the last line one short of the end colour
  // (0 to 1 over 4 lines ends at 0); the gradient always ends at b.
  if (lines > 1) out.back() = b;
  return out;
}

void FillGradient(TLineCanvas &canvas, const plat::TRect &rect, int direction, TColor a, TColor b) {
  const int lines = direction == gdLeftToRight ? rect.Width() : rect.Height();
  const std::vector<TColor> colors = GradientColors(lines, a, b);
  for (int i = 0; i < lines; ++i) {
    if (direction == gdLeftToRight)
      DrawPenLine(canvas, colors[i], 1, rect.left + i, rect.top, rect.left + i, rect.bottom);
    else
      DrawPenLine(canvas, colors[i], 1, rect.left, rect.top + i, rect.right, rect.top + i);
  }
}

void DrawPenLine(TLineCanvas &canvas, TColor color, int width, int x1, int y1, int x2, int y2) {
  if (canvas.PenColor() != color) canvas.SetPenColor(color);
  if (canvas.PenWidth() != width) canvas.SetPenWidth(width);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}
