// The lines of a file as torvel-text has always read them through the line
// store (TSonStrings::LoadFromFile, then EUC-JP and JIS converted to
// Shift-JIS), without building the store: the file is mapped (or read, when
// it cannot be mapped) and cut into pieces that split into exactly the lines
// the whole file gives, and the pieces are searched on several threads. A
// line is held at most once, however long (a piece with a long line is
// searched alone, its selected lines handed over at once), and the mapped
// pages go back to the system as the search passes them.
//
// Each line is handed over with its two terminator bytes: the row's own (CR
// LF, or the CR or NUL and the byte after it that end a row of a CR LF file),
// and CR LF for the last line of the text, which the store ends with its
// end-of-text marker instead.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Decides whether a line is selected. Every thread has one of its own, so an
// implementation may keep state (a compiled pattern and its caches).
class LineFilter {
public:
  virtual ~LineFilter() = default;
  virtual bool Selects(std::string_view line) = 0;
};

// How a file is cut and shared out; the defaults suit large files, tests cut
// small texts into many pieces.
struct FileLinesLayout {
  std::size_t pieceBytes = std::size_t{4} << 20;
  unsigned threads = 0; // 0: as many as the file's size is worth (ThreadsFor)
  std::size_t detectBytes = std::size_t{1} << 20; // the character code is judged in such chunks
  // A line is read (and converted) in chunks of this size, each given back to
  // the system once used: a long line is held once, as the line handed over.
  std::size_t chunkBytes = std::size_t{1} << 20;
};

// A selected line: its 1-based number and its Shift-JIS bytes with the
// terminator.
using SelectedLine = std::function<void(long long number, std::string_view line)>;

// Makes a filter for a file whose character code was judged `code` (the
// numbers of jconvert and Utf8Text). The lines of a UTF-8 file (jcUtf8,
// jcUtf8Bom) are handed over as they stand in the file, the byte-order mark
// taken off the first; all others in Shift-JIS.
using MakeLineFilter = std::function<std::unique_ptr<LineFilter>(int code)>;

// Runs the filters made by `makeFilter` (on the calling thread, one per
// thread) over every line of the file and returns the number of selected
// lines. `selected`, when set, is called on the calling thread for each of
// them in file order. Throws std::system_error naming the file when it cannot
// be read.
long long SearchFileLines(const std::string &fileName, const MakeLineFilter &makeFilter,
                          const SelectedLine &selected, const FileLinesLayout &layout = {});
