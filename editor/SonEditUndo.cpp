// The undo and redo history of the editor engine (see SonEditUndo.h). Each
// edit leaves one record of the bytes it inserted or removed and where (in
// logical-line coordinates while wrapping), so that records stay valid when
// the rows are re-wrapped. Applying a record goes through the engine's
// primitives, unrecorded, inside one edit scope that repaints the page.
#include "editor/SonEditUndo.h"

#include "editor/SonEdit.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <optional>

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

void TUndoHistory::ShowModified(bool modified) {
  if (modified == FModified) return;
  FModified = modified;
  if (FEd.OnChangeModify) FEd.OnChangeModify(FEd, modified);
}

void TUndoHistory::SetModified(bool modified) {
  if (!modified) return MarkSaved();
  LoseSaved();
  ShowModified(true);
}

void TUndoHistory::MarkSaved() {
  FSavedAt = 0;
  ShowModified(false);
}

bool TUndoHistory::CanUndo() const {
  return !FUndo.empty() && FEd.UndoBuf() != 0;
}

void TUndoHistory::ClearRedo() {
  FRedo.clear();
  if (FRedoAvailable) {
    FRedoAvailable = false;
    if (FEd.OnChangeRedoMode) FEd.OnChangeRedoMode(FEd, false);
  }
}

// Drops the whole history, for when it can no longer be trusted to match the
// text (a record could not be kept). Modified stays true from then on.
void TUndoHistory::Drop() {
  FUndo.clear();
  FTotal = 0;
  FTruncated = true;
  LoseSaved();
  ClearRedo();
}

void TUndoHistory::Reset() {
  FUndo.clear();
  FRedo.clear();
  FTotal = 0;
  FTruncated = FRedoAvailable = FApplying = FReplaying = FUnrecorded = false;
  FNet.Reset();
  FSavedAt = 0;
  FModified = false;
  if (FEd.OnChangeModify) FEd.OnChangeModify(FEd, false);
  if (FEd.OnChangeRedoMode) FEd.OnChangeRedoMode(FEd, false);
}

// Drops the oldest undo records until `len` more bytes fit the budget;
// false when a record of `len` bytes cannot fit at all.
bool TUndoHistory::MakeRoom(std::int64_t len) {
  const int budget = FEd.UndoBuf();
  while (FTotal + len > budget && !FUndo.empty()) {
    FTotal -= static_cast<std::int64_t>(FUndo.back().Text.size());
    FUndo.pop_back();
    FTruncated = true;
  }
  // The saved text lay behind a record that went.
  if (FSavedAt && *FSavedAt > static_cast<long>(FUndo.size())) LoseSaved();
  return len <= budget;
}

// Records are kept in logical lines, so that undo finds its place whatever
// the wrap.
void TUndoHistory::ToLogicalPos(int &col, int &row) const {
  if (col != FKnown.col || row != FKnown.row) return FEd.ToLogicalPos(col, row);
#ifndef NDEBUG
  int c = col, r = row;
  FEd.ToLogicalPos(c, r);
  assert(c == FKnown.lineCol && r == FKnown.line);
#endif
  col = FKnown.lineCol;
  row = FKnown.line;
}

bool TUndoHistory::Record(std::uint8_t kind, std::string_view text, int col, int row) {
  if (text.empty()) return false;
  ShowModified(true);
  // Within an unrecorded span nothing is recorded, whatever UndoRec says: a
  // record made against the shown text would be replayed at the wrong place.
  if (FUnrecorded) return false;
  if (!FEd.UndoRec || FEd.UndoBuf() == 0) {
    // The edit goes unrecorded: older records would no longer match the text,
    // and no step leads back to the saved one.
    LoseSaved();
    if (!FUndo.empty() || !FRedo.empty()) Drop();
    return false;
  }
  const auto len = static_cast<std::int64_t>(text.size());
  bool kept = false;
  if (MakeRoom(len)) {
    try {
      TUndoRecord rec;
      rec.Kind = kind;
      rec.Text.assign(text);
      if (FEd.WordWrap()) ToLogicalPos(col, row);
      rec.Column = col;
      rec.Row = row;
      FUndo.push_front(std::move(rec));
      FTotal += len;
      kept = true;
      // A saved text among the redo records goes with them.
      if (FSavedAt && *FSavedAt < 0)
        LoseSaved();
      else if (FSavedAt)
        ++*FSavedAt;
    } catch (const std::bad_alloc &) {
      Drop();
      FEd.Host().ShowErrorBox("Error:OC001");
    }
  } else {
    FTruncated = true;
    LoseSaved();
  }
  ClearRedo();
  return kept;
}

// Moves the head of `src` to the head of `dst` as `kind`, keeping the undo
// total; a record that cannot be made empties `dst` (it would have a gap).
void TUndoHistory::MoveHead(TUndoList &src, TUndoList &dst, std::uint8_t kind, bool toUndo) {
  TUndoRecord rec = std::move(src.front());
  src.pop_front();
  const auto len = static_cast<std::int64_t>(rec.Text.size());
  if (!toUndo) FTotal -= len;
  // The text moved one record towards the redo end, or back.
  if (FSavedAt) *FSavedAt += toUndo ? 1 : -1;
  try {
    rec.Kind = kind;
    dst.push_front(std::move(rec));
    if (toUndo) FTotal += len;
  } catch (const std::bad_alloc &) {
    if (toUndo) {
      FUndo.clear();
      FTotal = 0;
      FTruncated = true;
      LoseSaved();
    } else {
      FRedo.clear();
      if (FSavedAt && *FSavedAt < 0) LoseSaved();
    }
    FEd.Host().ShowErrorBox(toUndo ? "Error:OC001_3" : "Error:OC001_2");
  }
}

void TUndoHistory::ApplyInsertion(std::uint8_t kind, const std::string &text, int col, int row) {
  if (kind == ukDelete || kind == ukOverwrite) {
    FEd.InsertKeepCaret(text, col, row); // the caret stays before the text
    return;
  }
  FEd.FCaret.Col = col;
  FEd.FCaret.Row = row;
  FEd.InsertRaw(text, ukInsert);
}

void TUndoHistory::ApplyHead(TUndoList &src, TUndoList &dst, bool toUndo) {
  TCaretSelection &caret = FEd.FCaret;
  FEd.RemoveSelectionState();
  // The record's edits are shown together, with the page repainted.
  std::optional<TEditScope> scope(std::in_place, FEd, TEditView::Page);
  const int storedCol = src.front().Column;
  const int storedRow = src.front().Row;
  int col = storedCol;
  int row = storedRow;
  if (FEd.WordWrap()) FEd.ToRowPos(col, row);
  FEd.ClampPos(col, row); // the record's exact byte place, within the text
  const std::uint8_t kind = src.front().Kind;
  {
    // The edits that apply the record go through the primitives unrecorded.
    const TFlagScope replaying(FReplaying);
    if (kind == ukInsert) {
      int endCol = 0, endRow = 0;
      FEd.PosAtOffset(FEd.TextOffset(col, row) + static_cast<std::int64_t>(src.front().Text.size()),
                      endCol, endRow);
      caret.AnchorCol = col;
      caret.AnchorRow = row;
      caret.SelEndCol = caret.Col = endCol;
      caret.SelEndRow = caret.Row = endRow;
      caret.Selected = true;
      {
        const TFlagScope applying(FApplying);
        FEd.DeleteSelection();
      }
      MoveHead(src, dst, ukSelDelete, toUndo);
      // A replacement (a deletion and an insertion at the same place) goes
      // back as one step; a save between the two (a deletion, a save, then
      // typing there) is a step of its own.
      if (!src.empty() && src.front().Column == storedCol && src.front().Row == storedRow &&
          src.front().Kind != ukInsert && !AtSaved()) {
        const std::uint8_t partner = src.front().Kind;
        const std::uint8_t as =
            partner == ukDelete || partner == ukOverwrite ? partner : std::uint8_t{ukSelDelete};
        // The deletion left the caret where both records point.
        ApplyInsertion(as, src.front().Text, caret.Col, caret.Row);
        MoveHead(src, dst, ukInsert, toUndo);
      }
    } else {
      ApplyInsertion(kind, src.front().Text, col, row);
      MoveHead(src, dst, ukInsert, toUndo);
    }
  }
  scope.reset();
  ShowModified(!AtSaved());
  FEd.FireChange();
}

void TUndoHistory::Undo() {
  if (FUndo.empty() || FEd.UndoBuf() == 0 || FUnrecorded) return;
  ApplyHead(FUndo, FRedo, false);
  if (!FRedoAvailable && !FRedo.empty()) {
    FRedoAvailable = true;
    if (FEd.OnChangeRedoMode) FEd.OnChangeRedoMode(FEd, true);
  }
}

void TUndoHistory::Redo() {
  if (FRedo.empty() || FUnrecorded) return;
  ApplyHead(FRedo, FUndo, true);
  if (FRedo.empty() && FRedoAvailable) {
    FRedoAvailable = false;
    if (FEd.OnChangeRedoMode) FEd.OnChangeRedoMode(FEd, false);
  }
}

// ---- edits shown but never recorded --------------------------------------------

// Bytes [from, to) of the text, by text offset.
std::string TUndoHistory::TextAtOffsets(std::int64_t from, std::int64_t to) const {
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  FEd.PosAtOffset(from, c1, r1);
  FEd.PosAtOffset(to, c2, r2);
  return FEd.TextBetween(c1, r1, c2, r2);
}

void TUndoHistory::NoteUnrecorded(std::int64_t offset, std::int64_t removed,
                                  std::int64_t inserted) {
  const TNetChange::Reader read = [this](std::int64_t a, std::int64_t b) {
    return TextAtOffsets(a, b);
  };
  if (removed > 0) FNet.BeforeDelete(offset, removed, read);
  if (inserted > 0) FNet.BeforeInsert(offset, inserted, read);
}

void TUndoHistory::BeginUnrecorded() {
  FUnrecorded = true;
  FModifiedBefore = FModified;
  FNet.Reset();
  FEd.UndoRec = false;
}

bool TUndoHistory::EndUnrecorded() {
  FEd.UndoRec = true;
  if (!FUnrecorded) return false;
  FUnrecorded = false;
  const bool unchanged =
      FNet.IsNothing([this](std::int64_t a, std::int64_t b) { return TextAtOffsets(a, b); });
  FNet.Reset();
  if (unchanged) {
    ShowModified(FModifiedBefore);
  } else {
    LoseSaved();
    if (!FUndo.empty() || !FRedo.empty()) Drop();
  }
  return unchanged;
}
