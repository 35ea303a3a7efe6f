// The go-to-line dialog's numbers: the spin edit's range and start value, and
// the row the caret goes to.
#pragma once

#include <optional>
#include <string_view>

class ZIvoVodu;

struct TGotoLineRange {
  int Value = 1; // the caret's logical line + 1
  int Min = 1;
  int Max = 1; // the editor's row count + 1
};

TGotoLineRange GotoLineRange(const ZIvoVodu &edit);

// The spin edit's text as a line number: digits only (surrounding blanks
// allowed), pulled into [range.Min, range.Max]; nothing for an empty or
// non-numeric text. A number too long for an int counts as the maximum.
std::optional<int> ParseGotoLine(std::string_view text, const TGotoLineRange &range);

// Moves the caret to the first row of logical line `line` (1-based), keeping
// its byte column; the editor clamps the row and column and never leaves the
// caret on the second byte of a double-byte character. Does nothing for a
// value below 1.
void GotoLogicalLine(ZIvoVodu &edit, int line);
