// TSonStrings: the row list behind the editor control, and the program's
// reader and writer of document files.
//
// Each row is its text bytes followed by a terminator: CR LF (hard line end),
// NUL NUL (end of text, last row only) or nothing (a soft row of a wrapped
// logical line). Indices are 0-based. Rows are kept in a gap buffer so that
// inserting or deleting rows in the middle of a large document moves only the
// rows between the gap and the edit point.
//
// A row is one 8-byte slot. A loaded row is a slice (offset and length) of
// one text buffer the store owns, the arena, so that a document of millions
// of short lines costs its bytes and 8 bytes a row, with no allocation per
// row. A row that was edited, or made one at a time, owns a heap string of
// its own. The arena goes when no row refers to it any more.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised for a bad index or size; the message is "インデックスがリストの範囲を超えています"
// (UTF-8, as every message text of the program).
class ESonStringsError : public std::out_of_range {
public:
  ESonStringsError();
};

// Raised by LoadFromFile and SaveToFile when the file cannot be read or
// written; what() names the file and the system's reason, `Errno` keeps it.
class ESonFileError : public std::runtime_error {
public:
  ESonFileError(const std::string &fileName, int err);
  int Errno;
};

class TSonReadFile; // a file being read (Sonstrings.cpp)

class TSonStrings {
public:
  static constexpr int MaxListSize = 134217727;
  // Bulk loads reserve one row per this many bytes of text.
  static constexpr int BytesPerRow = 28;

  // ---- the row format (every layer that looks at rows asks here) ----------
  // The end-of-text marker: the last row, and only the last, ends with it.
  static constexpr std::string_view EndMarker{"\0\0", 2};
  // A row ends a logical line when it is at least 2 bytes long and its
  // second-to-last byte is CR (hard line end) or NUL (end of the text).
  static bool RowEndsLine(std::string_view row) {
    return row.size() >= 2 && (row[row.size() - 2] == '\r' || row[row.size() - 2] == '\0');
  }
  static bool HasEndMarker(std::string_view row) {
    return row.size() >= 2 && row[row.size() - 2] == '\0' && row.back() == '\0';
  }
  // The row without its terminator when RowEndsLine, else the row unchanged.
  static std::string StripRowEnd(std::string_view row) {
    return std::string(RowEndsLine(row) ? row.substr(0, row.size() - 2) : row);
  }
  // The row without a NUL NUL end-of-text marker, else the row unchanged.
  static std::string StripEndMarker(std::string_view row) {
    const bool marked = row.size() >= 2 && row[row.size() - 2] == '\0';
    return std::string(marked ? row.substr(0, row.size() - 2) : row);
  }

  // A piece of a text as SplitText cuts it: the bytes of one row, and whether
  // a 0x00 must follow them (the row ends in a CR or NUL that is the text's
  // last byte, whose partner byte is taken to be zero).
  struct TRowPiece {
    std::string_view bytes;
    bool padded = false;
    size_t size() const { return bytes.size() + (padded ? 1 : 0); }
    std::string Make() const {
      std::string row;
      row.reserve(size());
      row.append(bytes);
      if (padded) row.push_back('\0');
      return row;
    }
  };
  // The one rule that cuts a text into rows: each row runs through the first
  // CR or NUL and the byte after it (a zero when the CR or NUL is the last
  // byte); the rest of the text without such a byte is a row without a
  // terminator. An empty text is one empty row. Calls emit(TRowPiece).
  template <typename Emit> static void SplitText(std::string_view text, Emit &&emit);
  // SplitText into a list of rows.
  static std::vector<std::string> SplitToRows(std::string_view text);

  TSonStrings();
  virtual ~TSonStrings();
  TSonStrings(const TSonStrings &) = delete;
  TSonStrings &operator=(const TSonStrings &) = delete;

  virtual std::string GetText() const;
  virtual void SetText(std::string_view text);
  virtual void SetCount(int n);
  virtual void SetCapacity(int n);
  virtual void SetCommaText(std::string_view text);
  virtual std::string GetCommaText() const;
  [[noreturn]] virtual void Error() const;
  virtual void Put(int index, std::string row);
  virtual void LoadFromFile(const std::string &fileName);
  // The text LoadFromFile and then GetText would give, read without making
  // rows: a document is opened with one split into rows, the editor's.
  // Raises ESonFileError like LoadFromFile.
  static std::string ReadFileText(const std::string &fileName);
  virtual void SaveToFile(const std::string &fileName) const;
  virtual void SaveToStream(std::ostream &out) const;
  virtual void LoadFromStream(std::istream &in);
  virtual int IndexOf(std::string_view row) const;

  std::string Get(int index) const;
  int Add(std::string row);
  void Insert(int index, std::string row);
  void InsertText(int &index, std::string_view text);
  void Delete(int index);
  void Clear();
  void AddStrings(const std::vector<std::string> &list);
  void Assign(const std::vector<std::string> &list);
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }

  // Hot-path access for the editor engine, without copying. Index-checked
  // like Get/Put. The view holds until the next operation that changes any
  // row or the number of rows.
  std::string_view Row(int index) const {
    CheckIndex(index);
    return View(Slot(index));
  }
  // The row as a string of its own, to be changed in place: a slice of the
  // arena is copied out first. The reference holds like Row's view.
  std::string &RowRef(int index);
  // Replaces rows [first, first + count) with `rows` in one step (re-wrap and
  // multi-row edits); the same index rules as Delete/Insert.
  void ReplaceRows(int first, int count, std::vector<std::string> rows);
  // Rows [first, first + count) become `n` rows of lengths lens[0..n) holding
  // the same bytes in the same order: only the row boundaries move (the
  // re-wrap after an edit). A new row that lies within one run of rows that
  // follow each other in the arena is a slice of it, so no byte moves; only a
  // new row that spans other rows is made as an owned string. Raises
  // ESonStringsError, changing nothing, for a bad index or lengths that do
  // not add up to the rows' bytes.
  void RecutRows(int first, int count, const std::uint32_t *lens, int n);
  // The bytes of the rows from `first` on, before `limit`, that are slices
  // lying one after another in the arena; the start of each of those rows,
  // counted from `base`, is appended to `starts` (none when row `first` is
  // not a slice), and `offset` is where the bytes lie in the arena. The view
  // holds like Row's.
  std::string_view SliceRun(int first, int limit, std::int64_t base,
                            std::vector<std::int64_t> &starts, size_t &offset) const;
  // Tells the arena apart from every other this process made (0: none).
  // The bytes of an arena, once there, never change, so what was learnt of
  // them holds as long as the arena does.
  std::uint64_t ArenaId() const { return FArena ? FArenaId : 0; }
  // The text the rows hold now, without the end-of-text marker, taken
  // cheaply for a reader on another thread: the stretches of the arena the
  // rows are slices of (its bytes never change, and the snapshot keeps it)
  // and a copy of the bytes of the rows that own theirs. What the rows do
  // afterwards does not reach it.
  class TTextSnapshot {
  public:
    std::uint64_t Size() const;
    // Calls fn(std::string_view) with each stretch in order while it returns
    // true; false when it stopped.
    template <typename Fn> bool ForEach(Fn &&fn) const {
      for (const TSpan &span : Spans) {
        const char *base = span.owned ? Owned.data() : Arena->data();
        if (!fn(std::string_view(base + span.offset, span.length))) return false;
      }
      return true;
    }

  private:
    friend class TSonStrings;
    struct TSpan {
      size_t offset;
      size_t length;
      bool owned; // in Owned, else in the arena
    };
    void Add(size_t offset, size_t length, bool owned);
    void DropLast(size_t bytes);
    std::shared_ptr<const std::string> Arena;
    std::string Owned;
    std::vector<TSpan> Spans;
  };
  TTextSnapshot Snapshot() const;
  // Exchanges the rows of two lists without copying any (a text prepared
  // elsewhere is handed over in one step).
  void Swap(TSonStrings &other) noexcept;
  // SetText that keeps `text` as the arena, without copying it.
  void SetTextGiven(std::string &&text);
  // ---- a text made rows while it is still being read
  // BeginGrowing empties the list and makes `room` (an empty string, reserved
  // for the whole text) its arena, with slot room for about `rowsHint` rows.
  // The reader appends to Growing() and may change the bytes no row holds
  // yet; AppendSlice adds a row of `len` bytes at `offset` behind the last
  // (rows follow one another through the arena); EndGrowing gives back the
  // slot room not used. No other operation may come in between.
  std::string &BeginGrowing(std::string &&room, int rowsHint);
  std::string &Growing() { return *FArena; }
  const std::string &Growing() const { return *FArena; }
  void AppendSlice(size_t offset, size_t len) {
    if (FCount == FPhys) ReservePhysical(FCount + 1);
    FSlots[FCount] = SliceSlot(offset, len);
    FGapStart = ++FCount;
  }
  void EndGrowing();
  // Bytes of the shared text buffer still held (0 once no row is a slice
  // of it): for memory accounting.
  size_t ArenaBytes() const { return FArena ? FArena->capacity() : 0; }

  // Where the whole-text wrap cuts rows: for each cut row (ascending), how
  // many pieces it becomes and the lengths of all but its last piece.
  struct TRowCuts {
    std::vector<int> rows;
    std::vector<int> pieces;
    std::vector<std::uint32_t> lens;
  };
  // Cuts rows into pieces in place, the slot array growing at its end only
  // (no second array of rows): pieces of a slice are slices. `parts` follow
  // each other in row order.
  void SplitRows(const std::vector<TRowCuts> &parts);
  // Joins each run of rows that ends at a row where endsLine(row) holds (or
  // at the last row) into one row, in place; a run whose rows lie one after
  // another in the arena becomes one slice. On failure (no memory for a
  // joined row) the runs joined so far stay joined, the rest as they were.
  template <typename EndsLine> void JoinRows(EndsLine &&endsLine);

private:
  // A slot: bit 63 set, a std::string * in the rest (an owned row); clear,
  // the offset into the arena in bits 28-62 (32 GB) and the length in bits
  // 0-27 (a longer row is owned).
  using TSlot = std::uint64_t;
  static constexpr TSlot OwnedTag = TSlot{1} << 63;
  static constexpr int LengthBits = 28;
  static constexpr size_t MaxSliceLength = (size_t{1} << LengthBits) - 1;
  static bool Owned(TSlot s) { return (s & OwnedTag) != 0; }
  static std::string *OwnedString(TSlot s) {
    return reinterpret_cast<std::string *>(static_cast<std::uintptr_t>(s & ~OwnedTag));
  }
  static size_t SliceOffset(TSlot s) { return static_cast<size_t>(s >> LengthBits); }
  static size_t SliceLength(TSlot s) { return static_cast<size_t>(s & MaxSliceLength); }
  std::string_view View(TSlot s) const {
    if (Owned(s)) return *OwnedString(s);
    const size_t len = SliceLength(s);
    return len == 0 ? std::string_view() : std::string_view(FArena->data() + SliceOffset(s), len);
  }
  // A slot for `len` bytes of the arena at `offset`, or an owned copy of
  // them when they are too long for a slice.
  TSlot SliceSlot(size_t offset, size_t len);
  static TSlot OwnedSlot(std::string &&row);
  void Release(TSlot s) noexcept;
  // Replaces the arena: every row must be gone or owned.
  void AdoptArena(std::string &&text);
  void SplitArena();
  bool JoinRun(int first, int last, int into);
  void MakeRecutSlots(int first, int count, const std::uint32_t *lens, int n);
  void PlaceRecutSlots(int first, int count);
  void ReleaseSlots(const TSlot *slots, size_t n) noexcept;

  // Rows live in a gap buffer over raw slot memory: logical rows
  // [0, FGapStart) sit at the same physical slots, the rest sit behind a gap
  // of FPhys - FCount unconstructed slots. Slots in the gap are never touched,
  // so pre-sizing for a large file costs address space, not resident memory.
  // FCapacity is the list's published capacity; FPhys, the slots really
  // allocated, may differ from it (it never drops below FCount).
  TSlot &Slot(int index) { return FSlots[Physical(index)]; }
  TSlot Slot(int index) const { return FSlots[Physical(index)]; }
  int Physical(int index) const { return index < FGapStart ? index : index + (FPhys - FCount); }
  void CheckIndex(int index) const {
    if (index < 0 || index >= FCount) Error();
  }
  void MoveGap(int to);
  void Reallocate(int phys);
  void ShrinkPhysical(int phys);
  void ReservePhysical(int rows);
  int GrownCapacity(int extraRows) const;
  int GrownCapacity(int count, int capacity, int extraRows) const;
  void InsertUnchecked(int index, TSlot slot);
  void DestroyRows();
  void EnsureEndMarkerRow();
  void LoadBrokenLines(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                       char lineBreak, long long fileSize);
  void LoadCrLf(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                long long fileSize);
  template <typename Sink> void WriteText(Sink &&sink) const;

  TSlot *FSlots = nullptr;
  size_t FMapped = 0; // bytes of the slot array's own mapping; 0: from operator new
  // Shared with the snapshots that still read it.
  std::shared_ptr<std::string> FArena;
  std::uint64_t FArenaId = 0;
  std::vector<TSlot> FRecutMade; // RecutRows's new slots, kept from one call to the next
  std::vector<TSlot> FRecutOld;  // and the old ones it lets go
  std::string FRecutBytes;       // and the bytes of a new row it gathers
  // Strings of rows RecutRows let go, for its next owned rows: a re-wrap
  // after each key would otherwise make and free a string or two each time.
  std::vector<std::string *> FSpareRows;
  TSlot SpareSlot(std::string_view bytes);
  size_t FArenaRows = 0; // rows that are slices of the arena
  int FPhys = 0;
  int FGapStart = 0;
  int FCount = 0;
  int FCapacity = 0;
};

template <typename Emit> void TSonStrings::SplitText(std::string_view text, Emit &&emit) {
  if (text.empty()) {
    emit(TRowPiece{{}, false});
    return;
  }
  const char *p = text.data();
  const char *end = p + text.size();
  const char *cr = nullptr, *nul = nullptr; // next CR and NUL at or after p, or end
  while (p < end) {
    if (cr < p) {
      const void *hit = std::memchr(p, '\r', static_cast<size_t>(end - p));
      cr = hit ? static_cast<const char *>(hit) : end;
    }
    if (nul < p) {
      const void *hit = std::memchr(p, '\0', static_cast<size_t>(end - p));
      nul = hit ? static_cast<const char *>(hit) : end;
    }
    const char *stop = cr < nul ? cr : nul;
    if (stop == end) {
      emit(TRowPiece{std::string_view(p, static_cast<size_t>(end - p)), false});
      return;
    }
    const bool last = stop + 1 == end;
    const char *after = last ? end : stop + 2;
    emit(TRowPiece{std::string_view(p, static_cast<size_t>(after - p)), last});
    p = stop + 2;
  }
}

template <typename EndsLine> void TSonStrings::JoinRows(EndsLine &&endsLine) {
  MoveGap(FCount);
  int into = 0;
  int first = 0;
  for (int i = 0; i < FCount; ++i) {
    if (i + 1 < FCount && !endsLine(i)) continue;
    if (!JoinRun(first, i, into)) {
      // Keep the rest as it is, behind the runs joined so far.
      std::memmove(FSlots + into, FSlots + first,
                   sizeof(TSlot) * static_cast<size_t>(FCount - first));
      FGapStart = FCount = into + (FCount - first);
      throw std::bad_alloc();
    }
    ++into;
    first = i + 1;
  }
  FGapStart = FCount = into;
}
