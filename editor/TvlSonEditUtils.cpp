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
  return TSonStrings::RowEndsLine(edit.Lines().Row(row));
}

int VisibleRowCount(const ZIvoVodu &edit) {
  return std::min(edit.RowsPerPage(), edit.RowCount() - edit.TopRow());
}

long long TextBytes(const ZIvoVodu &edit) {
  const long long total = edit.LineIndex().TotalBytes();
  return edit.RowCount() > 0 ? std::max(0LL, total - 2) : 0;
}

namespace {

// What the end-of-text marker adds when the last row is counted with it: two
// characters, or one when the byte before it is a lead byte that takes the
// first NUL as its trail (the count of the row reads from the row's start,
// so the lead bytes are paired off from there).
int MarkerChars(std::string_view lastRow) {
  if (lastRow.size() < 3) return static_cast<int>(lastRow.size());
  const auto last = static_cast<std::ptrdiff_t>(lastRow.size()) - 3;
  return ByteKindAt(lastRow, last, false) == bkLead ? 1 : 2;
}

TSonLineIndex::TRowCounter RowChars(const TSonStrings &rows) {
  return [&rows](int first, int count) {
    std::int64_t n = 0;
    for (int r = first; r < first + count; ++r)
      n += CountDocChars(rows.Row(r));
    return n;
  };
}

// The row `row` (kept inside the text) up to `col`, the column kept inside
// the row's text (never into the end-of-text marker).
std::string_view RowHead(const TSonStrings &rows, int col, int &row) {
  row = std::clamp(row, 0, rows.Count() - 1);
  const std::string_view text = rows.Row(row);
  const int end = static_cast<int>(text.size()) - (row == rows.Count() - 1 ? 2 : 0);
  col = std::clamp(col, 0, std::max(0, end));
  return text.substr(0, static_cast<std::size_t>(col));
}

// Characters of the text before (col, row).
long long CharsBefore(const ZIvoVodu &edit, int col, int row) {
  const TSonStrings &rows = edit.Lines();
  const std::string_view head = RowHead(rows, col, row);
  return edit.LineIndex().SumOverRowsBefore(row, RowChars(rows)) + CountDocChars(head);
}

// A range over at most this many rows is counted row by row: the index's
// sums before it may not be counted yet, and counting them takes a pass over
// every row before the range (the whole text for a small selection at the
// end of a large file).
constexpr int kRowsCountedDirectly = 1024;

// Characters from (col1, row1) to (col2, row2), the first not after the
// second.
long long CharsBetween(const ZIvoVodu &edit, int col1, int row1, int col2, int row2) {
  if (row2 - row1 > kRowsCountedDirectly)
    return CharsBefore(edit, col2, row2) - CharsBefore(edit, col1, row1);
  const TSonStrings &rows = edit.Lines();
  long long n = -CountDocChars(RowHead(rows, col1, row1));
  const std::string_view last = RowHead(rows, col2, row2);
  for (int r = row1; r < row2; ++r)
    n += CountDocChars(rows.Row(r));
  return n + CountDocChars(last);
}

long long OffsetOf(const ZIvoVodu &edit, int col, int row) {
  return edit.LineIndex().OffsetOfRow(row) + col;
}

} // namespace

long long TextChars(const ZIvoVodu &edit) {
  const TSonStrings &rows = edit.Lines();
  if (rows.Count() == 0) return 0;
  const long long all = edit.LineIndex().SumOverRows(RowChars(rows));
  return all - MarkerChars(rows.Row(rows.Count() - 1));
}

TRangeCounts RangeCounts(const ZIvoVodu &edit, int col1, int row1, int col2, int row2) {
  if (edit.RowCount() == 0) return {};
  if (OffsetOf(edit, col2, row2) < OffsetOf(edit, col1, row1)) {
    std::swap(col1, col2);
    std::swap(row1, row2);
  }
  return {CharsBetween(edit, col1, row1, col2, row2),
          OffsetOf(edit, col2, row2) - OffsetOf(edit, col1, row1)};
}

TRangeCounts SelectionCounts(const ZIvoVodu &edit) {
  const TCaretSelection &c = edit.Caret();
  if (c.AllSelected) return {TextChars(edit), TextBytes(edit)};
  if (!c.Selected) return {};
  return RangeCounts(edit, c.AnchorCol, c.AnchorRow, c.SelEndCol, c.SelEndRow);
}
