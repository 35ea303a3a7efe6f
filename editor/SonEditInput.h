// TSonEditInput: the editor engine's input. It turns keys, characters,
// mouse presses and moves, the wheel, scroll requests, focus changes,
// resizes, timers and input-method compositions, given in platform-neutral
// form (virtual keys with the Shift/Ctrl/Alt state, client-pixel points),
// into the engine's caret moves, selections, scrolls and edits, and runs the
// text drag. No exception leaves its handlers: a failure shows its message
// in the host's error box and the control carries on.
#pragma once

#include "editor/SonEditRole.h"
#include "plat/Geometry.h"
#include "plat/Messages.h"
#include "plat/VirtualKeys.h"

#include <string_view>

class TSonEditInput : public TSonEditRole {
public:
  explicit TSonEditInput(ZIvoVodu &editor) : TSonEditRole(editor) {}

  void KeyDown(WORD key, TShiftState shift);
  void KeyUp(WORD key, TShiftState shift);
  void KeyPress(unsigned char ch, TShiftState shift);
  void SysKeyDown(WORD key, TShiftState shift);
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  // A release outside the client area ends a text drag without dropping.
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DblClick();
  void MouseWheel(int delta);
  // Scroll requests (SB_* codes); VScroll returns the rows scrolled.
  int VScroll(int code, int thumbPos);
  void HScroll(int code, int thumbPos);
  // The client area's new size. With WordWrap and AutoWrap the text is
  // re-wrapped once a burst of resizes is over: at the zero-time reflow timer
  // or the next paint, whichever comes first.
  void Resize(int width, int height);
  void TimerFired(int id);
  void FocusIn();
  void FocusOut();
  // Input-method compositions.
  void CompositionStart();
  void CompositionResult(std::string_view sjis);
  void CompositionEnd();

  bool MouseSelecting() const { return FMouseSelecting; }
  bool Dragging() const { return FDragging; }
  // Ends a text drag without dropping: the text stays where it was.
  void CancelDrag();

private:
  // keys and caret moves
  void DoKey(WORD key, TShiftState shift);
  void ReConvert();
  void BeginCaretMove();
  void EndCaretMove(bool extend);
  void ScrollRowsWithView(int delta);
  void SetHorzOffsetAndRepaint(int offset);
  void MoveLeft(bool word);
  void MoveRight(bool word);
  void CaretToGoal();
  void MoveRows(int delta);
  void MoveDown();
  void MoveUp();
  void MoveHome();
  void MoveEnd();
  void MoveTextHome();
  void MoveTextEnd();
  void MovePage(int direction);
  // scrolling
  int ApplyVertStep(int requested, bool fromKey, bool moveCaret);
  void ApplyHorzStep(int requested);
  // mouse and drag
  bool PosInSelection(int col, int row) const;
  void SelectCaretRowFromMargin();
  void FollowPointer(int x, int y);
  void AutoScrollTick();
  void StopAutoScroll();
  void RestoreScrollFix();
  void StartTextDrag();
  void EndTextDrag(bool copy);
  void FinishDrag();
  void NormalizeRangeEnd(int &col, int &row) const;

  int FWheelRest = 0; // wheel delta short of a notch
  int FKeyRepeat = 0;
  bool FMouseSelecting = false;
  int FAutoScrollDir = 0; // a TAutoScroll
  plat::TPoint FLastMouse;
  bool FInKeyHandler = false;
  bool FInVScroll = false;
  bool FScrollFixSaved = false;
  bool FScrollFixSuspended = false;
  bool FHasFocus = false;
  bool FDragging = false;
  int FDragCursorSaved = 1;
  bool FDragCursorSwitched = false;
  int FDragOriginRow = 0, FDragOriginCol = 0;
  int FMarginRow = -1; // the row a press in the margin selected, while the mouse selects
};
