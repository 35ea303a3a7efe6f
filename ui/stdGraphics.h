#pragma once
// Gradient fills and pen lines for the owner-drawn menus, over a minimal pen
// canvas so that the arithmetic can be checked without a display.

#include "plat/Color.h"
#include "plat/Geometry.h"

#include <vector>

// The pen part of a drawing canvas, GDI style: a line excludes its end point.
class TLineCanvas {
public:
  virtual ~TLineCanvas() = default;
  virtual TColor PenColor() const = 0;
  virtual int PenWidth() const = 0;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
};

enum TGradientDirection { gdLeftToRight = 0, gdTopToBottom = 1 };

// The fixed-point step of one channel in ten-thousandths per line.
int GradientStep(int from, int to, int lines);
// The colour of every line of a gradient of `lines` lines from a to b (system
// colours resolved); the first line is a, the last b; one line is a alone.
std::vector<TColor> GradientColors(int lines, TColor a, TColor b);

// One pen line per column (left to right) or per row (top to bottom) across
// the rectangle; an empty rectangle draws nothing.
void FillGradient(TLineCanvas &canvas, const plat::TRect &rect, int direction, TColor a, TColor b);
// Sets the pen's colour and width where they differ and draws from (x1, y1)
// to (x2, y2), the end point excluded.
void DrawPenLine(TLineCanvas &canvas, TColor color, int width, int x1, int y1, int x2, int y2);
// a div 2 - b div 2, each halved on its own.
inline int CenterOffset(int a, int b) {
  return a / 2 - b / 2;
}
