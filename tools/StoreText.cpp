#include "tools/StoreText.h"

#include "jtext/CrLfText.h"
#include "jtext/jconvert.h"

namespace {

bool IsRunByte(char c) {
  return c == '\r' || c == '\0';
}

// How many CR and NUL bytes end `bytes`.
std::size_t TrailingRun(std::string_view bytes) {
  std::size_t run = 0;
  while (run < bytes.size() && IsRunByte(bytes[bytes.size() - 1 - run]))
    ++run;
  return run;
}

} // namespace

std::size_t TStoreTextStream::Put(std::string_view bytes, bool last, std::string &out) {
  if (FBreak == leCrLf) return PutCrLf(bytes, last, out);
  // No line break at all: read as a CR file.
  AppendBrokenLines(out, bytes.data(), bytes.data() + bytes.size(), FBreak == leLf ? '\n' : '\r');
  return bytes.size();
}

// Every byte but the last passes as it is; the last waits for the end of the
// file, where the run of CR and NUL bytes it may close decides.
std::size_t TStoreTextStream::PutCrLf(std::string_view bytes, bool last, std::string &out) {
  const std::string_view passing =
      last ? bytes : bytes.substr(0, bytes.empty() ? 0 : bytes.size() - 1);
  const std::size_t run = TrailingRun(passing);
  FRun = run == passing.size() ? FRun + run : run;
  out += passing;
  if (last && FRun % 2 == 1) {
    if (out.back() == '\0')
      out.pop_back();
    else
      out.push_back('\0');
  }
  return passing.size();
}
