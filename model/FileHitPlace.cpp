#include "model/FileHitPlace.h"

#include "model/FileSearch.h"

#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"

#include <algorithm>
#include <cstdint>

namespace {

// The text offsets of the start and the end (before its line break) of
// logical line `line` (0-based), which exists.
void LineSpan(const ZIvoVodu &edit, int line, std::int64_t &start, std::int64_t &end) {
  start = edit.TextOffset(0, FirstRowOfLogicalLine(edit, line));
  if (line + 1 < LogicalLineCount(edit))
    end = edit.TextOffset(0, FirstRowOfLogicalLine(edit, line + 1)) - 2;
  else
    end = TextBytes(edit);
  end = std::max(end, start);
}

} // namespace

void SelectFileHit(ZIvoVodu &edit, const TFileHit &hit, bool wholeLine) {
  const long long line = hit.Line - 1;
  if (line < 0 || line >= LogicalLineCount(edit)) {
    int col = 0, row = 0;
    edit.PosAtOffset(TextBytes(edit), col, row);
    edit.ClearSelection();
    edit.MoveCaretTo(col, row, 1);
    return;
  }
  std::int64_t start = 0, end = 0;
  LineSpan(edit, static_cast<int>(line), start, end);
  std::int64_t from = wholeLine ? start : std::min(start + hit.Column, end);
  std::int64_t to = wholeLine ? end : std::min(from + hit.Length, end);
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  edit.PosAtOffset(from, c1, r1);
  if (to == from) { // an empty hit ("$"): the caret alone marks it
    edit.ClearSelection();
    edit.MoveCaretTo(c1, r1, 1);
    return;
  }
  edit.PosAtOffset(to, c2, r2);
  edit.SetSelection(c1, r1, c2, r2);
  edit.ScrollCaretIntoView(1);
}
