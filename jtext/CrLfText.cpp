#include "jtext/CrLfText.h"

#include "jtext/jconvert.h"

#include <algorithm>

const char *FirstOf2(const char *p, const char *end, char a, char b) {
  for (char byte : {a, b}) {
    if (const void *hit = std::memchr(p, byte, static_cast<std::size_t>(end - p)))
      end = static_cast<const char *>(hit);
  }
  return end;
}

// NUL bytes are rare: the search for them runs once over the stretch, not
// once a line.
void AppendBrokenLines(std::string &text, const char *p, const char *end, char lineBreak) {
  TNextByte nextNul(end, '\0');
  while (p < end) {
    const void *hit = std::memchr(p, lineBreak, static_cast<std::size_t>(end - p));
    const char *stop = std::min(hit ? static_cast<const char *>(hit) : end, nextNul.From(p));
    text.append(p, stop);
    if (stop == end) return;
    if (*stop == lineBreak) text.append("\r\n", 2);
    p = stop + 1;
  }
}

void PairUpFinalRun(std::string &bytes) {
  std::size_t run = 0;
  while (run < bytes.size() &&
         (bytes[bytes.size() - 1 - run] == '\r' || bytes[bytes.size() - 1 - run] == '\0'))
    ++run;
  if (run % 2 == 0) return;
  if (bytes.back() == '\0')
    bytes.pop_back();
  else
    bytes.push_back('\0');
}

// ---- the first line break ------------------------------------------------------

bool TFirstBreak::Found(int lineEnd) {
  FLineEnd = lineEnd;
  FKnown = true;
  return true;
}

bool TFirstBreak::Look(std::string_view head, bool atEnd) {
  if (FKnown) return true;
  const char *begin = head.data();
  const char *end = begin + head.size();
  const char *hit = FirstOf2(begin + std::min(FAt, head.size()), end, '\r', '\n');
  FAt = static_cast<std::size_t>(hit - begin);
  if (hit == end) return FKnown = atEnd; // none at all
  if (*hit == '\n') return Found(leLf);
  if (hit + 1 < end) return Found(hit[1] == '\n' ? leCrLf : leCr);
  return atEnd && Found(leCr); // a CR that ends the file
}

int FirstLineBreak(std::string_view text) {
  constexpr std::size_t Step = std::size_t{1} << 16;
  TFirstBreak first;
  for (std::size_t n = std::min(Step, text.size());; n = std::min(text.size(), n + Step))
    if (first.Look(text.substr(0, n), n == text.size())) return first.LineEnd();
}

// ---- the text ------------------------------------------------------------------

void TCrLfTextBuilder::Take(const char *p, std::size_t n) {
  if (!FFirst.Known()) {
    FText->append(p, n);
    Sniff(false);
  } else if (FFirst.LineEnd() == leCrLf) {
    FText->append(p, n);
  } else {
    AppendBrokenLines(*FText, p, p + n, FBreak);
  }
}

void TCrLfTextBuilder::End() {
  if (!FFirst.Known()) Sniff(true);
  if (FFirst.LineEnd() == leCrLf) PairUpFinalRun(*FText);
}

// Once the first line break is known, the bytes taken so far are rebuilt
// from it on; the ones before it hold no break, only NUL bytes to drop.
void TCrLfTextBuilder::Sniff(bool atEnd) {
  if (!FFirst.Look(*FText, atEnd) || FFirst.LineEnd() == leCrLf) return;
  FBreak = FFirst.LineEnd() == leLf ? '\n' : '\r';
  const std::string tail = FText->substr(FFirst.At());
  FText->resize(FFirst.At());
  std::erase(*FText, '\0');
  AppendBrokenLines(*FText, tail.data(), tail.data() + tail.size(), FBreak);
}
