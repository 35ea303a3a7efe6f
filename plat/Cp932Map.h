// The CP932 table of glibc iconv, one character at a time: which CP932 code a
// Unicode code point becomes, and which code point a CP932 code comes back
// as. The document converts UTF-8 files through it so that it can remember,
// per character, what the file held.
//
// CP932 codes are numbers: a single byte (0x00-0xFF) as itself, a double-byte
// character as lead * 256 + trail.
#pragma once

#include <cstdint>

namespace plat {

inline constexpr int kNoCp932 = -1;
inline constexpr char32_t kNoUnicode = 0xFFFFFFFF;

// The CP932 code of `cp`, or kNoCp932 when CP932 has none (every code point
// above U+FFFF, the surrogates, and the characters glibc converts to nothing).
int Cp932FromUnicode(char32_t cp);
// The code point CP932 code `code` converts to, or kNoUnicode when the code
// is no character (a lone lead byte, an unassigned code, 0x80, 0xA0,
// 0xFD-0xFF).
char32_t Cp932ToUnicode(int code);

// The same two tables whole, for loops over long texts: 0x10000 entries
// each, indexed by code point and by CP932 code.
const int *Cp932FromUnicodeTable();
const char32_t *Cp932ToUnicodeTable();

} // namespace plat
