/*
 * Ties a modal box to the active window for as long as a TBoxStacking lives: the constructor notes
 * window and focus before changing the box, and the destructor restores them.
 */
#include "ui/BoxStacking.h"

#include <QApplication>
#include <QWidget>

QWidget *BoxOwnerWindow() {
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

bool AWindowStaysOnTop() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  return false;
}

TBoxStacking::TBoxStacking(QWidget &box)
    : FWindow(BoxOwnerWindow()), FFocus(QApplication::focusWidget()) {
  QWidget *owner = FWindow.data();
  // The flags are passed again because setParent alone would clear them and embed the box in its
  // owner.
  if (!box.parentWidget() && owner && owner != &box) box.setParent(owner, box.windowFlags());
  if (AWindowStaysOnTop()) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

TBoxStacking::~TBoxStacking() {
  if (FWindow && FWindow->isVisible()) {
    FWindow->raise();
    FWindow->activateWindow();
  }
  if (FFocus && FFocus->isVisible()) FFocus->setFocus(Qt::ActiveWindowFocusReason);
}
