/*
 * Checks how links are found in text that is stored as rows. A row ending in CR LF is a hard row;
 * one without it runs on into the next. Scanning goes row by row: the scan gets the row, the one
 * after it and the state left by the one before, fills in the spans and returns the state for the
 * next row, so the results have to be passed on in row order. Where scanning starts in the middle
 * of the text, LinkStateAtRow works out that state by looking back.
 */
#include "editor/SonEditViewLinks.h"

#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Spans = std::vector<TLinkSpan>;

// Links of a single hard row.
Spans LinksOf(const std::string &row, bool singleByte = false) {
  // A row that ends in CR LF leaves no link open, whatever it holds; this is checked for each
  // caller.
  Spans spans;
  EXPECT_EQ(ScanRowLinks(row, "", TLinkState::None, singleByte, &spans), TLinkState::None);
  return spans;
}

struct LinkCase {
  const char *name;
  std::string row; // CR LF appended
  Spans spans;
};

class RowLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(RowLinks, FindsTheSpans) {
  const auto &c = GetParam();
  EXPECT_EQ(LinksOf(c.row + "\r\n"), c.spans);
}

// A URL ends at a space, a stop byte or a double-byte character. A tag link runs through spaces
// and ends at a stop byte after its dot, or at the line end. Bytes are read as characters: 0x82
// takes the "h" behind it as its trail byte, so no prefix is left, and a trail byte 0x7C does not
// count as the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowLinks,
    ::testing::Values(
        LinkCase{"EndsBeforeSpace", "see http://a.jp/x y", {{4, 17}}},
        LinkCase{"CapitalPrefix", "HTTP://A.JP", {{0, 11}}},
        LinkCase{"HttpsAndMail", "https://s mailto:a@b mail:c@d", {{0, 9}, {10, 20}, {21, 29}}},
        LinkCase{"EndsBeforeDoubleByte", "http://a.jp\x82\xa0z", {{0, 11}}},
        LinkCase{"EndsAtEveryStopByte",
                 "http://a<http://b>http://c]http://d|e",
                 {{0, 8}, {9, 17}, {18, 26}, {27, 35}}},
        LinkCase{"HalfWidthKanaDoesNotEnd", "http://a\xb1\xb2 x", {{0, 10}}},
        LinkCase{"NoPrefixInsideDoubleByte", "\x82http://", {}},
        LinkCase{"PrefixAloneIsALink", "http://", {{0, 7}}},
        LinkCase{"NotAPrefix", "http:/a ftp://b", {}},
        LinkCase{"TagToStopByte", "tag:name.txt, more", {{0, 12}}},
        LinkCase{"TagSpaceDoesNotEnd", "go tag:a b.c d\"e", {{3, 14}}},
        LinkCase{"TagWithoutDotRunsToEnd", "tag:abc def", {{0, 11}}},
        LinkCase{"TagAfterUrl", "http://x tag:y.z", {{0, 8}, {9, 16}}},
        LinkCase{"TagKeepsDoubleByteWhoseTrailIsBar", "tag:a.\x83\x7c b|", {{0, 10}}}),
    [](const auto &info) { return std::string(info.param.name); });

// The first row has 13 bytes and no line end, so its span stops at the row's end and the open
// state lets the second row start inside the link.
TEST(RowLinks, UrlReachingASoftRowEndRunsOn) {
  Spans first, second;
  const std::string row1 = "go http://exa", row2 = "mple.jp/ ok\r\n";
  const TLinkState open = ScanRowLinks(row1, row2, TLinkState::None, false, &first);
  EXPECT_EQ(open, TLinkState::Url);
  EXPECT_EQ(first, (Spans{{3, 13}}));
  EXPECT_EQ(ScanRowLinks(row2, "", open, false, &second), TLinkState::None);
  EXPECT_EQ(second, (Spans{{0, 8}}));
}

// Neither row holds the whole prefix; it is found by reading on into the next row, in either
// letter case. The "ht" gets its own span {4, 6}.
TEST(RowLinks, PrefixBrokenAcrossSoftRowIsFound) {
  Spans first, second;
  const TLinkState open = ScanRowLinks("abc ht", "Tp://x y\r\n", TLinkState::None, false, &first);
  EXPECT_EQ(open, TLinkState::Url);
  EXPECT_EQ(first, (Spans{{4, 6}}));
  ScanRowLinks("Tp://x y\r\n", "", open, false, &second);
  EXPECT_EQ(second, (Spans{{0, 6}}));
}

TEST(RowLinks, PrefixIsNotJoinedAcrossAHardLineEnd) {
  Spans spans;
  EXPECT_EQ(ScanRowLinks("abc ht\r\n", "tp://x\r\n", TLinkState::None, false, &spans),
            TLinkState::None);
  EXPECT_TRUE(spans.empty());
}

// The link ends without a span of zero length.
TEST(RowLinks, BareLineEndEndsAnOpenLink) {
  Spans spans;
  EXPECT_EQ(ScanRowLinks("\r\n", "", TLinkState::Url, false, &spans), TLinkState::None);
  EXPECT_TRUE(spans.empty());
}

// TagName means the dot has not been met yet. The next row finds it and then ends the link at ";",
// after eight bytes.
TEST(RowLinks, TagNameRunsOnToTheDotOfTheNextRow) {
  Spans first, second;
  TLinkState open = ScanRowLinks("x tag:long", "name.txt;y\r\n", TLinkState::None, false, &first);
  EXPECT_EQ(open, TLinkState::TagName);
  EXPECT_EQ(first, (Spans{{2, 10}}));
  EXPECT_EQ(ScanRowLinks("name.txt;y\r\n", "", open, false, &second), TLinkState::None);
  EXPECT_EQ(second, (Spans{{0, 8}}));
}

TEST(RowLinks, EndOfTextMarkerIsNotText) {
  // The length is given because the string would otherwise end at the first zero byte. The two
  // zero bytes stay out of the span.
  EXPECT_EQ(LinksOf(std::string("http://a\0\0", 10)), (Spans{{0, 8}}));
}

void Fill(TSonStrings &s, const std::vector<std::string> &rows) {
  for (const auto &r : rows)
    s.Add(r);
}

// The state is the one in force at the start of the row: row 3 still begins inside the link,
// although a space ends it there, and row 4 follows a line end.
TEST(LinkStateAtRow, FollowsALinkOverSeveralSoftRows) {
  TSonStrings rows;
  Fill(rows, {"a http://", "aaaa", "bbbb", "cc d\r\n", std::string("\0\0", 2)});
  EXPECT_EQ(LinkStateAtRow(rows, 0, 0, false), TLinkState::None);
  EXPECT_EQ(LinkStateAtRow(rows, 2, 0, false), TLinkState::Url);
  EXPECT_EQ(LinkStateAtRow(rows, 3, 0, false), TLinkState::Url);
  EXPECT_EQ(LinkStateAtRow(rows, 4, 4, false), TLinkState::None);
}

// The prefix lies ten rows before row 10. A bound of 16 rows reaches it; with 4 the search stops
// among the "xxxx" rows and the link is taken as not there.
TEST(LinkStateAtRow, LooksBackOnlyAsFarAsTheBound) {
  std::vector<std::string> text{"http://"};
  for (int i = 0; i < 10; ++i)
    text.push_back("xxxx");
  text.push_back(std::string("\0\0", 2));
  TSonStrings rows;
  Fill(rows, text);
  EXPECT_EQ(LinkStateAtRow(rows, 10, 0, false, 16), TLinkState::Url);
  EXPECT_EQ(LinkStateAtRow(rows, 10, 0, false, 4), TLinkState::None);
}

} // namespace
