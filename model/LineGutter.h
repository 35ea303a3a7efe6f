// The line-number pane left of the document window's editor: the logical
// line number on each row that begins a logical line, nothing on the
// continuation rows of a wrapped line and below the end of the text, grey on
// white. Drawn through plat::Surface so the pane is painted and tested the
// same way as the editor.
#pragma once

#include "plat/Color.h"
#include "plat/Surface.h"

class ZIvoVodu;
namespace plat {
class TextMetrics;
}

// The pane's font: the Japanese fixed font at the height of the editor's
// characters, so that each number stays within its row.
plat::FontSpec LineGutterFont(const ZIvoVodu &edit);
inline constexpr TColor kGutterGray = clGray;

// Paints the numbers of the rows on the editor's page into a pane `width`
// pixels wide and `height` high, measuring with `metrics` (of
// LineGutterFont(edit)). Each number is written right-aligned 10 pixels left of the
// pane's right edge, behind four spaces whose opaque background wipes a wider
// number drawn there before. Costs one line-index look-up per row on the page.
void DrawLineNumbers(const ZIvoVodu &edit, plat::Surface &surface, const plat::TextMetrics &metrics,
                     int width, int height);

// The whole pane: white, the grey edge line at its right, then the numbers.
void PaintLineGutter(const ZIvoVodu &edit, plat::Surface &surface, const plat::TextMetrics &metrics,
                     int width, int height);
