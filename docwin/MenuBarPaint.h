// The document window's menu bar: its own items ("ファイル(&F)" to
// "表示(&V)") are drawn by the window, flat in grey, and a one-pixel line in
// the button face colour along its bottom hides the edge between the menu
// bar and the client area. With owner drawing off (the setting) the
// desktop's own bar is drawn.
#pragma once

#include "ui/DrawMenus.h"

#include <QRect>
#include <QString>

// How one item of the bar is drawn: the rectangles (either may be empty),
// the colours and where the caption goes.
struct TBarItemLook {
  enum TState { Normal, Hot, Selected };
  QRect fill;       // filled rectangle
  QRect outline;    // one-pixel outline, or empty
  TColor fillColor; // plain colour or clBtnFace
  TColor outlineColor;
  TColor textColor;
  QPoint textAt; // top-left of the caption
  QString caption;
};

// `item` is the item's rectangle in the bar; `caption` as the action has it;
// the colours are the colour theme's.
TBarItemLook BarItemLook(const QRect &item, TBarItemLook::TState state, const QString &caption,
                         const TMenuBarColors &colors = ThemeOf(kStandardTheme).MenuBar);

class TDocumentMenuBar : public TDrawMainMenu {
  Q_OBJECT
public:
  explicit TDocumentMenuBar(QWidget *parent = nullptr);
  void SetColors(const TMenuBarColors &colors);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TMenuBarColors FColors = ThemeOf(kStandardTheme).MenuBar;
};
