// Keyboard, mouse, wheel, scroll requests, focus, resizing and the text drag
// of the editor engine.

#include "editor/SonEditInput.h"

#include "editor/SonEdit.h"
#include "editor/SonEditViewRules.h"
#include "jtext/jconvert.h"
#include "plat/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Runs an input handler; a failure is shown in the host's error box and the
// control carries on.
template <class F> void Guarded(TSonEditHost &host, F &&f) {
  // Nothing is rolled back: steps after the failing one are skipped, and state set before it
  // stays, apart from what a FlagScope restores.
  try {
    f();
  } catch (const std::exception &e) {
    host.ShowErrorBox(e.what());
  } catch (...) {
    host.ShowErrorBox("Error:OC006");
  }
}

// Sets a flag for the length of a scope. It restores the earlier value, not false, so a nested
// scope does not clear the flag of the outer one, and it does so on an exception too.
struct FlagScope {
  bool &flag;
  bool saved;
  explicit FlagScope(bool &f) : flag(f), saved(f) { flag = true; }
  ~FlagScope() { flag = saved; }
};

} // namespace

// ---- keys

void TSonEditInput::KeyDown(WORD key, TShiftState shift) {
  Guarded(FEd.FHost, [&] {
    if (FEd.OnKeyDown) FEd.OnKeyDown(FEd, key, shift);
    // Tested after the event has run, so a key that is 0 by then does nothing more.
    if (key == 0) return;
    // During a text drag keys do not reach DoKey: Escape ends the drag, Ctrl shows the copy
    // cursor, and the rest are swallowed so that the text and selection stay as the drag found
    // them.
    if (FDragging) {
      if (key == VK_ESCAPE) {
        CancelDrag();
      } else if (key == VK_CONTROL || HasCtrl(shift)) {
        FEd.FHost.SetCursor(2);
        FDragCursorSwitched = true;
      }
      return;
    }
    // VScroll reads this flag: a scroll request that arrives while a key is handled counts as
    // coming from the key and may move the caret even with CaretScrollFix on.
    FlagScope inKey(FInKeyHandler);
    DoKey(key, shift);
  });
}

void TSonEditInput::KeyUp(WORD key, TShiftState shift) {
  Guarded(FEd.FHost, [&] {
    // Ends the run counted by MoveUp and MoveDown, so the next press starts again with single-row
    // steps.
    FKeyRepeat = 0;
    if (FEd.OnKeyUP) FEd.OnKeyUP(FEd, key, shift);
    // Ctrl was let go during the drag, so the cursor goes back from copy to the one the drag began
    // with.
    if (FDragging && FDragCursorSwitched && !HasCtrl(shift)) {
      FEd.FHost.SetCursor(FDragCursorSaved);
      FDragCursorSwitched = false;
    }
  });
}

void TSonEditInput::KeyPress(unsigned char ch, TShiftState shift) {
  Guarded(FEd.FHost, [&] {
    char key = static_cast<char>(ch);
    if (FEd.OnKeyPress) FEd.OnKeyPress(FEd, key);
    if (key == 0 || FEd.ReadOnly || FDragging) return;
    if (!IsTypedByte(static_cast<unsigned char>(key), shift)) return;
    FEd.TypeText(std::string(1, key));
    // Typing moves the caret sideways, so the column that later vertical moves aim for is taken
    // anew.
    FEd.SetGoal();
  });
}

void TSonEditInput::SysKeyDown(WORD key, TShiftState) {
  Guarded(FEd.FHost, [&] {
    if (FEd.CaretScrollFix && key == VK_MENU) FEd.ScrollCaretIntoView(0);
  });
}

void TSonEditInput::DoKey(WORD key, TShiftState shift) {
  const TKeyAction action = KeyActionFor(key, shift);
  // ReConvert passes this test and checks ReadOnly itself.
  if (FEd.ReadOnly && IsEditAction(action) && action != TKeyAction::ReConvert) return;
  if (FEd.CaretScrollFix && KeyBringsCaretIntoView(key, action)) FEd.ScrollCaretIntoView(0);
  if (IsCaretMove(action)) {
    // Each move is framed by BeginCaretMove, which fixes the anchor while the caret is still at
    // its old place, and EndCaretMove, which extends or drops the selection. A move made outside
    // this frame would leave the anchor behind.
    BeginCaretMove();
    switch (action) {
    case TKeyAction::CharLeft:
      MoveLeft(false);
      break;
    case TKeyAction::WordLeft:
      MoveLeft(true);
      break;
    case TKeyAction::CharRight:
      MoveRight(false);
      break;
    case TKeyAction::WordRight:
      MoveRight(true);
      break;
    case TKeyAction::RowUp:
      MoveUp();
      break;
    case TKeyAction::RowDown:
      MoveDown();
      break;
    case TKeyAction::RowHome:
      MoveHome();
      break;
    case TKeyAction::RowEnd:
      MoveEnd();
      break;
    case TKeyAction::TextHome:
      MoveTextHome();
      break;
    case TKeyAction::TextEnd:
      MoveTextEnd();
      break;
    case TKeyAction::PageUp:
      MovePage(-1);
      break;
    case TKeyAction::PageDown:
      MovePage(1);
      break;
    default:
      break;
    }
    // A held mouse selection extends just as Shift does, so arrow keys pressed meanwhile do not
    // drop it.
    EndCaretMove(HasShift(shift) || FMouseSelecting);
    return;
  }
  switch (action) {
  case TKeyAction::DeleteBack:
    FEd.KeyBackSpace();
    break;
  case TKeyAction::DeleteWordBack:
    FEd.DeleteWordLeft();
    break;
  case TKeyAction::DeleteChar:
    FEd.KeyDelete();
    break;
  case TKeyAction::DeleteWordAfter:
    FEd.DeleteWordRight();
    break;
  case TKeyAction::Cut:
    FEd.CutToClipboard();
    break;
  case TKeyAction::Copy:
    FEd.CopyToClipboard();
    break;
  case TKeyAction::Paste:
    FEd.PasteFromClipboard();
    break;
  case TKeyAction::SelectAll:
    FEd.SelectAll();
    break;
  case TKeyAction::Undo:
    FEd.Undo();
    break;
  case TKeyAction::InsertTab:
    FEd.KeyTab();
    break;
  case TKeyAction::NewLine:
    FEd.KeyEnter();
    break;
  case TKeyAction::ClearHit:
    FEd.ClearHit();
    break;
  case TKeyAction::ReConvert:
    ReConvert();
    break;
  case TKeyAction::ToggleInsert:
    FEd.FCaret.InsertMode = !FEd.FCaret.InsertMode;
    // The mode is switched before the event, which is given the new value.
    if (FEd.OnChangeInsMode) FEd.OnChangeInsMode(FEd, FEd.FCaret.InsertMode);
    break;
  default:
    break;
  }
  // Reached by the editing commands but not by caret moves, which returned above after
  // EndCaretMove had updated the underline.
  FEd.FPainter.UpdateGutterWidth();
  FEd.FPainter.UpdateUnderline();
}

void TSonEditInput::ReConvert() {
  // Needs a selection, a handler and writable text, and must not start inside a running
  // composition.
  if (!FEd.SelAvail() || FEd.FCaret.Composing || FEd.ReadOnly || !FEd.OnIMEReConvert) return;
  // The caret goes to the selection's start, the anchor to its end.
  const bool anchorFirst =
      FEd.FCaret.AnchorRow < FEd.FCaret.Row ||
      (FEd.FCaret.AnchorRow == FEd.FCaret.Row && FEd.FCaret.AnchorCol < FEd.FCaret.Col);
  // Select All is left alone here, as it has no anchor of its own. After the swap the selection
  // end must follow the caret, or the range from anchor to end would be empty.
  if (FEd.FCaret.Selected && anchorFirst) {
    std::swap(FEd.FCaret.AnchorRow, FEd.FCaret.Row);
    std::swap(FEd.FCaret.AnchorCol, FEd.FCaret.Col);
    FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    FEd.InvalidateRows(FEd.FCaret.Row, FEd.FCaret.AnchorRow);
  }
  FEd.ScrollCaretIntoView(0);
  FEd.UpdateCaret();
  FEd.OnIMEReConvert(FEd);
}

// ---- caret moves and the selection

void TSonEditInput::BeginCaretMove() {
  // An existing selection keeps its anchor, so that a further Shift move extends it from the same
  // point. Without one the anchor starts at the caret.
  if (FEd.SelAvail()) return;
  FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
}

void TSonEditInput::EndCaretMove(bool extend) {
  if (extend) {
    // The old end is needed for repainting: when the end goes from row 5 to row 8, rows 5 to 8
    // change their look, while the rows nearer the anchor do not.
    const int oldEnd = FEd.FCaret.SelEndRow;
    if (FEd.FCaret.AllSelected) {
      // Select-all becomes an ordinary selection from the start.
      FEd.FCaret.AllSelected = false;
      FEd.FCaret.AnchorRow = FEd.FCaret.AnchorCol = 0;
      FEd.InvalidateRows(FEd.FTopRow, -1);
    }
    FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    // Moving back on to the anchor leaves an empty range, which does not count as a selection.
    FEd.FCaret.Selected = FEd.FCaret.AnchorRow != FEd.FCaret.SelEndRow ||
                          FEd.FCaret.AnchorCol != FEd.FCaret.SelEndCol;
    FEd.InvalidateRows(std::min(oldEnd, FEd.FCaret.Row), std::max(oldEnd, FEd.FCaret.Row));
  } else {
    if (FEd.SelAvail()) FEd.RemoveSelectionState();
    FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  }
  FEd.FCaret.PrevSelEndRow = FEd.FCaret.SelEndRow;
  FEd.FCaret.PrevSelEndCol = FEd.FCaret.SelEndCol;
  FEd.UpdateCaret();
  FEd.FPainter.UpdateUnderline();
}

void TSonEditInput::ScrollRowsWithView(int delta) {
  const int step = LimitVertStep(delta, FEd.FTopRow, FEd.MaxTopRow());
  // Nothing moved, so nothing is repainted; this happens at the ends of the text.
  if (step == 0) return;
  FEd.FTopRow += step;
  FEd.FHost.InvalidateRect({0, FEd.FTopMargin, FEd.FClientWidth, FEd.FClientHeight});
  FEd.UpdateScrollBars();
}

void TSonEditInput::SetHorzOffsetAndRepaint(int offset) {
  // Callers may pass a negative offset and rely on this: a 300 pixel row in a 600 pixel area gives
  // 0, which shows the row from its start.
  offset = std::max(0, offset);
  if (offset == FEd.FHorzOffset) return;
  FEd.FHorzOffset = offset;
  FEd.FHost.InvalidateAll();
  FEd.UpdateScrollBars();
}

void TSonEditInput::MoveLeft(bool word) {
  if (FEd.FCaret.Col == 0) {
    if (FEd.FCaret.Row == 0) return;
    // Measured before the caret changes rows, so it tells how close to the top the caret was.
    const bool nearTop = FEd.FCaret.Row - FEd.FTopRow <= FEd.PageMarginRows();
    --FEd.FCaret.Row;
    const std::string_view prev = FEd.FLines.Row(FEd.FCaret.Row);
    const int size = static_cast<int>(prev.size());
    // On a hard row the caret lands before the CR LF. On a soft row it lands before the last
    // character, because the end of that row is the same text place as the start it just left.
    FEd.FCaret.Col =
        TSonStrings::RowEndsLine(prev) ? size - 2 : CharStartBefore(prev, size, FEd.SingleByteMode);
    if (nearTop) ScrollRowsWithView(-1);
    const int width = FEd.XOfColumn(FEd.FCaret.Row, FEd.TextLength(FEd.FCaret.Row));
    // If the row is wider than the text area, the view shifts so that the caret stands CaretMargin
    // pixels from the right edge; otherwise it goes back to 0.
    const int x = FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col);
    SetHorzOffsetAndRepaint(
        width > FEd.TextAreaWidth() ? x - FEd.TextAreaWidth() + FEd.CaretMargin() : 0);
  } else {
    const std::string_view row = FEd.FLines.Row(FEd.FCaret.Row);
    // A tab just before the caret is passed as a single character even in a word move.
    const int before = CharStartBefore(row, FEd.FCaret.Col, FEd.SingleByteMode);
    FEd.FCaret.Col = word && row[before] != '\t'
                         ? WordStartBackward(row, FEd.FCaret.Col, FEd.SingleByteMode)
                         : before;
    // Scrolls left in steps until the caret is in view. The step is at least 1, so the loop ends
    // even when HorzStep is 0.
    while (FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col) - FEd.FHorzOffset < 0 &&
           FEd.FHorzOffset > 0)
      SetHorzOffsetAndRepaint(FEd.FHorzOffset - std::max(1, FEd.HorzStep()));
  }
  FEd.SetGoal();
}

void TSonEditInput::MoveRight(bool word) {
  const std::string_view row = FEd.FLines.Row(FEd.FCaret.Row);
  const int len = FEd.TextLength(FEd.FCaret.Row);
  const bool last = FEd.FCaret.Row == FEd.RowCount() - 1;
  // Must come before the byte at the caret is read and taken for a character.
  if (last && FEd.FCaret.Col >= len) return; // at the end-of-text marker
  const unsigned char ch = static_cast<unsigned char>(row[FEd.FCaret.Col]);
  int col;
  if (FEd.FCaret.Col >= len) {
    // Steps over both bytes of CR LF: in "abc" with its line end, col 3 becomes 5, which is past
    // len and so leads to the next row.
    col = len + 2; // over the line end
  } else if (word && ch != '\r' && ch != '\t' && ch != '\0') {
    col = WordEndForward(row, FEd.FCaret.Col, FEd.SingleByteMode);
  } else {
    col = FEd.FCaret.Col + CharLenAt(row, FEd.FCaret.Col, FEd.SingleByteMode);
  }
  const bool soft = !TSonStrings::RowEndsLine(row);
  // A hard row is left only from its line end, but a soft row as soon as its last character is
  // passed: in a soft row of 80 bytes, col 79 plus one goes to column 0 of the next row. The last
  // row has no successor, so there the caret stays.
  if ((col > len && !soft) || (soft && col >= static_cast<int>(row.size()) && !last)) {
    ++FEd.FCaret.Row;
    FEd.FCaret.Col = 0;
    SetHorzOffsetAndRepaint(0);
    if (FEd.FCaret.Row > FEd.FTopRow + FEd.RowsPerPage() - FEd.PageMarginRows())
      ScrollRowsWithView(1);
  } else {
    FEd.FCaret.Col = std::min(col, len);
    // Scrolls right until the caret clears the right margin. The last two conditions stop the loop
    // when the step is 0 or when the offset has reached the caret, as in a very narrow window.
    while (FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col) - FEd.FHorzOffset >
               FEd.TextAreaWidth() - FEd.CaretMargin() &&
           FEd.HorzStep() > 0 && FEd.FHorzOffset < FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col))
      SetHorzOffsetAndRepaint(FEd.FHorzOffset + FEd.HorzStep());
  }
  FEd.SetGoal();
}

// The caret to the column nearest the goal x in its (new) row.
void TSonEditInput::CaretToGoal() {
  // GoalX is read but not set here, so going down through a short row and on to a long one brings
  // the caret back to its earlier x.
  FEd.FCaret.Col = FEd.ColumnAtX(FEd.FCaret.Row, FEd.FCaret.GoalX);
  FEd.ValidatePos(FEd.FCaret.Col, FEd.FCaret.Row, false);
}

void TSonEditInput::MoveRows(int delta) {
  const int row = std::clamp(FEd.FCaret.Row + delta, 0, FEd.RowCount() - 1);
  // At the first or last row the clamp leaves the row as it is, and the column is not touched
  // either.
  if (row == FEd.FCaret.Row) return;
  FEd.FCaret.Row = row;
  CaretToGoal();
  const int x = FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col) - FEd.FHorzOffset;
  // Puts a caret that left the view one HorzStep from the right edge: caret at 900, area 600 and
  // step 10 give offset 310, so it shows at 590.
  if (x < 0 || x > FEd.TextAreaWidth())
    SetHorzOffsetAndRepaint(x + FEd.FHorzOffset - FEd.TextAreaWidth() + FEd.HorzStep());
}

void TSonEditInput::MoveDown() {
  // Near the bottom the view scrolls along with the caret instead of the caret moving alone.
  if (FEd.FCaret.Row >= FEd.FTopRow + FEd.RowsPerPage() - FEd.PageMarginRows()) {
    // Positive counts are downward repeats, negative ones upward, so a change of direction starts
    // at 1. The fifth repeat in a row switches from one row to ScrollStep.
    FKeyRepeat = std::max(FKeyRepeat, 0) + 1;
    // A result of 0 means the view is already at its end; then the caret alone goes on towards the
    // last row.
    if (ApplyVertStep(FKeyRepeat > 4 ? FEd.ScrollStep : 1, true, true) != 0) return;
  }
  MoveRows(1);
}

void TSonEditInput::MoveUp() {
  if (FEd.FCaret.Row < FEd.FTopRow + FEd.PageMarginRows()) {
    // The mirror of MoveDown: from 3 the count goes to -1, and from -5 on the step is ScrollStep.
    FKeyRepeat = std::min(FKeyRepeat, 0) - 1;
    if (ApplyVertStep(-(FKeyRepeat < -4 ? FEd.ScrollStep : 1), true, true) != 0) return;
  }
  MoveRows(-1);
}

void TSonEditInput::MoveHome() {
  FEd.FCaret.Col = 0;
  SetHorzOffsetAndRepaint(0);
  FEd.SetGoal();
}

void TSonEditInput::MoveEnd() {
  const int len = FEd.TextLength(FEd.FCaret.Row);
  if (FEd.FCaret.Row == FEd.RowCount() - 1 && FEd.FCaret.Col >= len) return;
  FEd.FCaret.Col = len;
  // When the row fits into the text area this is negative and becomes 0.
  SetHorzOffsetAndRepaint(FEd.XOfColumn(FEd.FCaret.Row, len) - FEd.TextAreaWidth() +
                          FEd.CaretMargin());
  FEd.ValidatePos(FEd.FCaret.Col, FEd.FCaret.Row, true);
  FEd.SetGoal();
}

void TSonEditInput::MoveTextHome() {
  // Fields are set directly and the whole view is repainted once, which is why a caret already at
  // the start returns first.
  if (FEd.FCaret.Row == 0 && FEd.FCaret.Col == 0) return;
  FEd.FCaret.Row = FEd.FCaret.Col = 0;
  FEd.FTopRow = 0;
  FEd.FHorzOffset = 0;
  FEd.SetGoal();
  FEd.UpdateScrollBars();
  FEd.FHost.InvalidateAll();
}

void TSonEditInput::MoveTextEnd() {
  const int last = FEd.RowCount() - 1;
  const int len = FEd.TextLength(last);
  if (FEd.FCaret.Row == last && FEd.FCaret.Col == len) return;
  FEd.FCaret.Row = last;
  FEd.FCaret.Col = len;
  FEd.FHorzOffset = std::max(0, FEd.XOfColumn(last, len) - FEd.TextAreaWidth() + FEd.CaretMargin());
  FEd.FTopRow = FEd.MaxTopRow();
  FEd.SetGoal();
  FEd.UpdateScrollBars();
  FEd.FHost.InvalidateAll();
}

void TSonEditInput::MovePage(int direction) {
  // Both limits of 1 matter: the inner one avoids a division by zero while there is no line pitch,
  // the outer one keeps a low window moving.
  const int page = std::max(1, FEd.TextAreaHeight() / std::max(1, FEd.FLinePitch));
  // The view goes first and leaves the caret, then the caret moves a full page. Thus the caret
  // still reaches the first or last row when the view can move no further.
  ApplyVertStep(direction * page, true, false);
  MoveRows(direction * page);
}

// ---- vertical and horizontal scrolling

int TSonEditInput::ApplyVertStep(int requested, bool fromKey, bool moveCaret) {
  // Returns the rows really scrolled; MoveUp and MoveDown take 0 as the sign to move the caret
  // alone.
  const int step = LimitVertStep(requested, FEd.FTopRow, FEd.MaxTopRow());
  if (step == 0) return 0;
  // With CaretScrollFix on, scrolling by bar or wheel leaves the caret at its text place, while
  // keys still take it along.
  const bool keepCaret = FEd.CaretScrollFix && !fromKey;
  // A caret already below the bottom margin stays on its row while the view catches up with it.
  const bool caretLow =
      requested > 0 && FEd.FCaret.Row - FEd.FTopRow > FEd.RowsPerPage() - FEd.PageMarginRows();
  FEd.FTopRow += step;
  FEd.FHost.InvalidateRect({0, FEd.FTopMargin, FEd.FClientWidth, FEd.FClientHeight});
  if (moveCaret && !keepCaret && !caretLow) {
    // Uses the requested step, not the limited one: asked for 5 rows with 2 left to scroll, the
    // caret still goes 5 rows on, at most to the last row.
    FEd.FCaret.Row = std::clamp(FEd.FCaret.Row + requested, 0, FEd.RowCount() - 1);
    CaretToGoal();
    // Without a selection the anchor must go along, or the next extending move would start from
    // the old row.
    if (!FEd.SelAvail()) {
      FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
      FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    }
  }
  FEd.UpdateScrollBars();
  FEd.UpdateCaret();
  return step;
}

int TSonEditInput::VScroll(int code, int thumbPos) {
  // A request that comes in while another is being carried out, for instance from the scroll bar
  // update, is dropped.
  if (FInVScroll) return 0;
  FlagScope running(FInVScroll);
  int scrolled = 0;
  Guarded(FEd.FHost, [&] {
    const int repeat = FKeyRepeat > 4 || FKeyRepeat < -4 ? FEd.ScrollStep : 1;
    const int page = std::max(1, FEd.TextAreaHeight() / std::max(1, FEd.FLinePitch));
    int step = 0;
    switch (code) {
    case SB_LINEUP:
      step = -repeat;
      break;
    case SB_LINEDOWN:
      step = repeat;
      break;
    case SB_PAGEUP:
      step = -page;
      break;
    case SB_PAGEDOWN:
      step = page;
      break;
    case SB_THUMBTRACK:
      // The thumb counts in units of rows, and the step is the distance to the target: thumb 30
      // with unit 2 and top row 50 gives 10.
      step = thumbPos * VertScrollBarFor(FEd.RowCount(), FEd.RowsPerPage(), FEd.FTopRow).unit -
             FEd.FTopRow;
      break;
    case SB_TOP:
      step = -FEd.FTopRow;
      break;
    case SB_BOTTOM:
      step = FEd.MaxTopRow() - FEd.FTopRow;
      break;
    default:
      return;
    }
    scrolled = ApplyVertStep(step, FInKeyHandler, true);
    FEd.FPainter.UpdateUnderline();
  });
  return scrolled;
}

void TSonEditInput::HScroll(int code, int thumbPos) {
  Guarded(FEd.FHost, [&] {
    const int third = std::max(1, FEd.TextAreaWidth() / 3);
    int step = 0;
    switch (code) {
    case SB_LINELEFT:
      step = -FEd.HorzStep();
      break;
    case SB_LINERIGHT:
      step = FEd.HorzStep();
      break;
    case SB_PAGELEFT:
      step = -third;
      break;
    case SB_PAGERIGHT:
      step = third;
      break;
    case SB_THUMBTRACK:
      // As for the vertical thumb, but in pixels: the unit times the thumb position is the wanted
      // offset, less the present one.
      step = thumbPos *
                 HorzScrollBarFor(FEd.FPainter.WidestRow(), FEd.TextAreaWidth(), FEd.HorzStep(), 0)
                     .unit -
             FEd.FHorzOffset;
      break;
    default:
      return;
    }
    ApplyHorzStep(step);
  });
}

void TSonEditInput::ApplyHorzStep(int requested) {
  // The limit depends on the widest row known to the painter, not on the caret's row.
  const int step = LimitHorzStep(requested, FEd.FHorzOffset, FEd.FPainter.WidestRow(),
                                 FEd.TextAreaWidth(), FEd.HorzStep());
  if (step == 0) return;
  FEd.FHorzOffset += step;
  // The drawn text moves; the uncovered strip and the top strip (ruler) are
  // painted anew.
  FEd.FHost.ScrollRect({FEd.TextLeft(), FEd.FTopMargin, FEd.FClientWidth, FEd.FClientHeight}, -step,
                       0);
  FEd.FHost.InvalidateRect({0, 0, FEd.FClientWidth, FEd.FTopMargin});
  FEd.UpdateScrollBars();
  FEd.UpdateCaret();
}

void TSonEditInput::MouseWheel(int delta) {
  Guarded(FEd.FHost, [&] {
    const int notches = AccumulateWheel(FWheelRest, delta);
    // The wheel is played as single line scrolls, so each goes through the same limits as the
    // scroll bar: 2 notches with WheelStep 3 make 6 calls.
    const int n = std::abs(notches) * FEd.WheelStep;
    for (int i = 0; i < n; ++i)
      VScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  });
}

// ---- mouse

bool TSonEditInput::PosInSelection(int col, int row) const {
  if (!FEd.SelAvail()) return false;
  int c1, r1, c2, r2;
  FEd.SelectionRange(c1, r1, c2, r2);
  const auto before = [](int ra, int ca, int rb, int cb) {
    return ra < rb || (ra == rb && ca <= cb);
  };
  // Both ends count as inside, so a press or a drop exactly at an edge of the selection belongs to
  // it.
  return before(r1, c1, row, col) && before(row, col, r2, c2);
}

void TSonEditInput::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Guarded(FEd.FHost, [&] {
    // The right button leaves caret and selection alone, so the popup menu acts on what is
    // selected.
    if (button == mbRight) {
      if (FEd.OnMouseDown) FEd.OnMouseDown(FEd, button, shift, x, y);
      FEd.FHost.ShowPopupMenu({x, y});
      return;
    }
    if (button != mbLeft) {
      if (FEd.OnMouseDown) FEd.OnMouseDown(FEd, button, shift, x, y);
      return;
    }
    // Must come before the caret moves, so that the composed text lands where it was typed.
    if (FEd.FCaret.Composing) FEd.FHost.CompleteComposition();
    // The second press of a double click stops here, before it could move the caret or drop a
    // selection.
    if (shift & ssDouble) return;
    FEd.FHost.SetFocus();
    const plat::TPoint pos = FEd.PointToPos({x, y});
    // The margin begins 4 pixels left of the text. Once the view is scrolled sideways there is no
    // margin to press in, and the press counts as one in the text.
    const bool inText = x >= FEd.TextLeft() - 4 || FEd.FHorzOffset > 0;
    const bool inSelection = inText && PosInSelection(pos.x, pos.y);
    FMarginRow = -1;
    // Comes before the caret takes the pressed place, so a Shift click without a selection extends
    // from the old caret.
    BeginCaretMove();
    FEd.FCaret.Row = pos.y;
    FEd.FCaret.Col = pos.x;
    FMouseSelecting = true;
    // CaretScrollFix is off while the button is held, so that automatic scrolling can take the
    // caret along. The flag keeps a second press from saving the switched-off value as the
    // original.
    if (!FScrollFixSuspended) {
      FScrollFixSaved = FEd.CaretScrollFix;
      FScrollFixSuspended = true;
      FEd.CaretScrollFix = false;
    }
    FLastMouse = {x, y};
    FEd.FHost.StartTimer(ZIvoVodu::kAutoScrollTimer, ZIvoVodu::kAutoScrollInterval);
    // Shift is tested first: a Shift press inside the selection changes its end and starts no
    // drag.
    if (HasShift(shift)) {
      EndCaretMove(true);
    } else if (inSelection) {
      StartTextDrag();
    } else if (!inText) {
      SelectCaretRowFromMargin();
    } else {
      EndCaretMove(false);
    }
    FEd.SetGoal();
    if (FEd.OnMouseDown) FEd.OnMouseDown(FEd, button, shift, x, y);
  });
}

// A press in the margin selects the caret's row with its line end: the
// anchor goes after the line end (the next row's start; on the last row
// before the end-of-text marker) and the caret to column 0.
void TSonEditInput::SelectCaretRowFromMargin() {
  if (FEd.SelAvail()) FEd.RemoveSelectionState();
  FEd.FCaret.Col = 0;
  FMarginRow = FEd.FCaret.Row;
  int col = static_cast<int>(FEd.FLines.Row(FEd.FCaret.Row).size()), row = FEd.FCaret.Row;
  // For row 4 holding "abc" and CR LF the column is 5, the row's size, so the anchor becomes row
  // 5, column 0.
  NormalizeRangeEnd(col, row);
  FEd.ValidatePos(col, row, false);
  FEd.FCaret.AnchorRow = row;
  FEd.FCaret.AnchorCol = col;
  FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.FCaret.SelEndCol = 0;
  FEd.FCaret.Selected =
      FEd.FCaret.AnchorRow != FEd.FCaret.SelEndRow || FEd.FCaret.AnchorCol != FEd.FCaret.SelEndCol;
  FEd.InvalidateRows(FEd.FCaret.Row, FEd.FCaret.Row);
  FEd.UpdateCaret();
  FEd.FPainter.UpdateUnderline();
}

void TSonEditInput::MouseMove(TShiftState shift, int x, int y) {
  Guarded(FEd.FHost, [&] {
    FLastMouse = {x, y};
    if (FMouseSelecting) {
      const TAutoScroll dir = AutoScrollFor(x, y,
                                            {FEd.FTopMargin, FEd.RowsPerPage(), FEd.FLinePitch,
                                             FEd.TextLeft(), FEd.FClientWidth, FEd.FHorzOffset});
      FAutoScrollDir = static_cast<int>(dir);
      // Outside the text area the timer moves the caret; following the pointer as well would move
      // it twice.
      if (dir == TAutoScroll::None) FollowPointer(x, y);
    }
    if (FEd.OnMouseMove) FEd.OnMouseMove(FEd, shift, x, y);
  });
}

void TSonEditInput::FollowPointer(int x, int y) {
  const plat::TPoint pos = FEd.PointToPos({x, y});
  // Small movements within one character change nothing and cause no repaint.
  if (pos.y == FEd.FCaret.Row && pos.x == FEd.FCaret.Col) return;
  // In a text drag only the caret moves, to show the drop place. The selection end stays, because
  // it marks the text being dragged.
  if (FDragging) {
    FEd.FCaret.Row = pos.y;
    FEd.FCaret.Col = pos.x;
    FEd.UpdateCaret();
    return;
  }
  BeginCaretMove();
  FEd.FCaret.Row = pos.y;
  FEd.FCaret.Col = pos.x;
  // Dragging down the margin from a selected row selects whole rows: the
  // anchor moves to the start of that row.
  if (FMarginRow >= 0 && x < FEd.TextLeft() - 4 && FEd.FHorzOffset == 0 &&
      FEd.FCaret.Row == FMarginRow + 1) {
    FEd.FCaret.AnchorRow = FMarginRow;
    FEd.FCaret.AnchorCol = 0;
  }
  EndCaretMove(true);
  FEd.SetGoal();
}

void TSonEditInput::AutoScrollTick() {
  // The timer starts with the press, but a tick acts only after MouseMove has set a direction.
  if (!FMouseSelecting) return;
  const auto dir = static_cast<TAutoScroll>(FAutoScrollDir);
  if (dir == TAutoScroll::None) return;
  BeginCaretMove();
  switch (dir) {
  case TAutoScroll::Down:
    MoveDown();
    break;
  case TAutoScroll::Up:
    MoveUp();
    break;
  case TAutoScroll::Right:
    // Stops at the end of the row's text, so a pointer held at the right edge does not carry the
    // caret over a line end. The left case stops at column 0 in the same way.
    if (FEd.FCaret.Col < FEd.TextLength(FEd.FCaret.Row)) MoveRight(false);
    break;
  case TAutoScroll::Left:
    if (FEd.FCaret.Col > 0) MoveLeft(false);
    break;
  default:
    break;
  }
  if (FDragging)
    FEd.UpdateCaret();
  else
    EndCaretMove(true);
}

void TSonEditInput::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Guarded(FEd.FHost, [&] {
    if (button == mbLeft && FMouseSelecting) {
      StopAutoScroll();
      if (FDragging) {
        // A release outside the client area gives the drag up instead of dropping at the nearest
        // text place.
        const bool outside = x < 0 || y < 0 || x >= FEd.FClientWidth || y >= FEd.FClientHeight;
        if (outside)
          CancelDrag();
        else
          EndTextDrag(HasCtrl(shift));
      }
      FMouseSelecting = false;
      FKeyRepeat = 0;
      // Done before the events below, so that handlers see CaretScrollFix with its own value.
      RestoreScrollFix();
      FEd.FPainter.UpdateUnderline();
    }
    if (FEd.OnMouseUp) FEd.OnMouseUp(FEd, button, shift, x, y);
    if (button == mbLeft && FEd.OnClick) FEd.OnClick(FEd);
  });
}

void TSonEditInput::DblClick() {
  Guarded(FEd.FHost, [&] {
    if (FEd.OnDblclick) FEd.OnDblclick(FEd);
  });
}

void TSonEditInput::StopAutoScroll() {
  FAutoScrollDir = static_cast<int>(TAutoScroll::None);
  FEd.FHost.StopTimer(ZIvoVodu::kAutoScrollTimer);
}

void TSonEditInput::RestoreScrollFix() {
  // Several paths may end one press, such as FinishDrag and then MouseUp; after the first this
  // does nothing.
  if (!FScrollFixSuspended) return;
  FEd.CaretScrollFix = FScrollFixSaved;
  FScrollFixSuspended = false;
}

void TSonEditInput::TimerFired(int id) {
  Guarded(FEd.FHost, [&] {
    if (id == ZIvoVodu::kAutoScrollTimer) {
      AutoScrollTick();
    } else if (id == ZIvoVodu::kReflowTimer) {
      // Stopped at once, so that one resize burst leads to one re-wrap. If the pending flag is
      // already cleared, there is nothing left to do.
      FEd.FHost.StopTimer(ZIvoVodu::kReflowTimer);
      if (!FEd.FReflowPending) return;
      FEd.FReflowPending = false;
      FEd.SetClientSize(FEd.FClientWidth, FEd.FClientHeight);
    }
  });
}

// ---- focus and size

void TSonEditInput::FocusIn() {
  Guarded(FEd.FHost, [&] {
    FHasFocus = true;
    // The caret is made, then placed, then shown, so it does not appear at an old place.
    FEd.FHost.CreateCaret(2, FEd.FCharHeight);
    FEd.UpdateCaret();
    FEd.FHost.ShowCaret();
    FEd.FHost.SetCompositionPos({FEd.CaretX(), FEd.CaretY()});
    if (FEd.OnEnter) FEd.OnEnter(FEd);
  });
}

void TSonEditInput::FocusOut() {
  Guarded(FEd.FHost, [&] {
    FHasFocus = false;
    StopAutoScroll();
    // CancelDrag also ends the mouse selection, so the next test concerns a plain selection still
    // being drawn with the mouse.
    if (FDragging) CancelDrag();
    if (FMouseSelecting) {
      FMouseSelecting = false;
      RestoreScrollFix();
    }
    FEd.FHost.HideCaret();
    if (FEd.OnExit) FEd.OnExit(FEd);
  });
}

void TSonEditInput::Resize(int width, int height) {
  Guarded(FEd.FHost, [&] {
    // Without automatic wrapping the width does not change the rows, so the new size is taken at
    // once.
    if (!(FEd.FWordWrap && FEd.FAutoWrap)) {
      FEd.SetClientSize(width, height);
      return;
    }
    // Re-wrapping follows the width: a burst of resizes re-wraps once, when
    // the host's zero timer fires (or at the next paint, whichever is first).
    FEd.FClientWidth = std::max(0, width);
    FEd.FClientHeight = std::max(0, height);
    FEd.FReflowPending = true;
    FEd.FHost.StartTimer(ZIvoVodu::kReflowTimer, 0);
  });
}

// ---- text drag

void TSonEditInput::StartTextDrag() {
  if (FEd.DragMode == TDragMode::dmManual) {
    bool canDrag = true;
    if (FEd.OnManualStartDrag)
      FEd.OnManualStartDrag(FEd, FEd.FCaret.AllSelected ? FEd.GetText() : FEd.SelText(), canDrag);
    // In manual mode a drag needs a handler that agrees. Otherwise the press acts as a plain
    // click: the selection goes and the caret stays at the pressed place.
    if (!FEd.OnManualStartDrag || !canDrag) {
      FEd.RemoveSelectionState();
      EndCaretMove(false);
      return;
    }
  }
  FDragging = true;
  FDragCursorSaved = FEd.DragCursor;
  FDragCursorSwitched = false;
  FEd.FHost.SetCursor(FEd.DragCursor);
  int c1, r1, c2, r2;
  FEd.SelectionRange(c1, r1, c2, r2);
  // The press has already moved the caret, so its earlier place is read from the selection end,
  // which MouseDown left alone.
  FDragOriginRow = FEd.FCaret.SelEndRow;
  FDragOriginCol = FEd.FCaret.SelEndCol;
  FEd.UpdateCaret();
}

void TSonEditInput::CancelDrag() {
  if (!FDragging) return;
  // Back to where the caret was when the drag began, unless the text was
  // changed meanwhile (then the origin means nothing).
  if (FEd.SelAvail()) {
    FEd.FCaret.Row = FDragOriginRow;
    FEd.FCaret.Col = FDragOriginCol;
  }
  // The rows may be new (a cancel from a reset of the text).
  FEd.ValidatePos(FEd.FCaret.Col, FEd.FCaret.Row, false);
  FinishDrag();
  FEd.UpdateCaret();
}

// Clears the mouse selection too, so that moves and ticks after the drag do not extend anything.
void TSonEditInput::FinishDrag() {
  FDragging = false;
  FMouseSelecting = false;
  FKeyRepeat = 0;
  StopAutoScroll();
  RestoreScrollFix();
  FEd.FHost.SetCursor(0);
  FDragCursorSwitched = false;
}

void TSonEditInput::EndTextDrag(bool copy) {
  // Saved first, because the caret is moved back and forth below.
  const int dropRow = FEd.FCaret.Row, dropCol = FEd.FCaret.Col;
  // The selection may have gone while dragging (the text was replaced).
  if (!FEd.SelAvail() || PosInSelection(dropCol, dropRow) || FEd.ReadOnly) {
    // Dropping on the selection itself, or on read-only text, changes no text: the selection goes
    // and the caret stays at the drop place.
    FinishDrag();
    FEd.RemoveSelectionState();
    EndCaretMove(false);
    return;
  }
  int c1, r1, c2, r2;
  FEd.SelectionRange(c1, r1, c2, r2);
  // Taken before the removal, which would leave nothing to insert.
  const std::string text = FEd.FCaret.AllSelected ? FEd.GetText() : FEd.TextBetween(c1, r1, c2, r2);
  // Ends the drag before the text is edited, so that a CancelDrag during the edit finds nothing to
  // undo.
  FinishDrag();
  if (copy) {
    // The selection state goes first, so that the insertion does not replace the original text.
    FEd.RemoveSelectionState();
    FEd.FCaret.Row = dropRow;
    FEd.FCaret.Col = dropCol;
    FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    FEd.SetSelText(text);
  } else {
    // Positions in logical lines, so that re-wrapping after the removal does
    // not move the drop point.
    int sc = c1, sr = r1, ec = c2, er = r2, dc = dropCol, dr = dropRow;
    NormalizeRangeEnd(ec, er);
    FEd.ToLogicalPos(sc, sr);
    FEd.ToLogicalPos(ec, er);
    FEd.ToLogicalPos(dc, dr);
    // The caret returns to its end of the selection before the selection is deleted.
    FEd.FCaret.Row = FDragOriginRow;
    FEd.FCaret.Col = FDragOriginCol;
    FEd.DeleteSelection();
    // The drop place dates from before the removal: with columns 3 to 7 of a line gone, a drop at
    // column 10 of that line belongs at 6.
    const TTextPos drop = AdjustForRemoval({sr, sc}, {er, ec}, {dr, dc});
    int col = drop.col, row = drop.line;
    // Back to rows as they are wrapped now, after the removal.
    FEd.ToRowPos(col, row);
    FEd.ValidatePos(col, row, false);
    FEd.FCaret.Row = row;
    FEd.FCaret.Col = col;
    FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    FEd.SetSelText(text);
  }
  // The dropped text is left unselected, with the anchor at the caret.
  FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  FEd.SetGoal();
  FEd.UpdateScrollBars();
  FEd.FHost.InvalidateAll();
  FEd.UpdateCaret();
}

// An end past a row's line end is the start of the next row.
void TSonEditInput::NormalizeRangeEnd(int &col, int &row) const {
  const std::string_view r = FEd.FLines.Row(row);
  // The last row is left out, having no next row. With "abc" and CR LF, col 5 moves on but col 3
  // stays.
  if (row + 1 < FEd.RowCount() && col >= static_cast<int>(r.size())) {
    ++row;
    col = 0;
  }
}

// ---- input method

void TSonEditInput::CompositionStart() {
  FEd.FCaret.Composing = true;
  if (!FEd.OnIMEChanging) return;
  if (FEd.CaretScrollFix) FEd.ScrollCaretIntoView(0);
  FEd.OnIMEChanging(FEd);
}

void TSonEditInput::CompositionResult(std::string_view sjis) {
  if (FEd.ReadOnly) return;
  // Rows hold CR LF only, so lone breaks in the composed text are turned into it first.
  const std::string text = ToCrLfLineBreaks(sjis);
  if (text.empty()) return;
  FEd.TypeText(text);
  FEd.SetGoal();
}

void TSonEditInput::CompositionEnd() {
  // Cleared before the event, because ReConvert refuses to run while it is set.
  FEd.FCaret.Composing = false;
  if (FEd.OnIMEChanged) FEd.OnIMEChanged(FEd);
}
