/*
 * Converts the caret between a wrapped row with its column and a logical line with its byte
 * column, one function for each direction.
 */
#include "model/CaretPlace.h"

#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"

#include <algorithm>

TCaretPlace CaretPlaceOf(const ZIvoVodu &edit) {
  int col = edit.CaretCol(), row = edit.CaretRow();
  edit.ToLogicalPos(col, row);
  return {row, col};
}

void PutCaretAt(ZIvoVodu &edit, TCaretPlace place) {
  const int lines = std::max(1, LogicalLineCount(edit));
  int row = FirstRowOfLogicalLine(edit, std::clamp(place.line, 0, lines - 1));
  int col = std::max(0, place.column);
  // Along the rows of the line until the column is in one of them.
  const int rows = edit.RowCount();
  // With rows of 10 and 5 bytes, column 12 becomes column 2 of the second row, while column 10
  // stays at the first row's end.
  while (row + 1 < rows && col > edit.TextLength(row) && !IsLogicalLineEnd(edit, row)) {
    col -= edit.TextLength(row);
    ++row;
  }
  edit.MoveCaretTo(std::min(col, edit.TextLength(row)), row, 1);
}
