// A text field's context menu taken from a menu that several fields share
// (the core window's edit menu): the field's own menu from its toolkit is
// not shown.
#pragma once

class QMenu;
class QWidget;

// Shows `menu` as the context menu of `field`; nothing for a null menu (the
// field keeps its own).
void UseEditMenu(QWidget *field, QMenu *menu);
