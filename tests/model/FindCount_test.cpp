// Counting the hits of a search in slices: the same total whatever the
// slices, the place of any hit among them, a count stopped by an edit, and a
// text with many hits and long lines.
#include "model/FindCount.h"

#include "tests/model/FindEngineDoc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every hit's start, as Find Next meets them from the top.
std::vector<std::int64_t> HitStarts(Doc &d) {
  std::vector<std::int64_t> starts;
  d.ed.Search().ForEachHit(0, INT64_MAX, [&](const TSonFindHit &h) {
    starts.push_back(h.Start);
    return true;
  });
  return starts;
}

TEST(FindCount, TheTotalAndEveryPlaceWhateverTheSlices) {
  std::string text;
  for (int i = 0; i < 700; ++i)
    text += i % 3 ? "ab x ab\r\n" : "none\r\n";
  text += std::string(3 << 20, 'y') + "ab"; // a long line: a mark between sparse hits
  Doc d(text);
  d.ed.FindReset("ab");
  const std::vector<std::int64_t> starts = HitStarts(d);
  ASSERT_GT(starts.size(), std::size_t(2 * TFindCount::kMarkHits));
  for (std::int64_t budget : {std::int64_t(1) << 40, std::int64_t(4096)}) {
    TFindCount count(d.ed);
    count.Start("ab");
    int slices = 1;
    while (!count.Step(budget))
      ++slices;
    EXPECT_EQ(count.Total(), static_cast<int>(starts.size())) << budget;
    if (budget < 1 << 20) {
      EXPECT_GE(slices, 2); // a slice ends at a line end or a hit
    }
    for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(300), starts.size() - 1})
      EXPECT_EQ(count.PlaceOf(starts[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(count.PlaceOf(starts[1] + 1), 0); // no hit starts there
  }
}

TEST(FindCount, AnEditStopsTheCountAndTheKeyNamesWhatItCounted) {
  Doc d("ab ab\r\nab");
  d.ed.FindReset("ab");
  TFindCount count(d.ed);
  count.Start("ab|plain");
  EXPECT_TRUE(count.Step(1 << 20));
  EXPECT_EQ(count.Total(), 3);
  EXPECT_TRUE(count.Counts("ab|plain"));
  EXPECT_FALSE(count.Counts("ab|regexp"));
  int stopped = 0;
  count.OnStopped = [&] { ++stopped; };
  d.ed.TypeText("x");
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(count.Counts("ab|plain"));
  EXPECT_FALSE(count.Running());
  EXPECT_EQ(count.PlaceOf(0), 0);
  count.Start("ab|plain");
  count.Step(1);
  d.ed.TypeText("y"); // while it runs
  EXPECT_FALSE(count.Running());
  EXPECT_FALSE(count.Complete());
}

TEST(FindCount, AnEmptyTextOrNoHitCountsNothing) {
  Doc d("nothing here");
  d.ed.FindReset("zz");
  TFindCount count(d.ed);
  count.Start("zz");
  EXPECT_TRUE(count.Step(1 << 20));
  EXPECT_EQ(count.Total(), 0);
  Doc empty("");
  empty.ed.FindReset("");
  TFindCount none(empty.ed);
  none.Start("");
  EXPECT_TRUE(none.Step(1 << 20));
  EXPECT_EQ(none.Total(), 0);
}

} // namespace
