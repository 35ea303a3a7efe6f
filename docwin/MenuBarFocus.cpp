#include "docwin/MenuBarFocus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

bool AnyMenuOpen(const QMenuBar &bar) {
  for (const QAction *action : bar.actions())
    if (action->menu() && action->menu()->isVisible()) return true;
  return false;
}

} // namespace

void ReturnFocusAfterMenu(QMenuBar &bar, QMenu &menu, std::function<QWidget *()> control) {
  QObject::connect(&menu, &QMenu::aboutToHide, &bar, [bar = QPointer<QMenuBar>(&bar), control] {
    // Moving to the next menu with the arrow keys hides this one first: the
    // decision waits until the bar has settled.
    QMetaObject::invokeMethod(
        bar,
        [bar, control] {
          if (!bar || !bar->hasFocus() || AnyMenuOpen(*bar)) return;
          // The bar leaves its keyboard mode when it loses the focus.
          if (QWidget *to = control()) to->setFocus(Qt::PopupFocusReason);
        },
        Qt::QueuedConnection);
  });
}
