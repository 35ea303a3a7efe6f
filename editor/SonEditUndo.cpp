// ZIvoVodu: the undo and redo history. Each edit leaves one record of the
// bytes it inserted or removed and where (in logical-line coordinates while
// wrapping), so that records stay valid when the rows are re-wrapped.
#include "editor/SonEdit.h"

#include <algorithm>
#include <new>
#include <optional>

void ZIvoVodu::SetModified(bool m) {
  if (m == FModified) return;
  FModified = m;
  if (OnChangeModify) OnChangeModify(*this, m);
}

void ZIvoVodu::ClearRedo() {
  FHistory.Redo.clear();
  if (FHistory.RedoAvailable) {
    FHistory.RedoAvailable = false;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
  }
}

// Drops the whole history, for when it can no longer be trusted to match the
// text (a record could not be kept). Modified stays true from then on.
void ZIvoVodu::DropHistory() {
  FHistory.DropUndo();
  ClearRedo();
}

// The one reset of the history (ClearUndo, and every new text).
void ZIvoVodu::ResetHistory() {
  FHistory.Reset();
  FModified = false;
  if (OnChangeModify) OnChangeModify(*this, false);
  if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
}

void ZIvoVodu::ClearUndo() {
  ResetHistory();
}

bool ZIvoVodu::RecordUndo(std::uint8_t kind, std::string_view text, int col, int row) {
  if (text.empty()) return false;
  SetModified(true);
  // Within an unrecorded span nothing is recorded, whatever UndoRec says: a
  // record made against the shown text would be replayed at the wrong place.
  if (FHistory.Unrecorded) return false;
  if (!UndoRec || FHistory.Budget == 0) {
    // The edit goes unrecorded: older records would no longer match the text.
    if (!FHistory.Undo.empty() || !FHistory.Redo.empty()) DropHistory();
    return false;
  }
  const auto len = static_cast<std::int64_t>(text.size());
  const bool fits = FHistory.MakeRoom(len);
  bool kept = false;
  if (fits) {
    try {
      TUndoRecord rec;
      rec.Kind = kind;
      rec.Text.assign(text);
      if (FWordWrap) ToLogicalPos(col, row);
      rec.Column = col;
      rec.Row = row;
      FHistory.Undo.push_front(std::move(rec));
      FHistory.Total += len;
      kept = true;
    } catch (const std::bad_alloc &) {
      DropHistory();
      FHost.ShowErrorBox("Error:OC001");
    }
  } else {
    FHistory.Truncated = true;
  }
  ClearRedo();
  return kept;
}

// Moves the head of `src` to the head of `dst` as `kind`, keeping the undo
// total; a record that cannot be made empties `dst` (it would have a gap).
void ZIvoVodu::MoveHead(TUndoList &src, TUndoList &dst, std::uint8_t kind, bool toUndo) {
  TUndoRecord rec = std::move(src.front());
  src.pop_front();
  const auto len = static_cast<std::int64_t>(rec.Text.size());
  if (!toUndo) FHistory.Total -= len;
  try {
    rec.Kind = kind;
    dst.push_front(std::move(rec));
    if (toUndo) FHistory.Total += len;
  } catch (const std::bad_alloc &) {
    if (toUndo)
      FHistory.DropUndo();
    else
      FHistory.Redo.clear();
    FHost.ShowErrorBox(toUndo ? "Error:OC001_3" : "Error:OC001_2");
  }
}

void ZIvoVodu::ApplyInsertion(std::uint8_t kind, const std::string &text, int col, int row) {
  if (kind == ukDelete || kind == ukOverwrite) {
    InsertKeepCaret(text, col, row); // the caret stays before the text
    return;
  }
  FCaret.Col = col;
  FCaret.Row = row;
  InsertRaw(text, ukInsert);
}

namespace {

// Sets a flag for the life of a scope, and puts its old value back.
struct TFlagScope {
  bool &flag;
  bool saved;
  explicit TFlagScope(bool &f) : flag(f), saved(f) { flag = true; }
  ~TFlagScope() { flag = saved; }
  TFlagScope(const TFlagScope &) = delete;
  TFlagScope &operator=(const TFlagScope &) = delete;
};

} // namespace

void ZIvoVodu::ApplyHead(TUndoList &src, TUndoList &dst, bool toUndo) {
  RemoveSelectionState();
  // The record's edits are shown together, with the page repainted.
  std::optional<TEditScope> scope(std::in_place, *this, TEditView::Page);
  const int storedCol = src.front().Column;
  const int storedRow = src.front().Row;
  int col = storedCol;
  int row = storedRow;
  if (FWordWrap) ToRowPos(col, row);
  ClampPos(col, row); // the record's exact byte place, within the text
  const std::uint8_t kind = src.front().Kind;
  {
    // The edits that apply the record go through the primitives unrecorded.
    const TFlagScope replaying(FHistory.Replaying);
    if (kind == ukInsert) {
      int endCol = 0, endRow = 0;
      PosAtOffset(TextOffset(col, row) + static_cast<std::int64_t>(src.front().Text.size()), endCol,
                  endRow);
      FCaret.AnchorCol = col;
      FCaret.AnchorRow = row;
      FCaret.SelEndCol = FCaret.Col = endCol;
      FCaret.SelEndRow = FCaret.Row = endRow;
      FCaret.Selected = true;
      {
        const TFlagScope applying(FHistory.Applying);
        DeleteSelection();
      }
      MoveHead(src, dst, ukSelDelete, toUndo);
      // A replacement (a deletion and an insertion at the same place) goes
      // back as one step.
      if (!src.empty() && src.front().Column == storedCol && src.front().Row == storedRow &&
          src.front().Kind != ukInsert) {
        const std::uint8_t partner = src.front().Kind;
        const std::uint8_t as =
            partner == ukDelete || partner == ukOverwrite ? partner : std::uint8_t{ukSelDelete};
        // The deletion left the caret where both records point.
        ApplyInsertion(as, src.front().Text, FCaret.Col, FCaret.Row);
        MoveHead(src, dst, ukInsert, toUndo);
      }
    } else {
      ApplyInsertion(kind, src.front().Text, col, row);
      MoveHead(src, dst, ukInsert, toUndo);
    }
  }
  scope.reset();
  SetModified(!FHistory.Undo.empty() || FHistory.Truncated);
  FireChange();
}

void ZIvoVodu::Undo() {
  if (FHistory.Undo.empty() || FHistory.Budget == 0 || FHistory.Unrecorded) return;
  ApplyHead(FHistory.Undo, FHistory.Redo, false);
  if (!FHistory.RedoAvailable && !FHistory.Redo.empty()) {
    FHistory.RedoAvailable = true;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, true);
  }
}

void ZIvoVodu::Redo() {
  if (FHistory.Redo.empty() || FHistory.Unrecorded) return;
  ApplyHead(FHistory.Redo, FHistory.Undo, true);
  if (FHistory.Redo.empty() && FHistory.RedoAvailable) {
    FHistory.RedoAvailable = false;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
  }
}

// ---- edits shown but never recorded --------------------------------------------

// Bytes [from, to) of the text, by text offset.
std::string ZIvoVodu::TextAtOffsets(std::int64_t from, std::int64_t to) const {
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  PosAtOffset(from, c1, r1);
  PosAtOffset(to, c2, r2);
  return TextBetween(c1, r1, c2, r2);
}

// Called by the primitives before they change the text.
void ZIvoVodu::NoteUnrecorded(std::int64_t offset, std::int64_t removed, std::int64_t inserted) {
  const TNetChange::Reader read = [this](std::int64_t a, std::int64_t b) {
    return TextAtOffsets(a, b);
  };
  if (removed > 0) FHistory.Net.BeforeDelete(offset, removed, read);
  if (inserted > 0) FHistory.Net.BeforeInsert(offset, inserted, read);
}

void ZIvoVodu::BeginUnrecorded() {
  FHistory.Unrecorded = true;
  FHistory.ModifiedBefore = FModified;
  FHistory.Net.Reset();
  UndoRec = false;
}

bool ZIvoVodu::EndUnrecorded() {
  UndoRec = true;
  if (!FHistory.Unrecorded) return false;
  FHistory.Unrecorded = false;
  const bool unchanged = FHistory.Net.IsNothing(
      [this](std::int64_t a, std::int64_t b) { return TextAtOffsets(a, b); });
  FHistory.Net.Reset();
  if (unchanged)
    SetModified(FHistory.ModifiedBefore);
  else if (!FHistory.Undo.empty() || !FHistory.Redo.empty())
    DropHistory();
  return unchanged;
}
