// UTF-8 one code point at a time, strictly: no overlong form, no surrogate,
// nothing above U+10FFFF, nothing cut off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// NextCodePoint for every case, the rare ones included.
bool NextCodePointSlow(std::string_view s, std::size_t &i, char32_t &cp);

// Decodes the character at `i` and moves `i` past it. A byte that starts no
// well-formed character is passed over alone and gives false. Kana and
// kanji (three bytes led by E1-EC, EE, EF, which have no overlong or
// surrogate forms) take the short way.
inline bool NextCodePoint(std::string_view s, std::size_t &i, char32_t &cp) {
  const unsigned char b = s[i];
  if (((b >= 0xE1 && b <= 0xEC) || b >= 0xEE) && b <= 0xEF && s.size() - i >= 3) {
    const unsigned char c1 = s[i + 1], c2 = s[i + 2];
    if ((c1 & 0xC0) == 0x80 && (c2 & 0xC0) == 0x80) {
      cp = (char32_t(b & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
      i += 3;
      return true;
    }
  }
  return NextCodePointSlow(s, i, cp);
}

void AppendUtf8(std::string &out, char32_t cp);
// The code points of `utf8`; a byte that is no character gives U+FFFD.
std::u32string CodePointsOf(std::string_view utf8);
