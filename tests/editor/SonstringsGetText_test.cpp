// GetText of a large store is copied on several threads in blocks of rows;
// the text must be the rows joined less their last two bytes, whatever the
// row sizes, wherever the gap stands and however the last rows end.
#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string Joined(const TSonStrings &s) {
  std::string all;
  for (int i = 0; i < s.Count(); ++i)
    all += s.Row(i);
  return all.substr(0, all.size() >= 2 ? all.size() - 2 : 0);
}

// About 12 MB in rows of 0 to 200 bytes, so that GetText goes parallel.
void FillLarge(TSonStrings &s, std::mt19937 &rng) {
  while (s.Count() < 120000)
    s.Add(std::string(rng() % 200, static_cast<char>('a' + s.Count() % 26)) + "\r\n");
}

struct TailCase {
  const char *name;
  std::vector<std::string> lastRows;
};

void PrintTo(const TailCase &c, std::ostream *os) {
  *os << c.name;
}

class LargeGetText : public ::testing::TestWithParam<TailCase> {};

TEST_P(LargeGetText, IsTheRowsJoinedLessTheLastTwoBytes) {
  std::mt19937 rng(3);
  TSonStrings s;
  FillLarge(s, rng);
  s.Insert(50000, "inserted\r\n"); // leaves the gap in the middle
  for (const std::string &row : GetParam().lastRows)
    s.Add(row);
  ASSERT_GT(Joined(s).size(), std::size_t{8} << 20);
  EXPECT_EQ(s.GetText(), Joined(s));
}

INSTANTIATE_TEST_SUITE_P(Tails, LargeGetText,
                         ::testing::Values(TailCase{"EndMarkerRow", {"end\0\0"s}},
                                           TailCase{"OneByteLastRow", {"x"}},
                                           TailCase{"EmptyLastRows", {"", ""}},
                                           TailCase{"NoExtraRow", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LargeGetText, RoundTripsThroughSetText) {
  std::mt19937 rng(9);
  TSonStrings s;
  FillLarge(s, rng);
  s.Add("last\0\0"s);
  const std::string text = s.GetText();
  TSonStrings again;
  again.SetText(text + "\0\0"s);
  EXPECT_EQ(again.GetText(), text);
  EXPECT_EQ(again.Count(), s.Count());
}

} // namespace
