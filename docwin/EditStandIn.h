// A window-less stand-in for the editor control's widget, used only while the
// real one is not part of the build: it owns an engine, measures every byte
// as 8 pixels and shows nothing. The document window needs no more of the
// control than its engine and its focus.
#pragma once

#include "editor/SonEdit.h"

#include <QWidget>

#include <memory>

class TSonEditWidget : public QWidget, private TSonEditHost {
public:
  explicit TSonEditWidget(QWidget *parent = nullptr)
      : QWidget(parent), FEngine(std::make_unique<ZIvoVodu>(*this)) {
    setFocusPolicy(Qt::StrongFocus);
  }
  ZIvoVodu &Edit() { return *FEngine; }

private:
  class Metrics8 : public plat::TextMetrics {
  public:
    int TextWidth(std::string_view sjis) const override { return 8 * int(sjis.size()); }
    int AverageCharWidth() const override { return 8; }
    int CharHeight() const override { return 16; }
  };

  void InvalidateRect(const plat::TRect &) override { update(); }
  void InvalidateAll() override { update(); }
  void ScrollRect(const plat::TRect &, int, int) override { update(); }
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
  void ShowErrorBox(const std::string &) override {}
  void SetFocus() override { setFocus(); }
  bool Focused() const override { return hasFocus(); }
  void RecreateWindow() override {}
  void SetBorder(bool) override {}
  void ShowPopupMenu(plat::TPoint) override {}
  void SetCursor(int) override {}
  void SetCompositionPos(plat::TPoint) override {}
  void CompleteComposition() override {}

  Metrics8 FMetrics;
  std::unique_ptr<ZIvoVodu> FEngine;
};
