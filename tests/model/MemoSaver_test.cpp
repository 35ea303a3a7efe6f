/*
 * Checks the delayed saving of a memo text. A change starts a pause, a further change starts it
 * again, and the text is written when the pause runs out or on Flush. Discard drops the pending
 * write. The test passes in its own timer, text source, writer and error report, so nothing waits
 * for real time or touches a disk.
 */
#include "model/MemoSaver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A timer the test fires itself.
struct ManualTimer : TDebounceTimer {
  // The saver owns the timer, so the timer records its calls through pointers into the fixture,
  // where the tests can read them.
  int *starts;
  bool *running;
  std::function<void()> *fire;
  ManualTimer(int *s, bool *r, std::function<void()> *f) : starts(s), running(r), fire(f) {}
  void Start(int ms, std::function<void()> onTimeout) override {
    EXPECT_EQ(ms, TMemoSaver::DelayMs);
    ++*starts;
    *running = true;
    *fire = std::move(onTimeout);
  }
  void Stop() override { *running = false; }
};

class MemoSaverTest : public ::testing::Test {
protected:
  void Fire() {
    ASSERT_TRUE(Running);
    // Cleared before the callback runs, so that a Start made inside the callback would not be
    // overwritten.
    Running = false;
    FireFn();
  }
  // These fields are declared before Saver because its timer and callbacks refer to them; they
  // also outlive it on destruction.
  int Starts = 0;
  bool Running = false;
  std::function<void()> FireFn;
  std::string Text = "memo";
  std::vector<std::string> Written;
  std::vector<std::string> Reports;
  bool Fail = false;
  TMemoSaver Saver{std::make_unique<ManualTimer>(&Starts, &Running, &FireFn),
                   [this] { return Text; },
                   [this](const std::string &t) {
                     // An exception is how the writer signals failure, and its message becomes the
                     // report.
                     if (Fail) throw std::runtime_error("disk full");
                     Written.push_back(t);
                   },
                   [this](const std::string &r) { Reports.push_back(r); }};
};

TEST_F(MemoSaverTest, ManyChangesAreOneWriteAfterThePause) {
  for (int i = 0; i < 50; ++i) {
    Text = "memo" + std::to_string(i);
    Saver.Changed();
  }
  EXPECT_EQ(Starts, 50); // each change starts the pause again
  EXPECT_TRUE(Written.empty());
  Fire();
  EXPECT_EQ(Written, std::vector<std::string>{"memo49"});
  EXPECT_FALSE(Saver.Pending());
}

TEST_F(MemoSaverTest, FlushWritesAPendingChangeAtOnceAndOnlyThen) {
  Saver.Flush();
  EXPECT_TRUE(Written.empty());
  Saver.Changed();
  Saver.Flush();
  EXPECT_EQ(Written, std::vector<std::string>{"memo"});
  // Flush also stops the timer, otherwise the same change could be written again later.
  EXPECT_FALSE(Running);
  Saver.Flush();
  EXPECT_EQ(Written.size(), 1u);
}

TEST_F(MemoSaverTest, DiscardDropsThePendingWrite) {
  Saver.Changed();
  Saver.Discard();
  EXPECT_FALSE(Running);
  Saver.Flush();
  EXPECT_TRUE(Written.empty());
}

TEST_F(MemoSaverTest, AFailureIsReportedOnceUntilAWriteSucceeds) {
  Fail = true;
  Saver.Changed();
  Fire();
  Saver.Changed();
  Saver.Flush();
  // The write failed twice, once from the timer and once from Flush, but the user is told only
  // once.
  EXPECT_EQ(Reports, std::vector<std::string>{"disk full"});
  EXPECT_TRUE(Saver.Pending()); // nothing is lost: the next flush tries again
  Fail = false;
  Saver.Flush();
  EXPECT_EQ(Written, std::vector<std::string>{"memo"});
  Fail = true;
  Saver.Changed();
  Saver.Flush();
  EXPECT_EQ(Reports.size(), 2u); // a new failure after a success is told again
}

} // namespace
