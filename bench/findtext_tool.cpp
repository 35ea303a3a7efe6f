// Writes a text of the find benchmarks to a file, for the peer tools of
// bench/find.sh: findtext_tool short|long HITS FILE [SCALE] (HITS 0: one hit,
// at the end of the last line; SCALE, default 1, the share of the lines).
#include "FindBenchText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char **argv) {
  if ((argc != 4 && argc != 5) ||
      (std::strcmp(argv[1], "short") != 0 && std::strcmp(argv[1], "long") != 0)) {
    std::fprintf(stderr, "usage: findtext_tool short|long HITS FILE [SCALE]\n");
    return 2;
  }
  const double scale = argc == 5 ? std::atof(argv[4]) : 1.0;
  const std::string text =
      findbench::Text(std::strcmp(argv[1], "long") == 0, std::atoi(argv[2]), 3, scale);
  std::ofstream out(argv[3], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out ? 0 : 1;
}
