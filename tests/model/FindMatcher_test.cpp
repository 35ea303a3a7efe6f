// TFindMatcher: plain, case-folded and regular-expression matching of the
// editor's search windows, character boundaries, the end-of-text marker and
// pattern errors.
#include "model/FindMatcher.h"

#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace {

// Both option helpers leave single-byte mode off, so the cases run under the double-byte rules.
TFindOptions Plain(bool matchCase) {
  return {false, matchCase, false};
}
TFindOptions RegExp(bool matchCase) {
  return {true, matchCase, false};
}

// The first match from `from` before `limit` (default: anywhere).
TFindMatch FindIn(const std::string &findchr, TFindOptions options, const std::string &window,
                  int from = 0, int limit = 1 << 30) {
  TFindMatcher m;
  m.Prepare(findchr, options);
  return m.Find(window, from, limit);
}

struct Case {
  const char *what;
  std::string findchr;
  TFindOptions options;
  // Ends in CR LF for a row with a line break, or in two NULs, the marker for the end of the text.
  std::string window;
  int pos; // -1: no match
  // Compared only when a match is expected; the 0 beside a pos of -1 is a filler.
  int len;
};

template <std::size_t N> void ExpectCases(const Case (&cases)[N]) {
  for (const Case &c : cases) {
    TFindMatch m = FindIn(c.findchr, c.options, c.window);
    EXPECT_EQ(m.Pos, c.pos) << c.what;
    if (c.pos >= 0) {
      EXPECT_EQ(m.Len, c.len) << c.what;
    }
  }
}

// A hit must begin and end on a character boundary. The bytes 9F 88 stand at offset 1 of 88 9F 88
// 9F, but there they split both characters, and a lone 83 at 0 would end inside 83 41. Trail bytes
// are not folded, or 83 61 would turn into 83 41, another character. CR LF counts as one unit, so
// neither half of it matches alone.
TEST(FindMatcher, PlainCases) {
  const Case cases[] = {
      {"exact", "abc", Plain(true), "xxabc\r\n", 2, 3},
      {"case counts", "abc", Plain(true), "ABC\r\n", -1, 0},
      {"case folded", "abc", Plain(false), "xABC\r\n", 1, 3},
      {"folded text side", "ABC", Plain(false), "abc\r\n", 0, 3},
      {"a folded into ヂ's trail", "\x83\x41", Plain(false), "\x83\x61\r\n", -1, 0},
      {"ア itself folded", "\x83\x41", Plain(false), "x\x83\x41\r\n", 1, 2},
      {"letter inside ア", "a", Plain(false), "\x83\x41\r\n", -1, 0},
      {"letter inside ア exact", "A", Plain(true), "\x83\x41\r\n", -1, 0},
      {"letter after ア", "A", Plain(true),
       "\x83\x41"
       "A\r\n",
       2, 1},
      {"across two 亜", "\x9f\x88", Plain(true), "\x88\x9f\x88\x9f\r\n", -1, 0},
      {"half of the last 亜", "\x9f", Plain(true), "\x88\x9f\x88\x9f\r\n", -1, 0},
      {"lone lead ends in a character", "\x83", Plain(true), "\x83\x41\r\n", -1, 0},
      {"lone lead at the text's end", "\x83", Plain(true),
       "x\x83"
       "\0\0"s,
       1, 1},
      {"NUL in the text", "a\0b"s, Plain(true), "xa\0b\r\n"s, 1, 3},
      {"marker not searched", "\0"s, Plain(true), "ab\0\0"s, -1, 0},
      {"never past the marker", "b\0"s, Plain(true), "ab\0\0"s, -1, 0},
      {"line end", "\r\n", Plain(true), "ab\r\ncd\r\n", 2, 2},
      {"over a line end", "b\r\nc", Plain(true), "ab\r\ncd\r\n", 1, 4},
      {"LF alone splits a line end", "\n", Plain(true), "ab\r\ncd\r\n", -1, 0},
      {"CR alone splits a line end", "b\r", Plain(true), "ab\r\ncd\r\n", -1, 0},
      {"empty search text", "", Plain(true), "ab\r\n", -1, 0},
      {"empty window", "a", Plain(true), "", -1, 0},
      {"only the marker", "a", Plain(false), "\0\0"s, -1, 0},
  };
  ExpectCases(cases);
}

// Both bounds apply to the start of a hit: from is included, limit is not. With from 1 the ab at 0
// is passed over and the one at 2 is the first.
TEST(FindMatcher, StartsOnlyBetweenFromAndLimit) {
  TFindMatcher m;
  m.Prepare("ab", Plain(true));
  EXPECT_EQ(m.Find("abab\r\n", 1, 6).Pos, 2);
  EXPECT_EQ(m.Find("abab\r\n", 0, 6).Pos, 0);
  EXPECT_FALSE(m.Find("xxab\r\n", 0, 2).Found()); // starts at the limit
  EXPECT_EQ(m.Find("xab\r\n", 0, 2).Pos, 1);      // may end beyond it
}

// Here 83 and 41 are two characters, so the A at 1 is a hit that the double-byte rules refuse.
TEST(FindMatcher, SingleByteModeSplitsNothing) {
  TFindOptions o = Plain(true);
  o.SingleByte = true;
  EXPECT_EQ(FindIn("A", o, "\x83\x41\r\n").Pos, 1);
}

// A match of length 0 is still a hit: a* on bbb gives position 0, not -1. With ab|abcd both
// branches fit at 1 and the longer one wins, whatever their order. The class [^a] would take NULs
// too, so the length 2 shows that the marker is cut off before the engine runs over it.
TEST(FindMatcher, RegExpCases) {
  const Case cases[] = {
      {"case counts", "abc", RegExp(true), "ABC\r\n", -1, 0},
      {"case folded", "abc", RegExp(false), "xABC\r\n", 1, 3},
      {"x$ on the last row", "x$", RegExp(true), "abx\0\0"s, 2, 1},
      {"$ before the line end", "$", RegExp(true), "ab\r\n", 2, 0},
      {"^ at the window start", "^", RegExp(true), "ab\r\n", 0, 0},
      {"empty match", "a*", RegExp(true), "bbb\r\n", 0, 0},
      {"leftmost longest", "ab|abcd", RegExp(true), "xabcde\r\n", 1, 4},
      {"dot takes a double-byte character", ".", RegExp(true), "\x82\xa0\r\n", 0, 2},
      {"line end matched whole", "b\r\nc", RegExp(true), "ab\r\ncd\r\n", 1, 4},
      {"\\n alone splits a line end", "\n", RegExp(true), "ab\r\ncd\r\n", -1, 0},
      {"never into the marker", "[^a]+", RegExp(true), "bb\0\0"s, 0, 2},
      {"no line end at the text's end", "b\r\n", RegExp(true), "ab\0\0"s, -1, 0},
      {"^$ on the empty last line", "^$", RegExp(true), "\0\0"s, 0, 0},
  };
  ExpectCases(cases);
}

// The window is passed from the row's head and only from moves, so the matcher can see what stands
// before the start; given just the tail, it would take offset 2 for a line head. The limits 7, 5
// and 4 are the lengths of the first row with its CR LF, which puts the next row's head just out
// of reach.
TEST(FindMatcher, RegExpContextDecidesTheLineHead) {
  TFindMatcher m;
  m.Prepare("^", RegExp(true));
  // After "> " was put in front of the line the search goes on at 2: that
  // is no line head, and the next line head lies beyond the first line.
  EXPECT_FALSE(m.Find("> abc\r\ndef\r\n", 2, 7).Found());
  EXPECT_EQ(m.Find("abc\r\ndef\r\n", 0, 5).Pos, 0);
  m.Prepare("$", RegExp(true));
  EXPECT_EQ(m.Find("ab\r\ncd\r\n", 1, 4).Pos, 2);
  EXPECT_EQ(m.Find("ab\r\ncd\r\n", 2, 4).Pos, 2); // from the line end itself
}

// The checking function returns the message, or an empty string for a usable pattern, where
// Prepare throws. Plain text is not parsed, so an open parenthesis is no error there.
TEST(FindMatcher, PatternErrorsCarryTheEnginesMessage) {
  EXPECT_EQ(FindPatternError("(ab", RegExp(true)), "need right parenthesis");
  EXPECT_EQ(FindPatternError("(ab", Plain(true)), "");
  EXPECT_EQ(FindPatternError("a+b", RegExp(false)), "");
  TFindMatcher m;
  m.Prepare("ab", Plain(true));
  // The failed call also drops the ab prepared before it, which would otherwise match at 0 below.
  // The same object can then be prepared again.
  EXPECT_THROW(m.Prepare("[ab", RegExp(true)), EbmREToken);
  EXPECT_FALSE(m.Find("ab\r\n", 0, 4).Found()); // nothing half-prepared
  m.Prepare("a+", RegExp(true));
  EXPECT_EQ(m.Find("xaa\r\n", 0, 5).Len, 2);
}

TEST(FindMatcher, HugeSearchTexts) {
  std::string big(1 << 20, 'a');
  big[5000] = 'b';
  std::string window = "x" + big + "\r\n";
  EXPECT_EQ(FindIn(big, Plain(true), window).Pos, 1);
  // The search text is far longer than the 7 bytes of the window, so no start can fit.
  EXPECT_FALSE(FindIn(big, Plain(false), "short\r\n").Found());
  // As a pattern it is too complex for the engine: a message, no hang.
  EXPECT_EQ(FindPatternError(std::string(1 << 20, '('), RegExp(true)), "pattern too complex");
}

TEST(FindMatcher, PatternWithNul) {
  EXPECT_EQ(FindIn("a\0b"s, RegExp(true), "xa\0b\r\n"s).Pos, 1);
}

// Plain matches agree with a direct reading of the rule on random Shift-JIS
// text: the first position from `from` where the bytes are equal (ASCII
// letters of single bytes folded) and both ends are character boundaries.
bool BoundaryAt(const std::string &w, int end, int p) {
  // The end itself is a boundary, since a hit may stop right before the marker; a position past it
  // is not.
  if (p >= end) return p == end;
  // The view is cut at end so that the byte kinds are judged from the searchable bytes alone.
  if (ByteKindAt(std::string_view(w).substr(0, end), p, false) == bkTrail) return false;
  return !(p > 0 && w[p - 1] == '\r' && w[p] == '\n');
}

// Tries each start in turn and compares byte by byte. The search text must not be empty: with m at
// 0 the first boundary would count as a hit, while the matcher finds nothing for an empty text.
int ReferenceFind(const std::string &w, const std::string &f, bool matchCase, int from) {
  int end = FindSearchableEnd(w);
  int m = static_cast<int>(f.size());
  for (int p = from; p + m <= end; ++p) {
    if (!BoundaryAt(w, end, p) || !BoundaryAt(w, end, p + m)) continue;
    bool same = true;
    for (int i = 0; i < m && same; ++i) {
      // Unsigned, because toupper is undefined for the negative values a plain char can give from
      // 80 up.
      auto a = static_cast<unsigned char>(w[p + i]), b = static_cast<unsigned char>(f[i]);
      // The kind is asked of the text's byte: in 83 61 the 61 is a trail byte, so it stays
      // unfolded and differs from the 41 in 83 41.
      bool single = ByteKindAt(std::string_view(w).substr(0, end), p + i, false) == bkSingle;
      if (!matchCase && single)
        a = static_cast<unsigned char>(std::toupper(a)),
        b = static_cast<unsigned char>(std::toupper(b));
      same = a == b;
    }
    if (same) return p;
  }
  return -1;
}

// The pieces are chosen to collide: 83 41 and 83 61 differ only by the case bit of the trail byte,
// and 88 9F and 9F 88 mirror each other, so joined pieces hold many false hits across characters.
TEST(FindMatcher, PlainAgreesWithTheRuleOnRandomText) {
  const char *pieces[] = {"\x83\x41", "\x83\x61", "\x88\x9f", "\x9f\x88", "a",
                          "A",        "b",        "\xb1",     "\r\n",     "\x81\x40"};
  // The fixed seed gives the same texts on each run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string w;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 12); i < n; ++i)
      w += pieces[rng() % std::size(pieces)];
    // Odd rounds end in a line break, even ones in the end marker, so both kinds of window are
    // covered.
    w += round % 2 ? "\r\n" : std::string("\0\0", 2);
    int at = static_cast<int>(rng() % w.size());
    // Cut at any byte, so the search text may begin inside a character, hold half a line break or
    // reach into the marker. From 83 41 0D 0A, offset 1 and length 2 give 41 0D, which neither
    // side may find. As the offset is below the size, at least one byte is left.
    std::string f = w.substr(static_cast<std::size_t>(at), 1 + rng() % 4);
    // Lowering the first byte turns A into a, which then matches the A it came from only when case
    // is folded; on a trail byte it makes a different character.
    if (rng() % 2) f[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(f[0])));
    bool matchCase = rng() % 2;
    TFindMatcher m;
    m.Prepare(f, Plain(matchCase));
    EXPECT_EQ(m.Find(w, 0, 1 << 30).Pos, ReferenceFind(w, f, matchCase, 0)) << "round " << round;
  }
}

// Ahead never passes a match: on random text every match lying wholly in
// the bytes starts at or after what it gives, and with no match there it
// may give the whole size; a regular expression cannot tell.
TEST(FindMatcher, AheadNeverPassesAMatch) {
  const char *pieces[] = {"\x83\x41", "\x83\x61", "\x88\x9f", "a", "A", "b", "\r\n", "\x81\x40"};
  std::mt19937 rng(5);
  int told = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string w;
    for (int i = 0, n = 1 + static_cast<int>(rng() % 20); i < n; ++i)
      w += pieces[rng() % std::size(pieces)];
    const int at = static_cast<int>(rng() % w.size());
    std::string f = w.substr(static_cast<std::size_t>(at), 1 + rng() % 4);
    if (rng() % 3 == 0) f = "b\x83";
    const bool matchCase = rng() % 2;
    TFindMatcher m;
    m.Prepare(f, Plain(matchCase));
    const std::size_t ahead = m.Ahead(w);
    const int first = m.Find(w + "\r\n", 0, static_cast<int>(w.size())).Pos;
    const bool wholly = first >= 0 && first + f.size() <= w.size();
    if (wholly) {
      EXPECT_LE(ahead, static_cast<std::size_t>(first)) << "round " << round;
    }
    EXPECT_LE(ahead, w.size());
    told += ahead > 0;
  }
  EXPECT_GT(told, 0);
  TFindMatcher re;
  re.Prepare("a", TFindOptions{true, false, false});
  EXPECT_EQ(re.Ahead("bbbb"), 0u);
}

// Ahead passes over places where the anchor byte stands but the search
// text's bytes do not, and stops at the first place where they all do (a
// match or not, by the character boundaries).
TEST(FindMatcher, AheadPassesOverAnchorsOfOtherText) {
  const std::string sosite = "\x82\xbb\x82\xb5\x82\xc4"; // そして
  struct Case {
    std::string find;
    bool matchCase;
    std::string bytes;
    std::size_t ahead;
  } cases[] = {
      {sosite, true, "\x82\xc4xx" + sosite + "\r\n", 4},    // て before そして
      {sosite, true, "\x88\xc4\x82\xc4\r\n", 6},            // no そして at all
      {"abc", false, "xxcx" + std::string("ABC") + "z", 4}, // a folded c first
      {"abc", true, "xxcxABCabc", 7},                       // the case counts
      {"\x83\x41", true, "\x83\x83\x41", 1},                // bytes, not boundaries
  };
  for (const Case &c : cases) {
    TFindMatcher m;
    m.Prepare(c.find, Plain(c.matchCase));
    EXPECT_EQ(m.Ahead(c.bytes), c.ahead) << c.bytes;
  }
}

} // namespace
