// A host for driving the editor engine without a window: fixed-width text
// metrics, an in-memory clipboard, and a record of what the engine asked of
// the window (dirty rectangles, scroll bars, caret, timers, error boxes).
#pragma once

#include "editor/SonEditHost.h"

#include <map>
#include <string>
#include <vector>

// Every byte is `byteWidth` pixels wide; characters are `height` tall.
class FixedMetrics : public plat::TextMetrics {
public:
  explicit FixedMetrics(int byteWidth = 8, int height = 16)
      : ByteWidth(byteWidth), Height(height) {}
  // Counts bytes, not characters: a double-byte Shift-JIS character is two cells wide. With the
  // defaults "a\x82\xa0" is 3 bytes and 24 pixels.
  int TextWidth(std::string_view sjis) const override {
    return static_cast<int>(sjis.size()) * ByteWidth;
  }
  int AverageCharWidth() const override { return ByteWidth; }
  int CharHeight() const override { return Height; }
  // Writes one entry more than there are bytes, so out needs room for size() + 1 values. "abc"
  // gives 0, 8, 16, 24, and an empty text still writes the leading 0.
  void PrefixWidths(std::string_view sjis, int *out) const override {
    for (std::size_t i = 0; i <= sjis.size(); ++i)
      out[i] = static_cast<int>(i) * ByteWidth;
  }
  int ByteWidth;
  int Height;
};

// Last values requested for one scroll bar. It starts shown but disabled, so a test can tell
// whether the engine enabled it.
struct FakeScrollBar {
  int Min = 0;
  int Max = 0;
  int Pos = 0;
  bool Enabled = false;
  bool Shown = true;
};

// The engine calls the overrides, and tests read the public fields to see what it asked for.
// Clipboard with HasClip, Keys and PendingComposition also work the other way: a test sets them
// and the engine reads them.
class FakeHost : public TSonEditHost {
public:
  void InvalidateRect(const plat::TRect &rect) override { Invalidated.push_back(rect); }
  void InvalidateAll() override { ++InvalidatedAll; }
  void ScrollRect(const plat::TRect &rect, int dx, int dy) override {
    Scrolled.push_back({rect, dx, dy});
  }

  void SetScrollRange(TScrollBarKind bar, int min, int max) override {
    Bar(bar).Min = min;
    Bar(bar).Max = max;
  }
  void SetScrollPos(TScrollBarKind bar, int pos) override { Bar(bar).Pos = pos; }
  void EnableScrollBar(TScrollBarKind bar, bool enabled) override { Bar(bar).Enabled = enabled; }
  void ShowScrollBar(TScrollBarKind bar, bool shown) override { Bar(bar).Shown = shown; }
  int VertScrollBarWidth() const override { return 16; }

  void CreateCaret(int width, int height) override {
    CaretWidth = width;
    CaretHeight = height;
  }
  void SetCaretPos(plat::TPoint pos) override { CaretPos = pos; }
  void ShowCaret() override { CaretShown = true; }
  void HideCaret() override { CaretShown = false; }

  // One entry per id: starting a running timer only replaces its interval, and a stopped one
  // leaves the map, so being present means running. Nothing here fires, so a test has to deliver
  // the ticks itself.
  void StartTimer(int id, int intervalMs) override { Timers[id] = intervalMs; }
  void StopTimer(int id) override { Timers.erase(id); }

  bool HasClipboardText() const override { return HasClip; }
  // HasClip decides, not the string, so an empty text on the clipboard differs from no text at
  // all. A test that fills Clipboard by hand must set HasClip too. On false, sjis is left
  // untouched.
  bool ReadClipboardText(std::string &sjis) override {
    if (!HasClip) return false;
    sjis = Clipboard;
    return true;
  }
  void WriteClipboardText(std::string_view sjis) override {
    Clipboard.assign(sjis);
    HasClip = true;
  }

  void SetFont(const TSonEditFont &font) override { Font = font; }
  // The font set through SetFont is only recorded. Widths and heights stay fixed, so expected
  // positions do not depend on it.
  const plat::TextMetrics &Metrics() const override { return Fixed; }

  void ShowErrorBox(const std::string &text) override { Errors.push_back(text); }

  void SetFocus() override { HasFocus = true; }
  bool Focused() const override { return HasFocus; }
  void RecreateWindow() override { ++Recreated; }
  void SetBorder(bool single) override { BorderSingle = single; }
  void ShowPopupMenu(plat::TPoint pos) override { PopupAt.push_back(pos); }
  void SetCursor(int cursor) override { Cursor = cursor; }
  void SetCompositionPos(plat::TPoint pos) override { CompositionPos = pos; }
  void CompleteComposition() override { ++CompositionsCompleted; }

  TShiftState KeyboardState() const override { return Keys; }
  // Empties the pending text after handing it over, so a second call returns false and the same
  // composition cannot be inserted twice.
  bool ReadCompositionResult(std::string &sjis) override {
    if (PendingComposition.empty()) return false;
    sjis = PendingComposition;
    PendingComposition.clear();
    return true;
  }

  // Any kind other than Vert ends up in Horz.
  FakeScrollBar &Bar(TScrollBarKind bar) { return bar == TScrollBarKind::Vert ? Vert : Horz; }
  // Forgets the drawing requests only. Caret, scroll bars, timers, clipboard and errors keep their
  // values, so a test can clear after its setup and look at the repaints of one action.
  void ClearRecords() {
    Invalidated.clear();
    InvalidatedAll = 0;
    Scrolled.clear();
  }

  // Has to come before Scrolled, whose type needs it. ScrollRect above may use both, because
  // member function bodies are compiled with the whole class known.
  struct ScrollCall {
    plat::TRect Rect;
    int Dx;
    int Dy;
  };

  FixedMetrics Fixed;
  std::vector<plat::TRect> Invalidated;
  int InvalidatedAll = 0;
  std::vector<ScrollCall> Scrolled;
  FakeScrollBar Vert, Horz;
  int CaretWidth = 0, CaretHeight = 0;
  plat::TPoint CaretPos;
  bool CaretShown = false;
  std::map<int, int> Timers;
  std::string Clipboard;
  bool HasClip = false;
  TSonEditFont Font;
  std::vector<std::string> Errors;
  bool HasFocus = false;
  int Recreated = 0;
  bool BorderSingle = false;
  std::vector<plat::TPoint> PopupAt;
  int Cursor = 0;
  plat::TPoint CompositionPos;
  int CompositionsCompleted = 0;
  TShiftState Keys = 0;           // what KeyboardState() reports
  std::string PendingComposition; // what ReadCompositionResult() hands out once
};
