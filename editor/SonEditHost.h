// What the editor engine ZIvoVodu needs from the window that shows it. The
// engine decides everything; the host only carries it out on the screen. All
// coordinates are client pixels; texts are Shift-JIS bytes unless noted.
#pragma once

#include "plat/Color.h"
#include "plat/Geometry.h"
#include "plat/Messages.h"
#include "plat/Surface.h"
#include "plat/TextMetrics.h"
#include "plat/VirtualKeys.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TScrollBarKind { Horz, Vert };

// The control's font as the engine keeps it: face, point size and colour
// (0x00BBGGRR).
struct TSonEditFont {
  std::string Name = "FixedSys";
  int Size = 14;  // points, at 96 dots per inch
  int Height = 0; // the character height in pixels when above 0 (a zoomed view), else from Size
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
  int PixelHeight() const { return Height > 0 ? Height : (Size * 96 + 36) / 72; }
  friend bool operator==(const TSonEditFont &, const TSonEditFont &) = default;
};

class TSonEditHost {
public:
  virtual ~TSonEditHost() = default;

  // --- painting: the host repaints dirty regions by asking the engine to
  // paint them; scrolling may move pixels and mark the uncovered strip dirty.
  virtual void InvalidateRect(const plat::TRect &rect) = 0;
  virtual void InvalidateAll() = 0;
  virtual void ScrollRect(const plat::TRect &rect, int dx, int dy) = 0;

  // --- scroll bars
  virtual void SetScrollRange(TScrollBarKind bar, int min, int max) = 0;
  virtual void SetScrollPos(TScrollBarKind bar, int pos) = 0;
  virtual void EnableScrollBar(TScrollBarKind bar, bool enabled) = 0;
  virtual void ShowScrollBar(TScrollBarKind bar, bool shown) = 0;
  virtual int VertScrollBarWidth() const = 0;

  // --- caret: the host draws the bar and blinks it; a position above the
  // client area or left of it means "parked".
  virtual void CreateCaret(int width, int height) = 0;
  virtual void SetCaretPos(plat::TPoint pos) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;

  // --- timers (the 40 ms autoscroll); the host calls ZIvoVodu::TimerFired(id).
  virtual void StartTimer(int id, int intervalMs) = 0;
  virtual void StopTimer(int id) = 0;

  // --- clipboard, as Shift-JIS bytes (the host converts at the desktop edge).
  virtual bool HasClipboardText() const = 0;
  virtual bool ReadClipboardText(std::string &sjis) = 0;
  virtual void WriteClipboardText(std::string_view sjis) = 0;

  // --- font and measuring: SetFont makes `font` the control's font; Metrics()
  // measures in the current font.
  virtual void SetFont(const TSonEditFont &font) = 0;
  virtual const plat::TextMetrics &Metrics() const = 0;

  // --- the internal error boxes ("Error:OC004" ...), UTF-8 text; the engine
  // carries on after them.
  virtual void ShowErrorBox(const std::string &text) = 0;

  // --- focus and window
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The window is made anew (Recreate, a change of BorderStyle).
  virtual void RecreateWindow() = 0;
  // A sunken client edge when true (BorderStyle single).
  virtual void SetBorder(bool single) = 0;
  virtual void ShowPopupMenu(plat::TPoint pos) = 0;
  // Mouse cursor over the client area: 0 the normal text cursor, 1 and 2 the
  // control's drag cursors (move, copy).
  virtual void SetCursor(int cursor) = 0;

  // --- input method: where the composition window goes, and completing an
  // open composition (a mouse press ends it first).
  virtual void SetCompositionPos(plat::TPoint pos) = 0;
  virtual void CompleteComposition() = 0;

  // --- keyboard state for key messages that come without it (Perform):
  // Shift, Ctrl and Alt as held now.
  virtual TShiftState KeyboardState() const { return 0; }
  // --- the result string of the composition that WM_IME_COMPOSITION with
  // GCS_RESULTSTR announces; false when there is none.
  virtual bool ReadCompositionResult(std::string &sjis) {
    (void)sjis;
    return false;
  }
};
