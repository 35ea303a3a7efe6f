// The double-Shift detector of a document window on its editor's keys: a
// Qt event filter feeds the editor's key presses and releases to a
// TShiftDetector whose one-shot timer is the window's KTimer.
#pragma once

#include "model/ShiftDetector.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QKeyEvent;
class QWidget;

// KTimer behind the detector's timer interface.
class TQtOneShotTimer : public TOneShotTimer {
public:
  explicit TQtOneShotTimer(QTimer &timer) : FTimer(timer) {}
  bool Active() const override { return FTimer.isActive(); }
  void Start(int ms) override;
  void Stop() override { FTimer.stop(); }

private:
  QTimer &FTimer;
};

class TKakomiKeys : public QObject {
  Q_OBJECT
public:
  // Watches `editor`'s keys and input method events. `interval` gives the
  // setting KakomiInterval in force, `composing` whether the editor is in an
  // input method composition; `showTagList` opens the pick list. It runs
  // once the second Shift is released (from the event queue), so that the
  // input method sees that release in the editor's window: fcitx5, for one,
  // switches itself on and off at each Shift tap, and would stay switched
  // off if the list took the second release.
  TKakomiKeys(QWidget *editor, std::function<int()> interval, std::function<bool()> composing,
              std::function<void()> showTagList);

  // The window's one-shot timer: 400 ms from the window's creation.
  QTimer KTimer;
  TShiftDetector &Detector() { return FDetector; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ShortcutAsked(const QKeyEvent &key);
  void KeyPressed(const QKeyEvent &key);
  void KeyReleased(const QKeyEvent &key);

  TQtOneShotTimer FTimerPort{KTimer};
  TShiftDetector FDetector{FTimerPort};
  std::function<int()> FInterval;
  std::function<bool()> FComposing;
  std::function<void()> FShowTagList;
  bool FOpenAtRelease = false; // a double Shift waits for its Shift's release
};
