// Where the caret stands as a place that survives another wrap and another
// reading of the file: its logical line and byte column within that line
// (both from 0). Remembered when a file is left, put back when it is
// opened again.
#pragma once

class ZIvoVodu;

struct TCaretPlace {
  int line = 0;
  int column = 0;
  friend bool operator==(const TCaretPlace &, const TCaretPlace &) = default;
};

TCaretPlace CaretPlaceOf(const ZIvoVodu &edit);
// Puts the caret at `place`, within the text: a line past the last is the
// last one, a column past the line's end is its end, never the second byte
// of a double-byte character; the caret is brought into view, centred.
void PutCaretAt(ZIvoVodu &edit, TCaretPlace place);
