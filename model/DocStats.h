// Document statistics of the side bar's information page: the caret position
// in "line 行 column 列" form and the character count of a Shift-JIS text.
#pragma once

#include "jtext/CharCount.h"

#include <cstdint>
#include <string>
#include <string_view>

class ZIvoVodu;

// The caret label: (line + 1) "行 " (column + 1) "列", as UTF-8.
std::string CaretPosText(std::int64_t line, std::int64_t column);

// What the information page shows.
struct TDocInfo {
  std::string Caret; // CaretPosText
  std::int64_t Chars = 0;
  std::int64_t Bytes = 0;
  std::int64_t Lines = -1; // -1: not counted (the selection is analysed)
};

// The page's value labels: numbers in decimal, uncounted lines as "-".
std::string LinesLabel(const TDocInfo &info);

// The page's figures: the caret as logical line and column, and the
// characters, bytes and lines of the selection (`whole` false; lines are not
// counted) or of the whole text. The text is never copied: the counts come
// from the editor's line index, which keeps them as the text changes, so the
// cost does not grow with the document or the selection.
TDocInfo AnalyseDocument(const ZIvoVodu &edit, bool whole);

// The caret label straight from a display row and byte column (each + 1),
// marked as counting rows: "9行 3列（表示行）". Shown when the editor takes
// the focus, before the next analysis.
std::string DisplayPosText(const ZIvoVodu &edit);
