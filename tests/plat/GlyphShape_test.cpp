/*
 * Tests the check that decides from a glyph's coverage values alone whether its ink forms a
 * backslash. Glyphs are written as rows of text, turned into a bitmap by Drawn and passed on by
 * LooksLikeBackslash.
 */
#include "plat/GlyphShape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A glyph drawn as text: '#' full coverage, '.' none.
struct Bitmap {
  // Row by row from the top, width values to a row, so the pixel at x, y is at y * width + x.
  std::vector<std::uint8_t> coverage;
  int width = 0, height = 0;
};

// Needs at least one row, and rows of equal length: the width is read from the first row only.
Bitmap Drawn(const std::vector<std::string> &rows) {
  Bitmap b;
  b.height = static_cast<int>(rows.size());
  b.width = static_cast<int>(rows.front().size());
  for (const std::string &row : rows)
    for (char c : row)
      b.coverage.push_back(c == '#' ? 255 : 0);
  return b;
}

bool LooksLikeBackslash(const Bitmap &b) {
  return plat::InkLooksLikeBackslash(b.coverage, b.width, b.height);
}

} // namespace

TEST(GlyphShape, ABackslashIsOneStrokeFromTopLeftToBottomRight) {
  // A thick stroke with a margin around it, as a font renders it.
  EXPECT_TRUE(LooksLikeBackslash(Drawn({
      "..........",
      ".##.......",
      ".###......",
      "..###.....",
      "...###....",
      "....###...",
      ".....###..",
      "......##..",
      "..........",
  })));
}

TEST(GlyphShape, AYenSignIsNoBackslash) {
  EXPECT_FALSE(LooksLikeBackslash(Drawn({
      "##.....##",
      ".##...##.",
      "..##.##..",
      "...###...",
      ".#######.",
      "....#....",
      ".#######.",
      "....#....",
      "....#....",
  })));
}

TEST(GlyphShape, ASlashAndNothingAtAllAreNoBackslash) {
  EXPECT_FALSE(LooksLikeBackslash(Drawn({
      ".....##",
      "....##.",
      "...##..",
      "..##...",
      ".##....",
      "##.....",
  })));
  // A blank glyph of 4 by 3 has the right number of values but no ink to judge.
  EXPECT_FALSE(LooksLikeBackslash(Drawn({"....", "....", "...."})));
  // The size promises 16 values and none are given, so the answer must come without reading the
  // data.
  EXPECT_FALSE(plat::InkLooksLikeBackslash({}, 4, 4)); // too few values for the size
}
