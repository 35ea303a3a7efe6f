// Runs every character transform over arbitrary bytes: no crash, no read
// outside the input, and HTML encoding is undone by decoding.
#include "jtext/CharTransforms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  for (const auto &command : CharTransformCommands)
    command.transform(text);
  if (HtmlDecode(HtmlEncode(text)) != text) std::abort();
  return 0;
}
