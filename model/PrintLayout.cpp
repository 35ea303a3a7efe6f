#include "model/PrintLayout.h"

#include "plat/CodePage.h"

#include <utility>

namespace {

std::size_t CharLength(std::string_view s, std::size_t i) {
  return plat::IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

} // namespace

TPrintLineSplitter::TPrintLineSplitter(TPrintLineSink sink) : FSink(std::move(sink)) {}

void TPrintLineSplitter::Emit() {
  FSink(FLine);
  FLine.assign(1, ' ');
  FAnyText = false;
}

void TPrintLineSplitter::Byte(char c) {
  if (FPendingCr) {
    FPendingCr = false;
    if (c == '\n') return; // the LF of a CR LF: the line went out at the CR
  }
  if (c == '\r' || c == '\n') {
    Emit();
    FPendingCr = c == '\r';
    return;
  }
  FLine.push_back(c);
  FAnyText = true;
}

void TPrintLineSplitter::Feed(std::string_view piece) {
  for (char c : piece) {
    if (FEnded) return;
    if (FPendingNul) {
      FPendingNul = false;
      if (c == '\0') continue; // a NUL NUL pair is removed
      FEnded = true;           // a lone NUL ends the text
      return;
    }
    if (c == '\0') {
      FPendingNul = true;
      continue;
    }
    Byte(c);
  }
}

void TPrintLineSplitter::Finish() {
  FEnded = true;
  if (FAnyText) Emit();
}

std::string PrintHeading(const std::string &fileNameSjis) {
  return fileNameSjis.empty() ? std::string() : "<" + fileNameSjis + ">";
}

void WrapPrintLine(std::string_view line, double maxWidth,
                   const std::function<double(std::string_view)> &width,
                   const TPrintLineSink &sink) {
  if (line.empty()) {
    sink(line);
    return;
  }
  // Widths are summed per character so that a line of megabytes costs one
  // measurement per character, not one per growing prefix.
  std::size_t start = 0;
  double used = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t len = CharLength(line, i);
    const double w = width(line.substr(i, len));
    if (i > start && used + w > maxWidth) {
      sink(line.substr(start, i - start));
      start = i;
      used = 0;
    }
    used += w;
    i += len;
  }
  sink(line.substr(start));
}
