// A one-shot timer as the program's logic sees it: started with a time and
// what to do when it runs out. Tests give their own and fire it themselves;
// the program uses plat::QtTimerOnce.
#pragma once

#include <functional>

namespace plat {

class TTimerOnce {
public:
  virtual ~TTimerOnce() = default;
  // Starts again, with the new time and action, when it is running.
  virtual void Start(int milliseconds, std::function<void()> onTimeout) = 0;
  virtual void Stop() = 0;
};

} // namespace plat
