// The double-Shift detector of a document window on its editor's keys: a
// Qt event filter feeds the editor's key presses and releases to a
// TShiftDetector whose one-shot timer is the window's KTimer.
#pragma once

#include "model/ShiftDetector.h"

#include <QObject>
#include <QTimer>

#include <functional>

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
  // Watches `editor`'s keys. `interval` gives the setting KakomiInterval in
  // force; `showTagList` opens the pick list (it runs inside the key press).
  TKakomiKeys(QWidget *editor, std::function<int()> interval, std::function<void()> showTagList);

  // The window's one-shot timer: 400 ms from the window's creation.
  QTimer KTimer;
  TShiftDetector &Detector() { return FDetector; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TQtOneShotTimer FTimerPort{KTimer};
  TShiftDetector FDetector{FTimerPort};
  std::function<int()> FInterval;
  std::function<void()> FShowTagList;
};
