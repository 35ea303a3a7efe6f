#include "model/Zoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> PercentsGoingIn(int basePixels) {
  TZoom zoom;
  std::vector<int> seen;
  while (zoom.In(basePixels))
    seen.push_back(zoom.Percent());
  return seen;
}

} // namespace

TEST(Zoom, StepsGoUpAndDownAndResetGoesBackToTheFontsOwnSize) {
  TZoom zoom;
  EXPECT_EQ(zoom.Percent(), 100);
  EXPECT_EQ(zoom.Pixels(12), 12);
  EXPECT_FALSE(zoom.Reset());
  ASSERT_TRUE(zoom.In(12));
  EXPECT_EQ(zoom.Percent(), 110);
  EXPECT_EQ(zoom.Pixels(12), 13);
  ASSERT_TRUE(zoom.In(12));
  EXPECT_EQ(zoom.Pixels(12), 15); // 125 %
  ASSERT_TRUE(zoom.Out(12));
  ASSERT_TRUE(zoom.Out(12));
  ASSERT_TRUE(zoom.Out(12));
  EXPECT_EQ(zoom.Percent(), 90);
  EXPECT_TRUE(zoom.Reset());
  EXPECT_EQ(zoom.Percent(), 100);
}

TEST(Zoom, TheEndsStopAndNoStepLeavesTheFontAsItWas) {
  TZoom zoom;
  while (zoom.Out(12)) {
  }
  EXPECT_EQ(zoom.Percent(), 50);
  EXPECT_EQ(zoom.Pixels(12), 6);
  while (zoom.In(12)) {
  }
  EXPECT_EQ(zoom.Percent(), 400);
  EXPECT_EQ(zoom.Pixels(12), 48);
  EXPECT_FALSE(zoom.In(12));
  EXPECT_EQ(PercentsGoingIn(12).size(), 9u);
  // No font is made smaller than 6 pixels: steps that would only give 6
  // pixels again are no steps.
  TZoom small;
  ASSERT_TRUE(small.Out(8)); // 90 %: 7 pixels
  ASSERT_TRUE(small.Out(8)); // 80 %: 6 pixels
  EXPECT_EQ(small.Pixels(8), 6);
  EXPECT_FALSE(small.Out(8));
  EXPECT_EQ(small.Percent(), 80);
  TZoom tiny;
  EXPECT_FALSE(tiny.Out(6));
}

TEST(Zoom, TheWheelZoomsANotchAtATimeWhateverTheDeltas) {
  TZoom zoom;
  EXPECT_EQ(zoom.Wheel(60, 12), 0); // half a notch of a touchpad
  EXPECT_EQ(zoom.Wheel(60, 12), 1); // the notch is full
  EXPECT_EQ(zoom.Percent(), 110);
  EXPECT_EQ(zoom.Wheel(240, 12), 2);
  EXPECT_EQ(zoom.Percent(), 150);
  EXPECT_EQ(zoom.Wheel(-400, 12), 3); // towards the user: out
  EXPECT_EQ(zoom.Percent(), 100);
  EXPECT_EQ(zoom.Wheel(-80, 12), 1); // with the 40 left over
  EXPECT_EQ(ZoomNotice(zoom.Percent()), "表示倍率 90%");
}
