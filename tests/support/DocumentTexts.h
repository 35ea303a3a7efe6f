// Texts the tests of opening and saving documents use, as the bytes of
// their files.
#pragma once

#include <string>

namespace {

// 日本語 in Shift-JIS and EUC-JP.
const std::string SjisJp = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string EucJp = "\xC6\xFC\xCB\xDC\xB8\xEC";
// Valid as both: half-width katakana in Shift-JIS, two kanji in EUC-JP.
const std::string Ambiguous = "\xB1\xB2\xB3\xB4";
const std::string AmbiguousAsEuc = "\x89\x51\x8A\x53";
// Bytes that are no text: shown as they are.
const std::string Binary = std::string("ab\x01\x02\xFF", 5) + "\r\n";
// 亜 in JIS (ISO-2022-JP): shown unconverted.
const std::string Jis = "\x1b$B\x30\x21\x1b(B\r\n";

// `count` distinct characters that Shift-JIS lacks, in UTF-8: Hangul
// syllables from U+AC00 + `from` on.
inline std::string Hangul(int count, int from = 0) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    const char32_t cp = 0xAC00 + from + k;
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

} // namespace
