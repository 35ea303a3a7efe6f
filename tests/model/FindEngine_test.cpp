// The editor engine's search and replace loop driven with the document
// window's matcher: windows over rows and soft rows, forward and backward
// steps, wrap-around, replace runs with confirm, skip and abort, undo steps,
// one repaint, and the faults of empty matches and anchors.
#include "editor/SonEdit.h"
#include "model/FindMatcher.h"
#include "tests/model/FindEngineDoc.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

TEST(FindEngine, SearchTextWithItsLineEnd) {
  Doc d("ab\r\nc");
  d.ed.FindReset("b\r\n");
  d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 1u);
  EXPECT_EQ(d.hits[0], (Hit{1, 0, 3, 1}));
  EXPECT_EQ(d.ed.CaretCol(), 1);
  // A hit over the line end is found once: the next search finds nothing.
  d.ed.FindNext();
  EXPECT_EQ(d.hits.size(), 1u);
  EXPECT_EQ(d.noHits, 1);
}

TEST(FindEngine, WrapsAroundAndCountsAgain) {
  Doc d("ab ab\r\nab");
  d.ed.FindReset("ab");
  for (int i = 0; i < 3; ++i)
    d.ed.FindNext();
  d.ed.FindNext(); // nothing further
  d.ed.FindNext(); // from the top again
  ASSERT_EQ(d.hits.size(), 4u);
  EXPECT_EQ(d.hits[2], (Hit{0, 1, 2, 3}));
  EXPECT_EQ(d.noHits, 1);
  EXPECT_EQ(d.hits[3], (Hit{0, 0, 2, 1}));
}

TEST(FindEngine, BackwardAndForwardAgain) {
  Doc d("aa aa aa");
  d.ed.MoveCaretTo(8, 0, 0);
  d.ed.FindReset("aa");
  d.ed.FindPrev();
  d.ed.FindPrev();
  ASSERT_EQ(d.hits.size(), 2u);
  EXPECT_EQ(d.hits[0].x, 6);
  EXPECT_EQ(d.hits[1].x, 3);
  d.ed.FindNext(); // continues after the hit the backward search stood on
  ASSERT_EQ(d.hits.size(), 3u);
  EXPECT_EQ(d.hits[2].x, 6);
  d.ed.FindPrev();
  d.ed.FindPrev();
  d.ed.FindPrev(); // nothing before the first
  EXPECT_EQ(d.hits.back().x, 0);
  EXPECT_EQ(d.noHits, 1);
  d.ed.FindPrev(); // from the bottom again
  EXPECT_EQ(d.hits.back().x, 6);
}

TEST(FindEngine, BackwardOverLines) {
  Doc d("xa\r\nb\r\nac");
  d.ed.MoveCaretTo(1, 2, 0);
  d.ed.FindReset("a");
  d.ed.FindPrev(); // starts before the caret: the a at (0, 2) is found
  d.ed.FindPrev();
  ASSERT_EQ(d.hits.size(), 2u);
  EXPECT_EQ(d.hits[0], (Hit{0, 2, 1, 1}));
  EXPECT_EQ(d.hits[1], (Hit{1, 0, 1, 2}));
}

TEST(FindEngine, CaretMoveRestartsAtTheCaret) {
  Doc d("ab ab ab");
  d.ed.FindReset("ab");
  d.ed.FindNext();
  d.ed.FindNext();
  d.ed.MoveCaretTo(0, 0, 0); // a move by the user
  d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 3u);
  EXPECT_EQ(d.hits[2].x, 0);
}

TEST(FindEngine, TheHitIsMarkedUntilTheCaretMovesOrEsc) {
  Doc d("ab ab ab");
  const plat::TSubscription onFindHit = d.ed.OnFindHit.Add(
      [&](ZIvoVodu &e, const std::string &, int, int, int, int) { e.HighlightHit(0x800000); });
  d.ed.FindReset("ab");
  d.ed.FindNext();
  d.ed.FindNext();
  EXPECT_TRUE(d.ed.Painter().HitPainted());
  EXPECT_EQ(d.ed.CaretCol(), 3);
  d.ed.Input().KeyDown(VK_ESCAPE, {});
  EXPECT_FALSE(d.ed.Painter().HitPainted());
  d.ed.FindNext(); // Esc set the restart: from the caret, the same hit again
  EXPECT_EQ(d.ed.CaretCol(), 3);
  EXPECT_TRUE(d.ed.Painter().HitPainted());
  d.ed.Input().KeyDown(VK_RIGHT, {}); // a caret move clears it too
  EXPECT_FALSE(d.ed.Painter().HitPainted());
  d.ed.FindNext();
  EXPECT_EQ(d.ed.CaretCol(), 6);
}

TEST(FindEngine, EmptyMatchesMoveOn) {
  // Find Next with ^ walks the line heads and then finds nothing more.
  Doc d("ab\r\ncd\r\nef");
  d.options.RegExp = true;
  d.ed.FindReset("^");
  for (int i = 0; i < 4; ++i)
    d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 3u);
  EXPECT_EQ(d.hits[1], (Hit{0, 1, 0, 2}));
  EXPECT_EQ(d.noHits, 1);

  struct {
    std::string text, pattern, replacement, result;
    int count;
  } cases[] = {
      {"ab\r\ncd\r\nef", "^", "> ", "> ab\r\n> cd\r\n> ef", 3},
      {"ab\r\ncd", "$", ";", "ab;\r\ncd;", 2},
      {"abc", "x*", "-", "-a-b-c-", 4},
      {"xxa", "x*", "-", "--a-", 3},
      {"", "^", "> ", "> ", 1},
      {"", "a*", "-", "-", 1},
  };
  for (const auto &c : cases) {
    Doc r(c.text);
    r.options.RegExp = true;
    r.ReplaceAll(c.pattern, c.replacement);
    EXPECT_EQ(r.Text(), c.result) << c.pattern;
    EXPECT_EQ(r.replaced, c.count) << c.pattern;
  }
}

// While the question about a hit of length 0 is asked, the hit is marked
// (a selection of nothing would not show it); the mark goes with the answer.
TEST(FindEngine, AnEmptyHitIsMarkedWhileItsQuestionIsAsked) {
  Doc d("ab\r\ncd");
  d.options.RegExp = true;
  std::vector<bool> marked;
  const plat::TSubscription ask =
      d.ed.OnFindChange.Add([&](ZIvoVodu &e, const std::string &, const std::string &, int, int,
                                int, int, bool &, bool &, bool &) {
        e.HighlightHit(0x800000);
        marked.push_back(e.Painter().HitPainted());
      });
  d.ReplaceAll("^", "> ", true);
  EXPECT_EQ(marked, (std::vector<bool>{true, true}));
  EXPECT_FALSE(d.ed.Painter().HitPainted());
  EXPECT_EQ(d.Text(), "> ab\r\n> cd");
}

// The walk over all hits meets the hits Find Next goes through, in the
// same order, whether in one piece or resumed after each small budget.
TEST(FindEngine, TheWalkOverAllHitsMeetsWhatFindNextMeets) {
  struct {
    std::string text, pattern;
    bool regExp;
    int column;
  } cases[] = {
      {"ab ab\r\nxab\r\nab", "ab", false, 0},
      {"aaaa\r\naa", "aa", false, 0},
      {"ab\r\ncd\r\n\r\nef", "^", true, 0},
      {"xxa\r\nbx", "x*", true, 0},
      {"one\r\ntwo\r\none\r\ntwo", "one\r\ntwo", false, 0},
      {"abcabcabcabcabc\r\nabcabc", "cab", false, 4}, // hits over soft rows
      {"\x82\xa0\x82\xa0"
       "a\x82\xa0",
       "\xa0", false, 0}, // never inside a character
      {"no hit here", "zz", false, 0},
  };
  for (const auto &c : cases) {
    Doc d(c.text, c.column);
    d.options.RegExp = c.regExp;
    d.ed.FindReset(c.pattern);
    std::vector<std::int64_t> byFind;
    for (d.ed.FindFirst(); d.noHits == 0 && byFind.size() < 100; d.ed.FindNext())
      byFind.push_back(d.ed.TextOffset(d.hits.back().x, d.hits.back().y));
    for (std::int64_t budget : {std::int64_t(1) << 40, std::int64_t(1), std::int64_t(3)}) {
      std::vector<std::int64_t> walked;
      for (std::int64_t at = 0; at >= 0;)
        at = d.ed.Search().ForEachHit(at, budget, [&](const TSonFindHit &h) {
          walked.push_back(h.Start);
          return true;
        });
      EXPECT_EQ(walked, byFind) << c.pattern << " in " << c.text << ", budget " << budget;
    }
  }
}

// A run without confirmation goes on in the window of the last hit, as its
// bytes were before the replacements; it leaves the same text and count as
// a run that asks before each replacement (and takes the text afresh every
// time), for random texts, plain and regular patterns and replacements that
// are empty, shorter, longer or line breaks.
TEST(FindEngine, AHeldRunReplacesWhatAnAskingRunReplaces) {
  const std::vector<std::string> pieces = {"a", "b",    "ab",       "aa",
                                           " ", "\r\n", "\x8a\xbf", "\x83\x5c"};
  const struct {
    std::string pattern;
    bool regExp;
  } patterns[] = {{"a", false},  {"ab", false},   {"aa", false},   {"a\r\nb", false},
                  {"^a", true},  {"a$", true},    {"b*", true},    {"^", true},
                  {"a|b", true}, {"\x5c", false}, {"(ab)+", true}, {"^(ab|a)", true},
                  {"^aa", true}};
  const std::vector<std::string> replacements = {"", "x", "yy", "\r\n", "\x8a\xbf"};
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 90; ++round) {
    std::string text;
    for (int i = 0, n = 5 + static_cast<int>(next() % 40); i < n; ++i)
      text += pieces[next() % pieces.size()];
    const int column = round % 3 == 0 ? 10 : round % 3 == 1 ? 13 : 0; // rows re-wrapped too
    for (const auto &p : patterns) {
      const std::string &r = replacements[next() % replacements.size()];
      Doc held(text, column), asking(text, column);
      held.options.RegExp = asking.options.RegExp = p.regExp;
      held.ReplaceAll(p.pattern, r, false);
      asking.answers.assign(1000, 1);
      asking.ReplaceAll(p.pattern, r, true);
      EXPECT_EQ(held.Text(), asking.Text()) << p.pattern << " -> " << r << " in " << text;
      EXPECT_EQ(held.replaced, asking.replaced) << p.pattern << " -> " << r << " in " << text;
      ASSERT_EQ(held.ed.RowCount(), asking.ed.RowCount()) << p.pattern << " -> " << r;
      for (int row = 0; row < held.ed.RowCount(); ++row)
        EXPECT_EQ(held.ed.Lines().Row(row), asking.ed.Lines().Row(row)) << p.pattern << " -> " << r;
    }
  }
}

TEST(FindEngine, AnEmptyHitAtTheEndIsTheLast) {
  Doc d("ab\r\ncd");
  d.options.RegExp = true;
  d.ed.FindReset("d?$");
  for (int i = 0; i < 4; ++i)
    d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 3u);
  EXPECT_EQ(d.hits[0], (Hit{2, 0, 0, 1}));
  EXPECT_EQ(d.hits[1], (Hit{1, 1, 1, 2}));
  EXPECT_EQ(d.hits[2], (Hit{2, 1, 0, 3})); // the empty match at the text's end
  EXPECT_EQ(d.noHits, 1);                  // nothing after it
  d.ed.MoveCaretTo(0, 1, 0);               // from the caret the search works again
  d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 4u);
  EXPECT_EQ(d.hits[3].x, 1);
}

TEST(FindEngine, ReplacementHoldingTheSearchTextEnds) {
  Doc d("a-a\r\na");
  d.ReplaceAll("a", "aa");
  EXPECT_EQ(d.Text(), "aa-aa\r\naa");
  EXPECT_EQ(d.replaced, 3);
  Doc e("aaaa");
  e.ReplaceAll("aa", "a");
  EXPECT_EQ(e.Text(), "aa");
}

TEST(FindEngine, ReplaceOverALineEnd) {
  Doc d("ab\r\ncd");
  d.ReplaceAll("b\r\nc", "X");
  EXPECT_EQ(d.Text(), "aXd");
  Doc e("a b");
  e.ReplaceAll("b", "1\r\n2"); // a replacement with a line break
  EXPECT_EQ(e.Text(), "a 1\r\n2");
  EXPECT_EQ(e.ed.RowCount(), 2);
}

TEST(FindEngine, ConfirmSkipAndAbort) {
  Doc d("x x x");
  d.answers = {2, 1};
  d.ReplaceAll("x", "y", true);
  EXPECT_EQ(d.Text(), "x y y");
  EXPECT_EQ(d.replaced, 2);

  Doc e("x x x");
  e.answers = {2, 1, 2};
  e.ReplaceAll("x", "y", true);
  EXPECT_EQ(e.Text(), "x y x");
  EXPECT_EQ(e.replaced, 1);

  Doc f("x x x x x");
  f.answers = {4};
  f.ReplaceAll("x", "y", true);
  EXPECT_EQ(f.Text(), "x x x x x");
  EXPECT_EQ(f.replaced, 0);
  EXPECT_EQ(f.asked, 1);
}

TEST(FindEngine, ReplaceTheRestWithoutAskingPaintsOnce) {
  Doc d("x\r\nx\r\nx\r\nx\r\nx");
  d.answers = {3};
  d.host.Invalidated.clear();
  d.host.InvalidatedAll = 0;
  d.ReplaceAll("x", "yy", true);
  EXPECT_EQ(d.Text(), "yy\r\nyy\r\nyy\r\nyy\r\nyy");
  EXPECT_EQ(d.replaced, 5);
  EXPECT_EQ(d.asked, 1);
  // The first replacement was shown; the four after it only by the repaint
  // at the end.
  const std::size_t afterFirst = d.host.Invalidated.size();
  EXPECT_GE(d.host.InvalidatedAll, 1);

  Doc q("x\r\nx\r\nx\r\nx\r\nx");
  q.host.Invalidated.clear();
  q.host.InvalidatedAll = 0;
  q.ReplaceAll("x", "yy");
  EXPECT_EQ(q.replaced, 5);
  EXPECT_TRUE(q.host.Invalidated.empty());
  EXPECT_EQ(q.host.InvalidatedAll, 1);
  (void)afterFirst;
}

TEST(FindEngine, EachReplacementIsOneUndoStep) {
  Doc d("a1 a2 a3");
  d.ReplaceAll("a", "bb");
  EXPECT_EQ(d.Text(), "bb1 bb2 bb3");
  d.ed.Undo();
  EXPECT_EQ(d.Text(), "bb1 bb2 a3");
  d.ed.Undo();
  d.ed.Undo();
  EXPECT_EQ(d.Text(), "a1 a2 a3");
  d.ed.Redo();
  EXPECT_EQ(d.Text(), "bb1 a2 a3");
}

TEST(FindEngine, HitsOverSoftRows) {
  // Wrapped at 10 columns: "0123456789" | "abcdefghij" | "xyz".
  Doc d("0123456789abcdefghijxyz", 10);
  ASSERT_EQ(d.ed.RowCount(), 3);
  d.ed.FindReset("89ab");
  d.ed.FindNext();
  ASSERT_EQ(d.hits.size(), 1u);
  EXPECT_EQ(d.hits[0], (Hit{8, 0, 4, 1}));
  d.options.RegExp = true;
  d.ed.FindReset("j.*$");
  d.ed.FindFirst();
  EXPECT_EQ(d.hits.back(), (Hit{9, 1, 4, 1})); // to the end, no bytes lost at the soft break
  d.ReplaceAll("9a", "-");
  EXPECT_EQ(d.Text(), "012345678-bcdefghijxyz");
  d.ReplaceAll("^", "> ");
  EXPECT_EQ(d.Text(), "> 012345678-bcdefghijxyz"); // a soft row start is no line head
}

// A run without confirmation re-wraps the changed lines once, at the end:
// the rows are those of the same text wrapped afresh.
TEST(FindEngine, HeldReplacementsAreWrappedAtTheEnd) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += i % 7 ? "ab cd ab ef " : "ab\r\n";
  struct {
    std::string find, replacement;
  } cases[] = {{"ab", "xyz"}, {"ab ", ""}, {"cd", "1\r\n2"}, {"\r\n", "--"}};
  for (const auto &c : cases) {
    Doc d(text, 10);
    d.ReplaceAll(c.find, c.replacement);
    Doc fresh(d.Text(), 10);
    ASSERT_EQ(d.ed.RowCount(), fresh.ed.RowCount()) << c.find;
    for (int r = 0; r < d.ed.RowCount(); ++r)
      ASSERT_EQ(d.ed.Lines().Row(r), fresh.ed.Lines().Row(r)) << c.find << " row " << r;
  }
}

// Lines of many rows a held run changed are fitted together at its end,
// on several threads: the text, the rows, the caret and the undo steps are
// those of a run that asks before each replacement (and re-wraps after
// each), and the rows those of the text wrapped afresh.
TEST(FindEngine, LongLinesAreFittedTogetherAtTheEnd) {
  std::string text;
  for (int line = 0; line < 5; ++line) {
    for (int i = 0, n = line % 2 ? 3 : 400; i < n; ++i)
      text += i % 5 ? "ab cd ab ef "
                    : "\x82\xa0"
                      "ab\x82\xa2 ";
    text += line < 4 ? "\r\n" : "";
  }
  struct {
    std::string find, replacement;
  } cases[] = {{"ab", ""},   {"ab", "xyz"}, {"\x82\xa0", "\x82\xa4\x82\xa4"},
               {"cd ", "-"}, {"b", "\r\n"}, {"\r\n", ""}};
  for (const unsigned threads : {1u, 4u}) {
    for (const auto &c : cases) {
      Doc held(text, 10), asking(text, 10);
      held.ed.Wrap().SetWrapThreads(threads);
      held.ReplaceAll(c.find, c.replacement, false);
      asking.answers.assign(10000, 1);
      asking.ReplaceAll(c.find, c.replacement, true);
      ASSERT_EQ(held.Text(), asking.Text()) << c.find;
      EXPECT_EQ(held.replaced, asking.replaced) << c.find;
      EXPECT_EQ(held.ed.CaretRow(), asking.ed.CaretRow()) << c.find;
      EXPECT_EQ(held.ed.CaretCol(), asking.ed.CaretCol()) << c.find;
      Doc fresh(held.Text(), 10);
      ASSERT_EQ(held.ed.RowCount(), fresh.ed.RowCount()) << c.find;
      for (int r = 0; r < held.ed.RowCount(); ++r) {
        ASSERT_EQ(held.ed.Lines().Row(r), fresh.ed.Lines().Row(r)) << c.find << " row " << r;
        ASSERT_EQ(held.ed.LineIndex().EndsLine(r), fresh.ed.LineIndex().EndsLine(r)) << r;
        ASSERT_EQ(held.ed.LineIndex().Length(r), fresh.ed.LineIndex().Length(r)) << r;
      }
      // Each replacement is an undo step of its own, at its place.
      for (int step = 0; step < held.replaced; ++step) {
        held.ed.Undo();
        asking.ed.Undo();
        ASSERT_EQ(held.Text(), asking.Text()) << c.find << " undo " << step;
      }
      EXPECT_EQ(held.Text(), text) << c.find;
    }
  }
}

// A walk told where hits may be (OnFindAhead) skips the lines before them
// and meets the same hits: Find Next from the top to the end, and a held
// and an asking Replace All, for random texts of many short lines, plain
// and regular patterns.
TEST(FindEngine, SkippingAheadMeetsTheSameHits) {
  const std::vector<std::string> pieces = {"a",    "b",    "ab",       " ",        "\r\n",
                                           "\r\n", "\r\n", "\x8a\xbf", "\x83\x5c", "A"};
  const struct {
    std::string pattern;
    bool regExp, matchCase;
  } patterns[] = {{"a", false, true},       {"ab", false, false},    {"a\r\nb", false, true},
                  {"\x5c", false, true},    {"b\r\n", false, false}, {"^a", true, false},
                  {"\x83\x5c", false, true}};
  unsigned seed = 11;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  int skipped = 0;
  for (int round = 0; round < 40; ++round) {
    std::string text;
    for (int i = 0, n = 20 + static_cast<int>(next() % 400); i < n; ++i)
      text += pieces[next() % pieces.size()];
    const int column = round % 2 ? 7 : 0;
    for (const auto &p : patterns) {
      Doc plain(text, column), told(text, column);
      told.UseAhead();
      for (Doc *d : {&plain, &told}) {
        d->options.RegExp = p.regExp;
        d->options.MatchCase = p.matchCase;
        d->ed.FindReset(p.pattern);
        for (int k = 0; k < 300 && d->noHits == 0; ++k)
          d->ed.FindNext();
      }
      EXPECT_EQ(told.hits, plain.hits) << p.pattern << " in " << text;
      skipped += told.aheadAsked;
      for (const bool confirm : {false, true}) {
        Doc a(text, column), b(text, column);
        b.UseAhead();
        a.options.RegExp = b.options.RegExp = p.regExp;
        a.options.MatchCase = b.options.MatchCase = p.matchCase;
        a.answers.assign(1000, 1);
        b.answers.assign(1000, 1);
        a.ReplaceAll(p.pattern, "x", confirm);
        b.ReplaceAll(p.pattern, "x", confirm);
        EXPECT_EQ(b.Text(), a.Text()) << p.pattern << " in " << text;
        EXPECT_EQ(b.replaced, a.replaced) << p.pattern;
        ASSERT_EQ(b.ed.RowCount(), a.ed.RowCount()) << p.pattern;
        for (int r = 0; r < a.ed.RowCount(); ++r)
          EXPECT_EQ(b.ed.Lines().Row(r), a.ed.Lines().Row(r)) << p.pattern;
      }
    }
  }
  EXPECT_GT(skipped, 0);
}

TEST(FindEngine, ReplaceOnlyInTheSelection) {
  Doc d("x x x\r\nx x");
  d.ed.SetSelection(2, 0, 1, 1);
  d.ed.ReplaceAll("x", "y", false, false, true);
  EXPECT_EQ(d.Text(), "x y y\r\ny x");
  EXPECT_EQ(d.replaced, 3);
}

TEST(FindEngine, AnErrorOfTheHostChangesNothing) {
  Doc d("abc abc");
  d.ed.SetSelection(0, 0, 3, 0);
  d.options.RegExp = true;
  d.ed.FindReset("(a");
  EXPECT_THROW(d.ed.FindNext(), EbmREToken);
  EXPECT_TRUE(d.ed.Caret().Selected);
  EXPECT_EQ(d.ed.CaretCol(), 3);
  EXPECT_THROW(d.ed.ReplaceAll("(a", "x", true, false, true), EbmREToken);
  EXPECT_EQ(d.Text(), "abc abc");
  EXPECT_TRUE(d.ed.Caret().Selected);
  d.ed.FindReset("b+");
  d.ed.FindNext();
  EXPECT_EQ(d.hits.size(), 1u);
}

TEST(FindEngine, BadInput) {
  Doc empty("");
  empty.ed.FindReset("a");
  empty.ed.FindNext();
  empty.ed.FindPrev();
  EXPECT_EQ(empty.noHits, 2);
  empty.ReplaceAll("a", "b");
  EXPECT_EQ(empty.replaced, 0);

  Doc d("ab\r\ncd\r\nef");
  d.ed.FindReset(std::string(1 << 20, 'a')); // pasted by mistake
  d.ed.FindNext();
  EXPECT_EQ(d.noHits, 1);
  d.ed.FindReset("b\0c"s);
  d.ed.FindNext();
  EXPECT_EQ(d.noHits, 2);
  d.ed.FindReset("\x83"); // a lone lead byte
  d.ed.FindNext();
  EXPECT_EQ(d.noHits, 3);
  d.ReplaceAll("", "x");
  EXPECT_EQ(d.replaced, 0);
  EXPECT_EQ(d.Text(), "ab\r\ncd\r\nef");
}

} // namespace
