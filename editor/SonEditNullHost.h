// A host for an editor engine that is never shown: the core's hidden file
// engine, which reads and writes files through its line store, and the
// benchmarks that measure the engine alone. Everything asked of the screen is
// dropped; by default every byte measures as one 8-pixel cell, which is
// enough for wrapping. Subclasses override what they want to observe.
#pragma once

#include "editor/SonEditHost.h"

#include <functional>
#include <string>

class TNullEditHost : public TSonEditHost {
public:
  void InvalidateRect(const plat::TRect &) override {}
  void InvalidateAll() override {}
  void ScrollRect(const plat::TRect &, int, int) override {}
  void SetScrollRange(TScrollBarKind, int, int) override {}
  void SetScrollPos(TScrollBarKind, int) override {}
  void EnableScrollBar(TScrollBarKind, bool) override {}
  void ShowScrollBar(TScrollBarKind, bool) override {}
  int VertScrollBarWidth() const override { return 16; }
  void CreateCaret(int, int) override {}
  void SetCaretPos(plat::TPoint) override {}
  void ShowCaret() override {}
  void HideCaret() override {}
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  bool HasClipboardText() const override { return false; }
  bool ReadClipboardText(std::string &) override { return false; }
  void WriteClipboardText(std::string_view) override {}
  void SetFont(const TSonEditFont &) override {}
  const plat::TextMetrics &Metrics() const override { return FMetrics; }
  // The engine's internal error boxes still reach someone: OnErrorBox, or
  // standard error without one.
  void ShowErrorBox(const std::string &text) override;
  void SetFocus() override {}
  bool Focused() const override { return HasFocus; }
  void RecreateWindow() override {}
  void SetBorder(bool) override {}
  void ShowPopupMenu(plat::TPoint) override {}
  void SetCursor(int) override {}
  void SetCompositionPos(plat::TPoint) override {}
  void CompleteComposition() override {}

  std::function<void(const std::string &)> OnErrorBox;
  bool HasFocus = false;

private:
  class FixedMetrics : public plat::TextMetrics {
  public:
    int TextWidth(std::string_view sjis) const override {
      return static_cast<int>(sjis.size()) * 8;
    }
    int AverageCharWidth() const override { return 8; }
    int CharHeight() const override { return 16; }
  };
  FixedMetrics FMetrics;
};
