#include "tools/commands.h"

#include <cstdio>

int RunGrep(const std::vector<std::string> &) {
  std::fputs("grep: not available yet\n", stderr);
  return 2;
}
