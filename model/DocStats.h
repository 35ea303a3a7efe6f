// Document statistics of the side bar's information page: the caret position
// in "line 行 column 列" form and the character count of a Shift-JIS text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Characters of `text`: a double-byte character counts once; a half-width
// voiced mark (0xDE, 0xDF) standing as a character of its own and every
// CR LF pair are not counted. The text is read from a character boundary.
std::int64_t CountDocChars(std::string_view text);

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
