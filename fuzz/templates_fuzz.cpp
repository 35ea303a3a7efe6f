// The template file reader on arbitrary bytes: no crash, no read outside the
// input; and reading, writing and reading again gives the same tree, also
// when the tree passes through the core window's template tree on the way.
#include "conf/TemplateFile.h"
#include "model/Templates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char *>(data), size);
  TemplateForest read = ParseTemplateText(bytes);
  std::string written = WriteTemplateText(read);
  if (ParseTemplateText(written) != read) std::abort();

  TemplateTree tree;
  tree.Assign(read);
  if (WriteTemplateText(tree.ToForest()) != written) std::abort();
  return 0;
}
