#include "model/AskLayout.h"

#include <gtest/gtest.h>

TEST(AskRules, DefaultIndexOutsideTheItemsBecomesOne) {
  struct {
    int def, n, expected;
  } cases[] = {{5, 2, 1}, {0, 2, 1}, {-1, 3, 1}, {2, 2, 2}, {3, 3, 3}, {1, 0, 1}, {0, 0, 1}};
  for (auto c : cases)
    EXPECT_EQ(AskDefaultIndex(c.def, c.n), c.expected) << c.def << " of " << c.n;
}

TEST(AskRules, LayoutOfAReportAndOfAQuestion) {
  // A short report: 200 wide; room for two rows of items even without items.
  TAskLayout tell = ComputeAskLayout(50, 12, {});
  EXPECT_EQ(tell.ClientWidth, 200);
  EXPECT_EQ(tell.ClientHeight, 2 * 16 + 18 + 12);
  EXPECT_EQ(tell.OkButton, plat::RectFromSize(116, 32, 76, 24));
  EXPECT_EQ(tell.Bevel, plat::RectFromSize(0, 24, 200, 2));
  // A long one: the message's width + 16.
  EXPECT_EQ(ComputeAskLayout(400, 12, {}).ClientWidth, 416);

  // Three items: a row each; a wide item widens the dialog to its width + 116.
  TAskLayout ask = ComputeAskLayout(60, 30, {40, 150, 10});
  EXPECT_EQ(ask.ClientHeight, 3 * 16 + 18 + 30);
  ASSERT_EQ(ask.Items.size(), 3u);
  EXPECT_EQ(ask.Items[0], plat::RectFromSize(12, 18 + 30, 60, 16));
  EXPECT_EQ(ask.Items[2].top, 18 + 30 + 32);
  EXPECT_EQ(ask.ClientWidth, 170 + 116);
  EXPECT_EQ(ask.Bevel.Width(), 286);
  EXPECT_EQ(ask.OkButton.left, 286 - 84);
}

// A box goes over the middle of the window that asks, pushed back onto the
// screen where that window lies partly off it.
TEST(AskRules, TheBoxStandsOverTheAskingWindowAndOnTheScreen) {
  const plat::TRect screen = plat::RectFromSize(0, 0, 1000, 800);
  struct {
    const char *name;
    plat::TRect over;
    int width, height;
    plat::TPoint at;
  } cases[] = {
      {"over a window", plat::RectFromSize(100, 100, 400, 300), 200, 100, {200, 200}},
      {"no window: the screen", {}, 200, 100, {400, 350}},
      {"a window off the right edge", plat::RectFromSize(900, 100, 400, 300), 200, 100, {800, 200}},
      {"a window above the top", plat::RectFromSize(100, -300, 400, 300), 200, 100, {200, 0}},
      {"a box larger than the screen", plat::RectFromSize(100, 100, 400, 300), 1200, 900, {0, 0}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AskBoxPlace(c.over, c.width, c.height, screen), c.at) << c.name;
}
