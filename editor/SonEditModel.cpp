// ZIvoVodu: caret, positions, selection and the editing operations.
#include "editor/SonEdit.h"

#include "editor/SonEditViewRules.h"
#include "jtext/jconvert.h"

#include <algorithm>

std::vector<std::string> SplitStoreRows(std::string_view text);

namespace {

bool HasRowBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos;
}

} // namespace

// ---- positions ------------------------------------------------------------------------

int ZIvoVodu::ByteKind(std::string_view row, int col) const {
  return ByteKindAt(row, col, SingleByteMode);
}

int ZIvoVodu::TextLength(int row) const {
  const std::string &r = FLines.Row(row);
  return static_cast<int>(RowEndsLine(r) ? r.size() - 2 : r.size());
}

std::int64_t ZIvoVodu::TextOffset(int col, int row) const {
  return FIndex.OffsetOfRow(row) + col;
}

void ZIvoVodu::PosAtOffset(std::int64_t offset, int &col, int &row) const {
  const int last = FLines.Count() - 1;
  row = std::min(FIndex.RowAtOffset(std::max<std::int64_t>(0, offset)), last);
  col = static_cast<int>(std::max<std::int64_t>(0, offset) - FIndex.OffsetOfRow(row));
}

void ZIvoVodu::ValidatePos(int &col, int &row, bool forward) const {
  const int last = FLines.Count() - 1;
  row = std::clamp(row, 0, last);
  const std::string &r = FLines.Row(row);
  const bool ends = RowEndsLine(r);
  const int len = static_cast<int>(r.size());
  const int textLen = ends ? len - 2 : len;
  col = std::max(0, col);
  if (ends && col > textLen) {
    // Inside or past a line end: after it going forward, else before it.
    if (forward && row < last) {
      row += 1;
      col = 0;
      return;
    }
    col = textLen;
  }
  col = std::min(col, len);
  // (The end of the row's text is always a place, even after a lone lead byte.)
  if (col < textLen && ByteKind(r, col) == bkTrail) col += forward ? 1 : -1;
  if (!ends && col >= len && row < last) {
    row += 1; // the end of a soft row is the start of the next
    col = 0;
  }
}

void ZIvoVodu::ClampPos(int &col, int &row) const {
  const int last = FLines.Count() - 1;
  row = std::clamp(row, 0, last);
  const std::string &r = FLines.Row(row);
  const int len = static_cast<int>(r.size());
  const bool ends = RowEndsLine(r);
  col = std::clamp(col, 0, ends ? len - 2 : len);
  if (!ends && col == len && row < last) {
    row += 1;
    col = 0;
  }
}

void ZIvoVodu::NormalizeCaret() {
  ValidatePos(FCaretCol, FCaretRow, false);
  ValidatePos(FAnchorCol, FAnchorRow, false);
  ValidatePos(FSelEndCol, FSelEndRow, false);
}

// ---- row edits ---------------------------------------------------------------------------

void ZIvoVodu::RowInsertBytes(int row, int col, std::string_view text) {
  std::string &r = FLines.RowRef(row);
  r.insert(static_cast<std::size_t>(col), text);
  FIndex.Set(row, RowEndsLine(r), static_cast<std::uint32_t>(r.size()));
}

void ZIvoVodu::RowEraseBytes(int row, int col, int n) {
  std::string &r = FLines.RowRef(row);
  r.erase(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
  FIndex.Set(row, RowEndsLine(r), static_cast<std::uint32_t>(r.size()));
}

bool ZIvoVodu::InsertRaw(std::string_view text) {
  const int row = FCaretRow;
  const int col = FCaretCol;
  if (!HasRowBreak(text)) {
    RowInsertBytes(row, col, text);
    FCaretCol = col + static_cast<int>(text.size());
    return false;
  }
  const std::string &r = FLines.Row(row);
  const std::size_t tailLen = r.size() - col;
  std::string all;
  all.reserve(r.size() + text.size());
  all.append(r, 0, col).append(text).append(r, col, std::string::npos);
  std::vector<std::string> pieces = SplitStoreRows(all);
  const int n = static_cast<int>(pieces.size());
  const int lastLen = static_cast<int>(pieces.back().size());
  RowsReplace(row, 1, std::move(pieces));
  FCaretRow = row + n - 1;
  FCaretCol = std::max(0, lastLen - static_cast<int>(tailLen));
  return n > 1;
}

void ZIvoVodu::AfterInsert(int firstRow, bool rowsAdded, bool show) {
  if (FWordWrap) {
    Rewrap(firstRow, FCaretRow, show, rowsAdded);
    return;
  }
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = FSelEndCol = FCaretCol;
  SetGoal();
  UpdateScrollBars();
  bool scrolled = false;
  if (show) scrolled = ScrollCaretIntoView(0);
  if (!scrolled) InvalidateRows(firstRow, rowsAdded ? -1 : firstRow);
  UpdateCaret();
}

void ZIvoVodu::AfterDelete(int row, bool rowsRemoved) {
  // An undo being applied needs the exact byte place (the partner record
  // goes there); otherwise the caret also steps off a trail byte.
  if (FApplying)
    ClampPos(FCaretCol, FCaretRow);
  else
    NormalizeCaret();
  if (FWordWrap) {
    Rewrap(row, row, true, rowsRemoved);
    return;
  }
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = FSelEndCol = FCaretCol;
  SetGoal();
  UpdateScrollBars();
  if (!ScrollCaretIntoView(0)) InvalidateRows(row, rowsRemoved ? -1 : row);
  UpdateCaret();
}

void ZIvoVodu::InsertKeepCaret(std::string_view text, int col, int row) {
  FCaretCol = col;
  FCaretRow = row;
  const bool added = InsertRaw(text);
  const int lastRow = FCaretRow;
  FCaretCol = col;
  FCaretRow = row;
  if (FWordWrap) {
    Rewrap(row, lastRow, false, added);
  } else {
    FAnchorRow = FSelEndRow = FCaretRow;
    FAnchorCol = FSelEndCol = FCaretCol;
    UpdateScrollBars();
    InvalidateRows(row, added ? -1 : row);
  }
}

void ZIvoVodu::InsertAtCaret(std::string_view text, bool show) {
  const int row = FCaretRow;
  const bool added = InsertRaw(text);
  AfterInsert(row, added, show);
}

void ZIvoVodu::FireChange() {
  if (OnChange) OnChange(*this);
}

// ---- typing and the editing keys -------------------------------------------------------------

// Joins soft rows after the caret row into it until `need` bytes follow the
// caret or the logical line ends there.
void ZIvoVodu::JoinAfterCaret(int need) {
  const int row = FCaretRow;
  int end = row;
  std::int64_t avail = static_cast<std::int64_t>(FLines.Row(row).size()) - FCaretCol;
  while (!FIndex.EndsLine(end) && end + 1 < FLines.Count() && avail < need + 2) {
    ++end;
    avail += FLines.Row(end).size();
  }
  if (end == row) return;
  std::string joined;
  for (int i = row; i <= end; ++i)
    joined += FLines.Row(i);
  RowsReplace(row, end - row + 1, {std::move(joined)});
}

void ZIvoVodu::TypeText(std::string_view text) {
  if (text.empty()) return;
  if (SelAvail()) DeleteSelection();
  std::string typed(text);
  const int row = FCaretRow;
  const int col = FCaretCol;
  if (!FInsertMode && !(FIndex.EndsLine(row) && col >= TextLength(row))) {
    const int t = static_cast<int>(typed.size());
    JoinAfterCaret(t + 1);
    const std::string &r = FLines.Row(row);
    const int d = TextLength(row) - col;
    int remove = std::min(d, t);
    if (t <= d && ByteKind(r, col + t - 1) == bkLead) {
      // The overwritten range would end on the first byte of a double-byte
      // character: remove the character and keep the column with a space.
      remove = std::min(d, t + 1);
      typed.push_back(' ');
    }
    if (remove > 0) {
      const std::string removed = r.substr(col, remove);
      RecordUndo(ukOverwrite, removed, col, row);
      RowEraseBytes(row, col, remove);
    }
  }
  RecordUndo(ukInsert, typed, col, row);
  const bool added = InsertRaw(typed);
  AfterInsert(row, added, true);
  const int step = std::max(1, HorzStep());
  while (FCaretX < 0 && FHorzOffset > 0) {
    FHorzOffset = std::max(0, FHorzOffset - step);
    FCaretX = XOfColumn(FCaretRow, FCaretCol) - FHorzOffset;
    FHost.InvalidateAll();
  }
  while (FCaretX > TextAreaWidth() && TextAreaWidth() > 0) {
    FHorzOffset += step;
    FCaretX = XOfColumn(FCaretRow, FCaretCol) - FHorzOffset;
    FHost.InvalidateAll();
  }
  UpdateCaret();
  FireChange();
}

void ZIvoVodu::KeyEnter() {
  if (SelAvail()) DeleteSelection();
  std::string text = "\r\n";
  if (AutoIndent) {
    const std::string &r = FLines.Row(FCaretRow);
    for (int i = 0; i < FCaretCol && static_cast<unsigned char>(r[i]) <= 0x20; ++i)
      text.push_back(r[i]);
  }
  RecordUndo(ukInsert, text, FCaretCol, FCaretRow);
  InsertAtCaret(text, true);
  if (!FWordWrap) {
    // The re-wrap does this with wrapping on: a caret that went into the
    // lower margin of the page takes the view one row down.
    const int rpp = RowsPerPage();
    if (FCaretRow >= FTopRow + rpp - PageMarginRows() && FCaretRow < FTopRow + rpp &&
        FTopRow < MaxTopRow()) {
      ++FTopRow;
      UpdateScrollBars();
      FHost.InvalidateAll();
      UpdateCaret();
    }
  }
  FireChange();
}

void ZIvoVodu::KeyTab() {
  if (SelAvail()) DeleteSelection();
  RecordUndo(ukInsert, "\t", FCaretCol, FCaretRow);
  InsertAtCaret("\t", true);
  FireChange();
}

bool ZIvoVodu::DeleteCharAtCaret(std::uint8_t kind) {
  const int row = FCaretRow;
  const int col = FCaretCol;
  const std::string &r = FLines.Row(row);
  if (col >= static_cast<int>(r.size()) || r[col] == '\0')
    return false; // the end-of-text marker stays
  if (r[col] == '\r') {
    RecordUndo(kind, r.substr(col, 2), col, row);
    std::string joined = r.substr(0, col);
    const bool hasNext = row + 1 < FLines.Count();
    if (hasNext) joined += FLines.Row(row + 1);
    RowsReplace(row, hasNext ? 2 : 1, {std::move(joined)});
    AfterDelete(row, true);
    return true;
  }
  const int n = ByteKind(r, col) == bkLead && col + 1 < TextLength(row) ? 2 : 1;
  RecordUndo(kind, r.substr(col, n), col, row);
  RowEraseBytes(row, col, n);
  const bool emptied = FLines.Row(row).empty() && row + 1 < FLines.Count();
  if (emptied) RowsReplace(row, 1, {});
  AfterDelete(row, emptied);
  return true;
}

void ZIvoVodu::KeyDelete() {
  if (SelAvail()) {
    DeleteSelection();
    FireChange();
    return;
  }
  if (DeleteCharAtCaret(ukDelete)) FireChange();
}

void ZIvoVodu::StepCaretBack() {
  if (FCaretCol == 0) {
    const std::string &prev = FLines.Row(--FCaretRow);
    const int len = static_cast<int>(prev.size());
    FCaretCol = RowEndsLine(prev) ? len - 2 : CharStartBefore(prev, len, SingleByteMode);
  } else {
    FCaretCol = CharStartBefore(FLines.Row(FCaretRow), FCaretCol, SingleByteMode);
  }
}

void ZIvoVodu::KeyBackSpace() {
  if (SelAvail()) {
    DeleteSelection();
    FireChange();
    return;
  }
  if (FCaretRow == 0 && FCaretCol == 0) return;
  StepCaretBack();
  DeleteCharAtCaret(ukBackSpace);
  FireChange();
}

void ZIvoVodu::DeleteWordRight() {
  if (FSelected) {
    DeleteSelection();
    FireChange();
    return;
  }
  DropAllSelected();
  const std::string &r = FLines.Row(FCaretRow);
  const char c = FCaretCol < static_cast<int>(r.size()) ? r[FCaretCol] : '\0';
  if (c == '\0') return;
  if (c == '\r' || c == '\t') {
    if (DeleteCharAtCaret(ukDelete)) FireChange();
    return;
  }
  int end = WordEndForward(r, FCaretCol, SingleByteMode);
  if (end <= FCaretCol) end = FCaretCol + CharLenAt(r, FCaretCol, SingleByteMode);
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = FCaretCol;
  FSelEndCol = std::min(end, TextLength(FCaretRow));
  FSelected = true;
  DeleteSelection();
  FireChange();
}

void ZIvoVodu::DeleteWordLeft() {
  if (FSelected) {
    DeleteSelection();
    FireChange();
    return;
  }
  DropAllSelected();
  if (FCaretRow == 0 && FCaretCol == 0) return;
  const std::string &r = FLines.Row(FCaretRow);
  if (FCaretCol == 0 || r[CharStartBefore(r, FCaretCol, SingleByteMode)] == '\t') {
    StepCaretBack();
    DeleteCharAtCaret(ukBackSpace);
    FireChange();
    return;
  }
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = WordStartBackward(r, FCaretCol, SingleByteMode);
  FSelEndCol = FCaretCol;
  FSelected = true;
  DeleteSelection();
  FireChange();
}

void ZIvoVodu::DropAllSelected() {
  if (!FAllSelected) return;
  FAllSelected = false;
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = FSelEndCol = FCaretCol;
  FHost.InvalidateAll();
}

// ---- selection ---------------------------------------------------------------------------------

void ZIvoVodu::SelectionRange(int &c1, int &r1, int &c2, int &r2) const {
  if (FAllSelected) {
    c1 = r1 = 0;
    r2 = FLines.Count() - 1;
    c2 = TextLength(r2);
    return;
  }
  c1 = FAnchorCol;
  r1 = FAnchorRow;
  c2 = FSelEndCol;
  r2 = FSelEndRow;
  if (r1 > r2 || (r1 == r2 && c1 > c2)) {
    std::swap(c1, c2);
    std::swap(r1, r2);
  }
}

std::string ZIvoVodu::TextBetween(int c1, int r1, int c2, int r2) const {
  if (r1 == r2) return FLines.Row(r1).substr(c1, std::max(0, c2 - c1));
  std::string out = FLines.Row(r1).substr(c1);
  for (int r = r1 + 1; r < r2; ++r)
    out += FLines.Row(r);
  out.append(FLines.Row(r2), 0, c2);
  return out;
}

void ZIvoVodu::DeleteRange(int c1, int r1, int c2, int r2) {
  if (r1 == r2) {
    RowEraseBytes(r1, c1, c2 - c1);
    if (FLines.Row(r1).empty() && r1 + 1 < FLines.Count()) RowsReplace(r1, 1, {});
    return;
  }
  std::string joined = FLines.Row(r1).substr(0, c1);
  joined.append(FLines.Row(r2), c2, std::string::npos);
  std::vector<std::string> rows;
  if (!joined.empty() || r2 + 1 >= FLines.Count()) rows.push_back(std::move(joined));
  RowsReplace(r1, r2 - r1 + 1, std::move(rows));
}

void ZIvoVodu::DeleteSelection() {
  if (!SelAvail()) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  SelectionRange(c1, r1, c2, r2);
  ClampPos(c1, r1);
  ClampPos(c2, r2);
  if (r1 > r2 || (r1 == r2 && c1 > c2)) {
    std::swap(c1, c2);
    std::swap(r1, r2);
  }
  const std::string text = TextBetween(c1, r1, c2, r2);
  FSelected = FAllSelected = false;
  if (!FApplying) RecordUndo(ukSelDelete, text, c1, r1);
  const int before = FLines.Count();
  DeleteRange(c1, r1, c2, r2);
  FCaretCol = FAnchorCol = FSelEndCol = c1;
  FCaretRow = FAnchorRow = FSelEndRow = r1;
  if (r1 >= FLines.Count()) {
    FCaretRow = FAnchorRow = FSelEndRow = FLines.Count() - 1;
    FCaretCol = FAnchorCol = FSelEndCol = 0;
  }
  AfterDelete(FCaretRow, FLines.Count() != before);
}

void ZIvoVodu::RemoveSelectionState() {
  if (!SelAvail()) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  const bool all = FAllSelected;
  SelectionRange(c1, r1, c2, r2);
  FSelected = FAllSelected = false;
  FAnchorRow = FSelEndRow = FCaretRow;
  FAnchorCol = FSelEndCol = FCaretCol;
  if (all)
    FHost.InvalidateAll();
  else
    InvalidateRows(r1, r2);
  FireCaretEvents();
}

void ZIvoVodu::SelectAll() {
  const int last = FLines.Count() - 1;
  if (last == 0 && FLines.Row(0).size() <= 2) return; // only the end-of-text marker
  FAllSelected = true;
  FSelected = false;
  FAnchorRow = FAnchorCol = 0;
  FSelEndRow = last;
  FSelEndCol = TextLength(last);
  InvalidateRows(FTopRow, -1);
  if (OnSelectionChange) OnSelectionChange(*this);
}

void ZIvoVodu::ClearSelection() {
  RemoveSelectionState();
}

void ZIvoVodu::SelectChars(int n) {
  const int last = FLines.Count() - 1;
  if (n > 0) {
    if (FCaretRow == last && FCaretCol >= TextLength(last)) return;
    FAnchorRow = FCaretRow;
    FAnchorCol = FCaretCol;
    int col = 0, row = 0;
    PosAtOffset(TextOffset(FCaretCol, FCaretRow) + n, col, row);
    ValidatePos(col, row, true);
    FCaretCol = col;
    FCaretRow = row;
  } else if (n < 0) {
    if (FCaretRow == 0 && FCaretCol == 0) return;
    FAnchorRow = FCaretRow;
    FAnchorCol = FCaretCol;
    int col = 0, row = 0;
    PosAtOffset(TextOffset(FCaretCol, FCaretRow) + n, col, row);
    ValidatePos(col, row, false);
    FCaretCol = col;
    FCaretRow = row;
  }
  FSelected = true;
  FAllSelected = false;
  FSelEndRow = FCaretRow;
  FSelEndCol = FCaretCol;
  InvalidateRows(std::min(FAnchorRow, FCaretRow), std::max(FAnchorRow, FCaretRow));
  ScrollCaretIntoView(0);
  UpdateCaret();
}

void ZIvoVodu::SetSelection(int anchorCol, int anchorRow, int endCol, int endRow) {
  RemoveSelectionState();
  const int last = FLines.Count() - 1;
  anchorRow = std::clamp(anchorRow, 0, last);
  endRow = std::clamp(endRow, 0, last);
  ValidatePos(anchorCol, anchorRow, false);
  const std::string &r = FLines.Row(endRow);
  if (RowEndsLine(r) && endCol == static_cast<int>(r.size()) && endRow < last) {
    endRow += 1;
    endCol = 0;
  }
  ValidatePos(endCol, endRow, false);
  FAnchorCol = anchorCol;
  FAnchorRow = anchorRow;
  FCaretCol = FSelEndCol = endCol;
  FCaretRow = FSelEndRow = endRow;
  FSelected = true;
  InvalidateRows(std::min(anchorRow, endRow), std::max(anchorRow, endRow));
  ScrollCaretIntoView(0);
  UpdateCaret();
}

bool ZIvoVodu::GetSelection(int &startCol, int &startRow, int &endRow, int &endCol) const {
  if (FAllSelected) {
    startCol = startRow = 0;
    endRow = FLines.Count() - 1;
    endCol = TextLength(endRow);
    return true;
  }
  if (!FSelected) {
    startCol = endCol = FCaretCol;
    startRow = endRow = FCaretRow;
    return false;
  }
  SelectionRange(startCol, startRow, endCol, endRow);
  if (endCol == 0 && endRow > 0) {
    endRow -= 1;
    endCol = static_cast<int>(FLines.Row(endRow).size());
  }
  return true;
}

std::string ZIvoVodu::SelText() const {
  if (FAllSelected) {
    std::string all = FLines.GetText();
    return all;
  }
  if (!FSelected) return {};
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  SelectionRange(c1, r1, c2, r2);
  return TextBetween(c1, r1, c2, r2);
}

int ZIvoVodu::SelLength() const {
  if (FAllSelected) return static_cast<int>(FIndex.TotalBytes() - 2);
  if (!FSelected) return 0;
  const std::int64_t a = TextOffset(FAnchorCol, FAnchorRow);
  const std::int64_t e = TextOffset(FSelEndCol, FSelEndRow);
  return static_cast<int>(a > e ? a - e : e - a);
}

void ZIvoVodu::SetSelText(std::string_view text) {
  if (SelAvail()) DeleteSelection();
  RecordUndo(ukInsert, text, FCaretCol, FCaretRow);
  InsertAtCaret(text, true);
  FireChange();
}

bool ZIvoVodu::MoveCaretTo(int col, int row, int scrollMode) {
  col = std::max(0, col);
  row = std::clamp(row, 0, FLines.Count() - 1);
  if (ByteKind(FLines.Row(row), col) == bkTrail) --col;
  RemoveSelectionState();
  ValidatePos(col, row, false);
  FCaretCol = FAnchorCol = FSelEndCol = col;
  FCaretRow = FAnchorRow = FSelEndRow = row;
  const bool scrolled = ScrollCaretIntoView(scrollMode);
  UpdateCaret();
  SetGoal();
  return scrolled;
}
