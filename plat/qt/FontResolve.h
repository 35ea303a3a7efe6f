// Turning the program's logical fonts into installed Qt fonts.
//
// The program names fixed fonts of another desktop ("FixedSys", "Terminal",
// "ＭＳ Ｐゴシック") and "monospace". Left to fontconfig these fall to a Latin
// monospace font whose letters are not half a kana wide, which breaks the
// column arithmetic of the editor. They are resolved here to an installed
// Japanese font whose half-width glyphs are exactly half the full-width ones.
#pragma once

#include "plat/Surface.h"

#include <QFont>
#include <QStringList>
#include <string_view>

namespace plat {

// True for the face names that stand for "the Japanese fixed font".
bool IsFixedFontAlias(std::string_view face);

// The installed Japanese fonts whose half-width advance is exactly half the
// full-width one, best first ("IPAGothic", then "Noto Sans Mono CJK JP").
// Computed once per process; empty when none is installed.
const QStringList &HalfWidthJapaneseFamilies();

// The families `face` is drawn with, in order: the Japanese fixed fonts for an
// alias, else the face itself followed by them as fallbacks.
QStringList ResolveFamilies(std::string_view face);

// The Qt font of a logical font. Kerning is off so that the width of a text is
// the sum of the widths of its characters (the editor measures per character).
QFont MakeQFont(const FontSpec &spec);

// Pixel height of a font size in points, as the program's desktop computes it
// (rounded, at `dpi` pixels per inch).
int PointsToPixels(int points, int dpi = 96);

} // namespace plat
