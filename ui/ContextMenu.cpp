/*
 * Opens a shared menu at the requested point, turned from field into screen coordinates for popup.
 */
#include "ui/ContextMenu.h"

#include <QMenu>
#include <QWidget>

void UseEditMenu(QWidget *field, QMenu *menu) {
  if (!menu) return;
  field->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(field, &QWidget::customContextMenuRequested, menu,
                   [field, menu](const QPoint &pos) { menu->popup(field->mapToGlobal(pos)); });
}
