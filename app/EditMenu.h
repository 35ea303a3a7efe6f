// The core window's shared edit menu (EditMenu): the context menu of the
// plain text fields of the template dialog and the find dialog. Each entry
// acts on the control that has the keyboard focus, only when it is a plain
// text field (a one-line or a multi-line one).
#pragma once

#include "ui/ContextMenu.h" // UseEditMenu

class QMenu;
class QWidget;

// The menu, owned by `parent`: "切り取り(&X)", "コピー(&C)", "貼り付け(&V)",
// "選択(&S)".
QMenu *MakeEditMenu(QWidget *parent);

// "選択(&S)" on `field`: with a selection, the selection goes and the caret is
// put at the offset that equals the selection's length; otherwise the whole
// text is selected. Nothing for a widget that is no text field.
void SelectOrUnselect(QWidget *field);
