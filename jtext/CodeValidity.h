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

// FirstInvalidByte of a text that comes in pieces: Feed checks the start of
// the bytes given that it can and says how far it got; the caller gives the
// rest again, followed by the next bytes, the last time with `last` set.
class TValidityScan {
public:
  explicit TValidityScan(int code) : FCode(code) {}
  std::size_t Feed(std::string_view text, bool last);
  // The offset in the whole text of the first byte that breaks the rules;
  // npos while none was found.
  std::size_t FirstInvalid() const { return FFound; }

private:
  int FCode;
  std::size_t FChecked = 0; // bytes before the text given now
  std::size_t FFound = std::string_view::npos;
};
