// The document window's tool bar ToolBar1 and the small tool bar beside the
// status bar with the about button. Their buttons are rows of the command
// table (kToolBar, kAboutBar); an enabled button is drawn without a frame,
// only its image, shifted by the button's state; a disabled one the usual
// way.
#pragma once

#include <QIcon>
#include <QPoint>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

class TMainMenus;
struct TCommandRow;

// Where the image of an enabled button sits, from the button's top-left
// corner. `checkable`: a check button (the side bar button).
QPoint ToolImageOffset(bool checkable, bool down, bool hot);

// The image of a button (its number in the window's image list): the
// program's own icon (IconSet.h), whatever the desktop's theme, in the
// colouring for a dark or a light tool bar.
QIcon ToolBarIcon(int image, bool dark = false);

class TFlatToolButton : public QToolButton {
  Q_OBJECT
public:
  explicit TFlatToolButton(QWidget *parent = nullptr);
  // Runs when the pointer leaves the button (the hint goes with it).
  std::function<void()> OnLeave;

protected:
  void paintEvent(QPaintEvent *event) override;
  void leaveEvent(QEvent *event) override;
};

// A tool bar with one button per row of `place` (separators as rows without
// a caption); the actions come from `menus`, so rules and hints reach them.
class TCommandToolBar : public QToolBar {
  Q_OBJECT
public:
  TCommandToolBar(TMainMenus &menus, const char *place, const std::vector<TCommandRow> &rows,
                  QWidget *parent = nullptr);
  // The button of the row with this object name, nullptr when there is none.
  TFlatToolButton *Button(const char *name) const;
  // A tight bar has no margins around its buttons (the style's would take
  // from a small fixed bar what its button needs for its image).
  void SetTight(bool tight);

protected:
  void changeEvent(QEvent *event) override;

private:
  void ApplyMargins();
  bool FTight = false;
};
