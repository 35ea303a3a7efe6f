// The double-Shift detector of a document window: pressing Shift, releasing
// any key, and pressing Shift again before the window's one-shot timer KTimer
// runs out opens the enclosure pick list. The timer is reached through an
// interface, so the window supplies a real timer and tests a hand-driven one.
#pragma once

#include "plat/VirtualKeys.h"

// A one-shot timer as the detector uses it. Start on a running timer leaves
// it running on its old schedule; when it runs out, its owner calls
// TShiftDetector::TimerFired.
class TOneShotTimer {
public:
  virtual ~TOneShotTimer() = default;
  virtual bool Active() const = 0;
  virtual void Start(int ms) = 0;
  virtual void Stop() = 0;
};

class TShiftDetector {
public:
  explicit TShiftDetector(TOneShotTimer &timer) : FTimer(timer) {}

  // A key went down in the editor. `interval` is the setting KakomiInterval
  // in force (milliseconds; 0 switches the detector off). Returns true when
  // this is the second press of a double Shift: the pick list is to open
  // now. Auto-repeated presses of a held key count for nothing.
  bool KeyDown(WORD key, bool autoRepeat, int interval);
  // A key was released in the editor (any key arms a first Shift press).
  // Auto-repeat releases are no real release: a held Shift never arms.
  void KeyUp(WORD key, bool autoRepeat);
  // KTimer ran out: back to idle.
  void TimerFired();
  // Back to idle, the timer stopped: an input method at work (composing, or
  // ending a composition) takes the Shift presses around it for itself.
  void Reset();

  // A first Shift press has been seen, and a key has been released since.
  bool ShiftOnce = false;
  bool ShiftArmed = false;

private:
  TOneShotTimer &FTimer;
};
