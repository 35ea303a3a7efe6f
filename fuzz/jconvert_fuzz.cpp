// Fuzzes character-code detection, every conversion, line-break conversion and
// the byte-kind test. The input is used exactly as given (no terminating NUL),
// so any read past the end shows up under AddressSanitizer.
#include "jtext/jconvert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Conversions(std::string_view text) {
  const std::size_t n = text.size();
  Check(EucToSjis(text).size() <= n + 1);
  Check(SjisToEuc(text).size() <= 2 * n);
  Check(JisToEuc(text).size() <= n);
  Check(JisToSjis(text).size() <= n + 1);
  EucToJis(text);
  SjisToJis(text);
  for (int target : {jcJisNew, jcEuc, jcSjis}) {
    RecodeText(text, target);
    for (int source = jcAscii; source <= jcEucOrSjis; ++source)
      RecodeTextFrom(text, source, target);
  }
}

void HalfKana(std::string_view text) {
  for (std::size_t p = 0; p < text.size() && p < 64; ++p) {
    std::size_t q = p;
    HalfKanaToJisSjis(text, q);
    Check(q > p);
    q = p;
    HalfKanaToJisEuc(text, q);
    Check(q > p);
  }
}

void LineEnds(std::string_view text) {
  const int source = DetectLineEnd(text);
  Check(source >= leNone && source <= leLf);
  for (int target : {leCrLf, leCr, leLf}) {
    const std::string changed = ChangeLineEnds(text, target);
    if (source == leNone || source == target) Check(changed == text);
  }
}

// Kinds follow each other consistently: a trail byte always follows a lead.
void ByteKinds(std::string_view text) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
  int previous = bkSingle;
  for (std::ptrdiff_t p = -1; p <= n && p < 256; ++p) {
    const int kind = ByteKindAt(text, p, false);
    Check(kind >= bkSingle && kind <= bkTrail);
    if (p > 0 && p < n) Check((kind == bkTrail) == (previous == bkLead));
    previous = kind;
    Check(ByteKindAt(text, p, true) == bkSingle);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const int code = DetectJCode(text);
  Check(code >= jcAscii && code <= jcEucOrSjis);
  Conversions(text);
  HalfKana(text);
  LineEnds(text);
  ByteKinds(text);
  return 0;
}
