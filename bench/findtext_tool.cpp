// Writes a text of the find benchmarks to a file, for the peer tools of
// bench/find.sh: findtext_tool short|long HITS FILE (HITS 0: one hit, at the
// end of the last line).
#include "FindBenchText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char **argv) {
  if (argc != 4 || (std::strcmp(argv[1], "short") != 0 && std::strcmp(argv[1], "long") != 0)) {
    std::fprintf(stderr, "usage: findtext_tool short|long HITS FILE\n");
    return 2;
  }
  const std::string text = findbench::Text(std::strcmp(argv[1], "long") == 0, std::atoi(argv[2]));
  std::ofstream out(argv[3], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out ? 0 : 1;
}
