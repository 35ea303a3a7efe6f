#include "tools/StoreText.h"

#include "jtext/jconvert.h"

#include <cstring>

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
  const char lineBreak = FBreak == leLf ? '\n' : '\r'; // no line break at all: a CR file
  const char *p = bytes.data();
  const char *const end = p + bytes.size();
  const void *nul = std::memchr(p, '\0', bytes.size());
  const char *nextNul = nul ? static_cast<const char *>(nul) : end;
  while (p < end) {
    const void *hit = std::memchr(p, lineBreak, static_cast<std::size_t>(nextNul - p));
    const char *stop = hit ? static_cast<const char *>(hit) : nextNul;
    out.append(p, stop);
    if (stop == end) break;
    if (*stop == lineBreak) {
      out.append("\r\n", 2);
    } else { // a NUL, dropped
      nul = std::memchr(stop + 1, '\0', static_cast<std::size_t>(end - stop - 1));
      nextNul = nul ? static_cast<const char *>(nul) : end;
    }
    p = stop + 1;
  }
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
