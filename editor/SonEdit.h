// ZIvoVodu: the editor control's engine. It owns the rows and their line
// index, the caret and selection, the layout metrics and scrolling state,
// and its parts that keep a role of their own, each with its state: the
// settings it is (TSonEditSettings), the undo history (TUndoHistory), the
// search loop (TSonEditSearch), the painter (TSonEditPainter), input
// (TSonEditInput) and word wrap (TSonEditWrap). It reaches the window only
// through TSonEditHost and the host's TextMetrics. No toolkit code here: the
// shell in ui/ forwards input to it and paints through it.
//
// Positions are (row, byte column), both 0-based. The text changes only
// through two primitives, InsertBytes and EraseBytes (public: InsertText and
// DeleteRange), which keep the rows, the line index and the undo history in
// step, raise OnTextChanged and note what they touched in the edit scope
// they run in (SonEditScope.h); the view follows once, when the outermost
// scope ends. Re-wrapping moves the row boundaries without changing the
// text, through the re-flow helpers (ReflowRows, RebuildIndex).
#pragma once

#include "editor/SonEditCaret.h"
#include "editor/SonEditHost.h"
#include "editor/SonEditInput.h"
#include "editor/SonEditLineIndex.h"
#include "editor/SonEditPaint.h"
#include "editor/SonEditScope.h"
#include "editor/SonEditSearch.h"
#include "editor/SonEditSettings.h"
#include "editor/SonEditUndo.h"
#include "editor/SonEditWrap.h"
#include "editor/Sonstrings.h"
#include "plat/Color.h"
#include "plat/Geometry.h"
#include "plat/Listeners.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One change of the text as OnTextChanged reports it: at text offset Offset
// (a hard line end counts 2 bytes, a soft row boundary 0), Removed bytes were
// taken out and Inserted put in. Reset: the whole text was replaced (SetText,
// TakeText, Clear); then Offset is 0, Removed the old length and Inserted
// is empty: the observer reads the new text from Lines().
struct TTextEdit {
  std::int64_t Offset = 0;
  std::int64_t Removed = 0;
  std::string_view Inserted;
  bool Reset = false;
};

class ZIvoVodu;
class TTextCodes;
// Events are listener lists (plat/Listeners.h): Add returns the handle that
// keeps the listener; `var` answers are reference arguments.
using TNotifyEvent = plat::TListeners<void(ZIvoVodu &sender)>;
using TBoolEvent = plat::TListeners<void(ZIvoVodu &sender, bool value)>;
using TTextEditEvent = plat::TListeners<void(ZIvoVodu &sender, const TTextEdit &edit)>;

class ZIvoVodu : public TSonEditSettings {
  friend class TUndoHistory;
  friend class TSonEditSearch;
  friend class TSonEditPainter;
  friend class TSonEditInput;
  friend class TSonEditWrap;
  friend class TSonEditLoad;

public:
  explicit ZIvoVodu(TSonEditHost &host);
  ~ZIvoVodu();
  // Not copyable: its parts (rows, listener lists, roles) keep a reference
  // to the engine or are not copyable themselves.

  // ---- published properties (TSonEditSettings) -------------------------------
  // These setters also re-wrap or repaint; the others are the settings'.
  void SetColor(TColor c); // also repaints
  void SetBorderStyle(TBorderStyle v);
  void SetWordWrap(bool on);
  void SetColumn(int v); // at least 10
  const TSonEditSettings &Settings() const { return *this; }

  // ---- events ---------------------------------------------------------------
  TNotifyEvent OnChange;
  TBoolEvent OnChangeModify;   // modified
  TBoolEvent OnChangeRedoMode; // RedoEnable
  TBoolEvent OnChangeInsMode;  // insmode
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnMoveCaret;
  // Every change of the text, as it happens (before re-wrapping and
  // repainting): for a recovery journal, incremental statistics and the like.
  // Inserted points into the caller's text: copy it to keep it.
  TTextEditEvent OnTextChanged;

  // ---- text -----------------------------------------------------------------
  const TSonStrings &Lines() const { return FLines; }
  const TSonLineIndex &LineIndex() const { return FLineIndex; }
  int RowCount() const { return FLines.Count(); }
  std::string GetText() const;
  void SetText(std::string_view text);
  // The same, for a text the caller gives away (the rows may keep its buffer).
  void SetTextGiven(std::string &&text);
  // A text split into rows elsewhere: PrepareLike gives an engine of its own
  // (with a host measuring as this one's does) what this engine's wrap
  // depends on, so that its SetTextGiven, on another thread, cuts the rows
  // this engine would. TakeText then takes its rows and line index in one
  // step, re-wrapping them when this engine's width or settings changed
  // meanwhile, and ends as SetText does: caret, undo, scroll and search state
  // reset, the Reset notification sent, the window repainted. `prepared` is
  // left with this engine's old rows.
  // PrepareLike may be given again to an engine that holds a text: it is
  // wrapped anew (a window resized while its file loaded). WrapsAsPrepared
  // tells whether TakeText would keep the prepared rows as they are.
  void PrepareLike(const ZIvoVodu &shown);
  bool WrapsAsPrepared(const ZIvoVodu &prepared) const;
  void TakeText(ZIvoVodu &prepared);
  void Clear();
  void Recreate();
  // Published (the host calls it after changing what the wrap depends on):
  // with WordWrap on, unwraps and wraps the whole text again; else repaints.
  void Refresh();
  void ApplySettings();
  // Takes `settings` whole (a window laying its settings record over the
  // engine's), re-wrapping as they ask, then applies them as above.
  void ApplySettings(const TSonEditSettings &settings);

  // ---- undo (the history: SonEditUndo.h) -------------------------------------
  void Undo() { FHistory.Undo(); }
  void Redo() { FHistory.Redo(); }
  void ClearUndo() { FHistory.Reset(); }
  bool Modified() const { return FHistory.Modified(); }
  // Raises OnChangeModify when the flag changes. A document recovered after
  // a crash is set modified: its text was never saved.
  void SetModified(bool m) { FHistory.SetModified(m); }
  TUndoHistory &History() { return FHistory; }
  const TUndoHistory &History() const { return FHistory; }

  // ---- caret and selection --------------------------------------------------
  int CaretRow() const { return FCaret.Row; }
  int CaretCol() const { return FCaret.Col; }
  // The caret, the selection's anchor and end, the selection flags and the
  // goal column, as they stand.
  const TCaretSelection &Caret() const { return FCaret; }
  bool InsertMode() const { return FCaret.InsertMode; }
  void SetInsertMode(bool on) { FCaret.InsertMode = on; }
  bool Composing() const { return FCaret.Composing; }

  void SelectAll();
  void ClearSelection();
  void SelectChars(int n);
  void SetSelection(int anchorCol, int anchorRow, int endCol, int endRow);
  bool GetSelection(int &startCol, int &startRow, int &endRow, int &endCol) const;
  bool SelAvail() const { return FCaret.Selected || FCaret.AllSelected; }
  std::string SelText() const;
  int SelLength() const;
  void SetSelText(std::string_view text);
  bool MoveCaretTo(int col, int row, int scrollMode);
  int CaretX() const { return FCaret.X + TextLeft(); }
  int CaretY() const { return FCaret.Y + FTopMargin; }
  void ToLogicalPos(int &col, int &row) const;
  void ToRowPos(int &col, int &row) const;

  // ---- search and replace (SonEditSearch.cpp) ---------------------------------
  // The engine walks the text; its host matches. OnFind gets a window of the
  // text (Str: rows joined, hard line ends CR LF, NUL NUL where the text or
  // the searched range ends), the search text, the row of the search
  // position (index), and where a hit may start: at or after the 0-based
  // offset `from` (the bytes before it are the character before the search
  // position, so the host can tell a line head) and before `limit` (the end
  // of the window's first logical line). len arrives as the search text's
  // length; the host sets x to the 1-based position of the first match from
  // `from` (0: none) and len to its length (0 allowed).
  using TFindEvent =
      plat::TListeners<void(ZIvoVodu &sender, std::string_view Str, const std::string &findchr,
                            int index, int from, int limit, int &x, int &len)>;
  using TFindHitEvent = plat::TListeners<void(ZIvoVodu &sender, const std::string &findchr, int x,
                                              int y, int len, int Count)>;
  using TFindNoHitEvent = plat::TListeners<void(ZIvoVodu &sender, const std::string &findchr)>;
  using TFindChangeEvent = plat::TListeners<void(
      ZIvoVodu &sender, const std::string &findchr, const std::string &Changechr, int x, int y,
      int len, int Count, bool &ChangeF, bool &kakuninF, bool &AbortF)>;
  using TFindChangeEndEvent = plat::TListeners<void(ZIvoVodu &sender, const std::string &findchr,
                                                    const std::string &ChangeStr, int Count)>;
  TFindEvent OnFind;
  TFindHitEvent OnFindHit;
  TFindNoHitEvent OnFindNoHit;
  TFindChangeEvent OnFindChange;
  TFindChangeEndEvent OnFindChangeEnd;

  // Takes a new search text; the next search starts at the caret.
  void FindReset(std::string_view text) { FSearch.FindReset(text); }
  // Forward from the top; forward from the caret (after a move) or after the
  // last hit; backward from the caret or before the last hit. After a search
  // that found nothing the next one in the same direction starts over.
  void FindFirst() { FSearch.FindFirst(); }
  void FindNext() { FSearch.FindNext(); }
  void FindPrev() { FSearch.FindPrev(); }
  // Replaces the hits of findText by replaceText: over the whole text (from
  // the top, or from the caret) or only in the selection; with confirm, each
  // replacement is asked for through OnFindChange. Each replacement is one
  // undo step. Without confirmation the page is repainted once, at the end.
  void ReplaceAll(std::string_view findText, std::string_view replaceText, bool wholeText,
                  bool confirm, bool fromTop) {
    FSearch.ReplaceAll(findText, replaceText, wholeText, confirm, fromTop);
  }
  // Paints the last hit like a selection in `color` (nothing without one).
  void HighlightHit(TColor color) { FSearch.HighlightHit(color); }
  // Forgets the hit (repainting it normally when nothing is selected); the
  // next search starts at the caret. Every caret move and Esc call it.
  void ClearHit() { FSearch.ClearHit(); }
  const TSonEditSearch &Search() const { return FSearch; }
  TSonEditSearch &Search() { return FSearch; }

  // ---- the one way into the text ----------------------------------------------
  // Inserts `text` (CR LF line breaks) at (col, row) and deletes the text
  // between two positions (in either order). Positions are made valid first
  // (ClampPos). Both record one undo step (an insertion, a selection
  // deletion), set Modified, raise OnTextChanged, leave the caret after the
  // inserted text or at the start of the deleted range (any selection is
  // dropped), re-wrap the touched lines, repaint and raise OnChange. For
  // hosts and features that edit at a place of their own (replace all,
  // templates, previews); the editing keys below use the same primitives.
  void InsertText(int col, int row, std::string_view text);
  void DeleteRange(int startCol, int startRow, int endCol, int endRow);

  // ---- the edit scope (SonEditScope.h) ----------------------------------------
  // Edits between BeginEdit and EndEdit (nestable; TEditScope calls both)
  // re-wrap the lines they touched and repaint once, when the outermost
  // scope ends. A Page scope anywhere in the nest repaints the page.
  void BeginEdit(TEditView view = TEditView::Rows);
  void EndEdit();

  // ---- editing (the key and input handlers call these; each raises OnChange
  // when it changed the text) ---------------------------------------------------
  void TypeText(std::string_view text); // typed characters, input method results
  void KeyEnter();
  void KeyTab();
  void KeyDelete();
  void KeyBackSpace();
  void DeleteWordRight(); // Ctrl+Delete
  void DeleteWordLeft();  // Ctrl+BackSpace
  // Deletes the selection (recorded unless an undo is being applied); no
  // OnChange of its own: its callers raise it.
  void DeleteSelection();

  // ---- positions --------------------------------------------------------------
  // The position (column x, row y) a client point maps to.
  plat::TPoint PointToPos(plat::TPoint client) const;
  // Column in `row` nearest to pixel x measured from the text origin (tabs
  // expanded, double-byte characters never split).
  int ColumnAtX(int row, int x) const;
  // Pixel x of column `col` of `row` from the text origin, tabs expanded.
  int XOfColumn(int row, int col) const;
  // Text offset of a position (a hard line end counts 2, a soft boundary 0),
  // and the position of a text offset (a soft row's end is the next row's 0).
  std::int64_t TextOffset(int col, int row) const;
  void PosAtOffset(std::int64_t offset, int &col, int &row) const;
  // The text's length in text offsets (a hard line end counts 2 bytes).
  std::int64_t TotalTextBytes() const { return FLineIndex.TotalBytes(); }
  // Byte kind (bkSingle, bkLead, bkTrail) of byte `col` of `row`, by the
  // control's SingleByteMode.
  int ByteKind(std::string_view row, int col) const;
  // Bytes of the row's text: its length less a CR LF or NUL NUL terminator.
  int TextLength(int row) const;
  // Makes (col, row) a valid caret place: row within the text, column within
  // the row's text, never inside a double-byte character (moved forward or
  // back) nor at the end of a soft row (moved to the next row's start).
  void ValidatePos(int &col, int &row, bool forward) const;
  // Limits (col, row) to the text only: the row's text, and a soft row's end
  // as the next row's start.
  void ClampPos(int &col, int &row) const;
  // The selection in text order (select-all: the whole text).
  void SelectionRange(int &c1, int &r1, int &c2, int &r2) const;
  // The text between two positions in text order, terminators included.
  std::string TextBetween(int c1, int r1, int c2, int r2) const;

  // ---- layout metrics and scrolling state -------------------------------------
  // The shell reports the client size on every resize; the engine recomputes
  // its layout (and re-wraps with WordWrap and AutoWrap).
  void SetClientSize(int width, int height);
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  int LinePitch() const { return FLinePitch; }
  int CharWidth() const { return FCharWidth; }
  int CharHeight() const { return FCharHeight; }
  int GutterWidth() const { return FGutterWidth; }
  int TextLeft() const { return FLeftMargin + FGutterWidth; }
  int TextAreaWidth() const { return FClientWidth - TextLeft(); }
  int TextAreaHeight() const { return FClientHeight - FTopMargin; }
  int RowsPerPage() const;
  int ColumnsPerPage() const;
  int PageMarginRows() const;
  int HorzStep() const;
  int CaretMargin() const { return CurSetMode ? 10 : HorzStep(); }
  int TopRow() const { return FTopRow; }
  void SetTopRow(int row) { FTopRow = row; }
  int HorzOffset() const { return FHorzOffset; }
  void SetHorzOffset(int px) { FHorzOffset = px; }
  int MaxTopRow() const;
  // Remembers the caret column (and its pixel x) for vertical moves.
  void SetGoal();
  // Brings the caret into view: mode 0 least movement, 1 centred, 2 a fifth of
  // the page below the top. True when the view scrolled (all is repainted).
  bool ScrollCaretIntoView(int mode);
  // Recomputes caret x and y, places the host's caret and raises
  // OnSelectionChange and OnMoveCaret when row, column or x changed.
  void UpdateCaret();
  void FireCaretEvents();
  // Both scroll bars from the row count, page and offsets.
  void UpdateScrollBars();
  // Rows [first, last] (clamped to the page) need painting; last = -1: down
  // to the bottom of the client area.
  void InvalidateRows(int first, int last);
  // Removes a selection or the select-all state, repainting what it covered.
  void RemoveSelectionState();

  // ---- word wrap (SonEditWrap.h) ----------------------------------------------
  TSonEditWrap &Wrap() { return FWrap; }
  const TSonEditWrap &Wrap() const { return FWrap; }

  TSonEditHost &Host() { return FHost; }

  // ---- the characters beyond Shift-JIS (SonEditCodes.h) ----------------------
  // The document's codes, which the painter draws and the shell converts
  // through; null (the default): the text is plain CP932. Not owned.
  void SetCodes(TTextCodes *codes);
  TTextCodes *Codes() const { return FCodes; }

private:
  // The two primitives: every change of the text goes through them. They
  // change the rows and the line index together, record the undo step of
  // `kind` (unless a record is being replayed) and raise OnTextChanged; no
  // caret, re-wrap or repaint. InsertBytes returns whether rows were added
  // and where the text ends; EraseBytes whether the row count changed.
  // (c1, r1) must not be after (c2, r2); both valid text positions.
  // A caller that knows the text offset of (col, row) or (c1, r1) passes it
  // as `at` (a replace run), sparing its lookup.
  bool InsertBytes(int col, int row, std::string_view text, std::uint8_t kind, int &endCol,
                   int &endRow, std::int64_t at = -1);
  bool EraseBytes(int c1, int r1, int c2, int r2, std::uint8_t kind, std::int64_t at = -1);
  std::int64_t BeforeEdit(int col, int row, std::int64_t known);
  void AfterEdit(int col, int row, std::int64_t at, std::int64_t inserted, std::int64_t removed,
                 int endCol, int endRow);
  void NotifyEdit(std::int64_t offset, std::int64_t removed, std::string_view inserted);
  void NotifyReset(std::int64_t removed);
  // Re-flow: the row boundaries move, the text stays (wrapping, joining soft
  // rows). Rows and line index change together here too.
  void ReflowRows(int first, int count, std::vector<std::string> rows);
  void RowPut(int row, std::string text);
  void RebuildIndex();

  void ResetState();
  void ShowNewRows();
  void RecomputeMetrics();
  void RecomputeLinePitch();

  bool InsertRaw(std::string_view text, std::uint8_t kind);
  // The view after the outermost edit scope: the touched lines re-wrapped,
  // the caret brought into view, the touched rows or the page repainted.
  void ShowEdit(TEditView view, const TEditChange &change, bool rowsMoved);
  void AfterErase();
  void InsertAtCaret(std::string_view text);
  void InsertKeepCaret(std::string_view text, int col, int row);
  void JoinAfterCaret(int need);
  bool DeleteCharAtCaret(std::uint8_t kind);
  void StepCaretBack();
  void DropAllSelected();
  void ErasePositions(int c1, int r1, int c2, int r2, std::uint8_t kind);
  void FireChange();
  void NormalizeCaret();

  TSonEditHost &FHost;
  TTextCodes *FCodes = nullptr;
  TSonStrings FLines;
  TSonLineIndex FLineIndex;
  TCaretSelection FCaret;
  TUndoHistory FHistory{*this};
  TSonEditSearch FSearch{*this};
  TSonEditPainter FPainter{*this};
  TSonEditInput FInput{*this};
  TSonEditWrap FWrap{*this};
  struct TEditBatch {
    int Depth = 0;
    TEditView View = TEditView::Rows;
    int RowsBefore = 0; // the row count when the outermost scope began
    TEditChange Change;
  } FBatch;

  // layout and scrolling
  int FClientWidth = 640, FClientHeight = 480;
  int FCharWidth = 8, FCharHeight = 16;
  int FLinePitch = 18;
  int FGutterWidth = 0;
  int FTopRow = 0;
  int FHorzOffset = 0;

public:
  // ---- painting, input, messages, clipboard (SonEditPaint/Input/Messages/Clip.cpp) ----
public:
  using TUserDrawEvent = plat::TListeners<void(ZIvoVodu &sender, int c1, int c2, int x1, int x2)>;
  using TUserClientDrawEvent =
      plat::TListeners<void(ZIvoVodu &sender, int x1, int x2, int L1, int L2)>;
  using TKeyEvent = plat::TListeners<void(ZIvoVodu &sender, WORD &key, TShiftState shift)>;
  using TKeyPressEvent = plat::TListeners<void(ZIvoVodu &sender, char &key)>;
  using TMouseEvent = plat::TListeners<void(ZIvoVodu &sender, TMouseButton button,
                                            TShiftState shift, int x, int y)>;
  using TMouseMoveEvent = plat::TListeners<void(ZIvoVodu &sender, TShiftState shift, int x, int y)>;
  using TManualStartDragEvent =
      plat::TListeners<void(ZIvoVodu &sender, const std::string &selectStr, bool &canDrag)>;

  TUserDrawEvent OnUserDraw;
  TUserClientDrawEvent OnUserClientDraw;
  TNotifyEvent OnPaint;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUP;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblclick;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnIMEChanging;
  TNotifyEvent OnIMEChanged;
  TNotifyEvent OnIMEReConvert;
  TManualStartDragEvent OnManualStartDrag;

  // Painting (the painter: SonEditPaint.h). The shell's paint pass calls
  // Paint with the dirty rectangle; Canvas() is the surface while a paint
  // pass runs (the OnUserDraw handler draws on it), else null.
  void Paint(plat::Surface &surface, const plat::TRect &dirty) { FPainter.Paint(surface, dirty); }
  plat::Surface *Canvas() const { return FPainter.Canvas(); }
  TSonEditPainter &Painter() { return FPainter; }
  const TSonEditPainter &Painter() const { return FPainter; }

  // Input (SonEditInput.h): keys, mouse, wheel, scroll requests, focus,
  // resizes, timers, compositions and the text drag.
  TSonEditInput &Input() { return FInput; }
  const TSonEditInput &Input() const { return FInput; }

  static constexpr int kAutoScrollTimer = 1;
  static constexpr int kReflowTimer = 2;
  static constexpr int kAutoScrollInterval = 40;

  // Clipboard and input method.
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // Window messages (plat/Messages.h).
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  static constexpr UINT WM_ZIVOVODU_GETCARETPOS =
      plat::RegisterWindowMessage("WM_ZIVOVODU_GETCARETPOS");
  static constexpr UINT WM_ZIVOVODU_SETCARETPOS =
      plat::RegisterWindowMessage("WM_ZIVOVODU_SETCARETPOS");
  // (SonEditMessages.h: how positions are packed, which messages carry
  // pointers.)

private:
  bool FReflowPending = false;
  // The font the host measures with.
  std::optional<TSonEditFont> FAppliedFont;
};
