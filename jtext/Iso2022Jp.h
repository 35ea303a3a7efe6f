// Writing a Shift-JIS (CP932) text as ISO-2022-JP, the JIS code of mail: the
// two-byte characters between ESC $ B and ESC ( B, back in ASCII before
// every control byte (line breaks) and at the end of the text, so a text
// written in pieces that end after a line break is the same bytes as
// written whole. Half-width katakana become full-width ones (voiced-sound
// marks merged). The NEC special characters (row 13) and the NEC-selected
// IBM extensions (rows 89-92) keep their JIS places, as Windows' JIS does;
// what has no place in JIS (lead bytes 0xF0 and above: the user-defined
// area and the IBM extensions) becomes 〓 and is counted.
#pragma once

#include <string>
#include <string_view>

std::string SjisToIso2022Jp(std::string_view sjis, long *unwritable = nullptr);
