/*
 * Checks how text becomes printed lines. The splitter takes the text in pieces, breaks it at CR
 * LF, CR or LF, drops NUL pairs and hands out each line with a space in front. A second step wraps
 * a line to the page width without cutting a double-byte character, and a heading is made from the
 * file name.
 */
#include "model/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the pieces through one splitter, so that state carried from piece to piece is tested as
// well.
std::vector<std::string> Print(const std::vector<std::string> &pieces) {
  std::vector<std::string> out;
  // The line arrives as a view, so it is copied before the callback returns.
  TPrintLineSplitter split([&](std::string_view l) { out.emplace_back(l); });
  for (const auto &p : pieces)
    split.Feed(p);
  // A last line without a break only comes out here.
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
  // A document without a name gets no heading, not an empty pair of brackets.
  EXPECT_EQ(PrintHeading(""), "");
  EXPECT_EQ(PrintHeading("/tmp/a.txt"), "</tmp/a.txt>");
}

TEST(PrintLayout, LongLinesWrapAtCharacterBoundaries) {
  // One unit of width per byte keeps the expected breaks easy to count: space, "a" and "あ" make 4.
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
  // An empty line still gives one empty piece, so blank lines keep their place on the page.
  EXPECT_EQ(out, (Lines{""}));
  out.clear();
  // A character wider than the page still goes out, one to a piece.
  WrapPrintLine("\x82\xA0\x82\xA2", 1, width, sink);
  EXPECT_EQ(out, (Lines{"\x82\xA0", "\x82\xA2"}));
}

} // namespace
