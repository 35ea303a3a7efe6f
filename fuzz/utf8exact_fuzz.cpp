// Fuzzes UTF-8 kept byte for byte through a document's table: a text taken
// for UTF-8 with nothing lost is written back exactly, in one pass and in
// pieces alike; a text that is no UTF-8 is put back as it was after the
// one-pass conversion found out; document text with any table writes
// well-formed UTF-8.
#include "jtext/Utf8Exact.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const TUtf8Kept one = KeepUtf8(text, 1);
  if (one.utf8 && one.lost == 0)
    Check(DocumentToUtf8(one.text, one.pairs, one.table, one.bom).bytes == text);
  const TUtf8Kept many = KeepUtf8(text, 4);
  Check(many.utf8 == one.utf8 && many.text == one.text && many.table == one.table);
  // One pass over bytes that may be no UTF-8, then back.
  std::string buffer(text);
  TUtf8Survey survey;
  const std::size_t written = Utf8ToDocumentInOnePass(buffer.data(), 0, size, 0, survey, 0);
  if (written == std::string::npos) {
    Check(!survey.wellFormed);
    if (survey.lost == 0) Check(buffer == text);
  }
  Check(CheckUtf8(DocumentToUtf8(text, one.pairs, one.table, false).bytes).wellFormed);
  return 0;
}
