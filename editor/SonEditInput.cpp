// Keyboard, mouse, wheel, scroll requests, focus, resizing and the text drag
// of the editor engine.

#include "editor/SonEdit.h"
#include "editor/SonEditViewRules.h"
#include "plat/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Runs an input handler; a failure is shown in the host's error box and the
// control carries on.
template <class F> void Guarded(TSonEditHost &host, F &&f) {
  try {
    f();
  } catch (const std::exception &e) {
    host.ShowErrorBox(e.what());
  } catch (...) {
    host.ShowErrorBox("Error:OC006");
  }
}

struct FlagScope {
  bool &flag;
  bool saved;
  explicit FlagScope(bool &f) : flag(f), saved(f) { flag = true; }
  ~FlagScope() { flag = saved; }
};

} // namespace

// ---- keys

void ZIvoVodu::KeyDown(WORD key, TShiftState shift) {
  Guarded(FHost, [&] {
    if (OnKeyDown) OnKeyDown(*this, key, shift);
    if (key == 0) return;
    if (FDragging) {
      if (key == VK_ESCAPE) {
        CancelDrag();
      } else if (key == VK_CONTROL || HasCtrl(shift)) {
        FHost.SetCursor(2);
        FDragCursorSwitched = true;
      }
      return;
    }
    FlagScope inKey(FInKeyHandler);
    DoKey(key, shift);
  });
}

void ZIvoVodu::KeyUp(WORD key, TShiftState shift) {
  Guarded(FHost, [&] {
    FKeyRepeat = 0;
    if (OnKeyUP) OnKeyUP(*this, key, shift);
    if (FDragging && FDragCursorSwitched && !HasCtrl(shift)) {
      FHost.SetCursor(FDragCursorSaved);
      FDragCursorSwitched = false;
    }
  });
}

void ZIvoVodu::KeyPress(unsigned char ch, TShiftState shift) {
  Guarded(FHost, [&] {
    char key = static_cast<char>(ch);
    if (OnKeyPress) OnKeyPress(*this, key);
    if (key == 0 || ReadOnly || FDragging) return;
    if (!IsTypedByte(static_cast<unsigned char>(key), shift)) return;
    TypeText(std::string(1, key));
    SetGoal();
  });
}

void ZIvoVodu::SysKeyDown(WORD key, TShiftState) {
  Guarded(FHost, [&] {
    if (CaretScrollFix && key == VK_MENU) ScrollCaretIntoView(0);
  });
}

void ZIvoVodu::DoKey(WORD key, TShiftState shift) {
  const TKeyAction action = KeyActionFor(key, shift);
  if (ReadOnly && IsEditAction(action) && action != TKeyAction::ReConvert) return;
  if (CaretScrollFix && KeyBringsCaretIntoView(key, action)) ScrollCaretIntoView(0);
  if (IsCaretMove(action)) {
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
    EndCaretMove(HasShift(shift) || FMouseSelecting);
    return;
  }
  switch (action) {
  case TKeyAction::DeleteBack:
    KeyBackSpace();
    break;
  case TKeyAction::DeleteWordBack:
    DeleteWordLeft();
    break;
  case TKeyAction::DeleteChar:
    KeyDelete();
    break;
  case TKeyAction::DeleteWordAfter:
    DeleteWordRight();
    break;
  case TKeyAction::Cut:
    CutToClipboard();
    break;
  case TKeyAction::Copy:
    CopyToClipboard();
    break;
  case TKeyAction::Paste:
    PasteFromClipboard();
    break;
  case TKeyAction::SelectAll:
    SelectAll();
    break;
  case TKeyAction::Undo:
    Undo();
    break;
  case TKeyAction::InsertTab:
    KeyTab();
    break;
  case TKeyAction::NewLine:
    KeyEnter();
    break;
  case TKeyAction::ClearHit:
    ClearHit();
    break;
  case TKeyAction::ReConvert:
    ReConvert();
    break;
  case TKeyAction::ToggleInsert:
    FCaret.InsertMode = !FCaret.InsertMode;
    if (OnChangeInsMode) OnChangeInsMode(*this, FCaret.InsertMode);
    break;
  default:
    break;
  }
  FPainter.UpdateGutterWidth();
  FPainter.UpdateUnderline();
}

void ZIvoVodu::ReConvert() {
  if (!SelAvail() || FCaret.Composing || ReadOnly || !OnIMEReConvert) return;
  // The caret goes to the selection's start, the anchor to its end.
  const bool anchorFirst = FCaret.AnchorRow < FCaret.Row ||
                           (FCaret.AnchorRow == FCaret.Row && FCaret.AnchorCol < FCaret.Col);
  if (FCaret.Selected && anchorFirst) {
    std::swap(FCaret.AnchorRow, FCaret.Row);
    std::swap(FCaret.AnchorCol, FCaret.Col);
    FCaret.SelEndRow = FCaret.Row;
    FCaret.SelEndCol = FCaret.Col;
    InvalidateRows(FCaret.Row, FCaret.AnchorRow);
  }
  ScrollCaretIntoView(0);
  UpdateCaret();
  OnIMEReConvert(*this);
}

// ---- caret moves and the selection

void ZIvoVodu::BeginCaretMove() {
  if (SelAvail()) return;
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
}

void ZIvoVodu::EndCaretMove(bool extend) {
  if (extend) {
    const int oldEnd = FCaret.SelEndRow;
    if (FCaret.AllSelected) {
      // Select-all becomes an ordinary selection from the start.
      FCaret.AllSelected = false;
      FCaret.AnchorRow = FCaret.AnchorCol = 0;
      InvalidateRows(FTopRow, -1);
    }
    FCaret.SelEndRow = FCaret.Row;
    FCaret.SelEndCol = FCaret.Col;
    FCaret.Selected = FCaret.AnchorRow != FCaret.SelEndRow || FCaret.AnchorCol != FCaret.SelEndCol;
    InvalidateRows(std::min(oldEnd, FCaret.Row), std::max(oldEnd, FCaret.Row));
  } else {
    if (SelAvail()) RemoveSelectionState();
    FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
    FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
  }
  FCaret.PrevSelEndRow = FCaret.SelEndRow;
  FCaret.PrevSelEndCol = FCaret.SelEndCol;
  UpdateCaret();
  FPainter.UpdateUnderline();
}

void ZIvoVodu::ScrollRowsWithView(int delta) {
  const int step = LimitVertStep(delta, FTopRow, MaxTopRow());
  if (step == 0) return;
  FTopRow += step;
  FHost.InvalidateRect({0, FTopMargin, FClientWidth, FClientHeight});
  UpdateScrollBars();
}

void ZIvoVodu::SetHorzOffsetAndRepaint(int offset) {
  offset = std::max(0, offset);
  if (offset == FHorzOffset) return;
  FHorzOffset = offset;
  FHost.InvalidateAll();
  UpdateScrollBars();
}

void ZIvoVodu::MoveLeft(bool word) {
  if (FCaret.Col == 0) {
    if (FCaret.Row == 0) return;
    const bool nearTop = FCaret.Row - FTopRow <= PageMarginRows();
    --FCaret.Row;
    const std::string_view prev = FLines.Row(FCaret.Row);
    const int size = static_cast<int>(prev.size());
    FCaret.Col =
        TSonStrings::RowEndsLine(prev) ? size - 2 : CharStartBefore(prev, size, SingleByteMode);
    if (nearTop) ScrollRowsWithView(-1);
    const int width = XOfColumn(FCaret.Row, TextLength(FCaret.Row));
    const int x = XOfColumn(FCaret.Row, FCaret.Col);
    SetHorzOffsetAndRepaint(width > TextAreaWidth() ? x - TextAreaWidth() + CaretMargin() : 0);
  } else {
    const std::string_view row = FLines.Row(FCaret.Row);
    const int before = CharStartBefore(row, FCaret.Col, SingleByteMode);
    FCaret.Col =
        word && row[before] != '\t' ? WordStartBackward(row, FCaret.Col, SingleByteMode) : before;
    while (XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset < 0 && FHorzOffset > 0)
      SetHorzOffsetAndRepaint(FHorzOffset - std::max(1, HorzStep()));
  }
  SetGoal();
}

void ZIvoVodu::MoveRight(bool word) {
  const std::string_view row = FLines.Row(FCaret.Row);
  const int len = TextLength(FCaret.Row);
  const bool last = FCaret.Row == RowCount() - 1;
  if (last && FCaret.Col >= len) return; // at the end-of-text marker
  const unsigned char ch = static_cast<unsigned char>(row[FCaret.Col]);
  int col;
  if (FCaret.Col >= len) {
    col = len + 2; // over the line end
  } else if (word && ch != '\r' && ch != '\t' && ch != '\0') {
    col = WordEndForward(row, FCaret.Col, SingleByteMode);
  } else {
    col = FCaret.Col + CharLenAt(row, FCaret.Col, SingleByteMode);
  }
  const bool soft = !TSonStrings::RowEndsLine(row);
  if ((col > len && !soft) || (soft && col >= static_cast<int>(row.size()) && !last)) {
    ++FCaret.Row;
    FCaret.Col = 0;
    SetHorzOffsetAndRepaint(0);
    if (FCaret.Row > FTopRow + RowsPerPage() - PageMarginRows()) ScrollRowsWithView(1);
  } else {
    FCaret.Col = std::min(col, len);
    while (XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset > TextAreaWidth() - CaretMargin() &&
           HorzStep() > 0 && FHorzOffset < XOfColumn(FCaret.Row, FCaret.Col))
      SetHorzOffsetAndRepaint(FHorzOffset + HorzStep());
  }
  SetGoal();
}

// The caret to the column nearest the goal x in its (new) row.
void ZIvoVodu::CaretToGoal() {
  FCaret.Col = ColumnAtX(FCaret.Row, FCaret.GoalX);
  ValidatePos(FCaret.Col, FCaret.Row, false);
}

void ZIvoVodu::MoveRows(int delta) {
  const int row = std::clamp(FCaret.Row + delta, 0, RowCount() - 1);
  if (row == FCaret.Row) return;
  FCaret.Row = row;
  CaretToGoal();
  const int x = XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset;
  if (x < 0 || x > TextAreaWidth())
    SetHorzOffsetAndRepaint(x + FHorzOffset - TextAreaWidth() + HorzStep());
}

void ZIvoVodu::MoveDown() {
  if (FCaret.Row >= FTopRow + RowsPerPage() - PageMarginRows()) {
    FKeyRepeat = std::max(FKeyRepeat, 0) + 1;
    if (ApplyVertStep(FKeyRepeat > 4 ? ScrollStep : 1, true, true) != 0) return;
  }
  MoveRows(1);
}

void ZIvoVodu::MoveUp() {
  if (FCaret.Row < FTopRow + PageMarginRows()) {
    FKeyRepeat = std::min(FKeyRepeat, 0) - 1;
    if (ApplyVertStep(-(FKeyRepeat < -4 ? ScrollStep : 1), true, true) != 0) return;
  }
  MoveRows(-1);
}

void ZIvoVodu::MoveHome() {
  FCaret.Col = 0;
  SetHorzOffsetAndRepaint(0);
  SetGoal();
}

void ZIvoVodu::MoveEnd() {
  const int len = TextLength(FCaret.Row);
  if (FCaret.Row == RowCount() - 1 && FCaret.Col >= len) return;
  FCaret.Col = len;
  SetHorzOffsetAndRepaint(XOfColumn(FCaret.Row, len) - TextAreaWidth() + CaretMargin());
  ValidatePos(FCaret.Col, FCaret.Row, true);
  SetGoal();
}

void ZIvoVodu::MoveTextHome() {
  if (FCaret.Row == 0 && FCaret.Col == 0) return;
  FCaret.Row = FCaret.Col = 0;
  FTopRow = 0;
  FHorzOffset = 0;
  SetGoal();
  UpdateScrollBars();
  FHost.InvalidateAll();
}

void ZIvoVodu::MoveTextEnd() {
  const int last = RowCount() - 1;
  const int len = TextLength(last);
  if (FCaret.Row == last && FCaret.Col == len) return;
  FCaret.Row = last;
  FCaret.Col = len;
  FHorzOffset = std::max(0, XOfColumn(last, len) - TextAreaWidth() + CaretMargin());
  FTopRow = MaxTopRow();
  SetGoal();
  UpdateScrollBars();
  FHost.InvalidateAll();
}

void ZIvoVodu::MovePage(int direction) {
  const int page = std::max(1, TextAreaHeight() / std::max(1, FLinePitch));
  ApplyVertStep(direction * page, true, false);
  MoveRows(direction * page);
}

// ---- vertical and horizontal scrolling

int ZIvoVodu::ApplyVertStep(int requested, bool fromKey, bool moveCaret) {
  const int step = LimitVertStep(requested, FTopRow, MaxTopRow());
  if (step == 0) return 0;
  const bool keepCaret = CaretScrollFix && !fromKey;
  const bool caretLow = requested > 0 && FCaret.Row - FTopRow > RowsPerPage() - PageMarginRows();
  FTopRow += step;
  FHost.InvalidateRect({0, FTopMargin, FClientWidth, FClientHeight});
  if (moveCaret && !keepCaret && !caretLow) {
    FCaret.Row = std::clamp(FCaret.Row + requested, 0, RowCount() - 1);
    CaretToGoal();
    if (!SelAvail()) {
      FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
      FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
    }
  }
  UpdateScrollBars();
  UpdateCaret();
  return step;
}

int ZIvoVodu::VScroll(int code, int thumbPos) {
  if (FInVScroll) return 0;
  FlagScope running(FInVScroll);
  int scrolled = 0;
  Guarded(FHost, [&] {
    const int repeat = FKeyRepeat > 4 || FKeyRepeat < -4 ? ScrollStep : 1;
    const int page = std::max(1, TextAreaHeight() / std::max(1, FLinePitch));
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
      step = thumbPos * VertScrollBarFor(RowCount(), RowsPerPage(), FTopRow).unit - FTopRow;
      break;
    case SB_TOP:
      step = -FTopRow;
      break;
    case SB_BOTTOM:
      step = MaxTopRow() - FTopRow;
      break;
    default:
      return;
    }
    scrolled = ApplyVertStep(step, FInKeyHandler, true);
    FPainter.UpdateUnderline();
  });
  return scrolled;
}

void ZIvoVodu::HScroll(int code, int thumbPos) {
  Guarded(FHost, [&] {
    const int third = std::max(1, TextAreaWidth() / 3);
    int step = 0;
    switch (code) {
    case SB_LINELEFT:
      step = -HorzStep();
      break;
    case SB_LINERIGHT:
      step = HorzStep();
      break;
    case SB_PAGELEFT:
      step = -third;
      break;
    case SB_PAGERIGHT:
      step = third;
      break;
    case SB_THUMBTRACK:
      step =
          thumbPos * HorzScrollBarFor(FPainter.WidestRow(), TextAreaWidth(), HorzStep(), 0).unit -
          FHorzOffset;
      break;
    default:
      return;
    }
    ApplyHorzStep(step);
  });
}

void ZIvoVodu::ApplyHorzStep(int requested) {
  const int step =
      LimitHorzStep(requested, FHorzOffset, FPainter.WidestRow(), TextAreaWidth(), HorzStep());
  if (step == 0) return;
  FHorzOffset += step;
  // The drawn text moves; the uncovered strip and the top strip (ruler) are
  // painted anew.
  FHost.ScrollRect({TextLeft(), FTopMargin, FClientWidth, FClientHeight}, -step, 0);
  FHost.InvalidateRect({0, 0, FClientWidth, FTopMargin});
  UpdateScrollBars();
  UpdateCaret();
}

void ZIvoVodu::MouseWheel(int delta) {
  Guarded(FHost, [&] {
    const int notches = AccumulateWheel(FWheelRest, delta);
    const int n = std::abs(notches) * WheelStep;
    for (int i = 0; i < n; ++i)
      VScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  });
}

// ---- mouse

bool ZIvoVodu::PosInSelection(int col, int row) const {
  if (!SelAvail()) return false;
  int c1, r1, c2, r2;
  SelectionRange(c1, r1, c2, r2);
  const auto before = [](int ra, int ca, int rb, int cb) {
    return ra < rb || (ra == rb && ca <= cb);
  };
  return before(r1, c1, row, col) && before(row, col, r2, c2);
}

void ZIvoVodu::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Guarded(FHost, [&] {
    if (button == mbRight) {
      if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
      FHost.ShowPopupMenu({x, y});
      return;
    }
    if (button != mbLeft) {
      if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
      return;
    }
    if (FCaret.Composing) FHost.CompleteComposition();
    if (shift & ssDouble) return;
    FHost.SetFocus();
    const plat::TPoint pos = PointToPos({x, y});
    const bool inText = x >= TextLeft() - 4 || FHorzOffset > 0;
    const bool inSelection = inText && PosInSelection(pos.x, pos.y);
    FMarginRow = -1;
    BeginCaretMove();
    FCaret.Row = pos.y;
    FCaret.Col = pos.x;
    FMouseSelecting = true;
    if (!FScrollFixSuspended) {
      FScrollFixSaved = CaretScrollFix;
      FScrollFixSuspended = true;
      CaretScrollFix = false;
    }
    FLastMouse = {x, y};
    FHost.StartTimer(kAutoScrollTimer, kAutoScrollInterval);
    if (HasShift(shift)) {
      EndCaretMove(true);
    } else if (inSelection) {
      StartTextDrag();
    } else if (!inText) {
      SelectCaretRowFromMargin();
    } else {
      EndCaretMove(false);
    }
    SetGoal();
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
  });
}

// A press in the margin selects the caret's row with its line end: the
// anchor goes after the line end (the next row's start; on the last row
// before the end-of-text marker) and the caret to column 0.
void ZIvoVodu::SelectCaretRowFromMargin() {
  if (SelAvail()) RemoveSelectionState();
  FCaret.Col = 0;
  FMarginRow = FCaret.Row;
  int col = static_cast<int>(FLines.Row(FCaret.Row).size()), row = FCaret.Row;
  NormalizeRangeEnd(col, row);
  ValidatePos(col, row, false);
  FCaret.AnchorRow = row;
  FCaret.AnchorCol = col;
  FCaret.SelEndRow = FCaret.Row;
  FCaret.SelEndCol = 0;
  FCaret.Selected = FCaret.AnchorRow != FCaret.SelEndRow || FCaret.AnchorCol != FCaret.SelEndCol;
  InvalidateRows(FCaret.Row, FCaret.Row);
  UpdateCaret();
  FPainter.UpdateUnderline();
}

void ZIvoVodu::MouseMove(TShiftState shift, int x, int y) {
  Guarded(FHost, [&] {
    FLastMouse = {x, y};
    if (FMouseSelecting) {
      const TAutoScroll dir = AutoScrollFor(
          x, y, {FTopMargin, RowsPerPage(), FLinePitch, TextLeft(), FClientWidth, FHorzOffset});
      FAutoScrollDir = static_cast<int>(dir);
      if (dir == TAutoScroll::None) FollowPointer(x, y);
    }
    if (OnMouseMove) OnMouseMove(*this, shift, x, y);
  });
}

void ZIvoVodu::FollowPointer(int x, int y) {
  const plat::TPoint pos = PointToPos({x, y});
  if (pos.y == FCaret.Row && pos.x == FCaret.Col) return;
  if (FDragging) {
    FCaret.Row = pos.y;
    FCaret.Col = pos.x;
    UpdateCaret();
    return;
  }
  BeginCaretMove();
  FCaret.Row = pos.y;
  FCaret.Col = pos.x;
  // Dragging down the margin from a selected row selects whole rows: the
  // anchor moves to the start of that row.
  if (FMarginRow >= 0 && x < TextLeft() - 4 && FHorzOffset == 0 && FCaret.Row == FMarginRow + 1) {
    FCaret.AnchorRow = FMarginRow;
    FCaret.AnchorCol = 0;
  }
  EndCaretMove(true);
  SetGoal();
}

void ZIvoVodu::AutoScrollTick() {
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
    if (FCaret.Col < TextLength(FCaret.Row)) MoveRight(false);
    break;
  case TAutoScroll::Left:
    if (FCaret.Col > 0) MoveLeft(false);
    break;
  default:
    break;
  }
  if (FDragging)
    UpdateCaret();
  else
    EndCaretMove(true);
}

void ZIvoVodu::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  Guarded(FHost, [&] {
    if (button == mbLeft && FMouseSelecting) {
      StopAutoScroll();
      if (FDragging) {
        const bool outside = x < 0 || y < 0 || x >= FClientWidth || y >= FClientHeight;
        if (outside)
          CancelDrag();
        else
          EndTextDrag(HasCtrl(shift));
      }
      FMouseSelecting = false;
      FKeyRepeat = 0;
      RestoreScrollFix();
      FPainter.UpdateUnderline();
    }
    if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
    if (button == mbLeft && OnClick) OnClick(*this);
  });
}

void ZIvoVodu::DblClick() {
  Guarded(FHost, [&] {
    if (OnDblclick) OnDblclick(*this);
  });
}

void ZIvoVodu::StopAutoScroll() {
  FAutoScrollDir = static_cast<int>(TAutoScroll::None);
  FHost.StopTimer(kAutoScrollTimer);
}

void ZIvoVodu::RestoreScrollFix() {
  if (!FScrollFixSuspended) return;
  CaretScrollFix = FScrollFixSaved;
  FScrollFixSuspended = false;
}

void ZIvoVodu::TimerFired(int id) {
  Guarded(FHost, [&] {
    if (id == kAutoScrollTimer) {
      AutoScrollTick();
    } else if (id == kReflowTimer) {
      FHost.StopTimer(kReflowTimer);
      if (!FReflowPending) return;
      FReflowPending = false;
      SetClientSize(FClientWidth, FClientHeight);
    }
  });
}

// ---- focus and size

void ZIvoVodu::FocusIn() {
  Guarded(FHost, [&] {
    FHasFocus = true;
    FHost.CreateCaret(2, FCharHeight);
    UpdateCaret();
    FHost.ShowCaret();
    FHost.SetCompositionPos({CaretX(), CaretY()});
    if (OnEnter) OnEnter(*this);
  });
}

void ZIvoVodu::FocusOut() {
  Guarded(FHost, [&] {
    FHasFocus = false;
    StopAutoScroll();
    if (FDragging) CancelDrag();
    if (FMouseSelecting) {
      FMouseSelecting = false;
      RestoreScrollFix();
    }
    FHost.HideCaret();
    if (OnExit) OnExit(*this);
  });
}

void ZIvoVodu::Resize(int width, int height) {
  Guarded(FHost, [&] {
    if (!(FWordWrap && FAutoWrap)) {
      SetClientSize(width, height);
      return;
    }
    // Re-wrapping follows the width: a burst of resizes re-wraps once, when
    // the host's zero timer fires (or at the next paint, whichever is first).
    FClientWidth = std::max(0, width);
    FClientHeight = std::max(0, height);
    FReflowPending = true;
    FHost.StartTimer(kReflowTimer, 0);
  });
}

// ---- text drag

void ZIvoVodu::StartTextDrag() {
  if (DragMode == TDragMode::dmManual) {
    bool canDrag = true;
    if (OnManualStartDrag)
      OnManualStartDrag(*this, FCaret.AllSelected ? GetText() : SelText(), canDrag);
    if (!OnManualStartDrag || !canDrag) {
      RemoveSelectionState();
      EndCaretMove(false);
      return;
    }
  }
  FDragging = true;
  FDragCursorSaved = DragCursor;
  FDragCursorSwitched = false;
  FHost.SetCursor(DragCursor);
  int c1, r1, c2, r2;
  SelectionRange(c1, r1, c2, r2);
  FDragOriginRow = FCaret.SelEndRow;
  FDragOriginCol = FCaret.SelEndCol;
  UpdateCaret();
}

void ZIvoVodu::CancelDrag() {
  if (!FDragging) return;
  // Back to where the caret was when the drag began, unless the text was
  // changed meanwhile (then the origin means nothing).
  if (SelAvail()) {
    FCaret.Row = FDragOriginRow;
    FCaret.Col = FDragOriginCol;
  }
  // The rows may be new (a cancel from a reset of the text).
  ValidatePos(FCaret.Col, FCaret.Row, false);
  FinishDrag();
  UpdateCaret();
}

void ZIvoVodu::FinishDrag() {
  FDragging = false;
  FMouseSelecting = false;
  FKeyRepeat = 0;
  StopAutoScroll();
  RestoreScrollFix();
  FHost.SetCursor(0);
  FDragCursorSwitched = false;
}

void ZIvoVodu::EndTextDrag(bool copy) {
  const int dropRow = FCaret.Row, dropCol = FCaret.Col;
  // The selection may have gone while dragging (the text was replaced).
  if (!SelAvail() || PosInSelection(dropCol, dropRow) || ReadOnly) {
    FinishDrag();
    RemoveSelectionState();
    EndCaretMove(false);
    return;
  }
  int c1, r1, c2, r2;
  SelectionRange(c1, r1, c2, r2);
  const std::string text = FCaret.AllSelected ? GetText() : TextBetween(c1, r1, c2, r2);
  FinishDrag();
  if (copy) {
    RemoveSelectionState();
    FCaret.Row = dropRow;
    FCaret.Col = dropCol;
    FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
    FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
    SetSelText(text);
  } else {
    // Positions in logical lines, so that re-wrapping after the removal does
    // not move the drop point.
    int sc = c1, sr = r1, ec = c2, er = r2, dc = dropCol, dr = dropRow;
    NormalizeRangeEnd(ec, er);
    ToLogicalPos(sc, sr);
    ToLogicalPos(ec, er);
    ToLogicalPos(dc, dr);
    FCaret.Row = FDragOriginRow;
    FCaret.Col = FDragOriginCol;
    DeleteSelection();
    const TTextPos drop = AdjustForRemoval({sr, sc}, {er, ec}, {dr, dc});
    int col = drop.col, row = drop.line;
    ToRowPos(col, row);
    ValidatePos(col, row, false);
    FCaret.Row = row;
    FCaret.Col = col;
    FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
    FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
    SetSelText(text);
  }
  FCaret.AnchorRow = FCaret.SelEndRow = FCaret.Row;
  FCaret.AnchorCol = FCaret.SelEndCol = FCaret.Col;
  SetGoal();
  UpdateScrollBars();
  FHost.InvalidateAll();
  UpdateCaret();
}

// An end past a row's line end is the start of the next row.
void ZIvoVodu::NormalizeRangeEnd(int &col, int &row) const {
  const std::string_view r = FLines.Row(row);
  if (row + 1 < RowCount() && col >= static_cast<int>(r.size())) {
    ++row;
    col = 0;
  }
}
