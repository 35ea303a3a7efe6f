// Where a modal box stands among the program's windows. A box raised while
// a window that stays on top is up (the find dialog) would otherwise open
// underneath it: the user sees nothing, and every window ignores input
// while the hidden box waits. So a box belongs to the window that is active
// when it is raised (the window manager keeps it above that window), it
// stays on top itself while any window of the program does, and when it
// closes the keyboard goes back to the control that had it.
#pragma once

#include <QPointer>

class QWidget;

// The window a box raised now belongs to: the active modal box, else the
// active window of the program; nullptr when none is active.
QWidget *BoxOwnerWindow();

// True while a visible window of the program stays on top.
bool AWindowStaysOnTop();

// While it lives, `box` (a top-level window not yet shown) stands above the
// program's windows as above; when it goes, the window and the control that
// had the keyboard before get it back, if they are still there.
class TBoxStacking {
public:
  explicit TBoxStacking(QWidget &box);
  ~TBoxStacking();
  TBoxStacking(const TBoxStacking &) = delete;
  TBoxStacking &operator=(const TBoxStacking &) = delete;

private:
  QPointer<QWidget> FWindow;
  QPointer<QWidget> FFocus;
};
