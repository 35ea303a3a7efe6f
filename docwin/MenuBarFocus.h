// The keyboard after a drop-down of the menu bar closes without a command
// (Escape, or a click elsewhere): it goes back to the control it came from,
// instead of staying with the bar, where typing and the shortcuts of the
// focused control (Ctrl+C) would go nowhere until the next click.
#pragma once

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// Whenever `menu`, a drop-down of `bar`, has closed and no other drop-down
// of the bar is open while the bar holds the keyboard, gives the focus to
// what `control` names (nothing when it names none).
void ReturnFocusAfterMenu(QMenuBar &bar, QMenu &menu, std::function<QWidget *()> control);
