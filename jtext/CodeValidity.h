// Whether bytes are well formed in a character code, for telling the user
// that a text given as one code is not in it.
#pragma once

#include <cstddef>
#include <string_view>

// The offset of the first byte that breaks the rules of `code` (jcSjis,
// jcEuc, jcJisNew or jcJisOld), or npos when the whole text keeps them.
// EUC-JP: ASCII, 0x8E + half-width kana, 0x8F + two bytes 0xA1-0xFE, or two
// bytes 0xA1-0xFE. Shift-JIS: ASCII, half-width kana 0xA1-0xDF, or a lead
// byte with a trail byte 0x40-0x7E or 0x80-0xFC. JIS: 7-bit bytes only.
std::size_t FirstInvalidByte(std::string_view text, int code);
