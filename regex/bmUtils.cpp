/*
 * Turns byte buffers into character codes and back for multibyte, single-byte and UTF-16
 * little-endian text. bmccCreateReader picks the reader class from the kind; after a text is set,
 * ReadChar and UnreadChar move one byte cursor, FCur, forward and back. The number and escape
 * parsers of the base class take their input only through those two virtual calls, so they run
 * unchanged on each layout.
 */
#include "regex/bmUtils.h"

#include <cstdio>
#include <stdexcept>

const char *bmccCharCodeName(int kind) {
  // Indexed by the kind, so the order must follow the values of the bmcc constants.
  static const char *const names[] = {"Shift JIS", "Japanese EUC", "Western (Windows-1252)",
                                      "UniCode", "JIS"};
  return kind >= 0 && kind <= 4 ? names[kind] : nullptr;
}

// The gap holds the half-width katakana, 0xA1 to 0xDF, which are single bytes: 0xB6 is one
// character, 0x83 0x4A a pair.
bool bmccIsSjisLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool bmccIsEucLeadByte(unsigned char b) {
  return b == 0x8E || (b >= 0xA1 && b <= 0xFE);
}
bool bmccNeverLeadByte(unsigned char) {
  return false;
}

TbmCharCode bmccCodePage2CharCode(unsigned codePage) {
  switch (codePage) {
  case 932:
    return bmccShiftJIS;
  case 1252:
    return bmccWestern;
  case 1200:
    return bmccUniCode;
  default:
    throw std::runtime_error("bmccCodePage2CharCode: unknown code page");
  }
}

TbmIsLeadByteFunc bmccGetIsLeadByteFunc(int kind) {
  switch (kind) {
  case bmccShiftJIS:
    return bmccIsSjisLeadByte;
  case bmccJapaneseEUC:
    return bmccIsEucLeadByte;
  case bmccWestern:
    return bmccNeverLeadByte;
  default:
    throw std::runtime_error("bmccGetIsLeadByteFunc: invalid argument");
  }
}

TbmCharCode bmccDefaultCharCode() {
  return bmccShiftJIS;
}

// ---------------------------------------------------------------- TbmWchReader

namespace {

int DigitValue(int c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  // The base check comes last: 'A' becomes 10 and is refused in base 8, while -1 passes through as
  // it is.
  return v < base ? v : -1;
}

} // namespace

int TbmWchReader::ReadNumber(int base, int maxDigits, int maxValue) {
  int value = 0;
  int digits = 0;
  for (;;) {
    int c = ReadChar();
    // Past maxDigits even a valid digit counts as a stop and is put back: with a limit of 4, hex
    // "12345" gives 0x1234 and leaves the "5".
    int d = digits < maxDigits ? DigitValue(c, base) : -1;
    // Tested before value changes, so a digit that would exceed maxValue stays unread: octal
    // 777777 stops at 32767, as the sixth digit would make 262143.
    if (d < 0 || value * base + d > maxValue) {
      UnreadChar(); // exactly the digits are consumed
      break;
    }
    value = value * base + d;
    ++digits;
  }
  // No digits gives -1, the same as the end marker, so ReadUnescaped also stops there.
  return digits > 0 ? value : -1;
}

int TbmWchReader::ReadHex() {
  return ReadNumber(16, 4, 0xFFFF);
}
int TbmWchReader::ReadOctal() {
  return ReadNumber(8, 6, 0xFFFF);
}

int TbmWchReader::ReadEscape() {
  int c = ReadChar();
  switch (c) {
  case 'a':
    return 7;
  case 'b':
    return 8;
  case 't':
    return 9;
  case 'n':
    return 10;
  case 'v':
    return 11;
  case 'f':
    return 12;
  case 'r':
    return 13;
  case 'x':
    return ReadHex();
  case -1:
    return -1;
  default:
    if (c >= '0' && c <= '7') {
      // The first digit is already consumed; ReadOctal must see it again to count it, so that \101
      // gives 65.
      UnreadChar();
      return ReadOctal();
    }
    return c;
  }
}

std::string TbmWchReader::ReadUnescaped() {
  std::string out;
  for (;;) {
    int c = ReadChar();
    if (c == -1) break;
    if (c == '\\') {
      c = ReadEscape();
      if (c == -1) break;
    }
    out += CharToStr(c);
  }
  return out;
}

std::string TbmWchReader::CharToStr(int code) const {
  std::string s;
  // The high byte is written only when set: 0x834A gives two bytes, 0x41 one.
  if (code & 0xFF00) s += static_cast<char>((code >> 8) & 0xFF);
  s += static_cast<char>(code & 0xFF);
  return s;
}

std::string TbmWchReader::CharToEscape(int code) const {
  switch (code) {
  case 7:
    return "\\a";
  case 8:
    return "\\b";
  case 9:
    return "\\t";
  case 10:
    return "\\n";
  case 11:
    return "\\v";
  case 12:
    return "\\f";
  case 13:
    return "\\r";
  default: {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(code) & 0xFFFF);
    return buf;
  }
  }
}

// --------------------------------------------------------------- TbmMBCSReader

TbmMBCSReader::TbmMBCSReader(TbmCharCode kind)
    : TbmWchReader(kind), FIsLeadByte(bmccGetIsLeadByteFunc(kind)) {
  // Points FBuf at the object's own empty string, so it is not null before the first text.
  SetText(std::string());
}

std::string TbmMBCSReader::GetText() const {
  return std::string(FBuf, FBuf + FLen);
}

void TbmMBCSReader::SetText(const std::string &text) {
  FKeptText = text;
  SetTextBuff(FKeptText.data(), static_cast<int>(FKeptText.size()));
}

void TbmMBCSReader::SetTextBuff(const char *buffer, int byteLength) {
  FBuf = buffer;
  FLen = byteLength > 0 ? byteLength : 0;
  FCur = 0;
}

int TbmMBCSReader::ReadChar() {
  if (FCur >= FLen) {
    ++FCur;
    return -1;
  }
  unsigned char b = ByteAt(FCur++);
  if (!FIsLeadByte(b)) return b;
  unsigned char trail = ByteAt(FCur++); // a lone lead byte at the end takes 0
  return b * 256 + trail;
}

bool TbmMBCSReader::UnreadChar() {
  if (FCur <= 0) return false;
  int p = FCur - 1;
  int n = 0;
  // A trail byte can itself look like a lead byte, so the last byte alone doesn't settle its role.
  // An odd run of lead-like bytes before it makes it a trail. For 83 4A the run is 1 and the
  // cursor goes back 2; for 83 83 41 it is 2, a complete pair, and the cursor goes back 1. This
  // needs FCur on a character boundary.
  for (int k = p - 1; k >= 0 && FIsLeadByte(ByteAt(k)); --k)
    ++n;
  FCur -= (n % 2 == 1) ? 2 : 1;
  if (FCur < 0) FCur = 0;
  return true;
}

// Counts from the start on each call, so the cost grows with the position. In "A" 83 4A, offset 3
// gives 2 and offset 2, inside the pair, gives -1. A zero byte before the cursor also gives -1, as
// does a cursor past the end, where ByteAt returns 0.
int TbmMBCSReader::GetCharPos() const {
  int count = 0;
  int i = 0;
  while (i < FCur) {
    unsigned char b = ByteAt(i);
    if (b == 0) return -1;
    if (FIsLeadByte(b)) {
      if (i + 1 >= FCur || ByteAt(i + 1) == 0) return -1;
      i += 2;
    } else {
      i += 1;
    }
    ++count;
  }
  return count;
}

// --------------------------------------------------------------- TbmSBCSReader

TbmSBCSReader::TbmSBCSReader() : TbmMBCSReader(bmccWestern) {}

int TbmSBCSReader::ReadChar() {
  if (FCur >= FLen) {
    ++FCur;
    return -1;
  }
  return ByteAt(FCur++);
}

bool TbmSBCSReader::UnreadChar() {
  if (FCur <= 0) return false;
  --FCur;
  return true;
}

int TbmSBCSReader::GetCharPos() const {
  return FCur;
}
int TbmSBCSReader::ReadHex() {
  // Two digits fill a byte, so \x414 is 0x41 followed by a plain "4".
  return ReadNumber(16, 2, 0xFF);
}
int TbmSBCSReader::ReadOctal() {
  return ReadNumber(8, 3, 0xFF);
}

// ------------------------------------------------------------ TbmUniCodeReader

TbmUniCodeReader::TbmUniCodeReader() : TbmWchReader(bmccUniCode) {
  SetText(std::string());
}

std::string TbmUniCodeReader::GetText() const {
  return std::string(FBuf, FBuf + FLen);
}

void TbmUniCodeReader::SetText(const std::string &text) {
  std::string kept = text;
  SetTextBuff(kept.data(), static_cast<int>(kept.size())); // raises before anything changes
  FKeptText.swap(kept);
  // A short string can keep its bytes inside the object, so after the swap FBuf may still point
  // into kept, which dies on return.
  FBuf = FKeptText.data();
}

void TbmUniCodeReader::SetTextBuff(const char *buffer, int byteLength) {
  if (byteLength % 2 != 0)
    throw std::runtime_error("TbmUniCodeReader.SetTextBuff: ByteLength must be even.");
  FBuf = buffer;
  FLen = byteLength > 0 ? byteLength : 0;
  FCur = 0;
}

int TbmUniCodeReader::ReadChar() {
  if (FCur < 0 || FCur + 1 >= FLen) {
    // Steps a whole unit at the end too, matching the two bytes UnreadChar takes back.
    FCur += 2;
    return -1;
  }
  auto lo = static_cast<unsigned char>(FBuf[FCur]);
  auto hi = static_cast<unsigned char>(FBuf[FCur + 1]);
  FCur += 2;
  return hi * 256 + lo;
}

bool TbmUniCodeReader::UnreadChar() {
  if (FCur <= 0) return false;
  FCur = FCur >= 2 ? FCur - 2 : 0;
  return true;
}

// Both bytes are written even when the high one is 0, low byte first: 0x41 gives 41 00.
std::string TbmUniCodeReader::CharToStr(int code) const {
  std::string s;
  s += static_cast<char>(code & 0xFF);
  s += static_cast<char>((code >> 8) & 0xFF);
  return s;
}

std::string TbmUniCodeReader::CharToEscape(int code) const {
  std::string out;
  // The base escape is plain ASCII; each character is widened to a unit, so \n becomes 5C 00 6E
  // 00.
  for (unsigned char ch : TbmWchReader::CharToEscape(code))
    out += CharToStr(ch);
  return out;
}

// ------------------------------------------------------------------- factory

std::unique_ptr<TbmWchReader> bmccCreateReader(int kind) {
  switch (kind) {
  case bmccShiftJIS:
  case bmccJapaneseEUC:
    return std::make_unique<TbmMBCSReader>(static_cast<TbmCharCode>(kind));
  case bmccWestern:
    return std::make_unique<TbmSBCSReader>();
  case bmccUniCode:
    return std::make_unique<TbmUniCodeReader>();
  default:
    return nullptr;
  }
}
