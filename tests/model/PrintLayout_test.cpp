/*
 * Checks the steps from text to printed page: splitting fed pieces into lines, wrapping them to a
 * width, dividing them into pages, and placing and shortening the banner. Widths are one unit a
 * byte, so a double-byte character is two wide and the results can be counted by hand.
 */
#include "model/PrintLayout.h"

#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Print(const std::vector<std::string> &pieces) {
  std::vector<std::string> out;
  // The sink gets a view, so the line is copied to outlast the call.
  TPrintLineSplitter split([&](std::string_view l) { out.emplace_back(l); });
  for (const auto &p : pieces)
    split.Feed(p);
  // Hands out a last line that has no break after it; "abc" alone would otherwise give nothing.
  split.Finish();
  return out;
}

using Lines = std::vector<std::string>;

struct SplitCase {
  const char *name;
  std::vector<std::string> pieces;
  Lines lines;
};

class PrintSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PrintSplit, LinesWithALeadingSpace) {
  EXPECT_EQ(Print(GetParam().pieces), GetParam().lines);
}

// Texts with NULs pass their length, since a string built from a bare literal would stop at the
// first one. The lambda at the end names the tests, and GoogleTest takes only letters, digits and
// underscores there, so the case names hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintSplit,
    testing::Values(
        SplitCase{"Empty", {""}, {}}, SplitCase{"OneLine", {"abc"}, {" abc"}},
        SplitCase{"EveryBreak", {"a\r\nb\rc\nd"}, {" a", " b", " c", " d"}},
        SplitCase{"TrailingBreakAddsNoLine", {"a\r\n"}, {" a"}},
        SplitCase{"EmptyLinesKept", {"a\r\n\r\nb"}, {" a", " ", " b"}},
        SplitCase{"NulPairsRemoved", {std::string("a\0\0b\r\nc\0\0", 9)}, {" ab", " c"}},
        SplitCase{"LoneNulEndsTheText", {std::string("ab\0cd\r\ne", 8)}, {" ab"}},
        // Pieces split a CR LF and a NUL NUL pair between them.
        SplitCase{"CrLfAcrossPieces", {"a\r", "\nb"}, {" a", " b"}},
        SplitCase{"NulPairAcrossPieces", {std::string("a\0", 2), std::string("\0b", 2)}, {" ab"}}),
    [](const auto &info) { return info.param.name; });

TEST(PrintLayout, Heading) {
  EXPECT_EQ(PrintHeading(""), "");
  EXPECT_EQ(PrintHeading("/tmp/a.txt"), "</tmp/a.txt>");
}

TEST(PrintLayout, LongLinesWrapAtCharacterBoundaries) {
  auto width = [](std::string_view s) { return static_cast<double>(s.size()); };
  std::vector<std::string> out;
  auto sink = [&](std::string_view l) { out.emplace_back(l); };
  // 4 bytes a piece: "あ" (2 bytes) is never split, so "aあい" breaks after "aあ".
  WrapPrintLine(" a\x82\xA0\x82\xA2xyz", 4, width, sink);
  EXPECT_EQ(out, (Lines{" a\x82\xA0", "\x82\xA2xy", "z"}));
  out.clear();
  WrapPrintLine("abc", 10, width, sink);
  EXPECT_EQ(out, (Lines{"abc"}));
  out.clear();
  WrapPrintLine("", 10, width, sink);
  // An empty line still yields one piece, or blank lines would vanish from the print.
  EXPECT_EQ(out, (Lines{""}));
  out.clear();
  // A character wider than the page still goes out, one to a piece.
  WrapPrintLine("\x82\xA0\x82\xA2", 1, width, sink);
  EXPECT_EQ(out, (Lines{"\x82\xA0", "\x82\xA2"}));
}

// One unit a byte: a double-byte character is two wide.
double ByteWidth(std::string_view s) {
  return static_cast<double>(s.size());
}

// The heading and the text's lines, each wrapped, in order; a stop ends it.
TEST(PrintLayout, EveryPrintedLineInOrderUntilTheSinkStops) {
  TSonStrings rows;
  rows.SetText("abcdef\r\nxy");
  Lines out;
  ForEachPrintedLine(rows, "<h>", 4, ByteWidth, [&](std::string_view l) {
    out.emplace_back(l);
    return true;
  });
  // The heading goes out as it is, while each row gets its leading space before wrapping: "
  // abcdef" is 7 wide and breaks into " abc" and "def".
  EXPECT_EQ(out, (Lines{"<h>", " abc", "def", " xy"}));
  out.clear();
  // The sink returns false once it holds two lines, and nothing may follow. The empty heading
  // counts as the first of them.
  ForEachPrintedLine(rows, "", 4, ByteWidth, [&](std::string_view l) {
    out.emplace_back(l);
    return out.size() < 2;
  });
  EXPECT_EQ(out, (Lines{"", " abc"}));
}

TEST(PrintLayout, TheBannerSettingAndTheLinesOfAPage) {
  EXPECT_EQ(PrintBannerOf(0), TPrintBanner::None);
  EXPECT_EQ(PrintBannerOf(1), TPrintBanner::Header);
  EXPECT_EQ(PrintBannerOf(2), TPrintBanner::Footer);
  // Values outside 0 to 2 mean no banner.
  EXPECT_EQ(PrintBannerOf(7), TPrintBanner::None);
  EXPECT_EQ(PrintBannerOf(-1), TPrintBanner::None);
  // A banner costs two lines, itself and a blank one, so 60 lines leave 58 for text. A bannerLine
  // of -1 means none is printed, as on a page of two lines, where it would leave no text. The body
  // never drops below one line.
  struct {
    const char *name;
    int pageLines;
    TPrintBanner banner;
    int body, bodyTop, bannerLine;
  } cases[] = {
      {"none", 60, TPrintBanner::None, 60, 0, -1},
      {"header: the first line, a blank one", 60, TPrintBanner::Header, 58, 2, 0},
      {"footer: a blank line, the last", 60, TPrintBanner::Footer, 58, 0, 59},
      {"too short for a banner", 2, TPrintBanner::Header, 2, 0, -1},
      {"no room at all still takes a line", 0, TPrintBanner::Footer, 1, 0, -1},
  };
  for (const auto &c : cases) {
    const TPageLines l = PageLinesOf(c.pageLines, c.banner);
    EXPECT_EQ(l.body, c.body) << c.name;
    EXPECT_EQ(l.bodyTop, c.bodyTop) << c.name;
    EXPECT_EQ(l.banner, c.bannerLine) << c.name;
  }
}

// The division rounds up: 59 lines at 58 need 2 pages, and 70001 need 1207. No lines still make
// one page, and a body of 0 counts as 1, which also avoids dividing by zero.
TEST(PrintLayout, PagesOfThePrintedLines) {
  struct {
    std::int64_t lines;
    int body, pages;
  } cases[] = {{0, 58, 1},   {1, 58, 1},        {58, 58, 1}, {59, 58, 2},
               {116, 58, 2}, {70001, 58, 1207}, {5, 0, 5}};
  for (const auto &c : cases)
    EXPECT_EQ(PrintPageCount(c.lines, c.body), c.pages) << c.lines << " at " << c.body;
}

TEST(PrintLayout, TheBannerNamesTheFileThePageAndTheDate) {
  // Month and day are padded to two digits, so 2 becomes "02".
  const TBannerText t = BannerTextOf("/tmp/a.txt", 2, 5, PrintDateText(2024, 2, 3));
  EXPECT_EQ(t.left, "/tmp/a.txt");
  EXPECT_EQ(t.middle, "2 / 5");
  EXPECT_EQ(t.right, "2024/02/03");
  EXPECT_EQ(PrintDateText(1999, 12, 31), "1999/12/31");
}

TEST(PrintLayout, ALongPathIsCutInItsMiddle) {
  // The Shift-JIS ellipsis, one character of two bytes and so two wide. Of a width of 10 it leaves
  // 8, four for either end: "/hom" and ".txt". Of 6 it leaves 4, one double-byte character on each
  // side.
  const std::string ellipsis = "\x81\x63";
  struct {
    const char *name;
    std::string text;
    double width;
    std::string expected;
  } cases[] = {
      {"fits", "/a/b.txt", 8, "/a/b.txt"},
      {"cut, the end first", "/home/user/file.txt", 10, "/hom" + ellipsis + ".txt"},
      {"a double-byte character stays whole", "\x82\xA0\x82\xA2\x82\xA4\x82\xA6", 6,
       "\x82\xA0" + ellipsis + "\x82\xA6"},
      {"no room but for the mark", "abcdef", 2, ellipsis},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ElideMiddle(c.text, c.width, ByteWidth), c.expected) << c.name;
}

} // namespace
