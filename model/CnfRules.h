// How the settings dialog shows the settings record and reads it back, and
// what Notepad mode switches off. The dialog's widgets only move values
// through these functions.
#pragma once

#include "conf/TvlCnf.h"

#include <string>
#include <string_view>

// The extension field: "*.txt;*.htm" shows as "txt htm".
std::string ExtFieldFromFileExt(std::string_view fileExt);
// Read back: every space becomes ";*." and "*." goes in front, so "txt log"
// stores "*.txt;*.log" and an empty field "*.".
std::string FileExtFromExtField(std::string_view field);

// The bounds of a number field of the dialog.
struct TCnfRange {
  int Min;
  int Max;
};
inline constexpr TCnfRange WidthRange{320, 960};
inline constexpr TCnfRange HeightRange{240, 720};
inline constexpr TCnfRange KakomiIntervalRange{0, 1000};
inline constexpr TCnfRange ColumnRange{60, 180};
inline constexpr TCnfRange TabCountRange{2, 8};
inline constexpr TCnfRange FontSizeRange{6, 48}; // points

// A number field's value: pulled to the nearest bound; text that is not a
// (possibly signed) decimal number reads as the minimum.
int PullIntoRange(long long value, TCnfRange range);
int NumberFieldValue(std::string_view text, TCnfRange range);

// The enclosure interval as stored: 1 to 199 becomes 200, above 1000 becomes
// 1000, 0 (off) stays 0.
int SnapKakomiInterval(int value);

// The list item a code setting selects (DefJCT - 1, DefRCT - 1), -1 when the
// value is outside the list of `count` items; read back as item + 1, so an
// unselected list stores 0.
int CodeListItem(int setting, int count);
int CodeSettingFromItem(int item);

// Notepad mode: the tool bar, gutter, ruler, caret underline and every
// marker go off; everything else stays.
void ApplyNotepadMode(TTvlCnf &cnf);
