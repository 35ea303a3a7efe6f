#include "model/ShiftDetector.h"

bool TShiftDetector::KeyDown(WORD key, bool autoRepeat, int interval) {
  if (key != VK_SHIFT || autoRepeat) return false;
  if (interval <= 0) {
    // Switched off, also when it was switched off between the two presses.
    Reset();
    return false;
  }
  if (ShiftArmed) {
    // The list opens: the detector is idle again, and a timer left running
    // would cut the next first press short.
    Reset();
    return true;
  }
  ShiftOnce = true;
  if (!FTimer.Active()) FTimer.Start(interval);
  return false;
}

void TShiftDetector::KeyUp(WORD, bool autoRepeat) {
  if (ShiftOnce && !autoRepeat) ShiftArmed = true;
}

void TShiftDetector::TimerFired() {
  Reset();
}

void TShiftDetector::Reset() {
  ShiftOnce = false;
  ShiftArmed = false;
  FTimer.Stop();
}
