#include "jtext/CharCount.h"

#include "plat/CodePage.h"

namespace {

bool IsVoicedMark(unsigned char b) {
  return b == 0xDE || b == 0xDF;
}

} // namespace

std::int64_t CountDocChars(std::string_view text) {
  std::int64_t count = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (plat::IsSjisLeadByte(b)) {
      // A lead byte takes the next byte as its trail, whatever it is, as the
      // editor's byte-kind rule does.
      ++count;
      i += 2;
      continue;
    }
    if (b == '\r' && i + 1 < n && text[i + 1] == '\n') {
      i += 2;
      continue;
    }
    if (!IsVoicedMark(b)) ++count;
    ++i;
  }
  return count;
}
