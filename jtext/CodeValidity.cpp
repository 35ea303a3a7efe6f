#include "jtext/CodeValidity.h"

#include "jtext/jconvert.h"
#include "plat/CodePage.h"

namespace {

using Byte = unsigned char;

bool InRange(Byte b, Byte lo, Byte hi) {
  return b >= lo && b <= hi;
}

// The length of the character at `p`, or 0 when it is not well formed.
std::size_t EucLength(std::string_view t, std::size_t p) {
  const Byte b = static_cast<Byte>(t[p]);
  // Past the end this reads as 0, which is outside every range tested below, so a character cut
  // short by the end of the text is malformed.
  auto at = [&](std::size_t i) { return p + i < t.size() ? static_cast<Byte>(t[p + i]) : 0; };
  if (b < 0x80) return 1;
  if (b == 0x8E) return InRange(at(1), 0xA1, 0xDF) ? 2 : 0;
  if (b == 0x8F) return InRange(at(1), 0xA1, 0xFE) && InRange(at(2), 0xA1, 0xFE) ? 3 : 0;
  if (InRange(b, 0xA1, 0xFE)) return InRange(at(1), 0xA1, 0xFE) ? 2 : 0;
  return 0;
}

std::size_t SjisLength(std::string_view t, std::size_t p) {
  const Byte b = static_cast<Byte>(t[p]);
  if (b < 0x80 || InRange(b, 0xA1, 0xDF)) return 1;
  if (!plat::IsSjisLeadByte(b) || p + 1 >= t.size()) return 0;
  const Byte trail = static_cast<Byte>(t[p + 1]);
  return InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC) ? 2 : 0;
}

} // namespace

std::size_t FirstInvalidByte(std::string_view text, int code) {
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t n = 0;
    if (code == jcEuc)
      n = EucLength(text, p);
    else if (code == jcSjis)
      n = SjisLength(text, p);
    else
      n = static_cast<Byte>(text[p]) < 0x80 ? 1 : 0;
    // The offset is that of the character's first byte even when its trail is wrong: 0x41 0x83
    // 0x7F as Shift-JIS gives 1, not 2.
    if (n == 0) return p;
    p += n;
  }
  return std::string_view::npos;
}

// A character that is cut by the end of the bytes given looks broken: one
// found where the longest character could still go on is checked again
// with the bytes after it.
std::size_t TValidityScan::Feed(std::string_view text, bool last) {
  if (FFound != std::string_view::npos) return text.size();
  const std::size_t longest = FCode == jcEuc ? 3 : FCode == jcSjis ? 2 : 1;
  const std::size_t bad = FirstInvalidByte(text, FCode);
  if (bad == std::string_view::npos) {
    FChecked += text.size();
    return text.size();
  }
  if (!last && bad + longest > text.size()) {
    FChecked += bad;
    return bad;
  }
  FFound = FChecked + bad;
  return text.size();
}
