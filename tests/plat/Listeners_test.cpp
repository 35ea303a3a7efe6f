// The listener lists of events: order, removal by the handle, answers
// through reference arguments, and changes to the list while it is raised.
#include "plat/Listeners.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using plat::TListeners;
using plat::TSubscription;

TEST(Listeners, EveryListenerHearsTheEventInTheOrderAdded) {
  TListeners<void(int)> event;
  EXPECT_FALSE(event);
  std::vector<std::string> heard;
  // The handle must be kept in a variable: a discarded one is destroyed at once and takes its
  // listener with it.
  const TSubscription a = event.Add([&](int v) { heard.push_back("a" + std::to_string(v)); });
  const TSubscription b = event.Add([&](int v) { heard.push_back("b" + std::to_string(v)); });
  EXPECT_TRUE(event);
  event(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));
}

TEST(Listeners, TheHandleRemovesItsListenerWhenResetOrDestroyed) {
  TListeners<void()> event;
  int a = 0, b = 0;
  TSubscription first = event.Add([&] { ++a; });
  {
    // Lives for one raise only, so b ends at 1 while a reaches 2.
    const TSubscription second = event.Add([&] { ++b; });
    event();
  }
  event();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1) << "the second handle went out of scope";
  EXPECT_TRUE(first.Active());
  first.reset();
  EXPECT_FALSE(first.Active());
  event();
  EXPECT_EQ(a, 2);
  EXPECT_FALSE(event) << "nobody listens any more";
}

TEST(Listeners, AMovedHandleKeepsTheListenerAndTheOldOneRemovesNothing) {
  TListeners<void()> event;
  int n = 0;
  TSubscription moved;
  {
    TSubscription original = event.Add([&] { ++n; });
    // The emptied original is destroyed at the end of this block, which must not remove the
    // listener now held by moved.
    moved = std::move(original);
  }
  event();
  EXPECT_EQ(n, 1);
  // Assigning an empty handle over a live one drops the listener, just as reset does.
  moved = TSubscription();
  event();
  EXPECT_EQ(n, 1);
}

TEST(Listeners, AHandleOutlivingItsListIsHarmless) {
  TSubscription kept;
  {
    TListeners<void()> event;
    kept = event.Add([] {});
  }
  EXPECT_FALSE(kept.Active()) << "its list is gone";
  kept.reset(); // the list is gone: nothing to remove, nothing touched
  SUCCEED();
}

TEST(Listeners, ReferenceArgumentsCarryTheLastListenersAnswer) {
  TListeners<void(int, int &)> ask;
  // With q at 4 the first listener sets 5 and the second makes it 50. In the opposite order the
  // result would be 5, so the value also proves the order.
  const TSubscription a = ask.Add([](int q, int &answer) { answer = q + 1; });
  const TSubscription b = ask.Add([](int, int &answer) { answer *= 10; });
  int answer = 0;
  ask(4, answer);
  EXPECT_EQ(answer, 50);
}

TEST(Listeners, AListenerMayRemoveItselfAndOthersWhileRaised) {
  TListeners<void()> event;
  std::vector<std::string> heard;
  // Declared ahead of the listeners because the first closure refers to both, and later is filled
  // only after that closure is added.
  std::optional<TSubscription> self, later;
  self = event.Add([&] {
    heard.push_back("self");
    self.reset();  // its own closure stays alive until the raise ends
    later.reset(); // not called any more in this raise
    heard.push_back("self after");
  });
  later = event.Add([&] { heard.push_back("later"); });
  event();
  // Nobody is left for the second raise, so heard must not grow.
  event();
  EXPECT_EQ(heard, (std::vector<std::string>{"self", "self after"}));
  EXPECT_FALSE(event);
}

TEST(Listeners, AListenerAddedWhileRaisedHearsTheNextRaise) {
  TListeners<void()> event;
  std::vector<TSubscription> added;
  int inner = 0;
  const TSubscription outer = event.Add([&] {
    // Enough new listeners to move any storage that holds them.
    for (int i = 0; i < 64; ++i)
      added.push_back(event.Add([&] { ++inner; }));
  });
  event();
  // The 64 listeners added during the raise were not called in it.
  EXPECT_EQ(inner, 0);
  // Destroys 63 of the 64 handles, leaving one inner listener. The next raise calls that one and
  // adds 64 more, which again wait, so inner becomes 1.
  added.resize(1);
  event();
  EXPECT_EQ(inner, 1);
}

TEST(Listeners, ARaiseInsideARaiseReachesEveryone) {
  TListeners<void(int)> event;
  std::vector<int> heard;
  const TSubscription a = event.Add([&](int depth) {
    heard.push_back(depth);
    // The depth check ends the nesting after one level.
    if (depth == 0) event(1);
  });
  const TSubscription b = event.Add([&](int depth) { heard.push_back(10 + depth); });
  event(0);
  // The inner raise runs to its end inside the first listener: 0, then 1 and 11 from the inner
  // raise, and only then 10 as the outer one goes on to the second listener.
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 11, 10}));
}
