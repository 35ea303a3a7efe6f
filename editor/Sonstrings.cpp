#include "editor/Sonstrings.h"

#include "jtext/BigBytes.h"
#include "plat/ErrnoText.h"
#include "plat/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <utility>

namespace {

// Released row strings RecutRows keeps for its next rows, and the longest
// kept.
constexpr size_t kSpareRows = 64;
constexpr size_t kSpareRowBytes = 1024;

using RowPiece = TSonStrings::TRowPiece;

// Up to `pieces` pieces of about equal size that split into the same rows
// as the whole text: every piece but the first starts just after a CR or NUL
// (and the byte it takes along) that follows any other byte. The row that
// holds such a CR or NUL ends with it, however the text before splits, since
// that row cannot have ended at the byte before. Runs of CR and NUL bytes
// are passed over.
std::vector<size_t> RowCuts(std::string_view text, size_t pieces) {
  static constexpr char Breaks[] = {'\r', '\0'};
  constexpr std::string_view breaks(Breaks, sizeof Breaks);
  std::vector<size_t> cuts{0};
  for (size_t k = 1; k < pieces; ++k) {
    size_t at = std::max(text.size() / pieces * k, cuts.back());
    for (;;) {
      at = text.find_first_of(breaks, at);
      if (at == std::string_view::npos || at + 2 >= text.size()) break;
      if (at > 0 && breaks.find(text[at - 1]) == std::string_view::npos) {
        cuts.push_back(at + 2);
        break;
      }
      ++at;
    }
    if (cuts.size() == k) break; // no cut left towards the end
  }
  cuts.push_back(text.size());
  return cuts;
}

// Slot arrays of a megabyte or more are mapped directly: their untouched
// pages cost no memory, a mapping can give back its tail in place, and it
// grows in place without a second array beside the first.
constexpr size_t MapThreshold = 1 << 20;

using plat::RoundToPages;

template <typename Slot> Slot *AllocateSlots(int slots, size_t &mapped) {
  mapped = 0;
  size_t bytes = sizeof(Slot) * static_cast<size_t>(slots);
  if (bytes == 0) return nullptr;
  if (bytes < MapThreshold) return static_cast<Slot *>(::operator new(bytes));
  mapped = RoundToPages(bytes);
  return static_cast<Slot *>(plat::MapPages(mapped));
}

void FreeSlots(void *slots, size_t mapped) {
  if (mapped > 0)
    plat::UnmapPages(slots, mapped);
  else
    ::operator delete(slots);
}

} // namespace

ESonStringsError::ESonStringsError()
    : std::out_of_range("インデックスがリストの範囲を超えています") {}

ESonFileError::ESonFileError(const std::string &fileName, int err)
    : std::runtime_error(fileName + ": " + plat::ErrnoText(err)), Errno(err) {}

TSonStrings::TSonStrings() = default;

TSonStrings::~TSonStrings() {
  Clear();
}

// ---- slots -----------------------------------------------------------------

TSonStrings::TSlot TSonStrings::SliceSlot(size_t offset, size_t len) {
  if (len == 0) return 0;
  if (len > MaxSliceLength) return OwnedSlot(std::string(FArena->data() + offset, len));
  ++FArenaRows;
  return (static_cast<TSlot>(offset) << LengthBits) | static_cast<TSlot>(len);
}

// An empty row needs no string: it is the empty slice.
TSonStrings::TSlot TSonStrings::OwnedSlot(std::string &&row) {
  if (row.empty()) return 0;
  return OwnedTag |
         static_cast<TSlot>(reinterpret_cast<std::uintptr_t>(new std::string(std::move(row))));
}

void TSonStrings::Release(TSlot s) noexcept {
  if (Owned(s)) {
    delete OwnedString(s);
  } else if (SliceLength(s) > 0 && --FArenaRows == 0) {
    FArena.reset(); // no row refers to it any more
  }
}

void TSonStrings::AdoptArena(std::string &&text) {
  DestroyRows();
  FArena = std::make_shared<std::string>(std::move(text));
  static std::atomic<std::uint64_t> arenasMade{0};
  FArenaId = ++arenasMade;
  FArenaRows = 0;
}

// ---- storage ---------------------------------------------------------------

void TSonStrings::MoveGap(int to) {
  const int gap = FPhys - FCount;
  if (gap > 0 && to < FGapStart)
    std::memmove(FSlots + to + gap, FSlots + to,
                 sizeof(TSlot) * static_cast<size_t>(FGapStart - to));
  else if (gap > 0 && to > FGapStart)
    std::memmove(FSlots + FGapStart, FSlots + FGapStart + gap,
                 sizeof(TSlot) * static_cast<size_t>(to - FGapStart));
  FGapStart = to;
}

void TSonStrings::Reallocate(int phys) {
  const size_t want = sizeof(TSlot) * static_cast<size_t>(phys);
  if (FMapped > 0 && want >= MapThreshold) {
    MoveGap(FCount);
    const size_t mapped = RoundToPages(want);
    FSlots = static_cast<TSlot *>(plat::ResizePages(FSlots, FMapped, mapped));
    FMapped = mapped;
    FPhys = static_cast<int>(mapped / sizeof(TSlot));
    return;
  }
  size_t mapped = 0;
  TSlot *slots = AllocateSlots<TSlot>(phys, mapped);
  const int tail = FCount - FGapStart;
  if (FGapStart > 0) std::memcpy(slots, FSlots, sizeof(TSlot) * static_cast<size_t>(FGapStart));
  if (tail > 0)
    std::memcpy(slots + phys - tail, FSlots + FPhys - tail,
                sizeof(TSlot) * static_cast<size_t>(tail));
  FreeSlots(FSlots, FMapped);
  FSlots = slots;
  FMapped = mapped;
  FPhys = phys;
}

// Shrinks the slot array to about `phys` slots. A mapped array gives its tail
// pages back where it lies, so a large document is not copied to trim it.
void TSonStrings::ShrinkPhysical(int phys) {
  if (FMapped == 0) {
    Reallocate(phys);
    return;
  }
  MoveGap(FCount);
  size_t keep = RoundToPages(sizeof(TSlot) * size_t(phys));
  if (keep >= FMapped) return;
  plat::UnmapPages(reinterpret_cast<char *>(FSlots) + keep, FMapped - keep);
  FMapped = keep;
  FPhys = static_cast<int>(keep / sizeof(TSlot));
}

void TSonStrings::ReservePhysical(int rows) {
  if (rows <= FPhys) return;
  // Grow by an eighth at least, so that a run of inserts reallocates rarely.
  long long grown = std::max<long long>(rows, FPhys + std::max(FPhys / 8, 64));
  Reallocate(static_cast<int>(std::min<long long>(grown, MaxListSize)));
}

// The capacity after adding `extraRows` rows one at a time: whenever Count
// reaches Capacity it grows by max(Count div 128, 32).
int TSonStrings::GrownCapacity(int extraRows) const {
  return GrownCapacity(FCount, FCapacity, extraRows);
}

int TSonStrings::GrownCapacity(int count, int capacity, int extraRows) const {
  long long need = static_cast<long long>(count) + extraRows;
  if (need > MaxListSize) Error();
  long long grown = capacity;
  while (grown < need)
    grown += std::max<long long>(grown / 128, 32);
  return static_cast<int>(std::min<long long>(grown, MaxListSize));
}

// Takes the slot over: on failure it is released.
void TSonStrings::InsertUnchecked(int index, TSlot slot) {
  try {
    if (FCount == FCapacity) FCapacity = GrownCapacity(1);
    ReservePhysical(FCount + 1);
  } catch (...) {
    Release(slot);
    throw;
  }
  MoveGap(index);
  FSlots[FGapStart] = slot;
  ++FGapStart;
  ++FCount;
}

// Rows are freed from the last to the first. Owned rows made in row order
// lie in the heap in that order; freed front to back, glibc merges them into
// one growing free block and sweeps its lists of small freed blocks again
// and again. Back to front, each row simply joins the top of the heap.
void TSonStrings::DestroyRows() {
  MoveGap(FCount);
  for (int i = FCount; i-- > 0;)
    Release(FSlots[i]);
  FCount = 0;
  FGapStart = 0;
  FArena.reset();
  FArenaRows = 0;
}

// ---- list operations ------------------------------------------------------

void TSonStrings::Error() const {
  throw ESonStringsError();
}

std::string TSonStrings::Get(int index) const {
  return std::string(Row(index));
}

std::string &TSonStrings::RowRef(int index) {
  CheckIndex(index);
  TSlot &slot = Slot(index);
  if (Owned(slot)) return *OwnedString(slot);
  auto *own = new std::string(View(slot));
  Release(slot);
  slot = OwnedTag | static_cast<TSlot>(reinterpret_cast<std::uintptr_t>(own));
  return *own;
}

void TSonStrings::Put(int index, std::string row) {
  CheckIndex(index);
  TSlot &slot = Slot(index);
  if (Owned(slot)) {
    *OwnedString(slot) = std::move(row); // the row's own string takes it
    return;
  }
  const TSlot made = OwnedSlot(std::move(row));
  Release(slot);
  slot = made;
}

int TSonStrings::Add(std::string row) {
  InsertUnchecked(FCount, OwnedSlot(std::move(row)));
  return FCount - 1;
}

void TSonStrings::Insert(int index, std::string row) {
  if (index < 0 || index > FCount) Error();
  InsertUnchecked(index, OwnedSlot(std::move(row)));
}

void TSonStrings::Delete(int index) {
  CheckIndex(index);
  MoveGap(index);
  Release(FSlots[index + (FPhys - FCount)]);
  --FCount;
}

// The new rows are made in the gap in front of the doomed ones, so that a
// failure leaves the list as it was. A doomed row that owns a string lends
// it to the new row in its place: a re-wrap that rewrites rows one for one
// allocates nothing.
void TSonStrings::ReplaceRows(int first, int count, std::vector<std::string> rows) {
  if (first < 0 || count < 0 || first > FCount || count > FCount - first) Error();
  int added = static_cast<int>(rows.size());
  if (static_cast<long long>(FCount) - count + added > MaxListSize) Error();
  const int capacity = GrownCapacity(FCount - count, FCapacity, added);
  ReservePhysical(FCount + added);
  MoveGap(first);
  TSlot *doomed = FSlots + first + (FPhys - FCount);
  auto lends = [&](int k) { return k < count && Owned(doomed[k]); };
  int made = 0;
  try {
    for (; made < added; ++made)
      if (!lends(made)) FSlots[first + made] = OwnedSlot(std::move(rows[made]));
  } catch (...) {
    while (made-- > 0)
      if (!lends(made)) Release(FSlots[first + made]);
    throw;
  }
  for (int k = 0; k < added; ++k) {
    if (!lends(k)) continue;
    *OwnedString(doomed[k]) = std::move(rows[k]);
    FSlots[first + k] = doomed[k];
    doomed[k] = 0; // lent: nothing left to release
  }
  for (int i = count; i-- > 0;)
    Release(doomed[i]);
  FCount += added - count;
  FGapStart = first + added;
  FCapacity = capacity;
}

// Everything that can fail (the room for the slots, the owned rows, the
// check that the lengths add up) happens before the first slot changes.
void TSonStrings::RecutRows(int first, int count, const std::uint32_t *lens, int n) {
  if (first < 0 || count < 0 || n < 0 || first > FCount || count > FCount - first) Error();
  if (static_cast<long long>(FCount) - count + n > MaxListSize) Error();
  const int capacity = GrownCapacity(FCount - count, FCapacity, n);
  if (n != count) {
    ReservePhysical(FCount - count + n);
    FRecutOld.reserve(static_cast<size_t>(count));
  }
  MakeRecutSlots(first, count, lens, n);
  PlaceRecutSlots(first, count);
  FCapacity = capacity;
}

// The old rows are read as one stream of bytes, in segments: a run of rows
// that are slices lying one after another in the arena, or one owned row. A
// new row inside one slice segment is a slice too; any other is gathered from
// the old rows into an owned string.
void TSonStrings::MakeRecutSlots(int first, int count, const std::uint32_t *lens, int n) {
  const int end = first + count;
  int row = first;        // the first old row not yet in a segment
  long long rowStart = 0; // and where it starts in the stream
  long long segStart = 0, segEnd = 0;
  size_t segBase = 0;
  bool segSlice = false;
  const auto nextSegment = [&] {
    if (row >= end) Error(); // the lengths add up to more than the rows hold
    segStart = rowStart;
    const TSlot s = Slot(row++);
    const size_t len = View(s).size();
    segSlice = !Owned(s) && len > 0;
    segBase = segSlice ? SliceOffset(s) : 0;
    size_t expect = segBase + len;
    while (segSlice && row < end) {
      const TSlot t = Slot(row);
      if (Owned(t) || (t != 0 && SliceOffset(t) != expect)) break;
      expect += SliceLength(t);
      ++row;
    }
    segEnd = rowStart = segStart + static_cast<long long>(expect - segBase);
  };
  int gatherRow = first; // the old row an owned new row is gathered from
  long long gatherStart = 0;
  std::string &made = FRecutBytes;
  const auto gather = [&](long long at, long long stop) {
    made.clear();
    while (at < stop) {
      if (gatherRow >= end) Error();
      std::string_view r = View(Slot(gatherRow));
      if (gatherStart + static_cast<long long>(r.size()) <= at) {
        gatherStart += static_cast<long long>(r.size());
        ++gatherRow;
        continue;
      }
      r = r.substr(static_cast<size_t>(at - gatherStart), static_cast<size_t>(stop - at));
      made.append(r);
      at += static_cast<long long>(r.size());
    }
  };
  // A new row that ends in a slice segment and whose bytes before it are the
  // arena's bytes just before the segment (an edited row's tail, carried
  // into the next row) is a slice too: so the rows after an edit stay
  // slices, however many keys are typed at one place.
  const auto sliceBefore = [&](long long at, long long stop, size_t &offset) {
    while (stop - 1 >= segEnd)
      nextSegment();
    const size_t ahead = static_cast<size_t>(segStart - at);
    if (!segSlice || stop > segEnd || ahead > segBase) return false;
    offset = segBase - ahead;
    return std::memcmp(FArena->data() + offset, made.data(), ahead) == 0;
  };
  FRecutMade.clear();
  FRecutMade.reserve(static_cast<size_t>(n));
  FSpareRows.reserve(kSpareRows);
  long long at = 0;
  size_t slices = 0; // new slices, counted in FArenaRows at the end
  try {
    for (int k = 0; k < n; ++k) {
      const size_t len = lens[k];
      const long long stop = at + static_cast<long long>(len);
      while (len > 0 && at >= segEnd)
        nextSegment();
      if (len == 0) {
        FRecutMade.push_back(0);
        continue;
      }
      size_t offset = segBase + static_cast<size_t>(at - segStart);
      bool slice = segSlice && stop <= segEnd;
      if (!slice) {
        gather(at, stop);
        slice = sliceBefore(at, stop, offset);
      }
      if (slice && len <= MaxSliceLength) {
        FRecutMade.push_back((static_cast<TSlot>(offset) << LengthBits) | static_cast<TSlot>(len));
        ++slices;
      } else {
        if (slice) gather(at, stop);
        FRecutMade.push_back(SpareSlot(made));
      }
      at = stop;
    }
    while (row < end)
      nextSegment();
    if (rowStart != at) Error(); // the rows hold more than the lengths
  } catch (...) {
    FArenaRows += slices;
    ReleaseSlots(FRecutMade.data(), FRecutMade.size());
    FRecutMade.clear();
    throw;
  }
  FArenaRows += slices;
}

TSonStrings::TSlot TSonStrings::SpareSlot(std::string_view bytes) {
  if (FSpareRows.empty() || bytes.empty()) return OwnedSlot(std::string(bytes));
  std::string *row = FSpareRows.back();
  FSpareRows.pop_back();
  try {
    row->assign(bytes);
  } catch (...) {
    FSpareRows.push_back(row); // room for it is reserved
    throw;
  }
  return OwnedTag | static_cast<TSlot>(reinterpret_cast<std::uintptr_t>(row));
}

// An owned row's string is kept for SpareSlot while there is reserved room
// and it is short; otherwise freed.
void TSonStrings::ReleaseSlots(const TSlot *slots, size_t n) noexcept {
  size_t slices = 0;
  for (size_t i = n; i-- > 0;) {
    if (Owned(slots[i])) {
      std::string *row = OwnedString(slots[i]);
      if (FSpareRows.size() < FSpareRows.capacity() && row->capacity() <= kSpareRowBytes)
        FSpareRows.push_back(row);
      else
        delete row;
    } else if (SliceLength(slots[i]) > 0)
      ++slices;
  }
  FArenaRows -= slices;
  if (slices > 0 && FArenaRows == 0) FArena.reset(); // no row refers to it any more
}

std::string_view TSonStrings::SliceRun(int first, int limit, std::int64_t base,
                                       std::vector<std::int64_t> &starts, size_t &offset) const {
  offset = 0;
  limit = std::min(limit, FCount);
  if (first < 0 || first >= limit) return {};
  const TSlot s = Slot(first);
  if (Owned(s) || s == 0) return {};
  offset = SliceOffset(s);
  size_t expect = offset;
  for (int i = first; i < limit; ++i) {
    const TSlot t = Slot(i);
    if (Owned(t) || t == 0 || SliceOffset(t) != expect) break;
    starts.push_back(base + static_cast<std::int64_t>(expect - offset));
    expect += SliceLength(t);
  }
  return std::string_view(FArena->data() + offset, expect - offset);
}

// Puts FRecutMade in place of rows [first, first + count) (the room for
// them reserved) and lets the old rows go; the new slices were counted
// first, so the arena stays while they refer to it.
void TSonStrings::PlaceRecutSlots(int first, int count) {
  const int n = static_cast<int>(FRecutMade.size());
  if (n == count) {
    for (int i = 0; i < n; ++i)
      std::swap(Slot(first + i), FRecutMade[static_cast<size_t>(i)]);
    ReleaseSlots(FRecutMade.data(), FRecutMade.size());
    FRecutMade.clear();
    return;
  }
  MoveGap(first + count);
  FRecutOld.assign(FSlots + first, FSlots + first + count);
  std::memcpy(FSlots + first, FRecutMade.data(), sizeof(TSlot) * static_cast<size_t>(n));
  FRecutMade.clear();
  FGapStart = first + n;
  FCount += n - count;
  ReleaseSlots(FRecutOld.data(), FRecutOld.size());
  FRecutOld.clear();
}

void TSonStrings::Clear() {
  DestroyRows();
  for (std::string *row : FSpareRows)
    delete row;
  FSpareRows.clear();
  FreeSlots(FSlots, FMapped);
  FSlots = nullptr;
  FMapped = 0;
  FPhys = 0;
  FCapacity = 0;
}

void TSonStrings::SetCount(int n) {
  if (n < 0 || n > MaxListSize) Error();
  if (n > FCapacity) FCapacity = n;
  ReservePhysical(n);
  MoveGap(FCount);
  for (int i = FCount; i-- > n;)
    Release(FSlots[i]);
  for (int i = FCount; i < n; ++i)
    FSlots[i] = 0; // empty rows
  FCount = n;
  FGapStart = n;
}

void TSonStrings::SetCapacity(int n) {
  if (n > MaxListSize || n < FCount) Error();
  FCapacity = n;
  if (n > FPhys) {
    Reallocate(n);
  } else if (FPhys - n > std::max(n / 4, 4096)) {
    // Give back a large excess (a bulk load sized for short rows), keeping
    // room for the next few inserts.
    ShrinkPhysical(n + std::max(n / 128, 32));
  }
}

void TSonStrings::AddStrings(const std::vector<std::string> &list) {
  long long wanted = static_cast<long long>(FCapacity) + static_cast<long long>(list.size());
  SetCapacity(static_cast<int>(std::min<long long>(wanted, MaxListSize)));
  for (const auto &item : list)
    Add(item);
}

void TSonStrings::Assign(const std::vector<std::string> &list) {
  Clear();
  AddStrings(list);
}

int TSonStrings::IndexOf(std::string_view row) const {
  for (int i = 0; i < FCount; ++i)
    if (View(Slot(i)) == row) return i;
  return -1;
}

// ---- cutting and joining rows in place ---------------------------------------

void TSonStrings::SplitRows(const std::vector<TRowCuts> &parts) {
  long long extra = 0;
  for (const TRowCuts &part : parts)
    for (int n : part.pieces)
      extra += n - 1;
  if (extra == 0) return;
  if (FCount + extra > MaxListSize) Error();
  const int newCount = FCount + static_cast<int>(extra);
  const int capacity = GrownCapacity(static_cast<int>(extra));
  // Owned rows are cut into strings made up front, so that the moves below
  // cannot fail half-way.
  std::vector<TSlot> owned;
  try {
    for (const TRowCuts &part : parts) {
      for (size_t k = 0, lens = 0; k < part.rows.size(); lens += part.pieces[k] - 1, ++k) {
        const TSlot s = Slot(part.rows[k]);
        if (!Owned(s)) continue;
        std::string_view rest = *OwnedString(s);
        for (int p = 0; p + 1 < part.pieces[k]; ++p) {
          const size_t len = std::min<size_t>(part.lens[lens + p], rest.size());
          owned.push_back(OwnedSlot(std::string(rest.substr(0, len))));
          rest.remove_prefix(len);
        }
        owned.push_back(OwnedSlot(std::string(rest)));
      }
    }
    ReservePhysical(newCount);
  } catch (...) {
    for (TSlot s : owned)
      Release(s);
    throw;
  }
  MoveGap(FCount);
  // From the back: row i moves to a place at or behind i, never over a row
  // not yet moved.
  int into = newCount;
  int from = FCount;
  size_t ownedLeft = owned.size();
  for (size_t partNo = parts.size(); partNo-- > 0;) {
    const TRowCuts &part = parts[partNo];
    size_t lensEnd = part.lens.size();
    for (size_t k = part.rows.size(); k-- > 0;) {
      const int row = part.rows[k];
      const int pieces = part.pieces[k];
      const size_t lens = lensEnd - static_cast<size_t>(pieces - 1);
      lensEnd = lens;
      const int keep = from - row - 1;
      into -= keep;
      std::memmove(FSlots + into, FSlots + row + 1, sizeof(TSlot) * static_cast<size_t>(keep));
      from = row;
      const TSlot s = FSlots[row];
      if (Owned(s)) {
        into -= pieces;
        ownedLeft -= static_cast<size_t>(pieces);
        std::memcpy(FSlots + into, owned.data() + ownedLeft,
                    sizeof(TSlot) * static_cast<size_t>(pieces));
        delete OwnedString(s);
        continue;
      }
      size_t offset = SliceOffset(s);
      size_t left = SliceLength(s);
      --FArenaRows; // the pieces count again
      into -= pieces;
      for (int p = 0; p < pieces; ++p) {
        const size_t len = p + 1 < pieces ? std::min<size_t>(part.lens[lens + p], left) : left;
        FSlots[into + p] = SliceSlot(offset, len);
        offset += len;
        left -= len;
      }
    }
  }
  FGapStart = FCount = newCount;
  FCapacity = capacity;
}

// Joins rows [first, last] into slot `into` (at or before `first`).
bool TSonStrings::JoinRun(int first, int last, int into) {
  if (first == last) {
    FSlots[into] = FSlots[first];
    return true;
  }
  bool adjacent = true;
  size_t total = 0;
  size_t start = 0;
  bool started = false;
  for (int i = first; i <= last; ++i) {
    const TSlot s = FSlots[i];
    const size_t len = Owned(s) ? OwnedString(s)->size() : SliceLength(s);
    if (len == 0) continue;
    if (Owned(s) || (started && SliceOffset(s) != start + total)) adjacent = false;
    if (!started && !Owned(s)) start = SliceOffset(s);
    started = true;
    total += len;
  }
  TSlot joined = 0;
  if (adjacent && total > 0 && total <= MaxSliceLength) {
    joined = SliceSlot(start, total);
  } else if (total > 0) {
    try {
      std::string row;
      row.reserve(total);
      for (int i = first; i <= last; ++i)
        row += View(FSlots[i]);
      joined = OwnedSlot(std::move(row));
    } catch (const std::bad_alloc &) {
      return false;
    }
  }
  for (int i = first; i <= last; ++i)
    Release(FSlots[i]);
  FSlots[into] = joined;
  return true;
}

// ---- text ------------------------------------------------------------------

// Hands the rows joined, less the last two bytes (the end-of-text marker), to
// `sink` in pieces.
template <typename Sink> void TSonStrings::WriteText(Sink &&sink) const {
  size_t total = 0;
  for (int i = 0; i < FCount; ++i)
    total += View(Slot(i)).size();
  size_t left = total >= 2 ? total - 2 : 0;
  for (int i = 0; i < FCount && left > 0; ++i) {
    const std::string_view row = View(Slot(i));
    size_t take = std::min(left, row.size());
    sink(std::string_view(row.data(), take));
    left -= take;
  }
}

// A large text is copied on several threads, each taking whole blocks of
// rows; the sizing pass notes where each block starts in the text.
std::string TSonStrings::GetText() const {
  constexpr int kBlockRows = 4096;
  std::vector<size_t> blockStart;
  size_t total = 0;
  for (int i = 0; i < FCount; ++i) {
    if (i % kBlockRows == 0) blockStart.push_back(total);
    total += View(Slot(i)).size();
  }
  const size_t length = total >= 2 ? total - 2 : 0; // less the end-of-text marker
  std::string text = ZeroedBytes(length);
  const size_t blocks = blockStart.size();
  const size_t threads = std::min<size_t>(ThreadsFor(length), blocks);
  RunEach(threads, [&](size_t k) {
    for (size_t block = blocks * k / threads; block < blocks * (k + 1) / threads; ++block) {
      size_t at = blockStart[block];
      const int end = static_cast<int>(std::min<size_t>(FCount, (block + 1) * kBlockRows));
      for (int i = static_cast<int>(block * kBlockRows); i < end && at < length; ++i) {
        const std::string_view row = View(Slot(i));
        const size_t take = std::min(row.size(), length - at);
        if (take > 0) std::memcpy(text.data() + at, row.data(), take);
        at += take;
      }
    }
  });
  return text;
}

// The text is copied once, into the new arena (it may be a view into the
// old one).
void TSonStrings::SetText(std::string_view text) {
  std::string copy;
  copy.reserve(text.size() + 1);
  copy.append(text);
  SetTextGiven(std::move(copy));
}

void TSonStrings::SetTextGiven(std::string &&text) {
  AdoptArena(std::move(text));
  SplitArena();
  FCapacity = GrownCapacity(0, 0, FCount);
  if (FPhys - FCount > std::max(FCount / 4, 4096))
    ShrinkPhysical(FCount + std::max(FCount / 128, 32));
}

// Cuts the arena into rows, a large one on several threads: each counts the
// rows of its piece, then makes them in their slots. A text whose last byte
// is a CR or NUL that ends a row gets the zero it pairs with appended, so
// that this row too is a slice.
void TSonStrings::SplitArena() {
  std::string &arena = *FArena;
  if (arena.size() >> (63 - LengthBits) != 0) Error(); // beyond a slice's offset
  const std::vector<size_t> cuts = RowCuts(arena, arena.empty() ? 1 : ThreadsFor(arena.size()));
  const size_t pieces = cuts.size() - 1;
  auto piece = [&](size_t k) {
    return std::string_view(arena).substr(cuts[k], cuts[k + 1] - cuts[k]);
  };
  std::vector<size_t> first(pieces + 1, 0); // the first row of each piece
  bool padded = false;
  RunEach(pieces, [&](size_t k) {
    size_t rows = 0;
    bool lastPadded = false;
    TSonStrings::SplitText(piece(k), [&](RowPiece row) {
      ++rows;
      lastPadded = row.padded;
    });
    first[k + 1] = rows;
    if (k + 1 == pieces) padded = lastPadded;
  });
  for (size_t k = 0; k < pieces; ++k)
    first[k + 1] += first[k];
  if (first[pieces] > static_cast<size_t>(MaxListSize)) Error();
  ReservePhysical(static_cast<int>(first[pieces]));
  if (padded) arena.push_back('\0');
  const char *base = arena.data();
  std::vector<size_t> made(pieces, 0);
  std::vector<size_t> sliced(pieces, 0);
  std::atomic<bool> failed{false};
  RunEach(pieces, [&](size_t k) {
    TSlot *slot = FSlots + first[k];
    try {
      TSonStrings::SplitText(piece(k), [&](RowPiece row) {
        const size_t len = row.size();
        TSlot s = 0;
        if (len > MaxSliceLength) {
          s = OwnedSlot(std::string(row.bytes.data(), len));
        } else if (len > 0) {
          s = (static_cast<TSlot>(row.bytes.data() - base) << LengthBits) | static_cast<TSlot>(len);
          ++sliced[k];
        }
        slot[made[k]++] = s;
      });
    } catch (const std::bad_alloc &) {
      failed = true;
    }
  });
  for (size_t k = 0; k < pieces; ++k)
    FArenaRows += sliced[k];
  if (failed) {
    for (size_t k = pieces; k-- > 0;)
      for (size_t i = made[k]; i-- > 0;)
        Release(FSlots[first[k] + i]);
    throw std::bad_alloc();
  }
  if (FArenaRows == 0) FArena.reset(); // every row is empty or owned
  FGapStart = FCount = static_cast<int>(first[pieces]);
}

std::string &TSonStrings::BeginGrowing(std::string &&room, int rowsHint) {
  Clear();
  AdoptArena(std::move(room));
  ReservePhysical(std::clamp(rowsHint, 1, MaxListSize));
  return *FArena;
}

void TSonStrings::EndGrowing() {
  if (FArenaRows == 0) FArena.reset(); // every row is empty or owned
  FCapacity = GrownCapacity(0, 0, FCount);
  if (FPhys - FCount > std::max(FCount / 4, 4096))
    ShrinkPhysical(FCount + std::max(FCount / 128, 32));
}

void TSonStrings::InsertText(int &index, std::string_view text) {
  if (index < 0 || index > FCount) Error();
  long long wanted = static_cast<long long>(FCount) +
                     static_cast<long long>(text.size() / TSonStrings::BytesPerRow);
  if (wanted > FCapacity) SetCapacity(static_cast<int>(std::min<long long>(wanted, MaxListSize)));
  int at = index;
  TSonStrings::SplitText(text,
                         [&](RowPiece piece) { InsertUnchecked(at++, OwnedSlot(piece.Make())); });
  index = at - 1;
  SetCapacity(FCount);
}

std::string TSonStrings::GetCommaText() const {
  std::string text;
  for (int i = 0; i < FCount; ++i) {
    const std::string_view row = View(Slot(i));
    if (i > 0) text.push_back(',');
    bool quote = row.find_first_of(" ,") != std::string::npos;
    if (quote) text.push_back('"');
    text.append(row);
    if (quote) text.push_back('"');
  }
  return text;
}

void TSonStrings::SetCommaText(std::string_view text) {
  Clear();
  static constexpr char Stops[] = {',', '\r', '\0', '"'};
  constexpr std::string_view stops(Stops, sizeof Stops);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end;
    if (text[pos] == '"') {
      ++pos;
      end = std::min(text.find('"', pos), text.size());
      Add(std::string(text.substr(pos, end - pos)));
      if (end < text.size()) ++end; // the closing quote
    } else {
      end = std::min(text.find_first_of(stops, pos), text.size());
      Add(std::string(text.substr(pos, end - pos)));
    }
    pos = end + 1; // one separator byte
  }
}

void TSonStrings::SaveToStream(std::ostream &out) const {
  WriteText([&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
}

std::vector<std::string> TSonStrings::SplitToRows(std::string_view text) {
  std::vector<std::string> rows;
  SplitText(text, [&](TRowPiece piece) { rows.push_back(piece.Make()); });
  return rows;
}

// The arena moves with the rows (it is held by pointer, and slices are
// offsets into it), so neither side's rows point into the other's bytes.
void TSonStrings::Swap(TSonStrings &other) noexcept {
  std::swap(FSlots, other.FSlots);
  std::swap(FMapped, other.FMapped);
  std::swap(FPhys, other.FPhys);
  std::swap(FGapStart, other.FGapStart);
  std::swap(FCount, other.FCount);
  std::swap(FCapacity, other.FCapacity);
  std::swap(FArena, other.FArena);
  std::swap(FArenaRows, other.FArenaRows);
  std::swap(FArenaId, other.FArenaId);
}
