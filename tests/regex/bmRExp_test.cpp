// bmreFind, TbmRExp and the matcher: leftmost-longest results, anchors,
// Shift-JIS boundaries, compilation on demand and the limits.
#include "regex/bmRExp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Positions and lengths count bytes, so a double-byte character adds 2 to either. A miss is
// reported as position 0 and length 0.
struct FindCase {
  std::string pattern;
  bool ignoreCase;
  std::string line; // the line end CR LF is appended
  int pos;          // 1-based, 0: no match
  int len;
};

// The leftmost match wins even when it is empty: $* on x$$ gives position 1 and length 0, although
// two dollars follow, and a| on bab stops before the b. Length decides only between matches with
// the same start, so ab|abcd and abcd|ab both find four characters.
TEST(BmreFind, LeftmostLongestAndAnchors) {
  const FindCase cases[] = {
      {"a*", false, "bbb", 1, 0},
      {"ab|abcd", false, "xabcde", 2, 4},
      {"abcd|ab", false, "xabcde", 2, 4},
      {"$", false, "ab", 3, 0},
      {"^", false, "ab", 1, 0},
      {"^$", false, "", 1, 0},
      {"^$", false, "a", 0, 0},
      {".*", false, "abc", 1, 3},
      {"c$", false, "abc", 3, 1},
      {"c$", false, "cab", 0, 0},
      {"^b", false, "ab", 0, 0},
      {"a^b", false, "xa^b", 2, 3},
      {"a$b", false, "a$b", 1, 3},
      {"$*", false, "x$$", 1, 0},
      {"x$*", false, "x$$", 1, 3},
      {"(a|b)*c", false, "zababcx", 2, 5},
      {"a+", false, "baaab", 2, 3},
      {"colou?r", false, "my colour", 4, 6},
      {"[0-9]+", false, "ab 2024 x", 4, 4},
      {"[^a-z ]+", false, "ab CD", 4, 2},
      {"a{2}", false, "aa a{2}", 4, 4},
      {"", false, "abc", 1, 0},
      {"a|", false, "bab", 1, 0},
      {"()b", false, "ab", 2, 1},
      {"\\x41\\102", false, "zAB", 2, 2},
      {"a.c", false, "a\tc", 1, 3},
      {"[^x]*", false, "abc", 1, 3}, // the negated class stops before CR
      {"abc", true, "xABC", 2, 3},
      {"abc", true, "aBc", 1, 3},
      {"abc", true, "\x82\x81\x82\x82\x82\x83", 0, 0}, // full-width letters
      {"abc", false, "ABC", 0, 0},
      {"[a-c]+", true, "ABCabc", 4, 3}, // classes keep their case
      {"(a|b)$", false, "xab", 3, 1},
      {"a$|b", false, "ba", 1, 1},
      {"a$|b", false, "xa", 2, 1},
      // A literal that every match contains is looked for first.
      {"x*y+z?w", false, "ayyw", 2, 3},
      {"(ab)+c", false, "abababc", 1, 7},
      {"a+b", false, "caab", 2, 3},
      {"ab?c", false, "xacabc", 2, 2},
      {"q.*\\\\", false, "q\x83\x5C", 0, 0},
      {"q.*\\\\", false, "q\x83\x5C\\", 1, 4},
      {"a(b|c)d", false, "abdacd", 1, 3},
  };
  for (const auto &c : cases) {
    // The presets are values that no case expects, so an output that bmreFind left unset on a miss
    // would show up as -5.
    int pos = -5, len = -5;
    bool found = bmreFind(c.pattern, c.ignoreCase, c.line + "\r\n", pos, len);
    EXPECT_EQ(found, c.pos > 0) << c.pattern << " on " << c.line;
    EXPECT_EQ(pos, c.pos) << c.pattern << " on " << c.line;
    EXPECT_EQ(len, c.len) << c.pattern << " on " << c.line;
  }
}

// A match may begin only where a character begins. In the bytes 83 5C 5C the first 5C is a trail
// byte, so the backslash is found at position 3, not 2. The return value isn't checked here, since
// position 0 already tells a miss.
TEST(BmreFind, ShiftJisCharacters) {
  const std::string a = "\x82\xA0";   // あ
  const std::string so = "\x83\x5C";  // ソ, trail byte is a backslash
  const std::string hyo = "\x95\x5C"; // 表
  const FindCase cases[] = {
      {".", false, a + "x", 1, 2},
      {"\\x82A0", false, "x" + a, 2, 2},
      {"\\\\", false, so + "\\", 3, 1}, // never the trail byte of ソ
      {"\\\\", false, so + hyo, 0, 0},
      {"\\x5C", false, "a" + hyo + "\\", 4, 1},
      {"@", false, "\x81\x40@", 3, 1}, // 0x8140 is the full-width space
      {"\xA0", false, a, 0, 0},        // a trail byte alone never matches
      {"[\x82\x9F-\x82\xF1]+", false,
       "x" + a +
           "\x82\xA2"
           "y",
       2, 4},
      {"[^a]", false, a + "a", 1, 2},
      {"(" + a + ")+$", false, "x" + a + a, 2, 4},
      {"\xB1", false, "\x82\xB1\xB1", 3, 1}, // half-width katakana after こ
      {"^" + a, false, a + "b", 1, 2},
      {".$", false, "b" + a, 2, 2},
  };
  for (const auto &c : cases) {
    int pos = -5, len = -5;
    bmreFind(c.pattern, c.ignoreCase, c.line + "\r\n", pos, len);
    EXPECT_EQ(pos, c.pos) << c.pattern;
    EXPECT_EQ(len, c.len) << c.pattern;
  }
}

struct BufferCase {
  std::string pattern;
  std::string text;
  int start;
  int pos; // 0-based, -1: none
  int len;
};

// Each call compiles the pattern afresh, so nothing carries over between cases or between the two
// matchers. Both matchers return the position they also store in pos, -1 on a miss.
int MatchBuffer(const std::string &pattern, const std::string &text, int start, int &len,
                bool reference = false) {
  TbmRExp rexp;
  rexp.SetPattern(pattern);
  TbmREDFATable &dfa = rexp.Compile();
  int pos = -9;
  auto *r1 = bmreScanReader(bmccShiftJIS);
  auto *r2 = bmreMatchReader(bmccShiftJIS);
  int result = reference ? bmreMatchDFAReference(text.data(), static_cast<int>(text.size()), start,
                                                 pos, len, dfa, *r1, *r2)
                         : bmreMatchDFA(text.data(), static_cast<int>(text.size()), start, pos, len,
                                        dfa, *r1, *r2);
  EXPECT_EQ(result, pos);
  return pos;
}

// Whether start is a line head depends on the text before it, not on start itself: ^b fails in ab
// from 1 but matches in a, LF, b from 2. CR LF counts as one line end, so the place between the
// two is no line head, even when the search starts there. A start equal to the length is valid and
// can give an empty match; one beyond it is a miss.
TEST(MatchDFA, LineHeadsInsideABuffer) {
  const BufferCase cases[] = {
      {"^b", "a\nb", 0, 2, 1},
      {"^b", "a\rb", 0, 2, 1},
      {"^b", "a\r\nb", 0, 3, 1},
      {"^\n", "a\r\n", 0, -1, 0},
      {"^b", "ab", 1, -1, 0},
      {"^b", "a\nb", 2, 2, 1},
      {"^b", "a\rb", 2, 2, 1},
      {"^\nb", "a\r\nb", 2, -1, 0},
      {"a$", "a\nb", 0, 0, 1},
      {"a$", "ab\rx", 0, -1, 0},
      {"b$", "ab\rx", 0, 1, 1},
      {"a$", "xa", 0, 1, 1},
      {"$", "", 0, 0, 0},
      {"x*", "abc", 3, 3, 0},
      {"^", "\x82\n", 2, -1, 0}, // the LF is the trail of a double-byte character
      {"^x",
       "\n\x82\n"
       "x",
       0, -1, 0},
      {"^$", "a\r\n", 0, -1, 0}, // the end after the last line end is no line
      {"^$", "a\n\nb", 0, 2, 0},
      {"^$", "", 0, 0, 0},
      {"b", "ab", 3, -1, 0},
      {"a", "a", -1, -1, 0},
      {".", "a\x82", 1, 1, 1}, // a lone lead byte ends at the end of the buffer
      {".$", "a\x82", 0, 1, 1},
      {"$", "a\x82", 1, 2, 0},
  };
  for (const auto &c : cases) {
    // Both matchers run on the same table, so a rule about lines can't change in one of them
    // unnoticed.
    for (bool reference : {false, true}) {
      int len = -9;
      int pos = MatchBuffer(c.pattern, c.text, c.start, len, reference);
      EXPECT_EQ(pos, c.pos) << c.pattern << " start " << c.start << " ref " << reference;
      EXPECT_EQ(len, c.len) << c.pattern << " start " << c.start << " ref " << reference;
    }
  }
}

// Bad arguments give a plain miss and no exception. The outputs are preset to 7 to show that they
// are written on this path too, so callers may read them without testing the arguments first.
TEST(MatchDFA, InvalidArguments) {
  TbmRExp rexp;
  rexp.SetPattern("a");
  TbmREDFATable &dfa = rexp.Compile();
  int pos = 7, len = 7;
  EXPECT_EQ(bmreMatchDFA(nullptr, 3, 0, pos, len, dfa, *bmreScanReader(0), *bmreMatchReader(0)),
            -1);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(bmreMatchDFA("a", -1, 0, pos, len, dfa, *bmreScanReader(0), *bmreMatchReader(0)), -1);
  EXPECT_EQ(bmreMatchDFA("a", 1, 2, pos, len, dfa, *bmreScanReader(0), *bmreMatchReader(0)), -1);
  EXPECT_EQ(len, 0);
}

// Setting a value that is already there keeps the compiled table, and so does an option number
// without a meaning, such as 7. Only a real change drops it, and the next Compile builds it again.
TEST(TbmRExp, CompilesOnlyWhenSomethingChanged) {
  TbmRExp r;
  EXPECT_EQ(r.GetCharCode(), bmccShiftJIS);
  EXPECT_TRUE(r.Option(0));
  EXPECT_FALSE(r.Option(1));
  r.SetPattern("abc");
  r.Compile();
  r.Compile();
  EXPECT_EQ(r.Compilations(), 1);
  r.SetPattern("abc");
  r.SetOption(1, false);
  r.SetOption(7, true);
  r.SetCharCode(bmccShiftJIS);
  EXPECT_TRUE(r.Compiled());
  r.SetOption(1, true);
  EXPECT_FALSE(r.Compiled());
  r.Compile();
  EXPECT_EQ(r.Compilations(), 2);
  r.SetPattern("abd");
  r.Compile();
  EXPECT_EQ(r.Compilations(), 3);
}

// As a regular expression this pattern would fail for want of a closing bracket, so a successful
// Compile already shows that option 0 is honoured. The position is 0-based here, unlike that of
// bmreFind.
TEST(TbmRExp, LiteralOptionTakesMetacharactersLiterally) {
  TbmRExp r;
  r.SetPattern("a.*[");
  r.SetOption(0, false);
  int len = 0;
  const std::string text = "xa.*[y";
  TbmREDFATable &dfa = r.Compile();
  int pos = -1;
  bmreMatchDFA(text.data(), static_cast<int>(text.size()), 0, pos, len, dfa, *bmreScanReader(0),
               *bmreMatchReader(0));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(len, 4);
}

TEST(TbmRExp, UniCodeTextIsReadInUnits) {
  TbmRExp r;
  r.SetCharCode(bmccUniCode);
  // The length is passed because the string holds zero bytes; the fourth byte is the literal's own
  // terminator, the high half of the plus sign.
  r.SetPattern(std::string("b\0+", 4)); // b+ in UTF-16LE
  TbmREDFATable &dfa = r.Compile();
  const std::string text("a\0b\0b\0\x42\x30", 8);
  int pos = -1, len = -1;
  bmreMatchDFA(text.data(), 8, 0, pos, len, dfa, *bmreScanReader(bmccUniCode),
               *bmreMatchReader(bmccUniCode));
  // Position and length count bytes, not units: the two letters b fill bytes 2 to 5.
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, 4);
}

// SetCharCode accepts the kind, and the missing reader shows only in Compile. The failure isn't
// final: another kind makes the same object usable again.
TEST(TbmRExp, KindWithoutReaderFailsToCompile) {
  TbmRExp r;
  r.SetPattern("a");
  r.SetCharCode(bmccJIS);
  EXPECT_THROW(r.Compile(), std::runtime_error);
  EXPECT_FALSE(r.Compiled());
  r.SetCharCode(bmccWestern);
  EXPECT_NO_THROW(r.Compile());
}

TEST(BmreFind, CompilesOncePerPatternAndOptions) {
  int pos, len;
  bmreFind("cache-test", false, "x\r\n", pos, len);
  // The shared object counts across all tests in the process, so only differences from this
  // reading mean anything.
  int before = bmreSharedRExp().Compilations();
  bmreFind("cache-test", false, "y\r\n", pos, len);
  EXPECT_EQ(bmreSharedRExp().Compilations(), before);
  bmreFind("cache-test", true, "y\r\n", pos, len);
  EXPECT_EQ(bmreSharedRExp().Compilations(), before + 1);
}

// bmreFind works on a shared object, so a pattern that failed to compile must not leave it in a
// state that spoils the next search.
TEST(BmreFind, SyntaxErrorPropagatesAndTheNextCallWorks) {
  int pos = 0, len = 0;
  try {
    bmreFind("(ab", false, "ab\r\n", pos, len);
    FAIL();
  } catch (const EbmREToken &e) {
    EXPECT_STREQ(e.what(), "need right parenthesis");
  }
  EXPECT_TRUE(bmreFind("b", false, "ab\r\n", pos, len));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, 1);
}

// The automaton has to remember which of the last 21 characters were an a, so it needs at least 2
// to the power 21 states, about two million. The limit has to stop the construction on the way,
// not count the states at the end.
TEST(Limits, ExplodingAutomatonIsRefusedQuickly) {
  std::string pattern = "(a|b)*a";
  for (int i = 0; i < 20; ++i)
    pattern += "(a|b)";
  int pos, len;
  try {
    bmreFind(pattern, false, "ab\r\n", pos, len);
    FAIL();
  } catch (const EbmREToken &e) {
    EXPECT_EQ(e.Kind, bmtkTooComplex);
    EXPECT_STREQ(e.what(), "pattern too complex");
  }
  // Twelve copies stay within the budget (8192 states) and match.
  pattern = "(a|b)*a";
  for (int i = 0; i < 12; ++i)
    pattern += "(a|b)";
  // Twelve copies need 2 to the power 13 states, exactly 8192, so a smaller budget fails here. A
  // match ends twelve letters after an a: the first a of the 14 letters gives length 13, and the
  // next a would need 15.
  EXPECT_TRUE(bmreFind(pattern, false, "xxabababababababx\r\n", pos, len));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(len, 13);
}

// In a run of pieces that can all be skipped, each leaf is followed by every later one: 4000
// copies of a? make about 8 million follow entries. The limit therefore has to act while the tree
// is built, before any state exists.
TEST(Limits, PatternsWhoseTreeGrowsCubicallyAreRefused) {
  auto repeat = [](const char *s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
      r += s;
    return r;
  };
  const std::string patterns[] = {repeat("a?", 4000), repeat(".*", 2000), repeat("(a|b)*", 1500),
                                  repeat("a*", 2048) + "b"};
  for (const auto &p : patterns) {
    TbmRExp r;
    r.SetPattern(p);
    try {
      r.Compile();
      ADD_FAILURE() << p.substr(0, 10);
    } catch (const EbmREToken &e) {
      EXPECT_EQ(e.Kind, bmtkTooComplex);
    }
  }
  TbmRExp ok; // the same constructs at a sensible length
  ok.SetPattern(repeat("a?", 40) + repeat(".*x", 20) + repeat("(a|b)*", 15));
  EXPECT_NO_THROW(ok.Compile());
}

TEST(Limits, HugePastedTextIsRefused) {
  std::string text;
  while (text.size() < (1u << 20))
    text += "word\x82\xA0 (1234) ";
  int pos, len;
  try {
    bmreFind(text, false, "word\r\n", pos, len);
    FAIL();
  } catch (const EbmREToken &e) {
    EXPECT_EQ(e.Kind, bmtkTooComplex);
  }
  EXPECT_TRUE(bmreFind("word", false, "a word\r\n", pos, len)); // and the engine goes on
  EXPECT_EQ(pos, 3);
}

// The pattern has 45000 characters in a row, so a flat cap of 8192 states would refuse it; the
// limits have to tell a long chain from an exploding automaton.
TEST(Limits, LongPastedTextCompilesAndMatches) {
  // 50 KB of mixed text as a pattern: a chain of states, built linearly.
  std::string text;
  // The literal is split because a hex escape takes all hex digits that follow, and 1234 would
  // become part of \xA0.
  for (int i = 0; i < 5000; ++i)
    text += "word\x82\xA0"
            "1234";
  int pos, len;
  EXPECT_TRUE(bmreFind(text, false, "x" + text + "\r\n", pos, len));
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, static_cast<int>(text.size()));
}

} // namespace
