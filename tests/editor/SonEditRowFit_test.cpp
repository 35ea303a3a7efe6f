// The row fit against the straightforward algorithm it replaced: measure the
// first Column bytes, fit by halving when they are too wide, then trim one
// byte at a time, expanding the tabs and measuring the prefix afresh for each
// candidate. Random Shift-JIS rows with tabs, under a fixed-width and a
// variable-width metrics, must get the same cut and the same rows.
#include "editor/SonEdit.h"

#include "FakeHost.h"
#include "VariableMetrics.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

namespace {

struct FitParams {
  int column, tabCount, area, avg;
  const plat::TextMetrics &m;
};

int ReferencePixelFit(std::string_view s, const FitParams &p) {
  const int len = static_cast<int>(s.size());
  int n = std::min(len, p.area / std::max(1, p.avg));
  int step = n / 2;
  enum { None, Grow, Shrink } last = None;
  while (step > 0 && n < len) {
    const int w = p.m.TextWidth(s.substr(0, n));
    if (w < p.area) {
      if (last == Shrink) step /= 2;
      n = std::min(len, n + step);
      last = Grow;
    } else if (w <= p.area) {
      break;
    } else {
      if (last == Grow) step /= 2;
      if (n - step < 1) {
        if (n == 1) break;
        step = n - 1;
      }
      n -= step;
      last = Shrink;
    }
  }
  return n;
}

std::string ReferenceExpand(std::string_view s, int tabCount) {
  std::string out;
  for (char c : s) {
    if (c == '\t')
      out.append(static_cast<std::size_t>(tabCount - static_cast<int>(out.size()) % tabCount), ' ');
    else
      out.push_back(c);
  }
  return out;
}

int ReferenceRowFit(std::string_view rest, const FitParams &p) {
  int n = std::min(static_cast<int>(rest.size()), p.column);
  const int minWidth = 10 * p.avg;
  if (p.m.TextWidth(rest.substr(0, n)) > p.area && p.area > minWidth)
    n = ReferencePixelFit(rest, p);
  while (n > 0) {
    const std::string expanded = ReferenceExpand(rest.substr(0, n), p.tabCount);
    const int w = p.m.TextWidth(expanded);
    if (static_cast<int>(expanded.size()) > p.column || (w > p.area && w > minWidth)) {
      --n;
      continue;
    }
    break;
  }
  return n;
}

// A line cut into rows by the splitting rule over the reference fit.
std::vector<std::string> ReferenceSplit(const ZIvoVodu &ed, std::string_view line,
                                        const FitParams &p) {
  std::vector<std::string> rows;
  while (!line.empty()) {
    int j = ReferenceRowFit(line, p);
    const int len = static_cast<int>(line.size());
    if (j >= (TSonStrings::RowEndsLine(line) ? len - 1 : len)) {
      rows.emplace_back(line);
      break;
    }
    if (j > 0 && (line[j - 1] == '\r' || line[j - 1] == '\0')) --j;
    if (j > 0 && ed.ByteKind(line, j - 1) == bkLead) --j;
    if (j <= 0) j = ed.ByteKind(line, 0) == bkLead && len > 1 ? 2 : 1;
    rows.emplace_back(line.substr(0, j));
    line.remove_prefix(j);
  }
  return rows;
}

// Japanese-looking bytes: letters, spaces and tabs, half-width katakana,
// double-byte characters, now and then a lead byte before a tab or at the end.
std::string RandomRow(std::mt19937 &rng, int maxLen) {
  std::uniform_int_distribution<int> kind(0, 19), len(0, maxLen);
  std::string s;
  const int want = len(rng);
  while (static_cast<int>(s.size()) < want) {
    const int k = kind(rng);
    if (k < 6) {
      s.push_back(static_cast<char>('a' + rng() % 26));
    } else if (k < 8) {
      s.push_back(k == 6 ? '\t' : ' ');
    } else if (k < 10) {
      s.push_back(static_cast<char>(0xA1 + rng() % 63));
    } else if (k < 19) {
      const unsigned lead = rng() % 2 ? 0x81 + rng() % 31 : 0xE0 + rng() % 29;
      const unsigned trail = rng() % 2 ? 0x40 + rng() % 63 : 0x80 + rng() % 125;
      s.push_back(static_cast<char>(lead));
      s.push_back(static_cast<char>(trail));
    } else {
      s.push_back('\x82'); // a lead byte that does not start a character
    }
  }
  return s;
}

std::string RandomLine(std::mt19937 &rng, int maxLen) {
  std::string s = RandomRow(rng, maxLen);
  switch (rng() % 3) {
  case 0:
    return s + "\r\n";
  case 1:
    return s + std::string("\0\0", 2);
  default:
    return s;
  }
}

struct Config {
  const char *name;
  bool variable;
  int column, tabCount, clientWidth;
};

// Client widths: narrower than ten average characters (no pixel fit), a
// window that cuts before the column, and one wider than the column.
const Config kConfigs[] = {
    {"fixed, narrow window", false, 72, 6, 60},
    {"fixed, window cuts first", false, 72, 6, 10 + 8 * 23 + 5},
    {"fixed, column cuts first", false, 40, 4, 1280},
    {"fixed, tab stops of 8", false, 30, 8, 10 + 8 * 17},
    {"variable, narrow window", true, 72, 6, 50},
    {"variable, window cuts first", true, 90, 6, 10 + 131},
    {"variable, column cuts first", true, 20, 3, 1280},
    {"variable, wide column, window cuts", true, 200, 1, 10 + 407},
};

void PrintTo(const Config &c, std::ostream *os) {
  *os << c.name;
}

class SonEditRowFit : public testing::TestWithParam<Config> {};

TEST_P(SonEditRowFit, CutsAsTheReferenceFitDoes) {
  const Config &c = GetParam();
  VariableHost host;
  FakeHost fixedHost;
  FakeHost &h = c.variable ? static_cast<FakeHost &>(host) : fixedHost;
  ZIvoVodu ed{h};
  ed.SetClientSize(c.clientWidth, 400);
  ed.SetColumn(c.column);
  ed.SetTabCount(c.tabCount);
  ed.SetAutoWrap(true);
  const plat::TextMetrics &m = h.Metrics();
  const FitParams p{c.column, c.tabCount, ed.TextAreaWidth(), m.AverageCharWidth(), m};
  std::mt19937 rng(1234);
  for (int i = 0; i < 3000; ++i) {
    const std::string row = RandomLine(rng, 3 * c.column);
    ASSERT_EQ(ed.Wrap().RowFit(row), ReferenceRowFit(row, p)) << "row " << i << ": " << row;
  }
  ed.SetAutoWrap(false);
  const FitParams columnsOnly{c.column, c.tabCount, 1 << 30, m.AverageCharWidth(), m};
  for (int i = 0; i < 1000; ++i) {
    const std::string row = RandomLine(rng, 3 * c.column);
    ASSERT_EQ(ed.Wrap().RowFit(row), ReferenceRowFit(row, columnsOnly))
        << "row " << i << ": " << row;
  }
}

// Loading a text and wrapping it anew both give the reference rows.
TEST_P(SonEditRowFit, TextIsWrappedIntoTheReferenceRows) {
  const Config &c = GetParam();
  VariableHost host;
  FakeHost fixedHost;
  FakeHost &h = c.variable ? static_cast<FakeHost &>(host) : fixedHost;
  ZIvoVodu ed{h};
  ed.SetClientSize(c.clientWidth, 400);
  ed.SetColumn(c.column);
  ed.SetTabCount(c.tabCount);
  ed.SetAutoWrap(true);
  const FitParams p{c.column, c.tabCount, ed.TextAreaWidth(), h.Metrics().AverageCharWidth(),
                    h.Metrics()};
  std::mt19937 rng(99);
  std::string text;
  std::vector<std::string> want;
  for (int i = 0; i < 300; ++i) {
    std::string line = RandomRow(rng, 3 * c.column) + "\r\n";
    text += line;
    for (std::string &r : ReferenceSplit(ed, line, p))
      want.push_back(std::move(r));
  }
  for (std::string &r : ReferenceSplit(ed, std::string("\0\0", 2), p))
    want.push_back(std::move(r));
  const auto rows = [&ed] {
    std::vector<std::string> out;
    for (int i = 0; i < ed.RowCount(); ++i)
      out.emplace_back(ed.Lines().Row(i));
    return out;
  };
  ed.SetText(text);
  EXPECT_EQ(rows(), want) << "loading";
  ed.SetWordWrap(false);
  ed.SetWordWrap(true);
  EXPECT_EQ(rows(), want) << "wrapping anew";
}

std::vector<std::string> RowsOf(const ZIvoVodu &ed) {
  std::vector<std::string> out;
  for (int i = 0; i < ed.RowCount(); ++i)
    out.emplace_back(ed.Lines().Row(i));
  return out;
}

// The whole text cut into rows on several threads, each taking a stretch of
// lines, against the same text cut on one: loading, wrapping anew, and the
// line index that follows the rows.
TEST_P(SonEditRowFit, WrappingOnSeveralThreadsGivesTheRowsOfOne) {
  const Config &c = GetParam();
  std::mt19937 rng(5);
  std::string text;
  for (int i = 0; i < 400; ++i)
    text += RandomRow(rng, rng() % 4 ? c.column : 4 * c.column) + (rng() % 9 ? "\r\n" : "\r");
  text += RandomRow(rng, c.column); // no line break at the end
  std::vector<std::string> one;
  for (unsigned threads : {1u, 2u, 3u, 8u, 500u}) {
    SCOPED_TRACE(threads);
    VariableHost host;
    FakeHost fixedHost;
    FakeHost &h = c.variable ? static_cast<FakeHost &>(host) : fixedHost;
    ZIvoVodu ed{h};
    ed.SetClientSize(c.clientWidth, 400);
    ed.SetColumn(c.column);
    ed.SetTabCount(c.tabCount);
    ed.SetAutoWrap(true);
    ed.Wrap().SetWrapThreads(threads);
    ed.SetText(text);
    if (threads == 1) one = RowsOf(ed);
    EXPECT_EQ(RowsOf(ed), one) << "loading";
    ed.MoveCaretTo(3, ed.RowCount() / 2, 1);
    const std::string before = ed.GetText();
    ed.SetWordWrap(false);
    ed.SetWordWrap(true);
    EXPECT_EQ(RowsOf(ed), one) << "wrapping anew";
    EXPECT_EQ(ed.GetText(), before);
    std::int64_t offset = 0;
    for (int row = 0; row < ed.RowCount(); ++row) {
      ASSERT_EQ(ed.LineIndex().OffsetOfRow(row), offset) << "row " << row;
      offset += static_cast<std::int64_t>(ed.Lines().Row(row).size());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Metrics, SonEditRowFit, testing::ValuesIn(kConfigs),
                         [](const testing::TestParamInfo<Config> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

} // namespace
