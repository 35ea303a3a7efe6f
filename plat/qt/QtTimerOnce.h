// plat::TTimerOnce over a single-shot QTimer.
#pragma once

#include "plat/TimerOnce.h"

#include <QTimer>

namespace plat {

class QtTimerOnce : public TTimerOnce {
public:
  QtTimerOnce();
  void Start(int milliseconds, std::function<void()> onTimeout) override;
  void Stop() override { FTimer.stop(); }

private:
  QTimer FTimer;
  std::function<void()> FOnTimeout;
};

} // namespace plat
