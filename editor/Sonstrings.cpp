#include "editor/Sonstrings.h"

#include "jtext/BigBytes.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

// A file opened for reading (plat::FileReader), whose failures are the line
// store's ESonFileError.
class TSonReadFile {
public:
  explicit TSonReadFile(const std::string &name) : FName(name), FReader(Open(name)) {}
  long long Size() const { return FReader.Size(); }
  size_t Read(char *buffer, size_t size) {
    try {
      return FReader.Read(buffer, size);
    } catch (const plat::FileError &e) {
      throw ESonFileError(FName, e.Errno);
    }
  }

private:
  static plat::FileReader Open(const std::string &name) {
    try {
      return plat::FileReader(name);
    } catch (const plat::FileError &e) {
      throw ESonFileError(name, e.Errno);
    }
  }
  std::string FName;
  plat::FileReader FReader;
};

namespace {

constexpr std::string_view EndMarkerRow = TSonStrings::EndMarker;
// Bulk loads reserve one row per this many input bytes.
constexpr int BytesPerRow = 28;
constexpr size_t WindowSize = 16384;

// Finds the next byte `c` at or after `from`, remembering the last answer so
// that repeated questions over one buffer scan it only once.
class NextByte {
public:
  NextByte(const char *end, char c) : FEnd(end), FByte(c) {}
  const char *From(const char *from) {
    if (FFound < from) {
      const void *hit = std::memchr(from, FByte, static_cast<size_t>(FEnd - from));
      FFound = hit ? static_cast<const char *>(hit) : FEnd;
    }
    return FFound;
  }

private:
  const char *FEnd;
  const char *FFound = nullptr;
  char FByte;
};

using RowPiece = TSonStrings::TRowPiece;

std::string MakeRow(RowPiece piece) {
  return piece.Make();
}

// Puts the piece into an existing row, reusing its buffer when that fits
// without wasting much; otherwise the row gets a buffer of its own size.
void AssignRow(std::string &row, RowPiece piece) {
  const size_t need = piece.size();
  if (row.capacity() < need || row.capacity() > 2 * need + 32) {
    row = MakeRow(piece);
    return;
  }
  row.assign(piece.bytes);
  if (piece.padded) row.push_back('\0');
}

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

size_t ReadSome(TSonReadFile &file, const std::string &, char *buffer, size_t size) {
  return file.Read(buffer, size);
}

// Appends up to `size` more bytes of the file to `text`; 0 at the end.
size_t ReadMore(TSonReadFile &fd, const std::string &fileName, std::string &text, size_t size) {
  size_t old = text.size();
  text.resize(old + size);
  size_t got = ReadSome(fd, fileName, text.data() + old, size);
  text.resize(old + got);
  return got;
}

// The first of two bytes in [p, end), or end: a memchr pass per byte beats a
// byte-at-a-time loop by far over a long first line.
const char *FirstOf2(const char *p, const char *end, char a, char b) {
  for (char byte : {a, b}) {
    if (const void *hit = std::memchr(p, byte, static_cast<size_t>(end - p)))
      end = static_cast<const char *>(hit);
  }
  return end;
}

enum class LineBreak { None, CrLf, Cr, Lf };

// Reads from the start of the file until its first line break (CR or LF) is
// known, however far it lies; `head` keeps every byte read. No break at all
// counts as CR. A NUL byte is no line break: taking one for a CR would read a
// CR LF file with the CR reader, which moves every LF into the next row.
LineBreak SniffFirstBreak(TSonReadFile &fd, const std::string &fileName, long long fileSize,
                          std::string &head) {
  size_t scanned = 0;
  for (;;) {
    // Past the first window the first row is long: make room for the whole
    // file (and the marker) at once, so that it is never copied to grow.
    if (scanned > 0 && fileSize > static_cast<long long>(head.capacity()))
      head.reserve(static_cast<size_t>(fileSize) + 2);
    size_t got = ReadMore(fd, fileName, head, std::max(WindowSize, head.capacity() - head.size()));
    const char *begin = head.data();
    const char *end = begin + head.size();
    const char *hit = FirstOf2(begin + scanned, end, '\r', '\n');
    if (hit != end) {
      if (*hit == '\n') return LineBreak::Lf;
      if (hit + 1 < end) return hit[1] == '\n' ? LineBreak::CrLf : LineBreak::Cr;
      if (got == 0) return LineBreak::Cr;
    }
    if (got == 0) return head.empty() ? LineBreak::None : LineBreak::Cr;
    scanned = static_cast<size_t>(hit - begin);
  }
}

// Reads the rest of the file behind `all` (sized from the file's size when
// it is known, then whatever the size did not tell: a file that grew, or
// not a plain file).
void ReadRest(TSonReadFile &fd, const std::string &fileName, std::string &all, long long fileSize) {
  if (fileSize > static_cast<long long>(all.size())) {
    all.reserve(static_cast<size_t>(fileSize) + 1);
    while (all.size() < static_cast<size_t>(fileSize) &&
           ReadMore(fd, fileName, all, static_cast<size_t>(fileSize) - all.size()) > 0) {
    }
  }
  char window[WindowSize];
  while (size_t got = ReadSome(fd, fileName, window, sizeof window))
    all.append(window, got);
}

// The text a CR LF file's rows give back (LoadCrLf, then GetText), from the
// file's bytes: the same bytes, except at the end. The loader appends a NUL
// and splits; a run of CR and NUL bytes at the end pairs up from its start,
// so with an odd run the last of them takes that NUL as its partner: a final
// NUL then ends the text as its marker (and is dropped), a final CR keeps
// the NUL and gets a marker row of its own.
void CrLfTextAsRowsGiveIt(std::string &bytes) {
  size_t run = 0;
  while (run < bytes.size() &&
         (bytes[bytes.size() - 1 - run] == '\r' || bytes[bytes.size() - 1 - run] == '\0'))
    ++run;
  if (run % 2 == 0) return;
  if (bytes.back() == '\0')
    bytes.pop_back();
  else
    bytes.push_back('\0');
}

// The text an LF or CR file's rows give back (LoadBrokenLines, then
// GetText): NUL bytes dropped, each `lineBreak` byte made CR LF.
std::string BrokenLinesText(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                            char lineBreak, long long fileSize) {
  std::string text;
  // Each line break grows by a byte: room for one per 32 bytes up front.
  const size_t expect = fileSize > 0 ? static_cast<size_t>(fileSize) : head.size();
  text.reserve(expect + expect / 32 + 64);
  auto feed = [&](const char *p, const char *end) {
    while (p < end) {
      const char *stop = FirstOf2(p, end, lineBreak, '\0');
      text.append(p, stop);
      if (stop == end) return;
      if (*stop == lineBreak) text.append("\r\n", 2);
      p = stop + 1;
    }
  };
  feed(head.data(), head.data() + head.size());
  head = std::string();
  std::string window(WindowSize * 16, '\0');
  while (size_t got = ReadSome(fd, fileName, window.data(), window.size())) {
    if (text.capacity() - text.size() < got + got / 8) text.reserve(2 * text.capacity() + got);
    feed(window.data(), window.data() + got);
  }
  return text;
}

// Slot arrays of a megabyte or more are mapped directly: their untouched
// pages cost no memory, and a mapping can give back its tail in place.
constexpr size_t MapThreshold = 1 << 20;

size_t RoundToPages(size_t bytes) {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

std::string *AllocateSlots(int slots, size_t &mapped) {
  mapped = 0;
  size_t bytes = sizeof(std::string) * static_cast<size_t>(slots);
  if (bytes == 0) return nullptr;
  if (bytes < MapThreshold) return static_cast<std::string *>(::operator new(bytes));
  mapped = RoundToPages(bytes);
  void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return static_cast<std::string *>(p);
}

void FreeSlots(std::string *slots, size_t mapped) {
  if (mapped > 0)
    munmap(slots, mapped);
  else
    ::operator delete(slots);
}

// Rows are freed from the last to the first. Rows read from a file lie in
// the heap in row order; freed front to back, glibc merges them into one
// growing free block and sweeps its lists of small freed blocks again and
// again (1.5 million rows took 0.25 s to free, ten times their loading's
// share of work). Back to front, each row simply joins the top of the heap.
void DestroyBackwards(std::string *first, std::string *last) {
  while (last != first)
    (--last)->~basic_string();
}

int RowsForBytes(long long bytes) {
  return static_cast<int>(std::min<long long>(bytes / BytesPerRow, TSonStrings::MaxListSize));
}

} // namespace

ESonStringsError::ESonStringsError()
    : std::out_of_range("インデックスがリストの範囲を超えています") {}

ESonFileError::ESonFileError(const std::string &fileName, int err)
    : std::runtime_error(fileName + ": " + std::strerror(err)), Errno(err) {}

TSonStrings::TSonStrings() = default;

TSonStrings::~TSonStrings() {
  Clear();
}

// ---- storage ---------------------------------------------------------------

void TSonStrings::CheckIndex(int index) const {
  if (index < 0 || index >= FCount) Error();
}

void TSonStrings::MoveGap(int to) {
  int gap = FPhys - FCount;
  if (gap > 0) {
    auto relocate = [](std::string &from, std::string &into) {
      new (&into) std::string(std::move(from));
      from.~basic_string();
    };
    for (int i = FGapStart - 1; i >= to; --i)
      relocate(FSlots[i], FSlots[i + gap]);
    for (int i = FGapStart; i < to; ++i)
      relocate(FSlots[i + gap], FSlots[i]);
  }
  FGapStart = to;
}

void TSonStrings::Reallocate(int phys) {
  size_t mapped = 0;
  std::string *slots = AllocateSlots(phys, mapped);
  int oldGap = FPhys - FCount;
  int newGap = phys - FCount;
  for (int i = 0; i < FCount; ++i) {
    int from = i < FGapStart ? i : i + oldGap;
    int into = i < FGapStart ? i : i + newGap;
    new (&slots[into]) std::string(std::move(FSlots[from]));
    FSlots[from].~basic_string();
  }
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
  size_t keep = RoundToPages(sizeof(std::string) * size_t(phys));
  if (keep >= FMapped) return;
  munmap(reinterpret_cast<char *>(FSlots) + keep, FMapped - keep);
  FMapped = keep;
  FPhys = static_cast<int>(keep / sizeof(std::string));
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

void TSonStrings::InsertUnchecked(int index, std::string &&row) {
  if (FCount == FCapacity) FCapacity = GrownCapacity(1);
  ReservePhysical(FCount + 1);
  MoveGap(index);
  new (&FSlots[FGapStart]) std::string(std::move(row));
  ++FGapStart;
  ++FCount;
}

void TSonStrings::DestroyRows() {
  DestroyBackwards(FSlots + FGapStart + (FPhys - FCount), FSlots + FPhys);
  DestroyBackwards(FSlots, FSlots + FGapStart);
  FCount = 0;
  FGapStart = 0;
}

// ---- list operations ------------------------------------------------------

void TSonStrings::Error() const {
  throw ESonStringsError();
}

std::string TSonStrings::Get(int index) const {
  return Row(index);
}

const std::string &TSonStrings::Row(int index) const {
  CheckIndex(index);
  return Slot(index);
}

std::string &TSonStrings::RowRef(int index) {
  CheckIndex(index);
  return Slot(index);
}

void TSonStrings::Put(int index, std::string row) {
  CheckIndex(index);
  Slot(index) = std::move(row);
}

int TSonStrings::Add(std::string row) {
  InsertUnchecked(FCount, std::move(row));
  return FCount - 1;
}

void TSonStrings::Insert(int index, std::string row) {
  if (index < 0 || index > FCount) Error();
  InsertUnchecked(index, std::move(row));
}

void TSonStrings::Delete(int index) {
  CheckIndex(index);
  MoveGap(index);
  FSlots[index + (FPhys - FCount)].~basic_string();
  --FCount;
}

void TSonStrings::ReplaceRows(int first, int count, std::vector<std::string> rows) {
  if (first < 0 || count < 0 || first > FCount || count > FCount - first) Error();
  int added = static_cast<int>(rows.size());
  if (static_cast<long long>(FCount) - count + added > MaxListSize) Error();
  MoveGap(first);
  std::string *doomed = FSlots + first + (FPhys - FCount);
  DestroyBackwards(doomed, doomed + count);
  FCount -= count;
  FCapacity = GrownCapacity(added);
  ReservePhysical(FCount + added);
  for (auto &row : rows)
    new (&FSlots[FGapStart++]) std::string(std::move(row));
  FCount += added;
}

void TSonStrings::Clear() {
  DestroyRows();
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
  if (n < FCount) DestroyBackwards(FSlots + n, FSlots + FCount);
  for (int i = FCount; i < n; ++i)
    new (&FSlots[i]) std::string();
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
    if (Slot(i) == row) return i;
  return -1;
}

// ---- text ------------------------------------------------------------------

// Hands the rows joined, less the last two bytes (the end-of-text marker), to
// `sink` in pieces.
template <typename Sink> void TSonStrings::WriteText(Sink &&sink) const {
  size_t total = 0;
  for (int i = 0; i < FCount; ++i)
    total += Slot(i).size();
  size_t left = total >= 2 ? total - 2 : 0;
  for (int i = 0; i < FCount && left > 0; ++i) {
    const std::string &row = Slot(i);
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
    total += Slot(i).size();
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
        const std::string &row = Slot(i);
        const size_t take = std::min(row.size(), length - at);
        std::memcpy(text.data() + at, row.data(), take);
        at += take;
      }
    }
  });
  return text;
}

// Works like Clear followed by an Add of every row, but puts the new rows
// into the rows already there first: their buffers are reused where they fit
// (a document set back into the store that read it, or edited text set
// again), sparing a free and an allocation per row.
void TSonStrings::SetText(std::string_view text) {
  MoveGap(FCount);
  if (FCount == 0 && ThreadsFor(text.size()) > 1) {
    BuildRowsOnThreads(text);
  } else {
    ReplaceRowsBy(text);
  }
  FCapacity = GrownCapacity(0, 0, FCount);
  if (FPhys - FCount > std::max(FCount / 4, 4096))
    ShrinkPhysical(FCount + std::max(FCount / 128, 32));
}

// Puts the rows of `text` into the rows there, then adds or removes rows.
void TSonStrings::ReplaceRowsBy(std::string_view text) {
  // Slots for the rows, out of sight of Capacity, which grows as Add says.
  ReservePhysical(RowsForBytes(static_cast<long long>(text.size())));
  int rows = 0;
  TSonStrings::SplitText(text, [&](RowPiece piece) {
    if (rows < FCount) {
      AssignRow(FSlots[rows++], piece);
      return;
    }
    if (rows == MaxListSize) Error();
    ReservePhysical(rows + 1);
    new (&FSlots[rows]) std::string(MakeRow(piece));
    FGapStart = FCount = ++rows;
  });
  DestroyBackwards(FSlots + rows, FSlots + FCount);
  FGapStart = FCount = rows;
}

// Builds the rows of a large text into an empty store on several threads:
// each counts the rows of its piece, then makes them in their slots.
void TSonStrings::BuildRowsOnThreads(std::string_view text) {
  const std::vector<size_t> cuts = RowCuts(text, ThreadsFor(text.size()));
  const size_t pieces = cuts.size() - 1;
  auto piece = [&](size_t k) { return text.substr(cuts[k], cuts[k + 1] - cuts[k]); };
  std::vector<size_t> first(pieces + 1, 0); // the first row of each piece
  RunEach(pieces, [&](size_t k) {
    size_t rows = 0;
    TSonStrings::SplitText(piece(k), [&](RowPiece) { ++rows; });
    first[k + 1] = rows;
  });
  for (size_t k = 0; k < pieces; ++k)
    first[k + 1] += first[k];
  if (first[pieces] > static_cast<size_t>(MaxListSize)) Error();
  ReservePhysical(static_cast<int>(first[pieces]));
  std::vector<size_t> made(pieces, 0);
  std::atomic<bool> failed{false};
  RunEach(pieces, [&](size_t k) {
    std::string *slot = FSlots + first[k];
    try {
      TSonStrings::SplitText(piece(k), [&](RowPiece row) {
        new (slot + made[k]) std::string(MakeRow(row));
        ++made[k]; // only once the row is made: a failure leaves no half row
      });
    } catch (const std::bad_alloc &) {
      failed = true;
    }
  });
  if (failed) {
    for (size_t k = 0; k < pieces; ++k)
      DestroyBackwards(FSlots + first[k], FSlots + first[k] + made[k]);
    throw std::bad_alloc();
  }
  FGapStart = FCount = static_cast<int>(first[pieces]);
}

void TSonStrings::InsertText(int &index, std::string_view text) {
  if (index < 0 || index > FCount) Error();
  long long wanted =
      static_cast<long long>(FCount) + static_cast<long long>(text.size() / BytesPerRow);
  if (wanted > FCapacity) SetCapacity(static_cast<int>(std::min<long long>(wanted, MaxListSize)));
  int at = index;
  TSonStrings::SplitText(text, [&](RowPiece piece) { InsertUnchecked(at++, MakeRow(piece)); });
  index = at - 1;
  SetCapacity(FCount);
}

std::string TSonStrings::GetCommaText() const {
  std::string text;
  for (int i = 0; i < FCount; ++i) {
    const std::string &row = Slot(i);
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

// ---- files and streams -----------------------------------------------------

void TSonStrings::LoadFromFile(const std::string &fileName) {
  TSonReadFile file(fileName);
  std::string head;
  switch (SniffFirstBreak(file, fileName, file.Size(), head)) {
  case LineBreak::None:
    Clear();
    Add(std::string(EndMarkerRow));
    break;
  case LineBreak::CrLf:
    LoadCrLf(file, fileName, std::move(head), file.Size());
    break;
  case LineBreak::Cr:
    LoadBrokenLines(file, fileName, std::move(head), '\r', file.Size());
    break;
  case LineBreak::Lf:
    LoadBrokenLines(file, fileName, std::move(head), '\n', file.Size());
    break;
  }
  SetCapacity(FCount);
}

std::string TSonStrings::ReadFileText(const std::string &fileName) {
  TSonReadFile file(fileName);
  std::string text;
  switch (SniffFirstBreak(file, fileName, file.Size(), text)) {
  case LineBreak::None:
    return {};
  case LineBreak::CrLf:
    ReadRest(file, fileName, text, file.Size());
    CrLfTextAsRowsGiveIt(text);
    return text;
  case LineBreak::Cr:
    return BrokenLinesText(file, fileName, std::move(text), '\r', file.Size());
  case LineBreak::Lf:
    return BrokenLinesText(file, fileName, std::move(text), '\n', file.Size());
  }
  return text;
}

// CR LF files are read whole and split like SetText, with one NUL appended so
// that the last row always ends in the end-of-text marker.
void TSonStrings::LoadCrLf(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                           long long fileSize) {
  Clear();
  std::string all = std::move(head);
  ReadRest(fd, fileName, all, fileSize);
  SetCapacity(RowsForBytes(static_cast<long long>(all.size())));
  all.push_back('\0');
  TSonStrings::SplitText(all, [this](RowPiece piece) { Add(MakeRow(piece)); });
  EnsureEndMarkerRow();
}

// A file that ends in a lone CR leaves a last row ending in CR and the
// appended NUL; without a row of its own for the marker the text would lose
// that CR. Give the marker its own row, as SetText does for such a text.
void TSonStrings::EnsureEndMarkerRow() {
  if (FCount == 0 || !TSonStrings::HasEndMarker(Slot(FCount - 1))) Add(std::string(EndMarkerRow));
}

// LF and CR files are read through a 16 KB window: bytes other than NUL and
// the line break join the current row, the line break ends it with CR LF, NUL
// bytes are dropped.
void TSonStrings::LoadBrokenLines(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                                  char lineBreak, long long fileSize) {
  Clear();
  SetCapacity(RowsForBytes(fileSize >= 0 ? fileSize : static_cast<long long>(head.size())));
  std::string pending;
  auto feed = [&](const char *p, const char *end) {
    NextByte nextNul(end, '\0');
    while (p < end) {
      const void *hit = std::memchr(p, lineBreak, static_cast<size_t>(end - p));
      const char *stop = hit ? static_cast<const char *>(hit) : end;
      if (pending.empty()) pending.reserve(static_cast<size_t>(stop - p) + 2);
      for (const char *nul; (nul = nextNul.From(p)) < stop; p = nul + 1)
        pending.append(p, nul);
      pending.append(p, stop);
      if (!hit) return;
      pending.append("\r\n", 2);
      Add(std::move(pending));
      pending.clear();
      p = stop + 1;
    }
  };
  // A first row longer than the sniffed bytes becomes the row as it stands,
  // rather than a copy of up to the whole file.
  if (std::memchr(head.data(), lineBreak, head.size()) == nullptr &&
      std::memchr(head.data(), '\0', head.size()) == nullptr)
    pending = std::move(head);
  else
    feed(head.data(), head.data() + head.size());
  head = std::string();
  char window[WindowSize];
  while (size_t got = ReadSome(fd, fileName, window, sizeof window))
    feed(window, window + got);
  if (!pending.empty()) Add(std::move(pending));
  if (FCount > 0 && Slot(FCount - 1).find("\r\n") == std::string::npos)
    Slot(FCount - 1).append(EndMarkerRow);
  else
    Add(std::string(EndMarkerRow));
}

void TSonStrings::SaveToFile(const std::string &fileName) const {
  try {
    plat::AtomicFileWriter out(fileName);
    for (int i = 0; i + 1 < FCount; ++i)
      out.Write(Slot(i));
    if (FCount > 0) {
      const std::string &last = Slot(FCount - 1);
      if (last.size() > 2) out.Write(std::string_view(last.data(), last.size() - 2));
    }
    out.Commit();
  } catch (const plat::FileError &e) {
    throw ESonFileError(fileName, e.Errno);
  }
}

void TSonStrings::SaveToStream(std::ostream &out) const {
  WriteText([&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
}

void TSonStrings::LoadFromStream(std::istream &in) {
  Clear();
  if (in.peek() == std::char_traits<char>::eof()) return;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  SetText(text);
}

std::vector<std::string> TSonStrings::SplitToRows(std::string_view text) {
  std::vector<std::string> rows;
  SplitText(text, [&](TRowPiece piece) { rows.push_back(piece.Make()); });
  return rows;
}

void TSonStrings::Swap(TSonStrings &other) noexcept {
  std::swap(FSlots, other.FSlots);
  std::swap(FMapped, other.FMapped);
  std::swap(FPhys, other.FPhys);
  std::swap(FGapStart, other.FGapStart);
  std::swap(FCount, other.FCount);
  std::swap(FCapacity, other.FCapacity);
}
