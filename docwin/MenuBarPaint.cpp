/*
 * Draws the bar's items itself while owner drawing is on. BarItemLook turns an item's rectangle
 * and state into rectangles, colours and a text position without needing a painter; paintEvent
 * finds each action's state, asks for its look and draws it. The theme's colours are kept in
 * FColors, and SetColors repaints after replacing them.
 */
#include "docwin/MenuBarPaint.h"

#include "ui/PixelPaint.h"
#include "ui/wfInfoCore.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The caption without its first "&" (the later ones stay, as typed).
QString WithoutFirstAmpersand(QString caption) {
  // drawText at a point shows "&" literally, so "編集(&E)" has to become "編集(E)" here.
  const qsizetype at = caption.indexOf('&');
  if (at >= 0) caption.remove(at, 1);
  return caption;
}

} // namespace

// Outlined: (left + 2, top + 1) to (right - 2, bottom - 2); filled: to
// (right - 2, bottom). Right and bottom are exclusive edges, as the item's.
TBarItemLook BarItemLook(const QRect &item, TBarItemLook::TState state, const QString &caption,
                         const TMenuBarColors &colors) {
  TBarItemLook look;
  const int left = item.left(), top = item.top();
  const int right = item.left() + item.width(), bottom = item.top() + item.height();
  look.caption = WithoutFirstAmpersand(caption);
  look.textAt = QPoint(left + 7, top + 3);
  look.textColor = clMenuText;
  look.outlineColor = colors.Outline;
  switch (state) {
  case TBarItemLook::Selected:
    // QRect takes inclusive corners, hence right - 3 for an exclusive edge at right - 2. An item
    // of 60 by 20 at (0, 0) is filled from (2, 1) to (57, 19), 56 by 19 pixels; its Hot outline
    // ends at (57, 17).
    look.fill = QRect(QPoint(left + 2, top + 1), QPoint(right - 3, bottom - 1));
    look.fillColor = colors.SelectedFill;
    look.textColor = colors.SelectedText;
    break;
  case TBarItemLook::Hot:
    look.outline = QRect(QPoint(left + 2, top + 1), QPoint(right - 3, bottom - 3));
    look.fill = look.outline;
    look.fillColor = colors.HotFill;
    break;
  case TBarItemLook::Normal:
    look.fill = QRect(QPoint(left + 2, top + 1), QPoint(right - 3, bottom - 1));
    look.fillColor = clBtnFace;
    break;
  }
  return look;
}

TDocumentMenuBar::TDocumentMenuBar(QWidget *parent) : TDrawMainMenu(parent) {}

void TDocumentMenuBar::SetColors(const TMenuBarColors &colors) {
  FColors = colors;
  update();
}

void TDocumentMenuBar::paintEvent(QPaintEvent *event) {
  if (!MenuDrawParam()->OwnerDraw()) {
    QMenuBar::paintEvent(event);
    return;
  }
  QPainter p(this);
  const QColor face = ToQColor(clBtnFace);
  p.fillRect(rect(), face);
  for (QAction *action : actions()) {
    const QRect item = actionGeometry(action);
    if (!action->isVisible() || item.isEmpty()) continue;
    TBarItemLook::TState state = TBarItemLook::Normal;
    // An item whose menu is open can be the active action as well; testing the menu first lets
    // Selected win over Hot.
    if (action->menu() && action->menu()->isVisible())
      state = TBarItemLook::Selected;
    else if (action == activeAction())
      state = TBarItemLook::Hot;
    const TBarItemLook look = BarItemLook(item, state, action->text(), FColors);
    p.fillRect(look.fill, ToQColor(look.fillColor));
    if (!look.outline.isEmpty()) FrameRect(p, look.outline, ToQColor(look.outlineColor));
    // Grey for a disabled item overrides the text colour of every state.
    p.setPen(ToQColor(action->isEnabled() ? look.textColor : clGrayText));
    const QFontMetrics fm = fontMetrics();
    // drawText expects the baseline, while textAt is the top-left corner, so the ascent is added.
    p.drawText(look.textAt + QPoint(0, fm.ascent()), look.caption);
  }
  // Hides the edge between the menu bar and the client area below it.
  p.fillRect(QRect(0, height() - 1, width(), 1), face);
}
