/*
 * Replays scripted presses, releases and pauses against the double-Shift detector and records
 * which presses make KeyDown return true. The detector is handed a timer driven by hand, so time
 * passes just when a step says so and no test really waits. When the clock reaches the due time,
 * the timer calls back into the detector, which then forgets the first press. The table test
 * judges the returned step indexes, while the other two look at the flags and the timer directly.
 */
#include "model/ShiftDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A one-shot timer on a hand-driven clock: Advance moves the clock and fires
// the detector when the timer's time has come.
class ManualTimer : public TOneShotTimer {
public:
  bool Active() const override { return FActive; }
  // A second Start replaces the due time, so a detector that wrongly restarted a running timer
  // would show up as a list opening too late.
  void Start(int ms) override {
    FActive = true;
    FDue = Now + ms;
  }
  void Stop() override { FActive = false; }
  void Advance(int ms, TShiftDetector &detector) {
    Now += ms;
    // The due moment itself counts as reached: with 400 ms, advancing by 399 leaves the timer
    // running and advancing by 400 fires it.
    if (FActive && Now >= FDue) {
      // Cleared before the callback, so the detector already finds the timer idle when it is told.
      FActive = false;
      detector.TimerFired();
    }
  }
  int Now = 0;

private:
  bool FActive = false;
  int FDue = 0;
};

constexpr WORD kA = 'A';

// Key steps use key and repeat, while Wait uses only ms.
struct Step {
  enum Kind { Down, Up, Wait } kind;
  WORD key = VK_SHIFT;
  bool repeat = false;
  int ms = 0;
};
Step Down(WORD key = VK_SHIFT, bool repeat = false) {
  return {Step::Down, key, repeat, 0};
}
Step Up(WORD key = VK_SHIFT, bool repeat = false) {
  return {Step::Up, key, repeat, 0};
}
Step Wait(int ms) {
  return {Step::Wait, 0, false, ms};
}

// The indexes in opens count all steps, waits included: in Down, Wait, Up, Wait, Down the second
// press is step 4.
struct Case {
  std::string name;
  int interval;
  std::vector<Step> steps;
  std::vector<int> opens; // the steps whose press opens the list
};

// Runs the steps and returns the indexes of the key presses that opened the
// list.
std::vector<int> RunSteps(const Case &c, ManualTimer &timer, TShiftDetector &detector) {
  std::vector<int> opened;
  for (int i = 0; i < static_cast<int>(c.steps.size()); ++i) {
    const Step &s = c.steps[i];
    switch (s.kind) {
    case Step::Down:
      // The interval is passed with each press rather than fixed at construction, so a change
      // takes effect at the next press; 0 switches detection off.
      if (detector.KeyDown(s.key, s.repeat, c.interval)) opened.push_back(i);
      break;
    case Step::Up:
      detector.KeyUp(s.key, s.repeat);
      break;
    case Step::Wait:
      timer.Advance(s.ms, detector);
      break;
    }
  }
  return opened;
}

} // namespace

TEST(ShiftDetector, OpensOnlyForTwoShiftPressesWithAReleaseBetweenWithinTheInterval) {
  // In the case of the running timer, presses come at 0 and 300 ms and the timer fires at 400,
  // during the 110 ms wait. The press at 420 is therefore a first press again; a restart at 300
  // would have let it open the list. The release between the presses need not be that of Shift:
  // where a letter is released while Shift is held, step 4 still opens.
  const Case cases[] = {
      {"shift shift within 400 ms", 400, {Down(), Wait(80), Up(), Wait(150), Down()}, {4}},
      {"two presses 500 ms apart", 400, {Down(), Wait(80), Up(), Wait(420), Down()}, {}},
      {"just before the timer", 400, {Down(), Up(), Wait(399), Down()}, {3}},
      {"at the timer", 400, {Down(), Up(), Wait(400), Down()}, {}},
      {"a longer interval", 1000, {Down(), Up(), Wait(900), Down()}, {3}},
      {"a letter typed between",
       400,
       {Down(), Up(), Wait(50), Down(kA), Wait(50), Up(kA), Wait(50), Down()},
       {7}},
      {"a letter released while Shift is held",
       400,
       {Down(), Down(kA), Up(kA), Wait(100), Down()},
       {4}},
      {"held with auto-repeat presses",
       400,
       {Down(), Wait(30), Down(VK_SHIFT, true), Wait(30), Down(VK_SHIFT, true), Up()},
       {}},
      {"held with auto-repeat releases and presses",
       400,
       {Down(), Wait(30), Up(VK_SHIFT, true), Down(VK_SHIFT, true), Wait(30), Up(VK_SHIFT, true),
        Down(VK_SHIFT, true)},
       {}},
      {"another key before the first Shift counts for nothing",
       400,
       {Down(kA), Up(kA), Down()},
       {}},
      {"switched off", 0, {Down(), Up(), Wait(10), Down(), Up(), Down()}, {}},
      // The second Shift (the other Shift key, no release between) does not
      // restart the timer: it still runs out 400 ms after the first press.
      {"a running timer keeps its schedule",
       400,
       {Down(), Wait(300), Down(), Wait(110), Up(), Wait(10), Down()},
       {}},
      // After the list opened, a double Shift needs two fresh presses.
      {"the opening press starts nothing",
       400,
       {Down(), Up(), Down(), Up(), Wait(10), Down(), Up(), Down()},
       {2, 7}},
  };
  for (const Case &c : cases) {
    // Each case gets its own timer and detector, so no flag or due time leaks into the next one.
    ManualTimer timer;
    TShiftDetector detector(timer);
    EXPECT_EQ(RunSteps(c, timer, detector), c.opens) << c.name;
  }
}

TEST(ShiftDetector, TheFlagsFollowPressReleaseAndTimer) {
  ManualTimer timer;
  TShiftDetector detector(timer);
  EXPECT_FALSE(detector.KeyDown(VK_SHIFT, false, 400));
  EXPECT_TRUE(detector.ShiftOnce);
  EXPECT_FALSE(detector.ShiftArmed);
  EXPECT_TRUE(timer.Active());
  detector.KeyUp(VK_SHIFT, false);
  EXPECT_TRUE(detector.ShiftArmed);
  timer.Advance(400, detector);
  EXPECT_FALSE(detector.ShiftOnce);
  EXPECT_FALSE(detector.ShiftArmed);
  EXPECT_FALSE(timer.Active());

  detector.KeyDown(VK_SHIFT, false, 400);
  detector.KeyUp(VK_SHIFT, false);
  // The opening press clears both flags and stops the timer, so it cannot double as the first
  // press of another pair.
  EXPECT_TRUE(detector.KeyDown(VK_SHIFT, false, 400));
  EXPECT_FALSE(detector.ShiftOnce);
  EXPECT_FALSE(detector.ShiftArmed);
  EXPECT_FALSE(timer.Active()) << "the list opened: the detector is idle";
}

TEST(ShiftDetector, SwitchingTheIntervalOffBetweenThePressesKeepsTheListClosed) {
  ManualTimer timer;
  TShiftDetector detector(timer);
  detector.KeyDown(VK_SHIFT, false, 400);
  detector.KeyUp(VK_SHIFT, false);
  // The detector is armed here, yet an interval of 0 makes this press reset it instead of opening
  // the list.
  EXPECT_FALSE(detector.KeyDown(VK_SHIFT, false, 0));
  EXPECT_FALSE(detector.ShiftOnce);
  EXPECT_FALSE(timer.Active());
}
