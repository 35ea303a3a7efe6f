// The line-number pane left of the document window's editor: the logical
// line number on each row that begins a logical line, nothing on the
// continuation rows of a wrapped line and below the end of the text, in the
// colour theme's colours (grey on white in the standard one). Drawn through plat::Surface so the
// pane is painted and tested the same way as the editor.
#pragma once

#include "plat/Color.h"
#include "plat/Surface.h"

#include <string>
#include <vector>

class ZIvoVodu;
namespace plat {
class TextMetrics;
}

// The pane's font: the Japanese fixed font at the height of the editor's
// characters, so that each number stays within its row.
plat::FontSpec LineGutterFont(const ZIvoVodu &edit);
inline constexpr TColor kGutterGray = clGray;

struct TGutterColors {
  TColor Text = kGutterGray;
  TColor Back = clWhite;
  TColor Line = kGutterGray; // the edge line at the pane's right
};

// The pane's width for the editor's character height: 50 pixels up to the
// usual 12-pixel font, wider in proportion for a larger (or zoomed) one, so
// that five digits keep fitting.
int GutterPaneWidth(int charHeight);
// What the pane shows, top to bottom: one entry per row on the page (the
// logical line number, or nothing on a continuation row and below the end),
// and where the rows stand. Equal layouts paint equal panes, so the pane is
// repainted only when its layout changed (not on every keystroke).
struct TGutterLayout {
  std::vector<std::string> Labels;
  int TextRows = 0; // rows of text on the page; the labels after them are blank
  int Pitch = 0;
  int Top = 0; // y of the first row
  bool operator==(const TGutterLayout &) const = default;
};
// One line-index look-up per row on the page.
TGutterLayout GutterLayout(const ZIvoVodu &edit);

// Paints the numbers of the rows on the editor's page into a pane `width`
// pixels wide and `height` high, measuring with `metrics` (of
// LineGutterFont(edit)). Each number is written right-aligned 10 pixels left
// of the pane's right edge, behind four spaces whose opaque background wipes a
// wider number drawn there before.
void DrawLineNumbers(const ZIvoVodu &edit, plat::Surface &surface, const plat::TextMetrics &metrics,
                     int width, int height);
void DrawLineNumbers(const TGutterLayout &layout, const plat::FontSpec &font,
                     plat::Surface &surface, const plat::TextMetrics &metrics, int width,
                     int height, const TGutterColors &colors = {});

// The whole pane: its ground, the edge line at its right, then the numbers.
void PaintLineGutter(const ZIvoVodu &edit, plat::Surface &surface, const plat::TextMetrics &metrics,
                     int width, int height);
void PaintLineGutter(const TGutterLayout &layout, const plat::FontSpec &font,
                     plat::Surface &surface, const plat::TextMetrics &metrics, int width,
                     int height, const TGutterColors &colors = {});
