// The column ruler in the editor's top margin: a tick per column, a long
// tick and the number every 10 columns, the base line, and a marker above the
// caret. Drawn from the editor's user-draw event, inside its paint pass, on
// the canvas of that pass.
#pragma once

#include "plat/Surface.h"

class ZIvoVodu;

// The ruler's numbers: the "Terminal" font at 6 points.
plat::FontSpec RulerFont();

class TRuler {
public:
  // Draws the ruler for columns c1..c2 (1-based) on `s`, nothing left of x1
  // (the text's left edge), then the caret marker. `toolBarHidden` lifts
  // everything by one pixel, as the window does without its tool bar.
  void Draw(const ZIvoVodu &edit, plat::Surface &s, int c1, int c2, int x1, bool toolBarHidden);
  // The marker: a band 5 pixels wide XORed with the editor's background XOR
  // the ruler's colour, so it shows in that colour on the background and
  // reverses the ticks it covers. Remembers where it is (FRulerX).
  void DrawCaretMarker(const ZIvoVodu &edit, plat::Surface &s);
  // Where the marker stands: the client rectangle a move of the caret must
  // repaint (the old place and the new one).
  plat::TRect MarkerRect(int x) const;
  // Ticks and numbers (the colour theme's).
  TColor Color = clGray;
  // The caret moved: the marker is drawn with the ruler, inside the editor's
  // paint pass, so the strip at its old and its new place is repainted.
  void MoveMarker(ZIvoVodu &edit) const;
  int FRulerX = 0;
};
