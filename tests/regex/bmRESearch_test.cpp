// The matcher's building blocks: the needle search and the unanchored pass.
#include "regex/bmRESearch.h"
#include "regex/bmRExp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace {

TEST(Needle, FindsWhatStringFindFinds) {
  std::mt19937 rng(99);
  // Four letters make repeats and near misses frequent, and the two bytes above 0x7F would expose
  // a comparison that mixes signed and unsigned characters.
  const char alphabet[] = {'a', 'b', '\x82', '\xA0'};
  for (int round = 0; round < 20000; ++round) {
    std::string text, needle;
    int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i)
      text += alphabet[rng() % 4];
    int m = 1 + static_cast<int>(rng() % 7);
    for (int i = 0; i < m; ++i)
      needle += alphabet[rng() % 4];
    // The test n > m keeps the modulus above zero. The offset is at most n - m - 1, so the needle
    // replaces bytes inside the text and the length stays n.
    if (rng() % 3 == 0 && n > m) // plant an occurrence somewhere
      text.replace(rng() % (n - m), needle.size(), needle);
    // The start may equal n; nothing is left to search there, and since the needle has at least
    // one byte, the answer is -1.
    int from = n > 0 ? static_cast<int>(rng() % (n + 1)) : 0;
    TbmRENeedle finder;
    finder.Assign(needle);
    auto expected = std::string_view(text).find(needle, static_cast<std::size_t>(from));
    int want = expected == std::string_view::npos ? -1 : static_cast<int>(expected);
    ASSERT_EQ(finder.Find(reinterpret_cast<const unsigned char *>(text.data()), n, from), want)
        << "needle " << needle << " text " << text << " from " << from;
  }
}

TEST(UnanchoredPass, AgreesWithTheRestartLoopOnLongLines) {
  // Lines long enough for the vector scans, with matches near both ends.
  const char *const patterns[] = {"[0-9]+x", "(ab|\x82\xA0)c", "\\\\$",
                                  "^a|b$",   ".*\x83\x5C",     "a.b"};
  std::mt19937 rng(5);
  const std::string pieces[] = {"a",        "b",        "c",    "x",  "1",        "\\",
                                "\x82\xA0", "\x83\x5C", "\r\n", "\n", "\x81\x40", " "};
  for (const char *pattern : patterns) {
    TbmRExp rexp;
    rexp.SetPattern(pattern);
    TbmREDFATable &dfa = rexp.Compile();
    // One compiled table serves all 2000 texts, so states cached for earlier texts are in use when
    // later ones are searched.
    for (int t = 0; t < 2000; ++t) {
      std::string text;
      int n = static_cast<int>(rng() % 80);
      for (int i = 0; i < n; ++i)
        text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
      int len = static_cast<int>(text.size());
      int fastPos, fastLen, refPos, refLen;
      bmreMatchDFA(text.data(), len, 0, fastPos, fastLen, dfa, *bmreScanReader(0),
                   *bmreMatchReader(0));
      bmreMatchDFAReference(text.data(), len, 0, refPos, refLen, dfa, *bmreScanReader(0),
                            *bmreMatchReader(0));
      ASSERT_EQ(fastPos, refPos) << pattern << " on " << text;
      ASSERT_EQ(fastLen, refLen) << pattern << " on " << text;
    }
  }
}

// About seven pieces in eight are the same, x, a or b depending on t, so runs from different
// starts reach the same states. The rest are drawn from all ten pieces to break the runs or
// complete a match.
TEST(RestartLoop, RememberedFailuresKeepTheResults) {
  // Texts long enough for the memo of failed runs.
  const char *const patterns[] = {"x.*y|z",    "ab.*y",     "(a|b)*c",  "a[^b]*c|d",
                                  "x(ab)*abc", "^x.*y|\\$", "(xa|ax)*z"};
  const std::string pieces[] = {"x", "a", "b", "y", "z", "c", "\\", "\r\n", "\x82\xA0", " "};
  std::mt19937 rng(11);
  for (const char *pattern : patterns) {
    TbmRExp rexp;
    rexp.SetPattern(pattern);
    TbmREDFATable &dfa = rexp.Compile();
    for (int t = 0; t < 300; ++t) {
      std::string text;
      int n = 260 + static_cast<int>(rng() % 400);
      // Mostly one piece, so that runs are long and meet.
      for (int i = 0; i < n; ++i)
        text += pieces[rng() % 8 == 0 ? rng() % 10 : t % 3];
      int len = static_cast<int>(text.size());
      int fastPos, fastLen, refPos, refLen;
      bmreMatchDFA(text.data(), len, 0, fastPos, fastLen, dfa, *bmreScanReader(0),
                   *bmreMatchReader(0));
      bmreMatchDFAReference(text.data(), len, 0, refPos, refLen, dfa, *bmreScanReader(0),
                            *bmreMatchReader(0));
      ASSERT_EQ(fastPos, refPos) << pattern << " on " << text;
      ASSERT_EQ(fastLen, refLen) << pattern << " on " << text;
    }
  }
}

// Restarting at each x and reading to the end of the line would take about 2 to the power 39 steps
// for the 2 to the power 20 starts, so the test finishes in reasonable time only if failed runs
// are remembered. The position is 1-based, hence the + 1.
TEST(RestartLoop, LongLineWithManyFailedStarts) {
  // Every x starts a run to the end of the line; only the final z matches.
  std::string line(1 << 20, 'x');
  line += "z\r\n";
  int pos, len;
  ASSERT_TRUE(bmreFind("x.*y|z", false, line, pos, len));
  EXPECT_EQ(pos, (1 << 20) + 1);
  EXPECT_EQ(len, 1);
}

// The text holds no c, so there is no match and the pass has to read all 200000 characters. A
// state must record which of the last 15 characters were an a, up to 32768 combinations, far more
// than the small cache holds; hence both the flushes and the bound on cached states.
TEST(UnanchoredPass, CacheStaysBounded) {
  std::string pattern = "(a|c)";
  for (int i = 0; i < 14; ++i)
    pattern += "(a|b)";
  pattern += "cc";
  TbmRExp rexp;
  rexp.SetPattern(pattern);
  TbmREDFATable &dfa = rexp.Compile();
  dfa.Plan()->SetCacheLimit(64 * 1024);
  std::mt19937 rng(3);
  std::string text;
  for (int i = 0; i < 200000; ++i)
    text += "ab"[rng() % 2];
  EXPECT_FALSE(dfa.Plan()->AnyMatch(reinterpret_cast<const unsigned char *>(text.data()),
                                    static_cast<int>(text.size()), 0, bmccShiftJIS));
  EXPECT_GT(dfa.Plan()->Flushes(), 0);
  EXPECT_LT(dfa.Plan()->CachedStates(), 2000);
}

} // namespace
