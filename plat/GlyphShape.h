// Telling from a glyph's ink what it shows. Japanese fonts that follow JIS X
// 0201 draw the code of the backslash as a yen sign; whether a font does is
// read off the glyph itself, not guessed from the font's name.
#pragma once

#include <cstdint>
#include <span>

namespace plat {

// A glyph rendered as `width` x `height` coverage values (0 none, 255 full),
// row by row. True when its ink is one stroke falling from the top left to
// the bottom right: the quarters of its ink box on that diagonal hold the
// ink, the other two little of it (a yen sign has an arm in the top right
// and its bars across the bottom).
bool InkLooksLikeBackslash(std::span<const std::uint8_t> coverage, int width, int height);

} // namespace plat
