#include "model/GapText.h"

#include <algorithm>
#include <cstring>

namespace {

// Room beyond a text of `bytes` for it to grow into before the buffer must
// be made anew (which for a moment takes the text's size twice).
std::size_t Slack(std::size_t bytes) {
  return (64u << 10) + bytes / 16;
}

} // namespace

void TGapText::Reset(std::uint64_t bytes) {
  FBytes = std::string();
  FBytes.resize(static_cast<std::size_t>(bytes) + Slack(static_cast<std::size_t>(bytes)));
  FGapStart = 0;
  FGapEnd = FBytes.size();
}

void TGapText::Adopt(std::string &&text) {
  FBytes = std::move(text);
  FGapStart = FBytes.size();
  FBytes.resize(FBytes.capacity()); // the room reserved beyond it is the gap
  FGapEnd = FBytes.size();
}

void TGapText::MoveGap(std::size_t to) {
  char *base = FBytes.data();
  if (to < FGapStart) {
    const std::size_t n = FGapStart - to;
    std::memmove(base + FGapEnd - n, base + to, n);
    FGapStart -= n;
    FGapEnd -= n;
  } else if (to > FGapStart) {
    const std::size_t n = to - FGapStart;
    std::memmove(base + FGapStart, base + FGapEnd, n);
    FGapStart += n;
    FGapEnd += n;
  }
}

// Grows the gap to at least `bytes`, and an eighth of the text more, so that
// a text built by many insertions is copied a few times, not once per
// insertion, and a large one never needs twice its size.
void TGapText::MakeRoom(std::size_t bytes) {
  if (FGapEnd - FGapStart >= bytes) return;
  const std::size_t text = static_cast<std::size_t>(Size());
  const std::size_t size = text + bytes + std::max(text / 8, Slack(text));
  std::string grown;
  grown.resize(size);
  const std::size_t after = FBytes.size() - FGapEnd;
  std::memcpy(grown.data(), FBytes.data(), FGapStart);
  std::memcpy(grown.data() + size - after, FBytes.data() + FGapEnd, after);
  FGapEnd = size - after;
  FBytes = std::move(grown);
}

bool TGapText::Insert(std::uint64_t at, std::string_view bytes) {
  if (at > Size()) return false;
  MakeRoom(bytes.size());
  MoveGap(static_cast<std::size_t>(at));
  std::memcpy(FBytes.data() + FGapStart, bytes.data(), bytes.size());
  FGapStart += bytes.size();
  return true;
}

bool TGapText::Erase(std::uint64_t at, std::uint64_t count) {
  if (at > Size() || count > Size() - at) return false;
  MoveGap(static_cast<std::size_t>(at));
  FGapEnd += static_cast<std::size_t>(count);
  return true;
}

void TGapText::Place(std::uint64_t at, std::string_view bytes, char fill) {
  const std::uint64_t end = at + bytes.size();
  if (end > Size()) {
    MoveGap(static_cast<std::size_t>(Size()));
    const std::size_t grow = static_cast<std::size_t>(end - Size());
    MakeRoom(grow);
    std::memset(FBytes.data() + FGapStart, fill, grow);
    FGapStart += grow;
  }
  // The stretch [at, end) now lies in the text; it may straddle the gap.
  MoveGap(static_cast<std::size_t>(end));
  std::memcpy(FBytes.data() + static_cast<std::size_t>(at), bytes.data(), bytes.size());
}

void TGapText::Truncate(std::uint64_t bytes) {
  if (bytes >= Size()) return;
  Erase(bytes, Size() - bytes);
}

std::string TGapText::Take() {
  MoveGap(static_cast<std::size_t>(Size()));
  FBytes.resize(FGapStart);
  if (FBytes.capacity() < FBytes.size() + 2) FBytes.reserve(FBytes.size() + 2);
  std::string text = std::move(FBytes);
  FBytes = std::string();
  FGapStart = FGapEnd = 0;
  return text;
}
