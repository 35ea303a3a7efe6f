// The edit scope of the editor engine. Edits made inside a scope change the
// rows, the line index and the undo history at once, but the view follows
// only when the outermost scope ends: the touched logical lines are
// re-wrapped once and the view takes one change report (the rows to
// repaint, the caret brought into view). Scopes nest; TEditScope opens one
// for its lifetime.
#pragma once

#include <algorithm>
#include <cstdint>

class ZIvoVodu;

// How the view shows a scope's edits: the touched rows repainted (an edit
// at the caret), or the caret put on a valid place and the whole page
// repainted (undo and redo, a replace run).
enum class TEditView { Rows, Page };

// The stretch of the text a scope's edits touched. While each edit starts
// where the ones before it ended (an erase and the insertion at its place,
// typing over a selection) it is kept as row positions, which need no
// lookup; any other edit turns it into text offsets in the text as it is
// now (a hard line end counts 2 bytes, a soft row boundary 0, so
// re-wrapping moves nothing), kept up to date by Inserted and Erased.
struct TEditChange {
  bool Changed = false;
  bool ByRows = true;
  int FromCol = 0, FromRow = 0, ToCol = 0, ToRow = 0; // while ByRows
  std::int64_t From = 0, To = 0;                      // once not ByRows

  // Whether an edit at (col, row) goes on where the edits so far ended.
  bool GoesOnAt(int col, int row) const {
    return !Changed || (ByRows && col == ToCol && row == ToRow);
  }
  // An edit that started at (col, row) and ended at (endCol, endRow),
  // while ByRows.
  void Edited(int col, int row, int endCol, int endRow) {
    if (!Changed) {
      Changed = true;
      FromCol = col;
      FromRow = row;
    }
    ToCol = endCol;
    ToRow = endRow;
  }
  // The stretch as text offsets from now on.
  void ToOffsets(std::int64_t from, std::int64_t to) {
    ByRows = false;
    From = from;
    To = to;
  }
  void Inserted(std::int64_t at, std::int64_t bytes) {
    if (!Changed) {
      Changed = true;
      ByRows = false;
      From = at;
      To = at + bytes;
      return;
    }
    if (To >= at) To += bytes;
    From = std::min(From, at);
    To = std::max(To, at + bytes);
  }
  void Erased(std::int64_t at, std::int64_t bytes) {
    if (!Changed) {
      Changed = true;
      ByRows = false;
      From = To = at;
      return;
    }
    const auto after = [&](std::int64_t x) { return x <= at ? x : std::max(at, x - bytes); };
    From = std::min(after(From), at);
    To = std::max(after(To), at);
  }
};

// Opens an edit scope on `ed` for its lifetime.
class TEditScope {
public:
  explicit TEditScope(ZIvoVodu &ed, TEditView view = TEditView::Rows);
  // Ends the scope; the outermost one shows the edits. A failure while the
  // scope is left by an exception is dropped: that exception goes on.
  ~TEditScope() noexcept(false);
  TEditScope(const TEditScope &) = delete;
  TEditScope &operator=(const TEditScope &) = delete;

private:
  ZIvoVodu &FEd;
  int FExceptions;
};
