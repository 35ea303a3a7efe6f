// TSonFindWindow: the search windows over the rows: context character,
// first line, following lines, soft rows, the range's cut end, and the walk
// over a whole text that hands every byte out once as a first line.
#include "editor/SonEditFindWindow.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct Rows {
  explicit Rows(std::vector<std::string> list) { store.Assign(list); }
  TSonStrings store;
};

std::string Window(const TSonFindWindow &w) {
  return std::string(w.Text());
}

TEST(SonFindWindow, FirstLineThenTheNext) {
  Rows r({"ab\r\n", "c\0\0"s});
  TSonFindWindow w;
  ASSERT_TRUE(w.Start(r.store, 0, 0, 3));
  EXPECT_EQ(Window(w), "ab\r\nc\0\0"s);
  EXPECT_EQ(w.From(), 0);
  EXPECT_EQ(w.Limit(), 4);
  EXPECT_EQ(w.FirstRow(), 0);
  ASSERT_TRUE(w.NextLine(r.store, 3));
  EXPECT_EQ(Window(w), "c\0\0"s);
  EXPECT_EQ(w.Limit(), 3);
  EXPECT_EQ(w.FirstRow(), 1);
  EXPECT_FALSE(w.NextLine(r.store, 3));
}

TEST(SonFindWindow, SoftRowsJoinAndGiveContext) {
  Rows r({"abc", "def\r\n", "gh\0\0"s});
  TSonFindWindow w;
  ASSERT_TRUE(w.Start(r.store, 1, 0, 1));
  EXPECT_EQ(Window(w), "abcdef\r\ngh\0\0"s);
  EXPECT_EQ(w.From(), 1);
  EXPECT_EQ(w.Limit(), 8);
  // At a soft row's start the character before it is the context.
  ASSERT_TRUE(w.Start(r.store, 0, 1, 1));
  EXPECT_EQ(Window(w), "cdef\r\ngh\0\0"s);
  EXPECT_EQ(w.From(), 1);
  int col, row;
  w.PosAt(2, col, row);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 1);
  // A soft row's end is the next row's start.
  ASSERT_TRUE(w.Start(r.store, 3, 0, 1));
  EXPECT_EQ(w.FirstRow(), 1);
  EXPECT_EQ(Window(w), "cdef\r\ngh\0\0"s);
}

TEST(SonFindWindow, ContextIsAWholeCharacter) {
  Rows r({"x\x83\x41y\r\n", "\0\0"s});
  TSonFindWindow w;
  ASSERT_TRUE(w.Start(r.store, 3, 0, 1));
  EXPECT_EQ(Window(w), "\x83\x41y\r\n\0\0"s);
  EXPECT_EQ(w.From(), 2);
}

TEST(SonFindWindow, GrowsWhileShorterThanTheSearchText) {
  Rows r({"a\r\n", "b\r\n", "c\r\n", "d\0\0"s});
  TSonFindWindow w;
  ASSERT_TRUE(w.Start(r.store, 0, 0, 7));
  EXPECT_EQ(Window(w), "a\r\nb\r\nc\r\n");
  ASSERT_TRUE(w.NextLine(r.store, 7));
  EXPECT_EQ(Window(w), "b\r\nc\r\nd\0\0"s);
  EXPECT_EQ(w.NextLineRow(), 2);
}

TEST(SonFindWindow, CutRangeEndsLikeAText) {
  Rows r({"abc\r\n", "def\r\n", "ghi\0\0"s});
  TSonFindWindow w;
  w.SetRange(1, 3);
  ASSERT_TRUE(w.Start(r.store, 0, 0, 1));
  EXPECT_EQ(Window(w), "abc\r\nde\0\0"s);
  EXPECT_EQ(w.Limit(), 5);
  ASSERT_TRUE(w.NextLine(r.store, 1));
  EXPECT_EQ(Window(w), "de\0\0"s);
  EXPECT_EQ(w.Limit(), 2);
  EXPECT_FALSE(w.NextLine(r.store, 1));
  ASSERT_TRUE(w.Start(r.store, 2, 1, 1)); // at the cut
  EXPECT_EQ(Window(w), "e\0\0"s);
  EXPECT_FALSE(w.Start(r.store, 0, 2, 1)); // beyond the range
}

TEST(SonFindWindow, PositionsPastTheText) {
  Rows r({"ab\0\0"s});
  TSonFindWindow w;
  EXPECT_FALSE(w.Start(r.store, 5, 0, 1));
  ASSERT_TRUE(w.Start(r.store, 2, 0, 1));
  EXPECT_EQ(Window(w), "b\0\0"s);
  EXPECT_EQ(w.From(), 1);
  Rows empty({"\0\0"s});
  ASSERT_TRUE(w.Start(empty.store, 0, 0, 1));
  EXPECT_EQ(Window(w), "\0\0"s);
}

// Random rows: the walk from the top hands out every byte once as part of a
// first line, each window continues with the text that follows it, and
// PosAt names the position of every first-line byte.
TEST(SonFindWindow, WalkCoversTheTextOnce) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> list;
    std::string text;
    std::vector<std::pair<int, int>> posOf; // text offset -> (col, row)
    const int n = 1 + static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) {
      std::string row(rng() % 5, 'a' + static_cast<char>(i % 26));
      if (i + 1 == n)
        row += "\0\0"s;
      else if (rng() % 2)
        row += "\r\n";
      for (int c = 0; c < static_cast<int>(row.size()); ++c)
        posOf.emplace_back(c, i);
      list.push_back(row);
      text += row;
    }
    Rows r(list);
    const std::size_t minLength = 1 + rng() % 8;
    TSonFindWindow w;
    ASSERT_TRUE(w.Start(r.store, 0, 0, minLength));
    std::string firsts;
    do {
      std::string_view t = w.Text();
      const std::size_t at = firsts.size();
      std::string_view rest = t.substr(static_cast<std::size_t>(w.From()));
      ASSERT_EQ(std::string(rest), text.substr(at, rest.size())) << "round " << round;
      ASSERT_TRUE(rest.size() >= std::min(minLength, text.size() - at) ||
                  rest.size() + at == text.size());
      for (int o = w.From(); o < w.Limit(); ++o) {
        int col, row;
        w.PosAt(o, col, row);
        auto want = posOf[at + static_cast<std::size_t>(o - w.From())];
        ASSERT_EQ(std::make_pair(col, row), want) << "round " << round << " offset " << o;
        ASSERT_EQ(w.OffsetAt(o), static_cast<std::int64_t>(at) + (o - w.From()));
      }
      firsts += t.substr(static_cast<std::size_t>(w.From()),
                         static_cast<std::size_t>(w.Limit() - w.From()));
    } while (w.NextLine(r.store, minLength));
    EXPECT_EQ(firsts, text) << "round " << round;
  }
}

// A long walk with a long search text: the bytes and pieces passed are
// dropped on the way, and every window still continues with the right text.
TEST(SonFindWindow, LongWalkWithALongSearchText) {
  std::vector<std::string> list;
  std::string text;
  for (int i = 0; i < 6000; ++i) {
    std::string row = std::to_string(i) + (i % 3 ? "soft" : "hard\r\n");
    if (i + 1 == 6000) row += "\0\0"s;
    list.push_back(row);
    text += row;
  }
  Rows r(list);
  TSonFindWindow w;
  ASSERT_TRUE(w.Start(r.store, 0, 0, 70000));
  std::size_t at = 0;
  do {
    std::string_view rest = w.Text().substr(static_cast<std::size_t>(w.From()));
    ASSERT_EQ(std::string(rest.substr(0, 64)), text.substr(at, 64));
    ASSERT_EQ(rest.size(), std::min(text.size() - at, rest.size()));
    int col, row;
    w.PosAt(w.From(), col, row);
    ASSERT_EQ(r.store.Row(row).substr(static_cast<std::size_t>(col), 4), text.substr(at, 4));
    at += static_cast<std::size_t>(w.Limit() - w.From());
  } while (w.NextLine(r.store, 70000));
  EXPECT_EQ(at, text.size());
}

} // namespace
