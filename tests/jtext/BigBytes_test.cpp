#include "jtext/BigBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

TEST(ZeroedBytes, GivesZerosOfTheSizeAskedFor) {
  // Below, at and above the size from which pages are made present on
  // threads, and sizes that end inside a page.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4097},
                           (std::size_t{8} << 20) - 1, (std::size_t{9} << 20) + 123}) {
    std::string bytes = ZeroedBytes(size);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; })) << size;
    bytes.append("x"); // an ordinary string, usable as any other
    EXPECT_EQ(bytes.back(), 'x');
  }
}

TEST(ThreadsFor, OneForSmallWorkAndABoundForLarge) {
  EXPECT_EQ(ThreadsFor(0), 1u);
  EXPECT_EQ(ThreadsFor((std::size_t{8} << 20) - 1), 1u);
  EXPECT_GE(ThreadsFor(std::size_t{1} << 30), 1u);
  EXPECT_LE(ThreadsFor(std::size_t{1} << 30), 8u);
}

TEST(RunEach, RunsEveryIndexOnce) {
  for (std::size_t count : {0, 1, 2, 7, 16}) {
    std::vector<std::atomic<int>> runs(count);
    RunEach(count, [&](std::size_t k) { ++runs[k]; });
    for (std::size_t k = 0; k < count; ++k)
      EXPECT_EQ(runs[k].load(), 1) << count << " " << k;
  }
}

} // namespace
