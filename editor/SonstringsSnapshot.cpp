// The rows' text taken as it stands, cheaply, for a reader on another thread.
#include "editor/Sonstrings.h"

#include <algorithm>

std::uint64_t TSonStrings::TTextSnapshot::Size() const {
  std::uint64_t bytes = 0;
  for (const TSpan &span : Spans)
    bytes += span.length;
  return bytes;
}

void TSonStrings::TTextSnapshot::Add(std::size_t offset, std::size_t length, bool owned) {
  if (!Spans.empty() && Spans.back().owned == owned &&
      Spans.back().offset + Spans.back().length == offset) {
    Spans.back().length += length;
    return;
  }
  Spans.push_back({offset, length, owned});
}

void TSonStrings::TTextSnapshot::DropLast(std::size_t bytes) {
  while (bytes > 0 && !Spans.empty()) {
    TSpan &last = Spans.back();
    const std::size_t cut = std::min(bytes, last.length);
    last.length -= cut;
    if (last.owned) Owned.resize(Owned.size() - cut);
    bytes -= cut;
    if (last.length == 0) Spans.pop_back();
  }
}

// Slices lying one after another in the arena become one stretch of it, so
// that a text as it was loaded is a single stretch however many rows it has.
// The run of slices being gathered stays in locals: a loaded text of tens of
// millions of rows costs one pass over the slots.
TSonStrings::TTextSnapshot TSonStrings::Snapshot() const {
  TTextSnapshot snapshot;
  snapshot.Arena = FArena;
  size_t runStart = 0, runEnd = 0; // the stretch of the arena being gathered
  auto endRun = [&] {
    if (runEnd > runStart) snapshot.Add(runStart, runEnd - runStart, false);
    runStart = runEnd = 0;
  };
  auto walk = [&](const TSlot *slot, const TSlot *end) {
    for (; slot < end; ++slot) {
      const TSlot s = *slot;
      if (!Owned(s)) {
        const size_t len = SliceLength(s);
        if (len == 0) continue;
        const size_t offset = SliceOffset(s);
        if (offset != runEnd || runEnd == runStart) {
          endRun();
          runStart = offset;
        }
        runEnd = offset + len;
        continue;
      }
      const std::string &row = *OwnedString(s);
      if (row.empty()) continue;
      endRun();
      snapshot.Add(snapshot.Owned.size(), row.size(), true);
      snapshot.Owned += row;
    }
  };
  walk(FSlots, FSlots + FGapStart);
  walk(FSlots + FGapStart + (FPhys - FCount), FSlots + FPhys);
  endRun();
  if (FCount > 0 && HasEndMarker(Row(FCount - 1))) snapshot.DropLast(EndMarker.size());
  return snapshot;
}
