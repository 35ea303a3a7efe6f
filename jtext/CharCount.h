// Counting the characters of a Shift-JIS text the way the document
// information page shows them.
#pragma once

#include <cstdint>
#include <string_view>

// Characters of `text`: a double-byte character counts once; a half-width
// voiced mark (0xDE, 0xDF) standing as a character of its own and every
// CR LF pair are not counted. The text is read from a character boundary.
std::int64_t CountDocChars(std::string_view text);
