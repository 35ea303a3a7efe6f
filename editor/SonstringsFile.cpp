// Reading and writing document files into and out of the row list: a file
// is read once, its line breaks made CR LF as it is read, and the bytes
// become the rows' shared buffer.
#include "editor/Sonstrings.h"

#include "jtext/CrLfText.h"
#include "jtext/jconvert.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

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
constexpr size_t WindowSize = 16384;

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

enum class LineBreak { None, CrLf, Cr, Lf };

// Reads from the start of the file until its first line break (CR or LF) is
// known, however far it lies; `head` keeps every byte read. No break at all
// counts as CR. A NUL byte is no line break: taking one for a CR would read a
// CR LF file with the CR reader, which moves every LF into the next row.
LineBreak SniffFirstBreak(TSonReadFile &fd, const std::string &fileName, long long fileSize,
                          std::string &head) {
  TFirstBreak first;
  for (bool more = true; !first.Look(head, !more);) {
    // Past the first window the first row is long: make room for the whole
    // file (and the marker) at once, so that it is never copied to grow.
    if (!head.empty() && fileSize > static_cast<long long>(head.capacity()))
      head.reserve(static_cast<size_t>(fileSize) + 2);
    more = ReadMore(fd, fileName, head, std::max(WindowSize, head.capacity() - head.size())) > 0;
  }
  switch (first.LineEnd()) {
  case leCrLf:
    return LineBreak::CrLf;
  case leLf:
    return LineBreak::Lf;
  case leCr:
    return LineBreak::Cr;
  default:
    return head.empty() ? LineBreak::None : LineBreak::Cr;
  }
}

// Reads the rest of the file behind `all` (sized from the file's size when
// it is known, then whatever the size did not tell: a file that grew, or
// not a plain file).
void ReadRest(TSonReadFile &fd, const std::string &fileName, std::string &all, long long fileSize) {
  if (fileSize > static_cast<long long>(all.size())) {
    all.reserve(static_cast<size_t>(fileSize) + 2); // and the end-of-text marker
    while (all.size() < static_cast<size_t>(fileSize) &&
           ReadMore(fd, fileName, all, static_cast<size_t>(fileSize) - all.size()) > 0) {
    }
  }
  char window[WindowSize];
  while (size_t got = ReadSome(fd, fileName, window, sizeof window))
    all.append(window, got);
}

int RowsForBytes(long long bytes) {
  return static_cast<int>(
      std::min<long long>(bytes / TSonStrings::BytesPerRow, TSonStrings::MaxListSize));
}

} // namespace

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

// The same road as a document's loader: the file's bytes in pieces through
// the text builder, into room for a line break in four growing by a byte.
std::string TSonStrings::ReadFileText(const std::string &fileName) {
  TSonReadFile file(fileName);
  const size_t size = static_cast<size_t>(std::max<long long>(file.Size(), 0));
  std::string text;
  text.reserve(size + size / 4 + 64);
  TCrLfTextBuilder builder(text);
  std::string piece(WindowSize * 16, '\0');
  while (size_t got = ReadSome(file, fileName, piece.data(), piece.size()))
    builder.Take(piece.data(), got);
  builder.End();
  return text;
}

// CR LF files are read whole and split like SetText, with one NUL appended so
// that the last row always ends in the end-of-text marker. The bytes read
// become the arena.
void TSonStrings::LoadCrLf(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                           long long fileSize) {
  Clear();
  std::string all = std::move(head);
  ReadRest(fd, fileName, all, fileSize);
  all.push_back('\0');
  SetTextGiven(std::move(all));
  EnsureEndMarkerRow();
}

// A file that ends in a lone CR leaves a last row ending in CR and the
// appended NUL; without a row of its own for the marker the text would lose
// that CR. Give the marker its own row, as SetText does for such a text.
void TSonStrings::EnsureEndMarkerRow() {
  if (FCount == 0 || !TSonStrings::HasEndMarker(View(Slot(FCount - 1))))
    Add(std::string(EndMarkerRow));
}

// LF and CR files are read through a window into the arena: bytes other than
// NUL and the line break join the current row, the line break ends it with
// CR LF, NUL bytes are dropped.
void TSonStrings::LoadBrokenLines(TSonReadFile &fd, const std::string &fileName, std::string &&head,
                                  char lineBreak, long long fileSize) {
  Clear();
  SetCapacity(RowsForBytes(fileSize >= 0 ? fileSize : static_cast<long long>(head.size())));
  // A first row longer than the sniffed bytes starts the arena as it stands,
  // rather than as a copy of up to the whole file.
  const bool whole = std::memchr(head.data(), lineBreak, head.size()) == nullptr &&
                     std::memchr(head.data(), '\0', head.size()) == nullptr;
  // Room for the line breaks' CR as BrokenLinesText makes it.
  const size_t expect = fileSize > 0 ? static_cast<size_t>(fileSize) : head.size();
  std::string first = whole ? std::move(head) : std::string();
  AdoptArena(std::move(first));
  std::string &arena = *FArena;
  arena.reserve(expect + expect / 4 + 64);
  size_t rowStart = 0;
  auto addRow = [&] {
    InsertUnchecked(FCount, SliceSlot(rowStart, arena.size() - rowStart));
    rowStart = arena.size();
  };
  auto feed = [&](const char *p, const char *end) {
    TNextByte nextNul(end, '\0');
    while (p < end) {
      const void *hit = std::memchr(p, lineBreak, static_cast<size_t>(end - p));
      const char *stop = hit ? static_cast<const char *>(hit) : end;
      for (const char *nul; (nul = nextNul.From(p)) < stop; p = nul + 1)
        arena.append(p, nul);
      arena.append(p, stop);
      if (!hit) return;
      arena.append("\r\n", 2);
      addRow();
      p = stop + 1;
    }
  };
  if (!whole) feed(head.data(), head.data() + head.size());
  head = std::string();
  char window[WindowSize];
  while (size_t got = ReadSome(fd, fileName, window, sizeof window))
    feed(window, window + got);
  // The row still open (it has no line break) takes the marker; else the
  // marker is a row of its own.
  arena.append(EndMarkerRow);
  addRow();
}

void TSonStrings::SaveToFile(const std::string &fileName) const {
  try {
    plat::AtomicFileWriter out(fileName);
    for (int i = 0; i + 1 < FCount; ++i)
      out.Write(View(Slot(i)));
    if (FCount > 0) {
      const std::string_view last = View(Slot(FCount - 1));
      if (last.size() > 2) out.Write(last.substr(0, last.size() - 2));
    }
    out.Commit();
  } catch (const plat::FileError &e) {
    throw ESonFileError(fileName, e.Errno);
  }
}

void TSonStrings::LoadFromStream(std::istream &in) {
  Clear();
  if (in.peek() == std::char_traits<char>::eof()) return;
  SetTextGiven(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}
