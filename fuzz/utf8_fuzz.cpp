// Fuzzes the UTF-8 side of the text services: detection, reading UTF-8 into
// CP932 and writing CP932 back as UTF-8. Whatever was read without a loss is
// written back byte for byte, and writing any bytes back as UTF-8 gives
// well-formed UTF-8.
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const int code = DetectTextCode(text);
  Check(code >= jcAscii && code <= jcUtf8Bom);
  const TUtf8Decoded doc = Utf8ToDocument(text);
  Check((doc.lost == 0) == (doc.firstLost == TTextPlace{}));
  if (doc.lost == 0) Check(DocumentToUtf8(doc.text, doc.pairs, doc.bom).bytes == text);
  Check(Utf8ToCp932(text).lost <= doc.lost);
  // The input taken as CP932: the UTF-8 written for it is well-formed.
  const TUtf8Encoded out = DocumentToUtf8(text, doc.pairs, false);
  Check(out.bytes.empty() || CheckUtf8(out.bytes).wellFormed);
  return 0;
}
