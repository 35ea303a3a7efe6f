// Random patterns and texts: the fast matcher against the restart-at-every-
// character reference, and the whole-match result against glibc's POSIX
// extended matcher (leftmost-longest).
#include "regex/bmRESearch.h"
#include "regex/bmRExp.h"

#include <gtest/gtest.h>

#include <regex.h>

#include <random>
#include <string>
#include <vector>

namespace {

class PatternMaker {
public:
  PatternMaker(unsigned seed, bool posix) : FRng(seed), FPosix(posix) {}

  std::string Pattern() { return Union(0); }

  std::string Text(int maxLen) {
    static const std::vector<std::string> sjisPool = {
        "a",    "b",        "c",        "A",        "\\",       "^",    "$",    "\r", "\n",
        "\r\n", "\x82\xA0", "\x82\xA2", "\x83\x5C", "\x81\x40", "\xB1", "\x82", "@",  "x"};
    static const std::vector<std::string> posixPool = {"a", "b", "c"};
    const auto &pool = FPosix ? posixPool : sjisPool;
    std::string text;
    int n = Pick(maxLen + 1);
    for (int i = 0; i < n; ++i)
      text += pool[static_cast<std::size_t>(Pick(static_cast<int>(pool.size())))];
    return text;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); }

private:
  std::string Union(int depth) {
    std::string s = Cat(depth);
    while (Pick(4) == 0)
      s += "|" + Cat(depth);
    return s;
  }
  std::string Cat(int depth) {
    // POSIX leaves empty alternatives and groups undefined: never make them.
    int n = Pick(3) + (FPosix ? 1 : 0);
    std::string s;
    for (int i = 0; i < n; ++i)
      s += Repeat(depth);
    return s;
  }
  std::string Repeat(int depth) {
    std::string atom = Atom(depth);
    static const char *const ops[] = {"*", "+", "?"};
    if (Pick(3) == 0) atom += ops[Pick(3)];
    return atom;
  }
  std::string Atom(int depth) {
    static const std::vector<std::string> posixAtoms = {"a",    "b",     "c",     ".",    "[ab]",
                                                        "[^a]", "[a-c]", "[b-c]", "[^bc]"};
    static const std::vector<std::string> sjisAtoms = {
        "a",           "b",        "A",        ".",
        "[ab]",        "[^a]",     "[a-c]",    "\\\\",
        "\\x82A0",     "\x82\xA0", "\x83\x5C", "[\x82\xA0-\x82\xA2]",
        "[^\x82\xA0]", "^",        "$",        "\\r",
        "\\n",         "@",        "\xB1",     "[\\x40-\\x5C]"};
    const auto &atoms = FPosix ? posixAtoms : sjisAtoms;
    if (depth < 3 && Pick(5) == 0) return "(" + Union(depth + 1) + ")";
    return atoms[static_cast<std::size_t>(Pick(static_cast<int>(atoms.size())))];
  }

  std::mt19937 FRng;
  bool FPosix;
};

class FastPathDifferential : public ::testing::TestWithParam<int> {};

TEST_P(FastPathDifferential, EqualsTheReferenceMatcher) {
  const int kind = GetParam();
  PatternMaker maker(20261220 + static_cast<unsigned>(kind), false);
  TbmWchReader &r1 = *bmreScanReader(kind);
  TbmWchReader &r2 = *bmreMatchReader(kind);
  int compared = 0;
  int matched = 0;
  for (int p = 0; p < 1500; ++p) {
    TbmRExp rexp;
    rexp.SetCharCode(kind);
    rexp.SetPattern(maker.Pattern());
    rexp.SetOption(1, maker.Pick(4) == 0);
    rexp.SetOption(0, maker.Pick(10) != 0);
    TbmREDFATable *dfa = nullptr;
    try {
      dfa = &rexp.Compile();
    } catch (const EbmREToken &) {
      continue; // a syntax error the generator made (a** and the like)
    }
    for (int t = 0; t < 20; ++t) {
      std::string text = maker.Text(24);
      int len = static_cast<int>(text.size());
      int start = maker.Pick(3) == 0 ? maker.Pick(len + 1) : 0;
      int fastPos, fastLen, refPos, refLen;
      bmreMatchDFA(text.data(), len, start, fastPos, fastLen, *dfa, r1, r2);
      bmreMatchDFAReference(text.data(), len, start, refPos, refLen, *dfa, r1, r2);
      ASSERT_EQ(fastPos, refPos) << rexp.Pattern() << " text " << text << " start " << start;
      ASSERT_EQ(fastLen, refLen) << rexp.Pattern() << " text " << text << " start " << start;
      ++compared;
      matched += refPos >= 0;
    }
  }
  EXPECT_GT(compared, 20000);
  EXPECT_GT(matched, compared / 5); // the texts exercise matches, not only misses
}

INSTANTIATE_TEST_SUITE_P(ByteKinds, FastPathDifferential,
                         ::testing::Values(bmccShiftJIS, bmccJapaneseEUC, bmccWestern));

TEST(Differential, FlushedUnanchoredCacheGivesTheSameAnswers) {
  // A pattern whose unanchored automaton has many states, run with a cache
  // so small that it is flushed again and again.
  TbmRExp rexp;
  rexp.SetPattern("(a|c)(a|b)(a|b)(a|b)(a|b)(a|b)cc");
  TbmREDFATable &dfa = rexp.Compile();
  dfa.Plan()->SetCacheLimit(4096);
  PatternMaker maker(7, true);
  TbmWchReader &r1 = *bmreScanReader(bmccShiftJIS);
  TbmWchReader &r2 = *bmreMatchReader(bmccShiftJIS);
  for (int t = 0; t < 3000; ++t) {
    std::string text = maker.Text(40);
    int len = static_cast<int>(text.size());
    int fastPos, fastLen, refPos, refLen;
    bmreMatchDFA(text.data(), len, 0, fastPos, fastLen, dfa, r1, r2);
    bmreMatchDFAReference(text.data(), len, 0, refPos, refLen, dfa, r1, r2);
    ASSERT_EQ(fastPos, refPos) << text;
    ASSERT_EQ(fastLen, refLen) << text;
  }
  EXPECT_GT(dfa.Plan()->Flushes(), 0);
}

// glibc regcomp/regexec with REG_EXTENDED, on lines of a, b and c.
// Translated or skipped, because the two dialects differ there:
// - "^" and "$" are not generated: here they are anchors only where a match
//   can start or end, and literal characters elsewhere;
// - empty alternatives and empty groups are not generated (undefined in
//   POSIX, the empty string here);
// - "{" is not generated (an interval in POSIX, a literal here), nor any
//   backslash escape;
// - the lines hold no line feed or carriage return, which "." and negated
//   classes never match here but do match in POSIX; the CR LF that bmreFind
//   is given after each line can therefore never be part of a match.
TEST(Differential, WholeMatchEqualsPosixLeftmostLongest) {
  PatternMaker maker(4242, true);
  int compared = 0;
  for (int p = 0; p < 1500; ++p) {
    std::string pattern = maker.Pattern();
    regex_t re;
    ASSERT_EQ(regcomp(&re, pattern.c_str(), REG_EXTENDED), 0) << pattern;
    for (int t = 0; t < 15; ++t) {
      std::string line = maker.Text(12);
      regmatch_t m[1];
      int rc = regexec(&re, line.c_str(), 1, m, 0);
      int pos = -1, len = -1;
      bool found = bmreFind(pattern, false, line + "\r\n", pos, len);
      ASSERT_EQ(found, rc == 0) << pattern << " on " << line;
      if (found) {
        ASSERT_EQ(pos - 1, m[0].rm_so) << pattern << " on " << line;
        ASSERT_EQ(len, m[0].rm_eo - m[0].rm_so) << pattern << " on " << line;
      }
      ++compared;
    }
    regfree(&re);
  }
  EXPECT_EQ(compared, 1500 * 15);
}

} // namespace
