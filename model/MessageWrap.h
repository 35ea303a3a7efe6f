// How a message box's text is cut into lines that fit the screen: a path
// has no spaces, so a box would otherwise grow as wide as the longest path
// in it (a path may be 4,096 bytes), with its button off the screen.
// Qt-free; the dialog seam picks the width from the screen and the font.
#pragma once

#include <string>
#include <string_view>

// The columns a UTF-8 character takes: 2 for the wide East Asian characters
// (kanji, kana, full-width forms), 1 for the rest (half-width katakana
// included).
int MessageColumns(char32_t c);

// `text` (UTF-8, lines separated by "\r\n" or "\n") with every line longer
// than `maxColumns` (at least 8) cut into lines of at most that many, the
// breaks made with the text's own line separator. A line is cut after its
// last "/", space or wide character that leaves at least half the width
// filled, else at the width itself; never inside a character. A line does
// not start with a blank or a closing mark ("、", "。", "）", "」" ...): they
// stay on the line before, which may then be a few columns longer; nor end
// with an opening mark ("（", "「" ...): it goes to the next line. Removing
// the breaks gives the text back.
std::string WrapMessageText(std::string_view text, int maxColumns);
