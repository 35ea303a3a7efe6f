// The editor's text stands on a grid of half-width cells: a single-byte
// character takes one cell, a double-byte one two, so columns, the ruler and
// the caret agree however the font is made. Japanese fixed fonts give their
// half-width glyphs exactly half the advance of the full-width ones (the 1:2
// rule); there the cell is the half-width advance and the text is drawn as
// the font sets it. A font that does not keep the rule (a Latin monospace
// font whose kana come from another font, a proportional font) gets cells
// of half its full-width advance, and each glyph is placed in its cells.
#pragma once

#include <span>

namespace plat {

struct TCellGrid {
  int Cell = 1;         // pixels of a half-width cell
  bool Natural = false; // the font's own advances are the cells, to the pixel
  friend bool operator==(const TCellGrid &, const TCellGrid &) = default;
};

// The grid of a font from the advances (pixels, fractional) of a few
// half-width characters and a few full-width ones, measured in it.
TCellGrid CellGridOf(std::span<const double> half, std::span<const double> full);

} // namespace plat
