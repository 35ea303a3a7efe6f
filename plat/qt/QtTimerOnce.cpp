/*
 * Runs one stored callback when a restartable single-shot timer expires.
 */
#include "plat/qt/QtTimerOnce.h"

namespace plat {

QtTimerOnce::QtTimerOnce() {
  FTimer.setSingleShot(true);
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    if (FOnTimeout) FOnTimeout();
  });
}

void QtTimerOnce::Start(int milliseconds, std::function<void()> onTimeout) {
  // A pending callback is replaced here, and start() restarts the countdown.
  FOnTimeout = std::move(onTimeout);
  FTimer.start(milliseconds);
}

} // namespace plat
