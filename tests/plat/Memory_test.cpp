/*
 * Maps two pages, fills them, grows the mapping to 64 and unmaps it in two parts, checking that
 * old bytes survive and added ones read as zero.
 */
#include "plat/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Memory, PagesKeepTheirBytesWhenResizedAndGiveBackATail) {
  const std::size_t page = plat::PageSize();
  ASSERT_GT(page, 0u);
  EXPECT_EQ(plat::RoundToPages(1), page);
  EXPECT_EQ(plat::RoundToPages(page), page);
  char *p = static_cast<char *>(plat::MapPages(2 * page));
  EXPECT_EQ(p[2 * page - 1], 0);
  std::memset(p, 'x', 2 * page);
  plat::PrefaultPages(p, 2 * page);
  p = static_cast<char *>(plat::ResizePages(p, 2 * page, 64 * page));
  EXPECT_EQ(p[0], 'x');
  EXPECT_EQ(p[2 * page - 1], 'x');
  EXPECT_EQ(p[2 * page], 0);
  // Pages 1 to 63 go first; page 0 must stay readable until its own unmap.
  plat::UnmapPages(p + page, 63 * page);
  EXPECT_EQ(p[page - 1], 'x');
  plat::UnmapPages(p, page);
}
