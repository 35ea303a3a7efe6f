// Conversion between the program's Shift-JIS text (the CP932 table: 0x5C is
// the backslash, NEC and IBM extension characters included) and Unicode, for
// display, the clipboard and the input method. Built on glibc iconv ("CP932").
//
// Policy, the same in every function:
// - Shift-JIS input: every byte that does not start a valid character (a lone
//   lead byte, a lead byte with a bad trail byte, an unassigned code) becomes
//   one U+FFFD REPLACEMENT CHARACTER per bad byte, and decoding resumes at the
//   next byte. A NUL byte is a character like any other.
// - Unicode input: every code point that CP932 cannot represent becomes one
//   "?" (0x3F); in UTF-8 input every byte that is not part of a well-formed
//   sequence becomes one "?", and in UTF-16 input every lone surrogate does.
// - Whenever a substitute is written the `lossy` flag is set. Nothing is ever
//   dropped or truncated and no input makes these functions fail.
//
// The iconv descriptors are opened once per thread and reused, so a call
// costs no more than the conversion itself.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct Converted {
  std::string text;
  bool lossy = false;
};

Converted SjisToUtf8(std::string_view sjis);
Converted Utf8ToSjis(std::string_view utf8);
// `lossy`, when given, is set to whether a substitute was written.
std::u16string SjisToUtf16(std::string_view sjis, bool *lossy = nullptr);
std::string Utf16ToSjis(std::u16string_view utf16, bool *lossy = nullptr);

// The lead-byte test of the code page: 0x81-0x9F and 0xE0-0xFC.
inline bool IsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace plat
