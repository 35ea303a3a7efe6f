// The scanner, the partition, the ignore-case translation and the position
// tree, checked through their token lists and leaf sets.
#include "regex/bmREKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The kind indexes the table directly, so the entries must stand in the numeric order of the bmtk
// constants, and the bound 15 in the last line has to grow with the table.
std::string Describe(const TbmREToken &t) {
  static const char *const ops[] = {"",  "",   "|", "(", ")", "*", "+",  "?",
                                    "[", "[^", "]", ".", "^", "$", "END"};
  char buf[32];
  if (t.Kind == bmtkCharacter) {
    // A space prints as #20 and a double-byte character as #82A0, so a blank in a token list can
    // only be a separator.
    if (t.Lo > 0x20 && t.Lo < 0x7F)
      std::snprintf(buf, sizeof buf, "%c", t.Lo);
    else
      std::snprintf(buf, sizeof buf, "#%X", static_cast<unsigned>(t.Lo));
    return buf;
  }
  if (t.Kind == bmtkCharClass) {
    std::snprintf(buf, sizeof buf, "%X-%X", static_cast<unsigned>(t.Lo),
                  static_cast<unsigned>(t.Hi));
    return buf;
  }
  return t.Kind < 15 ? ops[t.Kind] : "?";
}

std::string Describe(const TbmRETokens &list) {
  std::string out;
  for (const auto &t : list.Items) {
    if (!out.empty()) out += ' ';
    out += Describe(t);
  }
  return out;
}

TbmRETokens Scan(const std::string &pattern, bool regexp = true) {
  TbmREScanner scanner;
  scanner.SetPattern(pattern);
  scanner.RegExp = regexp;
  TbmRETokens tokens;
  tokens.Scan(scanner);
  return tokens;
}

std::string DescribeRanges(const TbmREWchRanges &r) {
  std::string out;
  char buf[32];
  for (const auto &i : r.Items()) {
    std::snprintf(buf, sizeof buf, "%s%X-%X", out.empty() ? "" : " ", static_cast<unsigned>(i.Lo),
                  static_cast<unsigned>(i.Hi));
    out += buf;
  }
  return out;
}

// A closing bracket is literal right after the opening one, and so is a minus at either end of a
// class or right after a range: [a-c-e] gives 61-63, a minus and e, while [--a] is a range from 2D
// to 61. An escaped letter without a meaning of its own, as in \d, stands for itself. A literal
// bracket and the closing one print alike, so these lists don't tell them apart.
TEST(Scanner, TokenLists) {
  const std::pair<const char *, const char *> cases[] = {
      {"a|b", "a | b END"},
      {"(a)*+?.^$", "( a ) * + ? . ^ $ END"},
      {"a{2}", "a { 2 } END"},
      {"[]a]", "[ ] a ] END"},
      {"[^]a]", "[^ ] a ] END"},
      {"[a-]", "[ a - ] END"},
      {"[\\]]", "[ ] ] END"},
      {"[--a]", "[ 2D-61 ] END"},
      {"[-a]", "[ - a ] END"},
      {"[a-c-e]", "[ 61-63 - e ] END"},
      {"[a^.(]", "[ a ^ . ( ] END"},
      {"[\\x41-\\x5A]", "[ 41-5A ] END"},
      {"\\x82A0\\101\\d\\.", "#82A0 A d . END"},
      {"\\t\\n\\r\\0", "#9 #A #D #0 END"},
      {"]}-", "] } - END"},
      {"\x82\xA0[\x82\xA0-\x82\xF1]", "#82A0 [ 82A0-82F1 ] END"},
      {"", "END"},
  };
  for (const auto &[pattern, tokens] : cases)
    EXPECT_EQ(Describe(Scan(pattern)), tokens) << pattern;
}

TEST(Scanner, LiteralModeMakesEveryCharacterLiteral) {
  EXPECT_EQ(Describe(Scan("a.*\\[", false)), "a . * \\ [ END");
}

// End is exclusive: \x41 fills offsets 1 to 4, and the negated bracket is one token of two
// characters, from 5 to 7.
TEST(Scanner, TokenOffsets) {
  TbmRETokens t = Scan("a\\x41[^b]");
  ASSERT_EQ(t.Count(), 6);
  EXPECT_EQ(t[1].Start, 1);
  EXPECT_EQ(t[1].End, 5);
  EXPECT_EQ(t[2].Kind, bmtkNegLeftBracket);
  EXPECT_EQ(t[2].Start, 5);
  EXPECT_EQ(t[2].End, 7);
}

struct ErrorCase {
  const char *pattern;
  std::uint8_t kind;
  const char *message;
};

// A pattern may be refused by the scan, by Standardize or by Build, so the whole chain runs inside
// one try block; the cases don't record which stage threw.
TEST(Scanner, AndTreeErrors) {
  const ErrorCase cases[] = {
      {"ab\\", bmtkInvalidEscape, "invalid escape sequence"},
      {"\\xg", bmtkInvalidEscape, "invalid escape sequence"},
      {"[a", bmtkNeedRightBracket, "need right bracket \"]\" "},
      {"[", bmtkNeedRightBracket, "need right bracket \"]\" "},
      {"[^", bmtkNeedRightBracket, "need right bracket \"]\" "},
      {"[a-\\", bmtkInvalidEscape, "invalid escape sequence"},
      {"[z-a]", bmtkInvalidCharClass, "invalid character class"},
      {")", bmtkInvalidChar, "invalid character"},
      {"a)b", bmtkInvalidChar, "invalid character"},
      {"(a", bmtkNeedRightParen, "need right parenthesis"},
      {"((a)", bmtkNeedRightParen, "need right parenthesis"},
      {"*a", bmtkNeedAtom, "need normal char or left parenthesis"},
      {"a**", bmtkNeedAtom, "need normal char or left parenthesis"},
      {"a+?", bmtkNeedAtom, "need normal char or left parenthesis"},
      {"(*)", bmtkNeedAtom, "need normal char or left parenthesis"},
      {"|*", bmtkNeedAtom, "need normal char or left parenthesis"},
  };
  for (const auto &c : cases) {
    try {
      TbmREScanner scanner;
      scanner.SetPattern(c.pattern);
      TbmRETokens tokens;
      tokens.Scan(scanner);
      TbmREWchRanges ranges;
      tokens.Standardize(ranges);
      TbmRETree tree;
      tree.Build(tokens, ranges);
      ADD_FAILURE() << c.pattern << " compiled";
    } catch (const EbmREToken &e) {
      EXPECT_EQ(e.Kind, c.kind) << c.pattern;
      EXPECT_STREQ(e.what(), c.message) << c.pattern;
    }
  }
}

TEST(Scanner, ErrorCarriesTheOffendingToken) {
  try {
    TbmREScanner scanner;
    scanner.SetPattern("ab[z-a]");
    TbmRETokens tokens;
    tokens.Scan(scanner);
    FAIL();
  } catch (const EbmREToken &e) {
    EXPECT_EQ(e.Lo, 'z');
    EXPECT_EQ(e.Hi, 'a');
    EXPECT_EQ(e.Start, 3);
    EXPECT_EQ(e.End, 6);
  }
}

// A refused kind has to leave the old reader in place, hence the check after the exception. The
// reader also decides the token count: 82 A0 is one character in Shift-JIS but two in Western.
TEST(Scanner, SetCharCodeWithoutReaderKeepsTheScanner) {
  TbmREScanner scanner;
  try {
    scanner.SetCharCode(bmccJIS);
    FAIL();
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "TbmREScanner.SetCharCode: can't create reader");
  }
  EXPECT_EQ(scanner.CharCode(), bmccShiftJIS);
  scanner.SetCharCode(bmccWestern);
  scanner.SetPattern("\x82\xA0");
  TbmRETokens tokens;
  tokens.Scan(scanner);
  EXPECT_EQ(Describe(tokens), "#82 #A0 END");
}

// Add cuts existing intervals at the new bounds, fills the gaps and keeps older cuts, so an
// interval lies wholly inside or wholly outside each range added. Adding 38-40 to 36-39 cuts at 38
// and appends 3A-40.
TEST(Partition, AddRefinesWithoutMerging) {
  TbmREWchRanges r;
  r.Add(0x61, 0x7A);
  r.Add(0x6D, 0x6D);
  EXPECT_EQ(DescribeRanges(r), "61-6C 6D-6D 6E-7A");
  TbmREWchRanges s;
  s.Add(0x10, 0x10);
  s.Add(0x35, 0x35);
  s.Add(0x30, 0x39);
  EXPECT_EQ(DescribeRanges(s), "10-10 30-34 35-35 36-39");
  s.Add(0x30, 0x39); // already a union of a run: no change
  EXPECT_EQ(DescribeRanges(s), "10-10 30-34 35-35 36-39");
  s.Add(0x38, 0x40);
  EXPECT_EQ(DescribeRanges(s), "10-10 30-34 35-35 36-37 38-39 3A-40");
  TbmREWchRanges adjacent;
  adjacent.Add(1, 2);
  adjacent.Add(3, 4);
  adjacent.Add(1, 4);
  EXPECT_EQ(DescribeRanges(adjacent), "1-2 3-4");
}

TEST(Partition, AddManyEqualsAddOneByOne) {
  // Random intervals, added in one batch and one at a time.
  unsigned seed = 12345;
  // The fixed seed repeats the same intervals on each run. The shift drops the low bits, which
  // have short periods in this kind of generator.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 200; ++round) {
    TbmREWchRanges one, many;
    std::vector<TbmREWchRange> batch;
    for (int i = 0; i < 6; ++i) {
      std::int32_t lo = static_cast<std::int32_t>(next() % 40);
      std::int32_t hi = lo + static_cast<std::int32_t>(next() % 10);
      batch.push_back({lo, hi});
    }
    // The reference: Add as the rules describe it, by splitting and filling.
    std::vector<TbmREWchRange> ref;
    for (const auto &b : batch) {
      std::vector<TbmREWchRange> out;
      for (const auto &r : ref) {
        // Cuts are the first values of the pieces, closed by one past the end. In hex, 36-39 met
        // by 38-40 gives 36, 38 and 3A, hence the pieces 36-37 and 38-39.
        std::vector<std::int32_t> cuts{r.Lo};
        if (b.Lo > r.Lo && b.Lo <= r.Hi) cuts.push_back(b.Lo);
        if (b.Hi >= r.Lo && b.Hi < r.Hi) cuts.push_back(b.Hi + 1);
        cuts.push_back(r.Hi + 1);
        for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
          out.push_back({cuts[k], cuts[k + 1] - 1});
      }
      // Values of b that no piece holds yet become new intervals, each as long as its gap. Going
      // on at e + 1 keeps the loop out of the piece just added.
      for (std::int32_t c = b.Lo; c <= b.Hi;) {
        bool covered = false;
        for (const auto &r : out)
          covered |= r.Lo <= c && c <= r.Hi;
        if (covered) {
          ++c;
          continue;
        }
        std::int32_t e = c;
        auto isCovered = [&out](std::int32_t x) {
          for (const auto &r : out)
            if (r.Lo <= x && x <= r.Hi) return true;
          return false;
        };
        while (e + 1 <= b.Hi && !isCovered(e + 1))
          ++e;
        out.push_back({c, e});
        c = e + 1;
      }
      // Gap pieces were appended behind the split ones, and the comparison with Items depends on
      // order. Lo alone is enough as a key because the pieces don't overlap.
      std::sort(out.begin(), out.end(),
                [](const TbmREWchRange &x, const TbmREWchRange &y) { return x.Lo < y.Lo; });
      ref = out;
      one.Add(b.Lo, b.Hi);
    }
    many.AddMany(batch);
    EXPECT_EQ(one.Items(), ref);
    EXPECT_EQ(many.Items(), ref);
  }
}

TEST(Partition, ComplementFindAndDot) {
  TbmREWchRanges r;
  r.Add(10, 10);
  r.Add(13, 13);
  r.Add(0x61, 0x61);
  r.Complement(0, 0xFFFF);
  EXPECT_EQ(DescribeRanges(r), "0-9 B-C E-60 62-FFFF");
  TbmREWchRanges empty;
  empty.Complement(5, 9);
  EXPECT_EQ(DescribeRanges(empty), "5-9");
  TbmREWchRanges dot;
  dot.AddDot();
  EXPECT_EQ(DescribeRanges(dot), "0-9 B-C E-FFFF");
  EXPECT_EQ(dot.Find(0xB, 0xC), 1);
  EXPECT_EQ(dot.Find(0xB, 0xB), 1);
  // B-D runs past the end of item 1, so the result is the next index, 2; a probe above the last
  // item gives the item count, 3.
  EXPECT_EQ(dot.Find(0xB, 0xD), 2);
  EXPECT_EQ(dot.Find(0x10000, 0x10000), 3);
}

// Anchors put 24 and 5E into the partition, since either sign may still become a literal character
// when the tree is built. Negated classes leave out line feed and carriage return besides their
// own members.
TEST(Standardize, PartitionAndNegatedClasses) {
  const std::pair<const char *, const char *> partitions[] = {
      {"[a-z]m", "61-6C 6D-6D 6E-7A"},
      {"a^$", "24-24 5E-5E 61-61"},
      {"[^a]", "0-9 B-C E-60 62-FFFF"},
      {"[^f-za-m]", "0-9 B-C E-60 7B-FFFF"},
  };
  for (const auto &[pattern, ranges] : partitions) {
    TbmRETokens t = Scan(pattern);
    TbmREWchRanges r;
    t.Standardize(r);
    EXPECT_EQ(DescribeRanges(r), ranges) << pattern;
  }
  // Standardize rewrites the tokens too: f-z and a-m join to a-z, and the negated class becomes a
  // plain one that lists the complement. The first new range takes the span of the old members,
  // offsets 2 to 8.
  TbmRETokens t = Scan("[^f-za-m]x");
  TbmREWchRanges r;
  t.Standardize(r);
  EXPECT_EQ(Describe(t), "[ 0-9 B-C E-60 7B-FFFF ] x END");
  EXPECT_EQ(t[1].Start, 2);
  EXPECT_EQ(t[1].End, 8);

  // Even the empty pattern scans to an END token, so a list with no token at all has not been
  // scanned.
  TbmRETokens none;
  EXPECT_THROW(none.Standardize(r), std::runtime_error);
}

// The parentheses make a following star apply to both cases of the letter, and the case that was
// written comes first, so \x41 gives A before a. Translate empties its source list, which the
// count of 0 checks.
TEST(IgnoreCase, LettersOutsideClassesBecomeAlternatives) {
  const std::pair<const char *, const char *> cases[] = {
      {"ab", "( a | A ) ( b | B ) END"},
      {"a*", "( a | A ) * END"},
      {"[a-z]x", "[ 61-7A ] ( x | X ) END"},
      {"1\\x41.", "1 ( A | a ) . END"},
      {"\x82\x81", "#8281 END"}, // full-width a never folds
  };
  for (const auto &[pattern, tokens] : cases) {
    TbmRETokens scanned = Scan(pattern);
    TbmRETokens translated;
    TbmREAsciiIgnoreCaseDic dic;
    dic.Translate(scanned, translated);
    EXPECT_EQ(Describe(translated), tokens) << pattern;
    EXPECT_EQ(scanned.Count(), 0);
  }
}

// --------------------------------------------------------------- the tree

struct Built {
  TbmRETokens tokens;
  TbmREWchRanges ranges;
  TbmRETree tree;
  // The order is fixed: Standardize fills the partition and rewrites the tokens, and Build needs
  // both. An error in a step leaves the constructor as an exception, which DeepNestingIsRefused
  // relies on.
  explicit Built(const std::string &pattern) {
    TbmREScanner scanner;
    scanner.SetPattern(pattern);
    tokens.Scan(scanner);
    tokens.Standardize(ranges);
    tree.Build(tokens, ranges);
  }
  // Leaves of a set, described by their intervals.
  std::string Leaves(const TbmRELeafNodeSet &set) const {
    // Set members are indexes into the tree's leaf list. Bounds print in decimal here, not in hex
    // as in the token lists.
    std::string out;
    for (int id : set.Items()) {
      const auto &leaf = tree.Leaves()[static_cast<std::size_t>(id)];
      char buf[32];
      std::snprintf(buf, sizeof buf, "%s%d-%d", out.empty() ? "" : " ", leaf->Lo, leaf->Hi);
      out += buf;
    }
    return out;
  }
  const TbmRELeafNode &FirstLeaf(std::int32_t lo) const {
    for (const auto &leaf : tree.Leaves())
      if (leaf->Lo == lo && dynamic_cast<TbmRECharNode *>(leaf.get())) return *leaf;
    throw std::runtime_error("no leaf");
  }
};

// First holds the leaves that can begin a match, Follow those that can come next. In a+ the leaf a
// is followed by itself or the end marker; in a? the end marker is already in First because a can
// be skipped. In [a-z]m the m cuts the class into three leaves, and the one starting at a leads
// only to the m behind the class.
TEST(Tree, NullableAndPositions) {
  Built empty("");
  // Cat(epsilon, end marker): the end marker is a first position, so the
  // empty pattern matches the empty string.
  EXPECT_FALSE(empty.tree.Root()->Nullable);
  EXPECT_EQ(empty.Leaves(empty.tree.Root()->First), "-1--1");

  Built plus("a+");
  EXPECT_EQ(plus.Leaves(plus.tree.Root()->First), "97-97");
  EXPECT_EQ(plus.Leaves(plus.FirstLeaf('a').Follow), "97-97 -1--1");

  Built opt("a?");
  EXPECT_EQ(opt.Leaves(opt.tree.Root()->First), "97-97 -1--1");

  Built split("[a-z]m");
  EXPECT_EQ(split.Leaves(split.tree.Root()->First), "97-108 109-109 110-122");
  EXPECT_EQ(split.Leaves(split.FirstLeaf('a').Follow), "109-109");

  Built dot(".");
  EXPECT_EQ(dot.Leaves(dot.tree.Root()->First), "0-9 11-12 14-65535");
}

TEST(Tree, EmptyAlternativesAndGroupsAreNullable) {
  for (const char *pattern : {"a|", "()", "|", "(|a)"}) {
    Built b(pattern);
    EXPECT_TRUE(b.tree.Root()->First.Contains(static_cast<int>(b.tree.Leaves().size()) - 1))
        << pattern; // the end marker is a first position
  }
}

// Position decides whether a sign is an anchor: in $^ neither stands where it could be one, so
// both are literal. Repetition treats them differently: ^* still sets the head flag, but $* makes
// the dollar literal.
TEST(Tree, AnchorRule) {
  struct Case {
    const char *pattern;
    bool head, tail;
    const char *literals; // leaves that became literal ^ (94) or $ (36)
  };
  const Case cases[] = {
      {"^a", true, false, ""},    {"a|^b", true, false, ""},   {"(^a)", true, false, ""},
      {"^*", true, false, ""},    {"a^b", false, false, "94"}, {"a$", false, true, ""},
      {"a$|b", false, true, ""},  {"(a|b$)", false, true, ""}, {"a$b", false, false, "36"},
      {"$*", false, false, "36"}, {"^$", true, true, ""},      {"$^", false, false, "36 94"},
  };
  for (const auto &c : cases) {
    Built b(c.pattern);
    EXPECT_EQ(b.tree.LineHead, c.head) << c.pattern;
    EXPECT_EQ(b.tree.LineTail, c.tail) << c.pattern;
    std::string literals;
    // A sign that stayed an anchor has a negative Lo, so 94 or 36 here means a literal character.
    for (const auto &leaf : b.tree.Leaves())
      if (leaf->Lo == 94 || leaf->Lo == 36)
        literals += (literals.empty() ? "" : " ") + std::to_string(leaf->Lo);
    EXPECT_EQ(literals, c.literals) << c.pattern;
  }
}

// The negated class leaves no interval at all, yet its alternative still gets a leaf. Its value,
// -4, belongs to no character, so only the x branch can match.
TEST(Tree, ClassThatExcludesEverythingMatchesNothing) {
  Built b("[^\\0-\\xFFFF]|x");
  EXPECT_EQ(b.Leaves(b.tree.Root()->First), "-4--4 120-120");
}

// The parentheses are balanced, so the refusal comes from the depth and not from a missing one.
// The second pattern pins the other side: 100 levels have to pass.
TEST(Tree, DeepNestingIsRefused) {
  std::string deep(kbmREMaxNesting + 1, '(');
  deep += std::string(kbmREMaxNesting + 1, ')');
  try {
    Built b(deep);
    FAIL();
  } catch (const EbmREToken &e) {
    EXPECT_EQ(e.Kind, bmtkTooComplex);
    EXPECT_STREQ(e.what(), "pattern too complex");
  }
  std::string ok(100, '(');
  ok += "a" + std::string(100, ')');
  EXPECT_NO_THROW(Built{ok});
}

struct Automaton {
  Built built;
  TbmREDFATable dfa;
  explicit Automaton(const std::string &pattern) : built(pattern) {
    dfa.Build(built.tree, built.ranges);
  }
  static std::string Transitions(const TbmREState *s) {
    std::string out;
    for (const TbmRETransition *t = s->Transitions; t; t = t->Next)
      out += (out.empty() ? "" : " ") + std::to_string(t->Lo) + "-" + std::to_string(t->Hi) + ">" +
             std::to_string(t->Target->Index);
    return out;
  }
};

// The partition keeps a-c and d-f apart, but both lead to state 1, so a single transition 97-102
// remains. A character without a transition gives a null Delta, as b does in a*.
TEST(Automaton, TransitionsAscendAndNeighboursToOneTargetMerge) {
  Automaton a("[a-cd-f]x");
  EXPECT_EQ(Automaton::Transitions(a.dfa.Initial()), "97-102>1");
  Automaton b("[a-c]x|[d-f]y");
  // Intervals are visited from the highest, so d-f makes the first new state.
  EXPECT_EQ(Automaton::Transitions(b.dfa.Initial()), "97-99>2 100-102>1");
  Automaton star("a*");
  EXPECT_EQ(star.dfa.Count(), 1);
  EXPECT_TRUE(star.dfa.Initial()->Accepting);
  EXPECT_EQ(star.dfa.Initial()->Delta('a'), star.dfa.Initial());
  EXPECT_EQ(star.dfa.Initial()->Delta('b'), nullptr);
}

// Line head is -2 and line tail -3, below every character, so the ascending order of the list puts
// them first.
TEST(Automaton, AnchorsArePseudoCharactersAtTheHeadOfTheList) {
  Automaton a("^a|b$");
  EXPECT_TRUE(a.dfa.LineHead);
  EXPECT_TRUE(a.dfa.LineTail);
  const TbmREState *s0 = a.dfa.Initial();
  EXPECT_EQ(s0->Transitions->Lo, -2);
  const TbmREState *afterB = s0->Delta('b');
  ASSERT_NE(afterB, nullptr);
  EXPECT_EQ(afterB->Transitions->Lo, -3);
  EXPECT_TRUE(afterB->Delta(-3)->Accepting);
  EXPECT_EQ(s0->Delta(-1), nullptr); // nothing reads the end of the text
  TbmRELeafNodeSet any;
  any.Add(0);
  EXPECT_EQ(a.dfa.FindState(any), nullptr); // the sets are gone after Build
}

// Members stay sorted and free of duplicates, so sets with the same members compare equal whatever
// order they were filled in.
TEST(LeafSet, AddKeepsOrderAndRefusesItself) {
  TbmRELeafNodeSet s;
  for (int v : {5, 1, 3, 5, 1})
    s.Add(v);
  EXPECT_EQ(s.Items(), (std::vector<int>{1, 3, 5}));
  TbmRELeafNodeSet t;
  t.Add(2);
  t.Add(3);
  s.AddSet(t);
  EXPECT_EQ(s.Items(), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_THROW(s.AddSet(s), std::runtime_error);
  EXPECT_EQ(*s.Copy(), s);
}

} // namespace
