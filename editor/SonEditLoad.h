// TSonEditLoad: a text made an engine's rows while it is still being read
// (a file loading into an engine of the loader's own, TPreparedRows, that
// nobody shows meanwhile). Begin takes the text read so far, which becomes
// the rows' arena; the reader appends to Text() and may change the bytes
// from CutEnd() on (a conversion in place); Cut makes rows of the complete
// rows before a given end, wrapped as the engine's whole wrap cuts them, and
// notes them in the line index; End cuts the rest and ends the text as
// SetTextGiven does. The engine then holds what SetTextGiven (and its whole
// wrap) makes of the whole text: every row runs through its first CR or NUL
// byte and the byte after it, so the rows of a text are the rows of its
// start followed by the rows of the rest, and a line's wrap depends on that
// line alone.
#pragma once

#include "editor/SonEditWrap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZIvoVodu;

class TSonEditLoad {
public:
  explicit TSonEditLoad(ZIvoVodu &rows) : FEd(rows) {}

  // Empties the engine and makes `text` (reserved for the whole text, about
  // `expected` bytes) its arena.
  std::string &Begin(std::string &&text, std::size_t expected);
  std::string &Text();
  const std::string &Text() const;
  // Cuts every row not cut yet whose CR or NUL byte and the byte after it lie
  // before `to`; returns CutEnd(). A text that starts with a NUL byte is an
  // empty text: nothing of it is cut.
  std::size_t Cut(std::size_t to);
  // The rows of [from, to), both ends of rows, as the ends of the rows
  // (rows follow one another): on any thread, several at once, while the
  // text grows beyond `to` without moving. Take then adds them in order,
  // the first starting at CutEnd().
  void CutRange(std::size_t from, std::size_t to, std::vector<std::size_t> &ends) const;
  void Take(const std::vector<std::size_t> &ends);
  // Measures the metrics' bounds on the width of each byte, which spare
  // measuring most rows (slow; on any thread, while the others cut).
  void MeasureBounds() const;
  // Where the rows cut so far end.
  std::size_t CutEnd() const { return FCutEnd; }
  // The text is whole: its end-of-text marker is added, the rest is cut,
  // the line index summed and the engine told of its new text.
  void End();
  // Whether Begin was called.
  bool Begun() const { return FBegun; }

private:
  TSonEditWrap::TSureFit Sure() const;
  template <typename Add>
  std::size_t Rows(const char *base, std::size_t from, std::size_t to,
                   std::vector<std::uint32_t> &lens, Add &&add) const;
  void AddPiece(std::size_t offset, std::size_t len);

  ZIvoVodu &FEd;
  bool FBegun = false;
  std::size_t FCutEnd = 0;
  bool FWrap = false;      // lines are wrapped as they are cut
  bool FWrapLater = false; // word wrap is on but waits for the window's width
  std::int64_t FOld = 0;   // the length of the text the engine held before
  std::vector<std::uint32_t> FLens;
};
