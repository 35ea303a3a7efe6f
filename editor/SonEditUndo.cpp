// ZIvoVodu: the undo and redo history. Each edit leaves one record of the
// bytes it inserted or removed and where (in logical-line coordinates while
// wrapping), so that records stay valid when the rows are re-wrapped.
#include "editor/SonEdit.h"

#include <algorithm>
#include <new>

void ZIvoVodu::SetModified(bool m) {
  if (m == FModified) return;
  FModified = m;
  if (OnChangeModify) OnChangeModify(*this, m);
}

void ZIvoVodu::ClearRedo() {
  FRedoList.clear();
  if (FRedoAvailable) {
    FRedoAvailable = false;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
  }
}

// Drops the whole history, for when it can no longer be trusted to match the
// text (a record could not be kept). Modified stays true from then on.
void ZIvoVodu::DropHistory() {
  FUndoList.clear();
  FUndoTotal = 0;
  FHistoryTruncated = true;
  ClearRedo();
}

void ZIvoVodu::ClearUndo() {
  FUndoList.clear();
  FRedoList.clear();
  FUndoTotal = 0;
  FApplying = false;
  FHistoryTruncated = false;
  FModified = false;
  if (OnChangeModify) OnChangeModify(*this, false);
  FRedoAvailable = false;
  if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
}

bool ZIvoVodu::RecordUndo(std::uint8_t kind, std::string_view text, int col, int row) {
  if (text.empty()) return false;
  SetModified(true);
  if (!UndoRec || FUndoBuf == 0) {
    // The edit goes unrecorded: older records would no longer match the text.
    if (!FUndoList.empty() || !FRedoList.empty()) DropHistory();
    return false;
  }
  const auto len = static_cast<std::int64_t>(text.size());
  const bool fits = len <= FUndoBuf;
  while (FUndoTotal + len > FUndoBuf && !FUndoList.empty()) {
    FUndoTotal -= static_cast<std::int64_t>(FUndoList.back().Text.size());
    FUndoList.pop_back();
    FHistoryTruncated = true;
  }
  bool kept = false;
  if (fits) {
    try {
      TUndoRecord rec;
      rec.Kind = kind;
      rec.Text.assign(text);
      if (FWordWrap) ToLogicalPos(col, row);
      rec.Column = col;
      rec.Row = row;
      FUndoList.push_front(std::move(rec));
      FUndoTotal += len;
      kept = true;
    } catch (const std::bad_alloc &) {
      DropHistory();
      FHost.ShowErrorBox("Error:OC001");
    }
  } else {
    FHistoryTruncated = true;
  }
  ClearRedo();
  return kept;
}

namespace {

template <class Dst>
void PushRecord(Dst &dst, std::uint8_t kind, int col, int row, std::string text) {
  typename Dst::value_type rec;
  rec.Kind = kind;
  rec.Column = col;
  rec.Row = row;
  rec.Text = std::move(text);
  dst.push_front(std::move(rec));
}

} // namespace

// Moves the head of `src` to the head of `dst` as `kind`, keeping the undo
// total; a record that cannot be made empties `dst` (it would have a gap).
template <class Src, class Dst>
void ZIvoVodu::MoveHead(Src &src, Dst &dst, std::uint8_t kind, bool toUndo) {
  auto rec = std::move(src.front());
  src.pop_front();
  const auto len = static_cast<std::int64_t>(rec.Text.size());
  if (!toUndo) FUndoTotal -= len;
  try {
    PushRecord(dst, kind, rec.Column, rec.Row, std::move(rec.Text));
    if (toUndo) FUndoTotal += len;
  } catch (const std::bad_alloc &) {
    if (toUndo) {
      FUndoList.clear();
      FUndoTotal = 0;
      FHistoryTruncated = true;
    } else {
      FRedoList.clear();
    }
    FHost.ShowErrorBox(toUndo ? "Error:OC001_3" : "Error:OC001_2");
  }
}

void ZIvoVodu::ApplyInsertion(std::uint8_t kind, const std::string &text, int col, int row) {
  if (kind == ukDelete || kind == ukOverwrite) {
    InsertKeepCaret(text, col, row); // the caret stays before the text
    return;
  }
  FCaretCol = col;
  FCaretRow = row;
  const bool added = InsertRaw(text);
  AfterInsert(row, added, false);
}

template <class Src, class Dst> void ZIvoVodu::ApplyHead(Src &src, Dst &dst, bool toUndo) {
  RemoveSelectionState();
  const int storedCol = src.front().Column;
  const int storedRow = src.front().Row;
  int col = storedCol;
  int row = storedRow;
  if (FWordWrap) ToRowPos(col, row);
  ClampPos(col, row); // the record's exact byte place, within the text
  const std::uint8_t kind = src.front().Kind;
  if (kind == ukInsert) {
    int endCol = 0, endRow = 0;
    PosAtOffset(TextOffset(col, row) + static_cast<std::int64_t>(src.front().Text.size()), endCol,
                endRow);
    FAnchorCol = col;
    FAnchorRow = row;
    FSelEndCol = FCaretCol = endCol;
    FSelEndRow = FCaretRow = endRow;
    FSelected = true;
    FApplying = true;
    try {
      DeleteSelection();
    } catch (...) {
      FApplying = false;
      throw;
    }
    FApplying = false;
    MoveHead(src, dst, ukSelDelete, toUndo);
    // A replacement (a deletion and an insertion at the same place) goes back
    // as one step.
    if (!src.empty() && src.front().Column == storedCol && src.front().Row == storedRow &&
        src.front().Kind != ukInsert) {
      const std::uint8_t partner = src.front().Kind;
      const std::uint8_t as =
          partner == ukDelete || partner == ukOverwrite ? partner : std::uint8_t{ukSelDelete};
      // The deletion left the caret where both records point.
      ApplyInsertion(as, src.front().Text, FCaretCol, FCaretRow);
      MoveHead(src, dst, ukInsert, toUndo);
    }
  } else {
    ApplyInsertion(kind, src.front().Text, col, row);
    MoveHead(src, dst, ukInsert, toUndo);
  }
  NormalizeCaret();
  FAnchorCol = FSelEndCol = FCaretCol;
  FAnchorRow = FSelEndRow = FCaretRow;
  if (!ScrollCaretIntoView(0)) FHost.InvalidateAll();
  UpdateScrollBars();
  UpdateCaret();
  SetGoal();
  SetModified(!FUndoList.empty() || FHistoryTruncated);
  FireChange();
}

void ZIvoVodu::Undo() {
  if (FUndoList.empty() || FUndoBuf == 0) return;
  ApplyHead(FUndoList, FRedoList, false);
  if (!FRedoAvailable && !FRedoList.empty()) {
    FRedoAvailable = true;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, true);
  }
}

void ZIvoVodu::Redo() {
  if (FRedoList.empty()) return;
  ApplyHead(FRedoList, FUndoList, true);
  if (FRedoList.empty() && FRedoAvailable) {
    FRedoAvailable = false;
    if (OnChangeRedoMode) OnChangeRedoMode(*this, false);
  }
}
