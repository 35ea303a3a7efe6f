/*
 * Runs a row index and a plain pair of vectors through the same edits and compares them. A row has
 * a flag, set when it ends a line, and a length in bytes; from these the index answers line and
 * offset queries in both directions. ExpectSame walks the vectors with running sums and checks the
 * index against them, so a test must change both sides in step before it calls it.
 */
#include "editor/SonEditLineIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The plain model the index must agree with.
struct Rows {
  std::vector<std::uint8_t> ends;
  std::vector<std::uint32_t> lens;
};

void ExpectSame(const TSonLineIndex &ix, const Rows &m) {
  const int n = static_cast<int>(m.ends.size());
  ASSERT_EQ(ix.Count(), n);
  int ends = 0;
  std::int64_t off = 0;
  // Entry k is the row where line k starts; a line end in row r adds r + 1. Flags 0, 1, 0, 0, 1, 1
  // give 0, 2, 5, 6.
  std::vector<int> firstRows{0};
  for (int r = 0; r < n; ++r) {
    ASSERT_EQ(ix.LineEndsBefore(r), ends) << "row " << r;
    ASSERT_EQ(ix.OffsetOfRow(r), off) << "row " << r;
    ASSERT_EQ(ix.EndsLine(r), m.ends[r] != 0);
    ASSERT_EQ(ix.Length(r), m.lens[r]);
    // Length 10 is probed at 0, 3, 6 and 9. The lower limit of 1 keeps the loop moving for lengths
    // 1 and 2; a row of length 0 owns no offset and is not probed.
    for (std::uint32_t k = 0; k < m.lens[r]; k += std::max<std::uint32_t>(1, m.lens[r] / 3))
      ASSERT_EQ(ix.RowAtOffset(off + k), r) << "offset " << off + k;
    ends += m.ends[r];
    off += m.lens[r];
    if (m.ends[r]) firstRows.push_back(r + 1);
  }
  EXPECT_EQ(ix.LineEndsBefore(n), ends);
  EXPECT_EQ(ix.LineEndCount(), ends);
  EXPECT_EQ(ix.TotalBytes(), off);
  EXPECT_EQ(ix.RowAtOffset(off), n);
  for (int line = 0; line < ends; ++line)
    ASSERT_EQ(ix.FirstRowOfLine(line), firstRows[line]) << "line " << line;
  // Lines are counted by their ends, so rows after the last line end are not found as a line, and
  // the answer is the row count.
  EXPECT_EQ(ix.FirstRowOfLine(ends), n);
  EXPECT_EQ(ix.FirstRowOfLine(ends + 5), n);
}

TEST(SonEditLineIndex, SmallTextAnswersEveryQuery) {
  TSonLineIndex ix;
  Rows m{{0, 1, 0, 0, 1, 1}, {10, 4, 10, 3, 2, 2}};
  ix.Assign(m.ends, m.lens);
  ExpectSame(ix, m);
  EXPECT_EQ(ix.FirstRowOfLine(1), 2);
  EXPECT_EQ(ix.LineEndsBefore(3), 1);
  // Row 1 covers offsets 10 to 13, so 14 already belongs to row 2.
  EXPECT_EQ(ix.RowAtOffset(13), 1);
  EXPECT_EQ(ix.RowAtOffset(14), 2);
}

// Random replaces of every shape (in place, growing, shrinking, emptying, at
// both ends) over many blocks, checked against the plain model.
TEST(SonEditLineIndex, RandomReplacesMatchPlainModel) {
  std::mt19937 rng(1234);
  TSonLineIndex ix;
  Rows m;
  for (int i = 0; i < 3000; ++i) {
    m.ends.push_back(rng() % 3 == 0);
    m.lens.push_back(rng() % 90);
  }
  ix.Assign(m.ends, m.lens);
  ExpectSame(ix, m);
  for (int step = 0; step < 400; ++step) {
    const int n = static_cast<int>(m.ends.size());
    // The extra 1 lets a replace start behind the last row, which appends.
    const int first = n ? static_cast<int>(rng() % (n + 1)) : 0;
    int count = static_cast<int>(rng() % 5);
    if (step % 37 == 0) count = static_cast<int>(rng() % 1500); // big deletions merge blocks
    count = std::min(count, n - first);
    int add = static_cast<int>(rng() % 5);
    if (step % 53 == 0) add = 2000; // big insertions split blocks
    std::vector<std::uint8_t> e(add);
    std::vector<std::uint32_t> l(add);
    for (int i = 0; i < add; ++i) {
      e[i] = rng() % 2;
      l[i] = rng() % 100;
    }
    ix.Replace(first, count, e.data(), l.data(), add);
    m.ends.erase(m.ends.begin() + first, m.ends.begin() + first + count);
    m.lens.erase(m.lens.begin() + first, m.lens.begin() + first + count);
    m.ends.insert(m.ends.begin() + first, e.begin(), e.end());
    m.lens.insert(m.lens.begin() + first, l.begin(), l.end());
    if (step % 20 == 0 || step > 390)
      ExpectSame(ix, m);
    else
      ASSERT_EQ(ix.Count(), static_cast<int>(m.ends.size()));
  }
  ExpectSame(ix, m);
  // Everything removed, then one row again.
  ix.Replace(0, ix.Count(), nullptr, nullptr, 0);
  EXPECT_EQ(ix.Count(), 0);
  const std::uint8_t e1 = 1;
  const std::uint32_t l1 = 2;
  ix.Replace(0, 0, &e1, &l1, 1);
  ExpectSame(ix, Rows{{1}, {2}});
}

TEST(SonEditLineIndex, SetUpdatesSums) {
  TSonLineIndex ix;
  Rows m{std::vector<std::uint8_t>(2000, 0), std::vector<std::uint32_t>(2000, 5)};
  ix.Assign(m.ends, m.lens);
  ix.Set(1500, true, 7);
  ix.Set(1999, true, 2);
  m.ends[1500] = m.ends[1999] = 1;
  m.lens[1500] = 7;
  m.lens[1999] = 2;
  ExpectSame(ix, m);
  EXPECT_EQ(ix.FirstRowOfLine(1), 1501);
}

} // namespace
