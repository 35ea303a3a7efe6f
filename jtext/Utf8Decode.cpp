/*
 * Converts between UTF-8 and code points: the strict decoder takes whatever the header's inline
 * short way declines, and CodePointsOf repeats that decoding over a whole string.
 */
#include "jtext/Utf8Decode.h"

namespace {

using Byte = unsigned char;

inline bool IsContinuation(Byte b) {
  return (b & 0xC0) == 0x80;
}

} // namespace

// Needs `i` below s.size(). After false, `cp` may hold part of a character.
[[gnu::noinline]] bool NextCodePointSlow(std::string_view s, std::size_t &i, char32_t &cp) {
  const Byte b = s[i];
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  }
  std::size_t len = 0;
  // Narrowing this one byte is enough: ED A0 would begin U+D800, so ED stops at 9F.
  Byte lo = 0x80, hi = 0xBF; // the allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, cp = b & 0x0F;
    if (b == 0xE0) lo = 0xA0; // overlong
    if (b == 0xED) hi = 0x9F; // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, cp = b & 0x07;
    if (b == 0xF0) lo = 0x90; // overlong
    if (b == 0xF4) hi = 0x8F; // above U+10FFFF
  }
  // Must come before the reads at i + 1 and beyond, which it keeps inside `s`.
  if (len == 0 || s.size() - i < len) {
    ++i;
    return false;
  }
  const Byte second = s[i + 1];
  if (second < lo || second > hi) {
    ++i;
    return false;
  }
  for (std::size_t k = 1; k < len; ++k) {
    const Byte c = s[i + k];
    if (!IsContinuation(c)) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return true;
}

void AppendUtf8(std::string &out, char32_t cp) {
  char bytes[4];
  std::size_t n;
  if (cp < 0x80) {
    bytes[0] = static_cast<char>(cp), n = 1;
  } else if (cp < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (cp >> 6)), n = 2;
  } else if (cp < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (cp >> 12)), n = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (cp >> 18)), n = 4;
  }
  // Six bits each, highest first: U+3042 gives E3, then 81 (shift 6) and 82 (shift 0).
  for (std::size_t k = 1; k < n; ++k)
    bytes[k] = static_cast<char>(0x80 | ((cp >> (6 * (n - 1 - k))) & 0x3F));
  out.append(bytes, n);
}

std::u32string CodePointsOf(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    // A failed decode still moves `i` by one, so the loop ends; a cut-off E3 81 gives two U+FFFD.
    out += NextCodePoint(utf8, i, cp) ? cp : U'\uFFFD';
  }
  return out;
}
