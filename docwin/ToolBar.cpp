#include "docwin/ToolBar.h"

#include "docwin/IconSet.h"
#include "docwin/MainMenus.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QPainter>

namespace {

// Image numbers as the window's image list numbers them, and their icons.
const struct {
  int image;
  const char *name;
} kImages[] = {
    {14, "new"},     {1, "open"},     {2, "save"},     {3, "cut"},       {4, "copy"},
    {5, "paste"},    {6, "undo"},     {7, "redo"},     {8, "find"},      {9, "find-down"},
    {10, "find-up"}, {11, "replace"}, {12, "sidebar"}, {13, "settings"}, {16, "about"},
};

// The property of a tool bar's action that keeps its image number, so the
// icon can follow a change of the palette.
const char kImageProperty[] = "toolImage";

} // namespace

// Hovering lifts the image one pixel up and left; a check button that is down sinks it by two, so
// down and hot gives (5, 4).
QPoint ToolImageOffset(bool checkable, bool down, bool hot) {
  if (!checkable) return hot && !down ? QPoint(3, 2) : QPoint(4, 3);
  if (down) return hot ? QPoint(5, 4) : QPoint(6, 5);
  return hot ? QPoint(3, 2) : QPoint(4, 3);
}

QIcon ToolBarIcon(int image, bool dark) {
  for (const auto &entry : kImages)
    if (entry.image == image) return OwnIcon(QString::fromLatin1(entry.name), dark);
  return {};
}

TFlatToolButton::TFlatToolButton(QWidget *parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFixedWidth(24);
  // Makes Qt repaint on enter and leave, which paintEvent needs because it reads underMouse().
  setAttribute(Qt::WA_Hover);
}

void TFlatToolButton::paintEvent(QPaintEvent *event) {
  if (!isEnabled()) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  const bool down = isDown() || (isCheckable() && isChecked());
  const QPoint at = ToolImageOffset(isCheckable(), down, underMouse());
  // At the screen's scale, so the picture stays sharp on a scaled screen.
  p.drawPixmap(at, icon().pixmap(iconSize(), devicePixelRatioF()));
}

// The hint of the command goes with the pointer.
void TFlatToolButton::leaveEvent(QEvent *event) {
  QToolButton::leaveEvent(event);
  if (OnLeave) OnLeave();
}

TCommandToolBar::TCommandToolBar(TMainMenus &menus, const char *place,
                                 const std::vector<TCommandRow> &rows, QWidget *parent)
    : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  for (const TCommandRow &row : rows) {
    if (QString(row.menu) != place) continue;
    if (!row.caption) {
      addSeparator();
      continue;
    }
    QAction *action = menus.MakeAction(row, this);
    action->setProperty(kImageProperty, row.image);
    action->setIcon(ToolBarIcon(row.image, IsDarkPalette(palette())));
    auto *button = new TFlatToolButton(this);
    button->setDefaultAction(action);
    button->OnLeave = [&menus] { menus.ClearHint(); };
    if (row.name) button->setObjectName(row.name);
    addWidget(button);
  }
}

void TCommandToolBar::SetTight(bool tight) {
  FTight = tight;
  ApplyMargins();
}

// The style sets the layout's margins again whenever it changes.
void TCommandToolBar::ApplyMargins() {
  if (FTight && layout()) layout()->setContentsMargins(0, 0, 0, 0);
}

void TCommandToolBar::changeEvent(QEvent *event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::StyleChange) ApplyMargins();
  if (event->type() != QEvent::PaletteChange) return;
  // The icons follow the palette: a dark one takes the dark colouring.
  const bool dark = IsDarkPalette(palette());
  for (TFlatToolButton *button : findChildren<TFlatToolButton *>()) {
    QAction *action = button->defaultAction();
    if (action && action->property(kImageProperty).isValid())
      action->setIcon(ToolBarIcon(action->property(kImageProperty).toInt(), dark));
  }
}

TFlatToolButton *TCommandToolBar::Button(const char *name) const {
  return findChild<TFlatToolButton *>(QString::fromLatin1(name));
}
