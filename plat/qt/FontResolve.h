// Turning the program's logical fonts into installed Qt fonts.
//
// The program names fixed fonts of another desktop ("FixedSys", "Terminal",
// "ＭＳ Ｐゴシック") and "monospace". Left to fontconfig these fall to a Latin
// monospace font whose letters are not half a kana wide, which breaks the
// column arithmetic of the editor. They are resolved here to an installed
// Japanese font whose half-width glyphs are exactly half the full-width ones.
#pragma once

#include "plat/CellGrid.h"
#include "plat/Surface.h"

#include <QFont>
#include <QStringList>
#include <optional>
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

// The grid of half-width cells the font's text stands on (plat/CellGrid),
// from the advances of a few half- and full-width characters in it.
TCellGrid CellGridFor(const QFont &font);

// Whether the font, with its fallbacks, draws U+005C as a yen sign (as
// IPAGothic does). Read off the rendered glyph; remembered per font.
bool DrawsBackslashAsYen(const QFont &font);
// A font of the same pixel size that draws U+005C as a backslash: the font
// itself when it does, else the first installed of the Japanese and Latin
// monospace fonts that does; nullopt when none does.
std::optional<QFont> BackslashFont(const QFont &font);

// Pixel height of a font size in points, as the program's desktop computes it
// (rounded, at `dpi` pixels per inch).
int PointsToPixels(int points, int dpi = 96);

} // namespace plat
