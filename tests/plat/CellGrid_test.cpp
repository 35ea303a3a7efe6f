#include "plat/CellGrid.h"

#include <gtest/gtest.h>

#include <vector>

using plat::CellGridOf;
using plat::TCellGrid;

namespace {

struct Case {
  const char *font;
  std::vector<double> half, full;
  TCellGrid grid;
};

} // namespace

TEST(CellGrid, TheHalfWidthAdvanceIsTheCellWhereTheFontKeepsOneToTwo) {
  const Case cases[] = {
      // IPAGothic at 12 and 24 pixels: the font's own advances are the cells.
      {"1:2, whole pixels", {6, 6, 6, 6}, {12, 12, 12}, {6, true}},
      {"1:2, 24 px", {12, 12, 12, 12}, {24, 24, 24}, {12, true}},
      // Noto Sans Mono CJK JP: a 64th short of the whole pixel.
      {"1:2 within a 64th", {5.9921875, 5.9921875}, {11.984375, 11.984375}, {6, true}},
      // 13 pixels: 6.5 and 13 keep the rule, but a cell of 6.5 pixels would
      // drift from the ruler; the glyphs are placed in cells of 7.
      {"1:2 in half pixels", {6.5, 6.5}, {13, 13}, {7, false}},
      // DejaVu Sans Mono with kana from a Japanese font: cells of half the
      // full-width glyph.
      {"Latin monospace, Japanese fallback", {7.2265625, 7.2265625}, {12, 12}, {6, false}},
      // A proportional font: its letters differ; half its kana.
      {"proportional", {6.671875, 11.3359375, 3.0}, {12, 12}, {6, false}},
      // Full-width glyphs of different fonts: the widest decides.
      {"full-width glyphs differ", {6, 6}, {12, 14}, {7, false}},
      {"no full-width glyph", {7.25}, {}, {7, false}},
      {"tiny font", {0.3}, {0.6}, {1, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.font);
    EXPECT_EQ(CellGridOf(c.half, c.full), c.grid);
  }
}
