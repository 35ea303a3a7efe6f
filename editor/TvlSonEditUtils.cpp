#include "editor/TvlSonEditUtils.h"

#include "editor/SonEdit.h"
#include "jtext/CharCount.h"
#include "jtext/jconvert.h"

#include <algorithm>

int LogicalLineOfRow(const ZIvoVodu &edit, int row) {
  const int count = edit.RowCount();
  if (count == 0) return -1;
  if (row == -1) row = edit.CaretRow();
  row = std::clamp(row, 0, count - 1);
  const TSonLineIndex &index = edit.LineIndex();
  // Line ends before the row, unless no row at or after it ends a line (the
  // text then runs out in soft rows): then the last line counted.
  const int before = index.LineEndsBefore(row);
  return before < index.LineEndCount() ? before : before - 1;
}

int LogicalLineCount(const ZIvoVodu &edit) {
  return edit.LineIndex().LineEndCount();
}

int FirstRowOfLogicalLine(const ZIvoVodu &edit, int n) {
  return edit.LineIndex().FirstRowOfLine(std::max(0, n));
}

bool IsLogicalLineEnd(const ZIvoVodu &edit, int row) {
  if (row == -1) return true;
  return RowEndsLine(edit.Lines().Row(row));
}

int VisibleRowCount(const ZIvoVodu &edit) {
  return std::min(edit.RowsPerPage(), edit.RowCount() - edit.TopRow());
}

long long TextBytes(const ZIvoVodu &edit) {
  const long long total = edit.LineIndex().TotalBytes();
  return edit.RowCount() > 0 ? std::max(0LL, total - 2) : 0;
}

long long TextChars(const ZIvoVodu &edit) {
  return CountDocChars(edit.GetText());
}
