// TSonFindWindow: the piece of text the search loop hands its host's OnFind
// handler, taken from the rows without copying the rest of the document.
//
// A window for the search position P holds: the character before P when P
// is inside a logical line (context, so that the host can tell a line head),
// the rest of P's logical line with its terminator (the first line: a hit
// counts only if it begins here), the next logical line, and further lines
// while the part from P is shorter than the search text. Soft rows join
// without a break, so a hit may run over a soft row boundary; hard line ends
// stay CR LF. The range ends at a given row, of which some last bytes may be
// cut off; a range that ends before the text does gets an end-of-text
// marker NUL NUL, so the window always ends like a text.
//
// Moving on to the next logical line keeps the bytes already taken: every
// byte of the range is copied about once over a whole search, however long
// its lines are.
#pragma once

#include "editor/Sonstrings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSonFindWindow {
public:
  // The range searched: rows up to lastRow, whose last `cut` bytes are left
  // out. lastRow < 0: to the end of the text.
  void SetRange(int lastRow, int cut);
  // Single-byte mode: every byte is a character (for the context character).
  void SetSingleByte(bool on) { FSingleByte = on; }

  // The window for a search from (col, row), a character boundary. A
  // position at the end of a soft row is the next row's start; one past a
  // row's text is the next line's start. False when the position lies beyond
  // the range (then the window is empty).
  // `offset` is the text offset of (col, row), so that the window can name
  // the text offsets of its bytes (OffsetAt).
  bool Start(const TSonStrings &rows, int col, int row, std::size_t minLength,
             std::int64_t offset = 0);
  // The window of the next logical line; false past the range's end.
  bool NextLine(const TSonStrings &rows, std::size_t minLength);
  // Moves the search position on to window offset `from` (at or after
  // From, within the first line), keeping the bytes taken: a search goes on
  // after a hit without taking the rest of a long line again. More lines
  // are taken while the part from `from` is shorter than minLength. The rows
  // must not have changed since the window was taken.
  void Advance(const TSonStrings &rows, int from, std::size_t minLength);

  std::string_view Text() const {
    return std::string_view(FBuf).substr(static_cast<std::size_t>(FBase));
  }
  // Window offsets: hits may start in [From, Limit).
  int From() const { return FFrom; }
  int Limit() const { return FLimit; }
  // The row of the search position (the row of From).
  int FirstRow() const { return FFirstRow; }
  // The first row of the logical line after the first line (the range's
  // end row + 1 when there is none).
  int NextLineRow() const { return FNextLineRow; }
  // Moves the search position on to window offset `from` within the first
  // line without taking any row (the rows may have changed since the window
  // was taken: a replace run goes on in the bytes as they were).
  void MoveFrom(int from);
  // Writes `bytes` over the window's bytes at window offset `at` (the
  // context before the search position, after a replacement).
  void Patch(int at, std::string_view bytes);
  // The window offset of a text offset (the inverse of OffsetAt).
  int WindowOffsetOf(std::int64_t offset) const {
    return static_cast<int>(offset - FTextFrom) + FFrom;
  }
  // The (col, row) of a window offset at or after From; an offset where a
  // row ends is the start of the row after it.
  void PosAt(int offset, int &col, int &row) const;
  // The text offset of a window offset at or after From.
  std::int64_t OffsetAt(int offset) const { return FTextFrom + (offset - FFrom); }

private:
  struct Piece {
    std::int64_t BufOffset; // where the piece starts in FBuf
    int Row;
    int Col; // the row's column of the piece's first byte
    int Length;
    bool EndsLine; // the row ends a logical line, or the range
  };
  int RangeEnd(const TSonStrings &rows) const;
  // Appends one logical line from (col, row); returns the row after it.
  int AppendLine(const TSonStrings &rows, int col, int row);
  void AppendMarkerIfCut();
  void Clear();
  void Compact();
  void Fill(const TSonStrings &rows, std::size_t minLength);
  int ContextStart(const TSonStrings &rows, int col, int row, int &ctxRow) const;

  std::string FBuf;
  std::int64_t FBase = 0;        // where the window starts in FBuf
  std::vector<Piece> FPieces;    // pieces before FHead have been passed
  std::size_t FHead = 0;         // the first piece of the window
  std::size_t FLineEndPiece = 0; // one past the first line's last piece
  int FFrom = 0, FLimit = 0;
  std::int64_t FTextFrom = 0; // the text offset of From
  int FFirstRow = 0;
  int FNextLineRow = 0;
  int FAppendRow = 0; // the next row to append
  bool FMarkerAdded = false;
  int FLastRow = -1, FCut = 0;
  bool FSingleByte = false;
};
