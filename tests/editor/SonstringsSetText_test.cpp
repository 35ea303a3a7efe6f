// SetText over a store that already holds rows reuses those rows: the result
// must be exactly what a fresh store gives for the same text (rows, Count,
// Capacity), whatever the old rows were and wherever the gap stood.
#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> RowsOf(const TSonStrings &s) {
  std::vector<std::string> rows;
  for (int i = 0; i < s.Count(); ++i)
    rows.push_back(s.Get(i));
  return rows;
}

void ExpectSameAsFresh(TSonStrings &used, const std::string &text) {
  TSonStrings fresh;
  fresh.SetText(text);
  used.SetText(text);
  EXPECT_EQ(RowsOf(used), RowsOf(fresh));
  EXPECT_EQ(used.Count(), fresh.Count());
  EXPECT_EQ(used.Capacity(), fresh.Capacity());
  EXPECT_EQ(used.GetText(), fresh.GetText());
}

std::string Lines(int n, const std::string &line) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += line + std::to_string(i) + "\r\n";
  return text + "\0\0"s;
}

struct ReuseCase {
  const char *name;
  std::function<void(TSonStrings &)> before; // what the store held
  std::string text;
};

void PrintTo(const ReuseCase &c, std::ostream *os) {
  *os << c.name;
}

class SetTextOverRows : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(SetTextOverRows, GivesWhatAFreshStoreGives) {
  TSonStrings s;
  GetParam().before(s);
  ExpectSameAsFresh(s, GetParam().text);
}

const std::string kLong(300, 'L');

INSTANTIATE_TEST_SUITE_P(
    Cases, SetTextOverRows,
    ::testing::Values(
        ReuseCase{"FewerRowsThanBefore", [](TSonStrings &s) { s.SetText(Lines(500, "old")); },
                  Lines(3, "n")},
        ReuseCase{"MoreRowsThanBefore", [](TSonStrings &s) { s.SetText(Lines(3, "old")); },
                  Lines(5000, "new row ")},
        ReuseCase{"LongOldRowsShortNew", [](TSonStrings &s) { s.SetText(Lines(50, kLong)); },
                  Lines(50, "s")},
        ReuseCase{"ShortOldRowsLongNew", [](TSonStrings &s) { s.SetText(Lines(50, "s")); },
                  Lines(50, kLong)},
        ReuseCase{"GapInTheMiddle",
                  [](TSonStrings &s) {
                    s.SetText(Lines(100, "old"));
                    s.Insert(40, "inserted\r\n");
                    s.Delete(70);
                  },
                  Lines(120, "new")},
        ReuseCase{"TrailingCrGetsPaddedRow", [](TSonStrings &s) { s.SetText(Lines(4, "old")); },
                  "ab\r\ncd\r"},
        ReuseCase{"EmptyText", [](TSonStrings &s) { s.SetText(Lines(10, "old")); }, ""},
        ReuseCase{"LargeCapacityBefore",
                  [](TSonStrings &s) {
                    s.SetCapacity(100000);
                    s.Add("x\r\n");
                  },
                  Lines(40, "r")},
        ReuseCase{"AfterLoadOfRowsWithoutBreak",
                  [](TSonStrings &s) { s.SetCommaText("a,b,c,\"d e\""); }, "p\r\nq\0\0"s}),
    [](const auto &info) { return std::string(info.param.name); });

// Random old rows (rows of any length, the gap anywhere) and random new texts
// with every terminator kind, against a fresh store each time.
TEST(SetTextOverRows, RandomStoresAndTexts) {
  std::mt19937 rng(7);
  auto randomText = [&](int lines) {
    static const std::string ends[] = {"\r\n", "\r", "\0"s, "\0\0"s, "\n", ""};
    std::string text;
    for (int i = 0; i < lines; ++i) {
      text += std::string(rng() % 90, static_cast<char>('a' + rng() % 26));
      text += ends[rng() % 6];
    }
    return text;
  };
  TSonStrings s;
  for (int round = 0; round < 60; ++round) {
    const int lines = static_cast<int>(rng() % 400);
    if (s.Count() > 0) s.Insert(static_cast<int>(rng() % s.Count()), randomText(1));
    ExpectSameAsFresh(s, randomText(lines));
  }
}

// A large text goes into an empty store on several threads, cut just after
// row ends; runs of CR and NUL (where a break byte is taken along as the
// partner of the one before) must split as they do in one pass, which the
// store that already holds a row gives.
TEST(SetTextOverRows, LargeTextIntoAnEmptyStoreSplitsAsInOnePass) {
  std::mt19937 rng(13);
  static const std::string tokens[] = {"\r\n", "\r", "\0"s, "\r\r"s, "\0\r"s, "\r\0"s, "\n"};
  for (const std::string &ending : {""s, "\r"s, "tail"s, "\0\0"s}) {
    std::string text;
    while (text.size() < (std::size_t{10} << 20)) {
      text += std::string(rng() % 60, 'a');
      for (unsigned n = rng() % 3; n > 0; --n)
        text += tokens[rng() % 7];
    }
    text += ending;
    TSonStrings onePass;
    onePass.Add("row already there");
    onePass.SetText(text);
    TSonStrings empty;
    empty.SetText(text);
    ASSERT_EQ(empty.Count(), onePass.Count());
    EXPECT_EQ(empty.Capacity(), onePass.Capacity());
    EXPECT_TRUE(RowsOf(empty) == RowsOf(onePass)) << "ending " << ending.size();
    EXPECT_EQ(empty.GetText(), onePass.GetText());
  }
}

} // namespace
