/*
 * Draws the column ruler and the caret marker over it. Draw ends with DrawCaretMarker, which
 * stores the marker's position in FRulerX. MoveMarker compares that with the caret and only
 * invalidates both strips, so FRulerX changes at the next paint.
 */
#include "model/Ruler.h"

#include "editor/SonEdit.h"

#include <string>

namespace {

constexpr int kMarkerHalf = 2; // the band runs from x - 2 to x + 2

} // namespace

plat::FontSpec RulerFont() {
  plat::FontSpec f;
  f.face = "Terminal";
  // 6 points at 96 dpi, rounded to nearest: 612 / 72 gives 8.
  f.height = (6 * 96 + 36) / 72;
  return f;
}

void TRuler::Draw(const ZIvoVodu &edit, plat::Surface &s, int c1, int c2, int x1,
                  bool toolBarHidden) {
  const int d = toolBarHidden ? 1 : 0;
  s.SetPen(Color, 1, plat::PenMode::Copy);
  s.SetFont(RulerFont());
  s.SetTextColor(Color);
  s.SetBkColor(edit.Color());
  const int left = edit.TextLeft() - edit.HorzOffset();
  int x = x1;
  for (int n = c1; n <= c2; ++n) {
    // Column 1 starts at left; with 8-pixel characters, column 11 lies 80 pixels further right.
    // Scrolling can push columns left of x1, which are skipped.
    x = (n - 1) * edit.CharWidth() + left;
    if (x < x1) continue;
    s.MoveTo(x, 11 - d);
    s.LineTo(x, 5 - d);
    if (n % 10 != 0) continue;
    s.TextOutTransparent(x + 1, 2 - d, std::to_string(n));
    s.MoveTo(x, 11 - d);
    s.LineTo(x, 1 - d);
  }
  if (x > x1) {
    s.MoveTo(x1, 11 - d);
    s.LineTo(x + 1, 11 - d);
  }
  DrawCaretMarker(edit, s);
}

void TRuler::DrawCaretMarker(const ZIvoVodu &edit, plat::Surface &s) {
  const int x = edit.CaretX();
  s.SetPen(edit.Color() ^ Color, 1, plat::PenMode::Xor);
  // One-pixel columns side by side: each pixel of the band is XORed once.
  for (int bx = x - kMarkerHalf; bx <= x + kMarkerHalf; ++bx) {
    s.MoveTo(bx, 0);
    s.LineTo(bx, 14);
  }
  s.SetPen(Color, 1, plat::PenMode::Copy);
  FRulerX = x;
}

plat::TRect TRuler::MarkerRect(int x) const {
  // The right edge is one past the band: x = 10 gives 8 to 13 for columns 8 to 12.
  return {x - kMarkerHalf, 0, x + kMarkerHalf + 1, 14};
}

void TRuler::MoveMarker(ZIvoVodu &edit) const {
  const int x = edit.CaretX();
  if (x == FRulerX) return;
  edit.Host().InvalidateRect(MarkerRect(FRulerX));
  edit.Host().InvalidateRect(MarkerRect(x));
}
