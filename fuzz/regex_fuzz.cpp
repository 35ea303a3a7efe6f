// Random patterns compiled and matched against random bytes. The input is
// split into options, a pattern and a text. Pattern errors must be the
// engine's own exceptions; the fast matcher must agree with the reference
// matcher, and every match must lie inside the text on character boundaries.
#include "regex/bmRExp.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whether `pos` starts a character when the reader starts at 0.
bool OnBoundary(const std::string &text, int pos, int kind) {
  TbmIsLeadByteFunc lead = bmccGetIsLeadByteFunc(kind);
  int p = 0;
  while (p < pos)
    p += lead(static_cast<unsigned char>(text[static_cast<std::size_t>(p)])) ? 2 : 1;
  return p == pos || (p > static_cast<int>(text.size()) && pos == static_cast<int>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t patternLen = std::min<std::size_t>(data[1], size - 2);
  std::string pattern(reinterpret_cast<const char *>(data + 2), patternLen);
  std::string text(reinterpret_cast<const char *>(data + 2 + patternLen), size - 2 - patternLen);
  const int kind = (flags >> 2) % 3; // the byte kinds: Shift JIS, EUC, Western

  TbmRExp rexp;
  rexp.SetCharCode(kind);
  rexp.SetPattern(pattern);
  rexp.SetOption(0, (flags & 1) == 0);
  rexp.SetOption(1, (flags & 2) != 0);
  TbmREDFATable *dfa = nullptr;
  try {
    dfa = &rexp.Compile();
  } catch (const EbmREToken &) {
    return 0; // a pattern error: the engine's own exception
  }
  const int len = static_cast<int>(text.size());
  const int start = len > 0 ? (flags >> 4) % (len + 1) : 0;
  int fastPos, fastLen, refPos, refLen;
  bmreMatchDFA(text.data(), len, start, fastPos, fastLen, *dfa, *bmreScanReader(kind),
               *bmreMatchReader(kind));
  bmreMatchDFAReference(text.data(), len, start, refPos, refLen, *dfa, *bmreScanReader(kind),
                        *bmreMatchReader(kind));
  if (fastPos != refPos || fastLen != refLen) std::abort();
  if (fastPos >= 0) {
    if (fastPos < start || fastLen < 0 || fastPos + fastLen > len) std::abort();
    if (start == 0 &&
        (!OnBoundary(text, fastPos, kind) || !OnBoundary(text, fastPos + fastLen, kind)))
      std::abort();
  }

  int pos, matchLen;
  try {
    bmreFind(pattern, (flags & 2) != 0, text, pos, matchLen);
  } catch (const EbmREToken &) {
  }
  return 0;
}
