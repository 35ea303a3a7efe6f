// Logical-line counting over an editor control's rows, for go-to-line, the
// line-number pane and the document statistics. Rows are 0-based; a row ends
// a logical line when it is at least 2 bytes long and its second-to-last byte
// is CR or NUL. All of them answer from the control's line index without
// walking the rows.
#pragma once

class ZIvoVodu;

// 0-based logical line holding `row` (-1: the caret row); a row past the end
// gives the last logical line; -1 for a store without rows.
int LogicalLineOfRow(const ZIvoVodu &edit, int row);
// Rows that end a logical line.
int LogicalLineCount(const ZIvoVodu &edit);
// First row of logical line n (0-based); the row count when n is not smaller
// than the number of logical lines.
int FirstRowOfLogicalLine(const ZIvoVodu &edit, int n);
// True for row -1; false for a row shorter than 2 bytes; else the line-end
// test. A row outside the store raises ESonStringsError.
bool IsLogicalLineEnd(const ZIvoVodu &edit, int row);
// Rows on the page: min(rows that fit, rows from the top row on).
int VisibleRowCount(const ZIvoVodu &edit);
// Bytes of the whole text (GetText's length: the end-of-text marker left out).
long long TextBytes(const ZIvoVodu &edit);
// Characters of the whole text as CountDocChars counts them.
long long TextChars(const ZIvoVodu &edit);
// Characters and bytes of the text between two positions (in either order;
// the selection when nothing is given), as CountDocChars and the length of
// SelText would give them, without copying the text: the rows before each
// position are summed by the line index.
struct TRangeCounts {
  long long Chars = 0;
  long long Bytes = 0;
};
TRangeCounts RangeCounts(const ZIvoVodu &edit, int col1, int row1, int col2, int row2);
TRangeCounts SelectionCounts(const ZIvoVodu &edit);
