/*
 * Runs CloseAll against windows faked by a string, with no real window behind them. CloseRun wires
 * the four callbacks to that string and to scripted answers, makes the whole run in its
 * constructor, and leaves the indexes asked and closed for the tests to compare.
 */
#include "model/CloseAll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Windows by the letter of their state: 'm' modified, 'c' clean, 'g' gone
// before its turn; answers for the modified ones in order (true: may close).
struct CloseRun {
  std::string windows;
  std::vector<bool> answers;
  std::vector<std::size_t> asked, closed;
  bool done = false;

  CloseRun(std::string w, std::vector<bool> a) : windows(std::move(w)), answers(std::move(a)) {
    std::size_t next = 0;
    TCloseAllSteps steps;
    steps.Open = [this](std::size_t i) { return windows[i] != 'g'; };
    steps.Modified = [this](std::size_t i) { return windows[i] == 'm'; };
    steps.Ask = [this, &next](std::size_t i) {
      asked.push_back(i);
      // at() throws when a question goes beyond the scripted answers, so an unexpected extra
      // question fails the test.
      return answers.at(next++);
    };
    steps.Close = [this](std::size_t i) { closed.push_back(i); };
    done = CloseAll(windows.size(), steps);
  }
};

using Indexes = std::vector<std::size_t>;

TEST(CloseAll, EveryModifiedWindowIsAskedOnceThenAllClose) {
  CloseRun r("mcm", {true, true});
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.asked, (Indexes{0, 2}));
  EXPECT_EQ(r.closed, (Indexes{0, 1, 2}));
}

// Window 0 has already agreed when window 1 refuses, yet it stays open too: closing waits for the
// last answer.
TEST(CloseAll, ACancelEndsTheRunAndNothingCloses) {
  CloseRun r("mmm", {true, false});
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.asked, (Indexes{0, 1})) << "the third is never asked";
  EXPECT_TRUE(r.closed.empty());
}

TEST(CloseAll, WithoutChangesNothingIsAsked) {
  CloseRun r("cc", {});
  EXPECT_TRUE(r.done);
  EXPECT_TRUE(r.asked.empty());
  EXPECT_EQ(r.closed, (Indexes{0, 1}));
}

TEST(CloseAll, AWindowGoneMeanwhileIsPassedOver) {
  CloseRun r("mgm", {true, true});
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.asked, (Indexes{0, 2}));
  EXPECT_EQ(r.closed, (Indexes{0, 2}));
}

} // namespace
