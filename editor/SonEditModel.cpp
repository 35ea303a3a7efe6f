// ZIvoVodu: caret, positions, selection and the editing operations.
#include "editor/SonEdit.h"

#include "editor/SonEditViewRules.h"
#include "jtext/jconvert.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace {

// The length 2 is given explicitly because the zero byte would otherwise end the literal. A lone
// LF does not count as a break.
bool HasRowBreak(std::string_view text) {
  return text.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos;
}

} // namespace

// ---- positions ------------------------------------------------------------------------

int ZIvoVodu::ByteKind(std::string_view row, int col) const {
  return ByteKindAt(row, col, SingleByteMode);
}

// A row that ends a line carries two closing bytes, which are left out: "ab\r\n" gives 2. A soft
// row, cut by wrapping, counts whole.
int ZIvoVodu::TextLength(int row) const {
  const std::string_view r = FLines.Row(row);
  return static_cast<int>(TSonStrings::RowEndsLine(r) ? r.size() - 2 : r.size());
}

// The column is added unchecked, so it must belong to the row. With a first row of 4 bytes, column
// 2 of row 1 is offset 6.
std::int64_t ZIvoVodu::TextOffset(int col, int row) const {
  return FLineIndex.OffsetOfRow(row) + col;
}

// Negative offsets count as 0. An offset on a row boundary belongs to the later row. Past the end
// the row stops at the last one but the column does not: rows of 4 and 2 bytes turn offset 9 into
// row 1, column 5, so callers that need a real place must validate it.
void ZIvoVodu::PosAtOffset(std::int64_t offset, int &col, int &row) const {
  const int last = FLines.Count() - 1;
  row = std::min(FLineIndex.RowAtOffset(std::max<std::int64_t>(0, offset)), last);
  col = static_cast<int>(std::max<std::int64_t>(0, offset) - FLineIndex.OffsetOfRow(row));
}

// Turns any pair into a place where the caret may stand: not inside a line end, not on a trail
// byte, not at the end of a soft row that has a successor. `forward` picks the side to move to. In
// "ab\r\n", column 3 goes to the start of the next row when forward and to column 2 otherwise.
void ZIvoVodu::ValidatePos(int &col, int &row, bool forward) const {
  const int last = FLines.Count() - 1;
  row = std::clamp(row, 0, last);
  const std::string_view r = FLines.Row(row);
  const bool ends = TSonStrings::RowEndsLine(r);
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

// Unlike ValidatePos, this brings a position into range without looking at double-byte characters,
// so a column on a trail byte stays there. A column inside a line end goes back before it.
void ZIvoVodu::ClampPos(int &col, int &row) const {
  const int last = FLines.Count() - 1;
  row = std::clamp(row, 0, last);
  const std::string_view r = FLines.Row(row);
  const int len = static_cast<int>(r.size());
  const bool ends = TSonStrings::RowEndsLine(r);
  col = std::clamp(col, 0, ends ? len - 2 : len);
  if (!ends && col == len && row < last) {
    row += 1;
    col = 0;
  }
}

// The anchor and the selection end are corrected along with the caret, since an edit or a new wrap
// can leave any of the three on a row or column that is gone.
void ZIvoVodu::NormalizeCaret() {
  ValidatePos(FCaret.Col, FCaret.Row, false);
  ValidatePos(FCaret.AnchorCol, FCaret.AnchorRow, false);
  ValidatePos(FCaret.SelEndCol, FCaret.SelEndRow, false);
}

// ---- the two primitives ------------------------------------------------------------------

void ZIvoVodu::NotifyEdit(std::int64_t offset, std::int64_t removed, std::string_view inserted) {
  // InsertBytes and EraseBytes call this before they change the rows, so the observer still finds
  // the old text. `inserted` is a view of the caller's bytes, and an observer that keeps them must
  // copy them.
  if (OnTextChanged) OnTextChanged(*this, TTextEdit{offset, removed, inserted, false});
}

// The old length includes the two-byte end marker, which is not reported as text: 12 becomes 10,
// and an engine that held nothing gives 0.
void ZIvoVodu::NotifyReset(std::int64_t removed) {
  if (OnTextChanged)
    OnTextChanged(*this, TTextEdit{0, std::max<std::int64_t>(0, removed - 2), {}, true});
}

// Needs an open edit scope and a position inside the row, and leaves the caret alone. endCol and
// endRow receive the place just after the text. `known` is the text offset if the caller has it,
// negative if not. Returns whether rows were added.
bool ZIvoVodu::InsertBytes(int col, int row, std::string_view text, std::uint8_t kind, int &endCol,
                           int &endRow, std::int64_t known) {
  if (text.empty()) {
    endCol = col;
    endRow = row;
    return false;
  }
  // While history is being replayed the edit is not recorded again. The record, the offset and the
  // notice all come before the change, because they describe positions in the old text.
  if (!FHistory.Replaying()) FHistory.Record(kind, text, col, row);
  const auto bytes = static_cast<std::int64_t>(text.size());
  const std::int64_t at = BeforeEdit(col, row, known);
  if (FHistory.InUnrecorded()) FHistory.NoteUnrecorded(at, 0, bytes);
  if (OnTextChanged) NotifyEdit(at, 0, text);
  if (!HasRowBreak(text)) {
    // Within the row: the common case of typing, one string insert.
    std::string &r = FLines.RowRef(row);
    r.insert(static_cast<std::size_t>(col), text);
    // The line index must follow each change of a row's bytes, or later offsets and line numbers
    // would be wrong.
    FLineIndex.Set(row, TSonStrings::RowEndsLine(r), static_cast<std::uint32_t>(r.size()));
    endCol = col + static_cast<int>(text.size());
    endRow = row;
    AfterEdit(col, row, at, bytes, 0, endCol, endRow);
    return false;
  }
  const std::string_view r = FLines.Row(row);
  // The tail is what follows the insertion point, and its length later locates the end of the
  // inserted text. Inserting "x\r\ny" at column 2 of "abcd\r\n" gives rows "abx\r\n" and
  // "ycd\r\n": the last has 5 bytes, the tail 4, so endCol is 1.
  const std::size_t tailLen = r.size() - col;
  std::string all;
  all.reserve(r.size() + text.size());
  all.append(r, 0, col).append(text).append(r, col, std::string::npos);
  std::vector<std::string> pieces = TSonStrings::SplitToRows(all);
  const int n = static_cast<int>(pieces.size());
  const int lastLen = static_cast<int>(pieces.back().size());
  // `r` is a view of the old row, so it must not be used after this call. All that is needed from
  // it has been copied into `all`.
  ReflowRows(row, 1, std::move(pieces));
  endRow = row + n - 1;
  endCol = std::max(0, lastLen - static_cast<int>(tailLen));
  AfterEdit(col, row, at, bytes, 0, endCol, endRow);
  return n > 1;
}

// The range is half open and must be in text order; callers sort the two ends first. An empty
// range within a row does nothing and records nothing. Returns whether the number of rows changed.
bool ZIvoVodu::EraseBytes(int c1, int r1, int c2, int r2, std::uint8_t kind, std::int64_t known) {
  if (r1 == r2 && c1 >= c2) return false;
  // The bytes are copied before they go: history needs them, and their count is the removed
  // length.
  const std::string text = TextBetween(c1, r1, c2, r2);
  if (!FHistory.Replaying()) FHistory.Record(kind, text, c1, r1);
  const auto removed = static_cast<std::int64_t>(text.size());
  const std::int64_t at = BeforeEdit(c1, r1, known);
  if (FHistory.InUnrecorded()) FHistory.NoteUnrecorded(at, removed, 0);
  if (OnTextChanged) NotifyEdit(at, removed, {});
  const int before = FLines.Count();
  if (r1 == r2) {
    std::string &r = FLines.RowRef(r1);
    r.erase(static_cast<std::size_t>(c1), static_cast<std::size_t>(c2 - c1));
    FLineIndex.Set(r1, TSonStrings::RowEndsLine(r), static_cast<std::uint32_t>(r.size()));
    if (r.empty() && r1 + 1 < FLines.Count()) ReflowRows(r1, 1, {}); // no empty rows
    AfterEdit(c1, r1, at, 0, removed, c1, r1);
    return FLines.Count() != before;
  }
  // What is left of the first and last rows becomes one row: erasing from column 1 of "ab\r\n" to
  // column 1 of the next row "cd\r\n" leaves "ad\r\n".
  std::string joined(FLines.Row(r1).substr(0, c1));
  joined.append(FLines.Row(r2), c2, std::string::npos);
  std::vector<std::string> rows;
  // When nothing is left the rows vanish altogether, except at the end of the text, where an empty
  // row is kept so that the store does not lose its last row.
  if (!joined.empty() || r2 + 1 >= FLines.Count()) rows.push_back(std::move(joined));
  ReflowRows(r1, r2 - r1 + 1, std::move(rows));
  AfterEdit(c1, r1, at, 0, removed, c1, r1);
  return FLines.Count() != before;
}

// Before an edit at (col, row): the edit scope's stretch becomes text
// offsets unless the edit goes on where the ones before it ended. Returns
// the edit's text offset when anyone needs it (the observers, an
// unrecorded span, a stretch of offsets), else -1.
std::int64_t ZIvoVodu::BeforeEdit(int col, int row, std::int64_t known) {
  assert(FBatch.Depth > 0 && "edits run inside an edit scope");
  TEditChange &change = FBatch.Change;
  // The conversion has to happen now, while the row numbers of the stretch still fit the text.
  // After this edit they might name other rows.
  if (!change.GoesOnAt(col, row))
    change.ToOffsets(TextOffset(change.FromCol, change.FromRow),
                     TextOffset(change.ToCol, change.ToRow));
  // Looking up an offset is skipped for plain typing with no observer. Once the stretch is held in
  // offsets, though, AfterEdit needs one for each edit.
  const bool wanted = OnTextChanged || FHistory.InUnrecorded() || !change.ByRows;
  if (!wanted || known >= 0) return known;
  return TextOffset(col, row);
}

void ZIvoVodu::AfterEdit(int col, int row, std::int64_t at, std::int64_t inserted,
                         std::int64_t removed, int endCol, int endRow) {
  TEditChange &change = FBatch.Change;
  // Widens the scope's stretch in whichever form it is held. One call reports either an insertion
  // or a removal, as InsertBytes passes 0 removed and EraseBytes 0 inserted.
  if (change.ByRows)
    change.Edited(col, row, endCol, endRow);
  else if (removed > 0)
    change.Erased(at, removed);
  else
    change.Inserted(at, inserted);
}

// Moves the caret behind the text but leaves the anchor and selection end where they were. The
// scope's end or the caller brings them along.
bool ZIvoVodu::InsertRaw(std::string_view text, std::uint8_t kind) {
  int col = 0, row = 0;
  const bool added = InsertBytes(FCaret.Col, FCaret.Row, text, kind, col, row);
  FCaret.Col = col;
  FCaret.Row = row;
  return added;
}

// A selection is dropped here, not replaced. OnChange fires after InsertAtCaret has closed its
// scope, so a handler called from outside other scopes finds the rows and view up to date.
void ZIvoVodu::InsertText(int col, int row, std::string_view text) {
  RemoveSelectionState();
  ClampPos(col, row);
  FCaret.Col = col;
  FCaret.Row = row;
  InsertAtCaret(text);
  FireChange();
}

void ZIvoVodu::DeleteRange(int startCol, int startRow, int endCol, int endRow) {
  RemoveSelectionState();
  ClampPos(startCol, startRow);
  ClampPos(endCol, endRow);
  // The ends are compared after clamping, since ClampPos may move one of them to the next row.
  if (endRow < startRow || (endRow == startRow && endCol < startCol)) {
    std::swap(startCol, endCol);
    std::swap(startRow, endRow);
  }
  ErasePositions(startCol, startRow, endCol, endRow, ukSelDelete);
  FireChange();
}

// ---- the edit scope ----------------------------------------------------------------------------

TEditScope::TEditScope(ZIvoVodu &ed, TEditView view)
    : FEd(ed), FExceptions(std::uncaught_exceptions()) {
  FEd.BeginEdit(view);
}

TEditScope::~TEditScope() noexcept(false) {
  // An equal count means the scope is left normally, and an error from EndEdit may go on to the
  // caller. A higher count means the stack is unwinding, where a second exception leaving the
  // destructor would end the program.
  if (std::uncaught_exceptions() == FExceptions) {
    FEd.EndEdit();
    return;
  }
  try {
    FEd.EndEdit();
  } catch (...) {
    // Left by an exception: that one goes on.
  }
}

void ZIvoVodu::BeginEdit(TEditView view) {
  // Only the outermost scope notes the row count and starts a new stretch. Inner ones add to it,
  // and an inner Page scope turns the whole batch into a Page one.
  if (FBatch.Depth++ == 0) {
    FBatch.View = view;
    FBatch.RowsBefore = FLines.Count();
    FBatch.Change = {};
  } else if (view == TEditView::Page) {
    FBatch.View = view;
  }
}

void ZIvoVodu::EndEdit() {
  // Closing an inner scope just lowers the depth, so several edits are wrapped and shown once.
  if (FBatch.Depth <= 0 || --FBatch.Depth > 0) return;
  // The stretch is taken out and cleared before ShowEdit runs, so showing works on a copy that a
  // new edit cannot alter.
  const TEditChange change = FBatch.Change;
  FBatch.Change = {};
  // A page scope shows the caret's place also when nothing changed (a
  // replace run that found nothing to replace).
  if (change.Changed || FBatch.View == TEditView::Page)
    ShowEdit(FBatch.View, change, FLines.Count() != FBatch.RowsBefore);
}

void ZIvoVodu::ShowEdit(TEditView view, const TEditChange &change, bool rowsMoved) {
  // Without a change the stretch is the caret's row alone. Offsets are turned back into rows only
  // now, when the batch is over and the rows no longer move under them.
  int r1 = FCaret.Row, r2 = FCaret.Row;
  if (change.Changed && change.ByRows) {
    r1 = change.FromRow;
    r2 = change.ToRow;
  } else if (change.Changed) {
    int col = 0;
    PosAtOffset(change.From, col, r1);
    PosAtOffset(change.To, col, r2);
  }
  if (view == TEditView::Page) {
    // The wrap comes first because it may move rows. The caret is then corrected against the new
    // rows before anything scrolls to it.
    if (FWordWrap && change.Changed) FWrap.Rewrap(r1, r2, false, true);
    NormalizeCaret();
    FCaret.Collapse();
    if (!ScrollCaretIntoView(0)) FHost.InvalidateAll();
    UpdateScrollBars();
    UpdateCaret();
    SetGoal();
    return;
  }
  if (FWordWrap) {
    FWrap.Rewrap(r1, r2, true, rowsMoved);
    return;
  }
  FCaret.Collapse();
  SetGoal();
  UpdateScrollBars();
  // If the number of rows changed, those below have shifted too, so -1 asks for everything from r1
  // down. Otherwise the edited rows are enough.
  if (!ScrollCaretIntoView(0)) InvalidateRows(r1, rowsMoved ? -1 : r2);
  UpdateCaret();
}

// The caret after an erase: an undo being applied needs the exact byte
// place (the partner record goes there); otherwise the caret also steps off
// a trail byte.
void ZIvoVodu::AfterErase() {
  if (FHistory.Applying())
    ClampPos(FCaret.Col, FCaret.Row);
  else
    NormalizeCaret();
}

// The caret stays before the inserted text (undo of a Delete or an
// overwrite).
void ZIvoVodu::InsertKeepCaret(std::string_view text, int col, int row) {
  FCaret.Col = col;
  FCaret.Row = row;
  InsertRaw(text, ukInsert);
  FCaret.Col = col;
  FCaret.Row = row;
}

// The scope lets this be called alone. Inside a caller's scope it only nests, and the view is
// shown when the outer one closes.
void ZIvoVodu::InsertAtCaret(std::string_view text) {
  const TEditScope scope(*this);
  InsertRaw(text, ukInsert);
}

void ZIvoVodu::FireChange() {
  if (OnChange) OnChange(*this);
}

// ---- typing and the editing keys -------------------------------------------------------------

// Joins soft rows after the caret row into it until `need` bytes follow the
// caret or the logical line ends there.
void ZIvoVodu::JoinAfterCaret(int need) {
  const int row = FCaret.Row;
  int end = row;
  std::int64_t avail = static_cast<std::int64_t>(FLines.Row(row).size()) - FCaret.Col;
  // The two extra bytes leave room for a line end after the needed text. With 1 byte after the
  // caret and need 2, a following 4-byte row is joined, giving 5, and the loop stops.
  while (!FLineIndex.EndsLine(end) && end + 1 < FLines.Count() && avail < need + 2) {
    ++end;
    avail += FLines.Row(end).size();
  }
  if (end == row) return;
  std::string joined;
  for (int i = row; i <= end; ++i)
    joined += FLines.Row(i);
  // Only the cuts between rows change, not the bytes, so nothing goes into history and no observer
  // is told.
  ReflowRows(row, end - row + 1, {std::move(joined)});
}

void ZIvoVodu::TypeText(std::string_view text) {
  if (text.empty()) return;
  {
    const TEditScope scope(*this);
    if (SelAvail()) DeleteSelection();
    std::string typed(text);
    // Read after DeleteSelection, which moves the caret.
    const int row = FCaret.Row;
    const int col = FCaret.Col;
    // Overwriting at the end of a line turns into plain inserting, so the line break is not typed
    // over.
    if (!FCaret.InsertMode && !(FLineIndex.EndsLine(row) && col >= TextLength(row))) {
      const int t = static_cast<int>(typed.size());
      JoinAfterCaret(t + 1);
      // Fetched after the join, which may have replaced the row.
      const std::string_view r = FLines.Row(row);
      const int d = TextLength(row) - col;
      int remove = std::min(d, t);
      // Typing "x" over a two-byte character with 3 bytes left in the line: t is 1, the byte at
      // the caret is a lead byte, so 2 bytes are removed and "x " goes in.
      if (t <= d && ByteKind(r, col + t - 1) == bkLead) {
        // The overwritten range would end on the first byte of a double-byte
        // character: remove the character and keep the column with a space.
        remove = std::min(d, t + 1);
        typed.push_back(' ');
      }
      if (remove > 0) EraseBytes(col, row, col + remove, row, ukOverwrite);
    }
    InsertRaw(typed, ukInsert);
  }
  // At least 1, so that both loops below make progress.
  const int step = std::max(1, HorzStep());
  while (FCaret.X < 0 && FHorzOffset > 0) {
    FHorzOffset = std::max(0, FHorzOffset - step);
    FCaret.X = XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset;
    FHost.InvalidateAll();
  }
  // With X 130, width 100 and step 20 the offset grows twice, to X 90. A view that has no width
  // yet is not scrolled.
  while (FCaret.X > TextAreaWidth() && TextAreaWidth() > 0) {
    FHorzOffset += step;
    FCaret.X = XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset;
    FHost.InvalidateAll();
  }
  UpdateCaret();
  FireChange();
}

void ZIvoVodu::KeyEnter() {
  {
    const TEditScope scope(*this);
    if (SelAvail()) DeleteSelection();
    std::string text = "\r\n";
    if (AutoIndent) {
      const std::string_view r = FLines.Row(FCaret.Row);
      // Copies the leading blanks, but not beyond the caret: in "\t  ab" with the caret at column
      // 2 the new line starts with a tab and one space. The caret bound also keeps out the row's
      // own CR, which is below 0x20 too.
      for (int i = 0; i < FCaret.Col && static_cast<unsigned char>(r[i]) <= 0x20; ++i)
        text.push_back(r[i]);
    }
    InsertAtCaret(text);
  }
  if (!FWordWrap) {
    // The re-wrap does this with wrapping on: a caret that went into the
    // lower margin of the page takes the view one row down.
    const int rpp = RowsPerPage();
    // With 20 rows per page, a margin of 2 and the top at 0, this holds for caret rows 18 and 19.
    if (FCaret.Row >= FTopRow + rpp - PageMarginRows() && FCaret.Row < FTopRow + rpp &&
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
  {
    const TEditScope scope(*this);
    if (SelAvail()) DeleteSelection();
    InsertAtCaret("\t");
  }
  FireChange();
}

bool ZIvoVodu::DeleteCharAtCaret(std::uint8_t kind) {
  const int row = FCaret.Row;
  const int col = FCaret.Col;
  const std::string_view r = FLines.Row(row);
  if (col >= static_cast<int>(r.size()) || r[col] == '\0')
    return false; // the end-of-text marker stays
  const TEditScope scope(*this);
  // A line end goes as a whole, from the CR to the start of the next row, so no lone LF is left
  // behind.
  if (r[col] == '\r') {
    // The line end: the next row joins this one.
    if (row + 1 < FLines.Count())
      EraseBytes(col, row, 0, row + 1, kind);
    else
      EraseBytes(col, row, static_cast<int>(r.size()), row, kind);
  } else {
    // A lead byte takes its partner along only if that lies before the line end. A lone lead byte
    // in front of CR is removed by itself.
    const int n = ByteKind(r, col) == bkLead && col + 1 < TextLength(row) ? 2 : 1;
    EraseBytes(col, row, col + n, row, kind);
  }
  AfterErase();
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

// Must not be called at the very start of the text, where there is no previous row; callers test
// for that. From column 0 it goes before the previous row's line end (column 2 of "ab\r\n"), or
// onto the last character of a soft row.
void ZIvoVodu::StepCaretBack() {
  if (FCaret.Col == 0) {
    const std::string_view prev = FLines.Row(--FCaret.Row);
    const int len = static_cast<int>(prev.size());
    FCaret.Col =
        TSonStrings::RowEndsLine(prev) ? len - 2 : CharStartBefore(prev, len, SingleByteMode);
  } else {
    FCaret.Col = CharStartBefore(FLines.Row(FCaret.Row), FCaret.Col, SingleByteMode);
  }
}

void ZIvoVodu::KeyBackSpace() {
  if (SelAvail()) {
    DeleteSelection();
    FireChange();
    return;
  }
  if (FCaret.Row == 0 && FCaret.Col == 0) return;
  // Backspace is a step back followed by deleting the character there, so double-byte characters
  // and line ends follow the same rules as Delete.
  StepCaretBack();
  DeleteCharAtCaret(ukBackSpace);
  FireChange();
}

void ZIvoVodu::DeleteWordRight() {
  if (FCaret.Selected) {
    DeleteSelection();
    FireChange();
    return;
  }
  // With the whole text selected, Selected is false, so the branch above is passed by: that
  // selection is given up here, not deleted.
  DropAllSelected();
  const std::string_view r = FLines.Row(FCaret.Row);
  const char c = FCaret.Col < static_cast<int>(r.size()) ? r[FCaret.Col] : '\0';
  if (c == '\0') return;
  if (c == '\r' || c == '\t') {
    if (DeleteCharAtCaret(ukDelete)) FireChange();
    return;
  }
  int end = WordEndForward(r, FCaret.Col, SingleByteMode);
  // If the word search does not get past the caret, one character is taken so that the key still
  // deletes something.
  if (end <= FCaret.Col) end = FCaret.Col + CharLenAt(r, FCaret.Col, SingleByteMode);
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = FCaret.Col;
  // The line end is kept out of the word. The stretch is then made a selection so that
  // DeleteSelection does the erasing and recording.
  FCaret.SelEndCol = std::min(end, TextLength(FCaret.Row));
  FCaret.Selected = true;
  DeleteSelection();
  FireChange();
}

void ZIvoVodu::DeleteWordLeft() {
  if (FCaret.Selected) {
    DeleteSelection();
    FireChange();
    return;
  }
  DropAllSelected();
  if (FCaret.Row == 0 && FCaret.Col == 0) return;
  const std::string_view r = FLines.Row(FCaret.Row);
  // At the start of a row or just behind a tab there is no word to take, so the key acts as
  // Backspace.
  if (FCaret.Col == 0 || r[CharStartBefore(r, FCaret.Col, SingleByteMode)] == '\t') {
    StepCaretBack();
    DeleteCharAtCaret(ukBackSpace);
    FireChange();
    return;
  }
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = WordStartBackward(r, FCaret.Col, SingleByteMode);
  FCaret.SelEndCol = FCaret.Col;
  FCaret.Selected = true;
  DeleteSelection();
  FireChange();
}

void ZIvoVodu::DropAllSelected() {
  // Ends only a select-all, folding it onto the caret. Unlike RemoveSelectionState it fires no
  // caret events.
  if (!FCaret.AllSelected) return;
  FCaret.AllSelected = false;
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
  FHost.InvalidateAll();
}

// ---- selection ---------------------------------------------------------------------------------

void ZIvoVodu::SelectionRange(int &c1, int &r1, int &c2, int &r2) const {
  // Gives the ends in text order whichever way the selection was made. A select-all is worked out
  // afresh from the current rows, without the end marker.
  if (FCaret.AllSelected) {
    c1 = r1 = 0;
    r2 = FLines.Count() - 1;
    c2 = TextLength(r2);
    return;
  }
  c1 = FCaret.AnchorCol;
  r1 = FCaret.AnchorRow;
  c2 = FCaret.SelEndCol;
  r2 = FCaret.SelEndRow;
  if (r1 > r2 || (r1 == r2 && c1 > c2)) {
    std::swap(c1, c2);
    std::swap(r1, r2);
  }
}

// Expects text order and columns inside their rows: substr throws when c1 is past the row's end.
// Rows carry their own line ends, so joining them adds nothing, and soft rows run together as one
// line.
std::string ZIvoVodu::TextBetween(int c1, int r1, int c2, int r2) const {
  if (r1 == r2) return std::string(FLines.Row(r1).substr(c1, std::max(0, c2 - c1)));
  std::string out(FLines.Row(r1).substr(c1));
  for (int r = r1 + 1; r < r2; ++r)
    out += FLines.Row(r);
  out.append(FLines.Row(r2), 0, c2);
  return out;
}

void ZIvoVodu::DeleteSelection() {
  if (!SelAvail()) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  SelectionRange(c1, r1, c2, r2);
  ClampPos(c1, r1);
  ClampPos(c2, r2);
  // Sorted again because clamping may have moved either end.
  if (r1 > r2 || (r1 == r2 && c1 > c2)) {
    std::swap(c1, c2);
    std::swap(r1, r2);
  }
  // The flags go before the erase, so nothing that runs when the scope closes sees a selection of
  // text that is gone.
  FCaret.Selected = FCaret.AllSelected = false;
  ErasePositions(c1, r1, c2, r2, ukSelDelete);
}

// Erases [(c1, r1), (c2, r2)) (in text order, valid positions) and puts the
// caret at its start.
void ZIvoVodu::ErasePositions(int c1, int r1, int c2, int r2, std::uint8_t kind) {
  const TEditScope scope(*this);
  EraseBytes(c1, r1, c2, r2, kind);
  FCaret.Col = FCaret.AnchorCol = FCaret.SelEndCol = c1;
  FCaret.Row = FCaret.AnchorRow = FCaret.SelEndRow = r1;
  // The erase may have removed the last rows including r1. The caret then goes to the start of the
  // row that is now last.
  if (r1 >= FLines.Count()) {
    FCaret.Row = FCaret.AnchorRow = FCaret.SelEndRow = FLines.Count() - 1;
    FCaret.Col = FCaret.AnchorCol = FCaret.SelEndCol = 0;
  }
  AfterErase();
}

void ZIvoVodu::RemoveSelectionState() {
  if (!SelAvail()) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  const bool all = FCaret.AllSelected;
  // The range is read before the flags are cleared, since those rows still have to be repainted
  // without their highlight.
  SelectionRange(c1, r1, c2, r2);
  FCaret.Selected = FCaret.AllSelected = false;
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
  if (all)
    FHost.InvalidateAll();
  else
    InvalidateRows(r1, r2);
  FireCaretEvents();
}

void ZIvoVodu::SelectAll() {
  const int last = FLines.Count() - 1;
  if (last == 0 && FLines.Row(0).size() <= 2) return; // only the end-of-text marker
  FCaret.AllSelected = true;
  // The two flags exclude each other. The caret itself stays where it was, so selecting all does
  // not scroll.
  FCaret.Selected = false;
  FCaret.AnchorRow = FCaret.AnchorCol = 0;
  FCaret.SelEndRow = last;
  FCaret.SelEndCol = TextLength(last);
  InvalidateRows(FTopRow, -1);
  if (OnSelectionChange) OnSelectionChange(*this);
}

void ZIvoVodu::ClearSelection() {
  RemoveSelectionState();
}

// n counts bytes, a CR LF being two, and its sign gives the direction. n = 0 marks an empty
// selection at the caret.
void ZIvoVodu::SelectChars(int n) {
  const int last = FLines.Count() - 1;
  if (n > 0) {
    if (FCaret.Row == last && FCaret.Col >= TextLength(last)) return;
    FCaret.AnchorRow = FCaret.Row;
    FCaret.AnchorCol = FCaret.Col;
    int col = 0, row = 0;
    PosAtOffset(TextOffset(FCaret.Col, FCaret.Row) + n, col, row);
    // Rounding goes away from the start, so a character or line end hit in the middle is taken
    // whole: one byte forward from column 2 of "ab\r\n" ends at the next row's start.
    ValidatePos(col, row, true);
    FCaret.Col = col;
    FCaret.Row = row;
  } else if (n < 0) {
    if (FCaret.Row == 0 && FCaret.Col == 0) return;
    FCaret.AnchorRow = FCaret.Row;
    FCaret.AnchorCol = FCaret.Col;
    int col = 0, row = 0;
    PosAtOffset(TextOffset(FCaret.Col, FCaret.Row) + n, col, row);
    ValidatePos(col, row, false);
    FCaret.Col = col;
    FCaret.Row = row;
  }
  FCaret.Selected = true;
  FCaret.AllSelected = false;
  FCaret.SelEndRow = FCaret.Row;
  FCaret.SelEndCol = FCaret.Col;
  InvalidateRows(std::min(FCaret.AnchorRow, FCaret.Row), std::max(FCaret.AnchorRow, FCaret.Row));
  ScrollCaretIntoView(0);
  UpdateCaret();
}

void ZIvoVodu::SetSelection(int anchorCol, int anchorRow, int endCol, int endRow) {
  RemoveSelectionState();
  const int last = FLines.Count() - 1;
  anchorRow = std::clamp(anchorRow, 0, last);
  endRow = std::clamp(endRow, 0, last);
  ValidatePos(anchorCol, anchorRow, false);
  const std::string_view r = FLines.Row(endRow);
  // An end just behind the line break means the start of the next row. ValidatePos, going
  // backward, would otherwise put it before the break and lose the break from the selection.
  if (TSonStrings::RowEndsLine(r) && endCol == static_cast<int>(r.size()) && endRow < last) {
    endRow += 1;
    endCol = 0;
  }
  ValidatePos(endCol, endRow, false);
  FCaret.AnchorCol = anchorCol;
  FCaret.AnchorRow = anchorRow;
  FCaret.Col = FCaret.SelEndCol = endCol;
  FCaret.Row = FCaret.SelEndRow = endRow;
  FCaret.Selected = true;
  InvalidateRows(std::min(anchorRow, endRow), std::max(anchorRow, endRow));
  ScrollCaretIntoView(0);
  UpdateCaret();
}

// Mind the order of the results: endRow comes before endCol, unlike in SelectionRange. Without a
// selection both ends are the caret and the answer is false.
bool ZIvoVodu::GetSelection(int &startCol, int &startRow, int &endRow, int &endCol) const {
  if (FCaret.AllSelected) {
    startCol = startRow = 0;
    endRow = FLines.Count() - 1;
    endCol = TextLength(endRow);
    return true;
  }
  if (!FCaret.Selected) {
    startCol = endCol = FCaret.Col;
    startRow = endRow = FCaret.Row;
    return false;
  }
  SelectionRange(startCol, startRow, endCol, endRow);
  // An end at the start of a row is reported as the full end of the row before, so a selection of
  // whole lines does not seem to touch the next one.
  if (endCol == 0 && endRow > 0) {
    endRow -= 1;
    endCol = static_cast<int>(FLines.Row(endRow).size());
  }
  return true;
}

std::string ZIvoVodu::SelText() const {
  if (FCaret.AllSelected) {
    std::string all = FLines.GetText();
    return all;
  }
  if (!FCaret.Selected) return {};
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  SelectionRange(c1, r1, c2, r2);
  return TextBetween(c1, r1, c2, r2);
}

int ZIvoVodu::SelLength() const {
  if (FCaret.AllSelected) return static_cast<int>(FLineIndex.TotalBytes() - 2);
  if (!FCaret.Selected) return 0;
  // Taken from the line index without building the text. The anchor may lie behind the end, hence
  // the absolute difference.
  const std::int64_t a = TextOffset(FCaret.AnchorCol, FCaret.AnchorRow);
  const std::int64_t e = TextOffset(FCaret.SelEndCol, FCaret.SelEndRow);
  return static_cast<int>(a > e ? a - e : e - a);
}

void ZIvoVodu::SetSelText(std::string_view text) {
  {
    // One scope around both steps, so replacing the selection is shown once.
    const TEditScope scope(*this);
    if (SelAvail()) DeleteSelection();
    InsertAtCaret(text);
  }
  FireChange();
}

bool ZIvoVodu::MoveCaretTo(int col, int row, int scrollMode) {
  col = std::max(0, col);
  row = std::clamp(row, 0, FLines.Count() - 1);
  if (ByteKind(FLines.Row(row), col) == bkTrail) --col;
  // Comes before the caret is set, because it folds the old selection onto the caret's present
  // place.
  RemoveSelectionState();
  ValidatePos(col, row, false);
  FCaret.Col = FCaret.AnchorCol = FCaret.SelEndCol = col;
  FCaret.Row = FCaret.AnchorRow = FCaret.SelEndRow = row;
  const bool scrolled = ScrollCaretIntoView(scrollMode);
  UpdateCaret();
  SetGoal();
  return scrolled;
}

// ---- rows and logical lines ----------------------------------------------------------

void ZIvoVodu::ToLogicalPos(int &col, int &row) const {
  const int count = FLines.Count();
  row = std::clamp(row, 0, count - 1);
  const int line = FLineIndex.LineEndsBefore(row);
  const int first = std::min(FLineIndex.FirstRowOfLine(line), row);
  col += static_cast<int>(FLineIndex.OffsetOfRow(row) - FLineIndex.OffsetOfRow(first));
  row = line;
}

void ZIvoVodu::ToRowPos(int &col, int &row) const {
  const int count = FLines.Count();
  const int first = std::min(FLineIndex.FirstRowOfLine(std::max(0, row)), count - 1);
  // A negative column is handed back unchanged with the line's first row.
  if (col < 0) {
    row = first;
    return;
  }
  const std::int64_t at = FLineIndex.OffsetOfRow(first) + col;
  const int r = std::min(FLineIndex.RowAtOffset(at), count - 1);
  col = static_cast<int>(at - FLineIndex.OffsetOfRow(r));
  row = r;
}
