// Word wrap: the row fit, splitting, wrapping the whole text, the local
// re-wrap after edits and the position conversions.
#include "EngineFixture.h"
#include "editor/SonEditLoad.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::string_literals;

const std::string A = "\x88\x9F"; // 亜

struct WrapEngine : Engine {
  explicit WrapEngine(int column = 10) : Engine(TEngineSetup().Size(800, 400).Column(column)) {}
  std::int64_t caretOffset() const { return ed.TextOffset(ed.CaretCol(), ed.CaretRow()); }
};

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

TEST(SonEditWrap, SplittingAtTheColumn) {
  const struct {
    const char *name;
    std::string text;
    Rows rows;
  } cases[] = {
      {"25 letters",
       Letters(25) + "\r\n",
       {Letters(10), Letters(20).substr(10), Letters(25).substr(20) + "\r\n", "\0\0"s}},
      {"exactly the column: the line end on a row of its own",
       Letters(10) + "\r\n",
       {Letters(10), "\r\n", "\0\0"s}},
      {"nine letters and a double-byte character",
       Letters(9) + A + "\r\n",
       {Letters(9), A + "\r\n", "\0\0"s}},
      {"the end-of-text pair is not split", Letters(10), {Letters(10), "\0\0"s}},
      {"one short of the column", Letters(9), {Letters(9) + "\0\0"s}},
      {"double-byte characters only", A + A + A + A + A + A, {A + A + A + A + A, A + "\0\0"s}},
      {"a TAB counts to the next stop", "\t\tabcd", {"\t", "\tabcd", "\0\0"s}},
      {"a TAB after five letters counts one", "abcde\tfghij", {"abcde\tfghi", "j\0\0"s}},
  };
  for (const auto &c : cases) {
    WrapEngine e;
    e.ed.SetTabCount(6);
    e.ed.SetText(c.text);
    EXPECT_EQ(e.rows(), c.rows) << c.name;
    EXPECT_EQ(e.ed.GetText(), c.text) << c.name;
  }
}

// The whole-text wrap cuts the rows where their bytes lie: the rows of a
// text handed over, wrapped or not, are pieces of that very buffer (no copy
// per row), and unwrapping joins the pieces into the lines again.
TEST(SonEditWrap, RowsOfAGivenTextStayInItsBuffer) {
  WrapEngine e;
  std::string text = Letters(25) + "\r\n" + Letters(5);
  text.reserve(text.size() + 2);
  const char *bytes = text.data();
  e.ed.SetTextGiven(std::move(text));
  auto inBuffer = [&] {
    for (int r = 0; r < e.ed.RowCount(); ++r)
      ASSERT_EQ(e.ed.Lines().Row(r).data(), bytes + e.ed.LineIndex().OffsetOfRow(r)) << r;
  };
  ASSERT_EQ(e.rows(), (Rows{Letters(10), Letters(20).substr(10), Letters(25).substr(20) + "\r\n",
                            Letters(5) + "\0\0"s}));
  inBuffer();
  e.ed.SetWordWrap(false);
  ASSERT_EQ(e.rows(), (Rows{Letters(25) + "\r\n", Letters(5) + "\0\0"s}));
  inBuffer();
  e.ed.SetWordWrap(true);
  EXPECT_EQ(e.ed.RowCount(), 4);
  inBuffer();
}

TEST(SonEditWrap, SingleByteModeTreatsEveryByteAlone) {
  WrapEngine e;
  e.ed.SingleByteMode = true;
  e.ed.SetText(Letters(9) + A + "b");
  EXPECT_EQ(e.rows(), (Rows{Letters(9) + "\x88", "\x9F"
                                                 "b\0\0"s}));
  e.ed.MoveCaretTo(0, 1, 0);
  e.ed.KeyDelete();
  EXPECT_EQ(e.ed.GetText(), Letters(9) + "\x88"
                                         "b");
}

TEST(SonEditWrap, TabExpansion) {
  WrapEngine e;
  e.ed.SetTabCount(6);
  EXPECT_EQ(e.ed.Wrap().ExpandedLength("\t"), 6);
  EXPECT_EQ(e.ed.Wrap().ExpandedLength("abcde\t"), 6);
  EXPECT_EQ(e.ed.Wrap().ExpandedLength("abcdef\t"), 12);
  EXPECT_EQ(e.ed.Wrap().ExpandTabs("a\tb"), "a     b");
  e.ed.SetTabCount(0);
  EXPECT_EQ(e.ed.TabCount(), 1);
  e.ed.SetTabCount(12);
  EXPECT_EQ(e.ed.TabCount(), 8);
}

TEST(SonEditWrap, SetColumn) {
  WrapEngine e(72);
  e.ed.SetText(Letters(30));
  e.ed.SetColumn(5);
  EXPECT_EQ(e.ed.Column(), 10);
  EXPECT_EQ(e.rows().size(), 4u); // three full rows and the end-of-text row
  e.host.ClearRecords();
  e.ed.SetColumn(5);
  EXPECT_EQ(e.host.InvalidatedAll, 0) << "the same value again does nothing";
  EXPECT_TRUE(e.host.Invalidated.empty());
}

TEST(SonEditWrap, TogglingWordWrapKeepsTextCaretAndAnchor) {
  WrapEngine e;
  const std::string text = Letters(25) + A + Letters(7) + "\r\n" + Letters(12);
  e.ed.SetText(text);
  e.ed.MoveCaretTo(4, 2, 0); // offset 24
  e.ed.SelectChars(5);
  const std::int64_t caret = e.caretOffset();
  const std::string selected = e.ed.SelText();
  e.ed.SetWordWrap(false);
  EXPECT_EQ(e.rows().size(), 2u);
  EXPECT_EQ(e.caretOffset(), caret);
  EXPECT_EQ(e.ed.SelText(), selected);
  e.ed.SetWordWrap(true);
  EXPECT_EQ(e.ed.GetText(), text);
  EXPECT_EQ(e.caretOffset(), caret);
  EXPECT_EQ(e.ed.TextOffset(e.Anchor().x, e.Anchor().y), 24);
  EXPECT_EQ(e.ed.SelText(), selected);
}

TEST(SonEditWrap, TypingAtTheEndOfAFullRowMovesOnlyThatLine) {
  WrapEngine e;
  e.ed.SetText("first\r\n" + Letters(9) + "z" + "ab\r\nlast");
  ASSERT_EQ(e.rows(), (Rows{"first\r\n", Letters(9) + "z", "ab\r\n", "last\0\0"s}));
  e.ed.MoveCaretTo(5, 1, 0);
  e.ed.TypeText("#");
  EXPECT_EQ(e.rows(), (Rows{"first\r\n", "abcde#fghi", "zab\r\n", "last\0\0"s}));
  EXPECT_EQ(e.ed.CaretRow(), 1);
  EXPECT_EQ(e.ed.CaretCol(), 6);
  // Typing at a soft row's end: the caret follows its character to the next row.
  e.ed.MoveCaretTo(10, 1, 0);
  EXPECT_EQ(e.ed.CaretRow(), 2) << "the end of a soft row is the next row's start";
  EXPECT_EQ(e.ed.CaretCol(), 0);
}

TEST(SonEditWrap, DeletingAtTheStartOfASoftRowPullsTextBack) {
  WrapEngine e;
  e.ed.SetText(Letters(8) + A + "xyz");
  ASSERT_EQ(e.rows(), (Rows{Letters(8) + A, "xyz\0\0"s}));
  e.ed.MoveCaretTo(0, 0, 0);
  e.ed.KeyDelete();
  EXPECT_EQ(e.rows(), (Rows{Letters(8).substr(1) + A + "x", "yz\0\0"s}));
  e.ed.MoveCaretTo(0, 1, 0);
  e.ed.KeyBackSpace();
  EXPECT_EQ(e.rows(), (Rows{Letters(8).substr(1) + A + "y", "z\0\0"s}));
  EXPECT_EQ(e.caretOffset(), 9);
}

TEST(SonEditWrap, EnterSplitsAWrappedLine) {
  WrapEngine e;
  e.ed.SetText(Letters(25));
  e.ed.MoveCaretTo(3, 1, 0);
  e.ed.KeyEnter();
  EXPECT_EQ(e.rows(), (Rows{Letters(10), Letters(13).substr(10) + "\r\n", Letters(23).substr(13),
                            "xy\0\0"s}));
  EXPECT_EQ(e.ed.CaretRow(), 2);
  EXPECT_EQ(e.ed.CaretCol(), 0);
  e.ed.Undo();
  EXPECT_EQ(e.rows(), (Rows{Letters(10), Letters(20).substr(10), "uvwxy\0\0"s}));
}

TEST(SonEditWrap, AutoWrapBreaksAtTheWindowWidth) {
  WrapEngine e(40);
  e.ed.SetAutoWrap(true);
  e.ed.SetClientSize(10 + 8 * 15 + 3, 400); // 15 characters and a bit
  e.ed.SetText(Letters(40));
  EXPECT_EQ(e.rows(),
            (Rows{Letters(15), Letters(30).substr(15), Letters(40).substr(30) + "\0\0"s}));
  e.ed.SetText(A + A + A + A + A + A + A + A + A + A);
  EXPECT_EQ(e.rows()[0], A + A + A + A + A + A + A) << "a double-byte character is never split";
  e.ed.SetClientSize(10 + 8 * 6, 400); // narrower than 10 characters
  e.ed.SetText(Letters(40));
  EXPECT_EQ(e.rows().size(), 5u);
  EXPECT_EQ(e.rows()[0], Letters(10)) << "never narrower than 10 characters";
}

// A document set into a window before it is laid out is cut into rows once,
// at the width the window is shown with; sizes of that width wrap nothing.
TEST(SonEditWrap, AWrapThatWaitsForTheSizeWrapsOnceAtIt) {
  const int shown = 10 + 8 * 15 + 3; // 15 characters and a bit
  WrapEngine sized(40);
  sized.ed.SetAutoWrap(true);
  sized.ed.SetClientSize(shown, 400);
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += Letters(40) + "\r\n";
  sized.ed.SetText(text);

  WrapEngine e(40);
  e.ed.SetAutoWrap(true);
  e.ed.Wrap().SetSizePending(true);
  e.ed.ApplySettings(); // as a new window does before its document comes
  e.ed.SetText(text);
  e.ed.SetColumn(39); // a whole wrap of its own
  EXPECT_EQ(e.ed.RowCount(), 21) << "whole lines until the size is known";
  EXPECT_EQ(e.ed.GetText(), text);
  const int wraps = e.ed.Wrap().WholeWraps();
  e.ed.SetColumn(40);
  e.ed.Input().Resize(shown, 300);
  e.ed.Input().TimerFired(ZIvoVodu::kReflowTimer);
  EXPECT_EQ(e.rows(), sized.rows());
  EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + 1);
  e.ed.Input().Resize(shown, 500); // only the height changes
  e.ed.Input().TimerFired(ZIvoVodu::kReflowTimer);
  e.ed.SetClientSize(shown, 200);
  EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + 1);
  e.ed.SetClientSize(shown + 8 * 5, 200);
  EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + 2);
  EXPECT_EQ(e.ed.Lines().Row(0), Letters(20));

  e.ed.ApplySettings(); // the same font, width and byte mode: the rows stay
  EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + 2);
  e.ed.Font.Size += 2;
  e.ed.ApplySettings();
  EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + 3);
}

TEST(SonEditWrap, LogicalAndRowPositionsRoundTrip) {
  WrapEngine e;
  e.ed.SetText(Letters(25) + "\r\n\r\n" + A + Letters(12) + "\r\nend");
  // rows: 0..2 line 0, 3 line 1, 4..5 line 2, 6 line 3
  ASSERT_EQ(e.ed.RowCount(), 7);
  const struct {
    int col, row;   // row position
    int lcol, line; // logical position
  } cases[] = {
      {0, 0, 0, 0}, {9, 0, 9, 0}, {0, 1, 10, 0}, {4, 2, 24, 0}, {0, 3, 0, 1},
      {0, 4, 0, 2}, {2, 4, 2, 2}, {0, 5, 10, 2}, {3, 5, 13, 2}, {3, 6, 3, 3},
  };
  for (const auto &c : cases) {
    int col = c.col, row = c.row;
    e.ed.ToLogicalPos(col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.lcol, c.line)) << c.col << "," << c.row;
    e.ed.ToRowPos(col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row)) << c.lcol << "," << c.line;
  }
  int col = 10, row = 0; // the length of the first soft row
  e.ed.ToRowPos(col, row);
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 1));
  col = 0, row = 99; // past the last line: the last row
  e.ed.ToRowPos(col, row);
  EXPECT_EQ(row, 6);
}

// A long logical line of mixed text: edits in its middle re-split only the
// rows near the edit, and give the rows a fresh wrap gives.
TEST(SonEditWrap, EditsInALongLineMatchAFreshWrap) {
  std::string line;
  for (int i = 0; i < 400; ++i)
    line += (i % 7 == 3) ? "ab" : A;
  WrapEngine e(11);
  e.ed.SetText(line + "\r\nnext");
  const int rows = e.ed.RowCount();
  e.ed.MoveCaretTo(3, rows / 2, 0);
  for (const char *typed : {"x", "y", A.c_str()})
    e.ed.TypeText(typed);
  e.ed.KeyBackSpace();
  e.ed.KeyDelete();
  WrapEngine fresh(11);
  fresh.ed.SetText(e.ed.GetText());
  EXPECT_EQ(e.rows(), fresh.rows());
}

TEST(SonEditWrap, ReWrapFollowsTheCaretAndAnchor) {
  WrapEngine e;
  e.ed.SetText(Letters(9) + "\r\n");
  e.ed.MoveCaretTo(9, 0, 0);
  e.ed.TypeText("XY");
  EXPECT_EQ(e.rows(), (Rows{Letters(9) + "X", "Y\r\n", "\0\0"s}));
  EXPECT_EQ(e.ed.CaretRow(), 1);
  EXPECT_EQ(e.ed.CaretCol(), 1);
  EXPECT_EQ(e.Anchor(), (plat::TPoint{1, 1}));
  EXPECT_EQ(e.ed.Caret().GoalCol, 1);
}

} // namespace

namespace {

// Settings given back whole are taken whole, and the rows follow them as
// the single setters would leave them.
TEST(SonEditWrapSettings, SettingsGivenWholeWrapAsTheyAsk) {
  const std::string text = "abcdefghijklmnopqrstuvwxy\r\n\tab\tcd\tef";
  const struct {
    const char *name;
    std::function<void(TSonEditSettings &)> change;
    std::function<void(ZIvoVodu &)> alone; // the same through the engine's setters
  } cases[] = {
      {"column", [](TSonEditSettings &s) { s.SetColumn(12); },
       [](ZIvoVodu &e) { e.SetColumn(12); }},
      {"word wrap off", [](TSonEditSettings &s) { s.SetWordWrap(false); },
       [](ZIvoVodu &e) { e.SetWordWrap(false); }},
      {"tab count", [](TSonEditSettings &s) { s.SetTabCount(2); },
       [](ZIvoVodu &e) {
         e.SetTabCount(2);
         e.ApplySettings();
       }},
      {"column and word wrap off and on", [](TSonEditSettings &s) { s.SetColumn(15); },
       [](ZIvoVodu &e) {
         e.SetWordWrap(false);
         e.SetColumn(15);
         e.SetWordWrap(true);
       }},
  };
  for (const auto &c : cases) {
    WrapEngine whole, alone;
    whole.ed.SetText(text);
    alone.ed.SetText(text);
    TSonEditSettings settings = whole.ed.Settings();
    c.change(settings);
    whole.ed.ApplySettings(settings);
    c.alone(alone.ed);
    EXPECT_TRUE(whole.ed.Settings() == settings) << c.name;
    EXPECT_EQ(whole.rows(), alone.rows()) << c.name;
    EXPECT_EQ(whole.ed.GetText(), text) << c.name;
  }
}

} // namespace

namespace {

// A document that a load wrapped keeps its rows when the window applies its
// settings again and nothing the wrap depends on changed (on a large text a
// whole wrap on the window's thread takes seconds); a change of something it
// does depend on wraps anew, to the rows a window set so from the start cuts.
TEST(SonEditWrapSettings, SettingsAppliedAfterALoadWrapOnlyWhatChanged) {
  std::string text;
  for (int i = 0; i < 6; ++i)
    text += Letters(14 + i) + "\t" + Letters(3) + "\r\n";
  const struct {
    const char *name;
    std::function<void(TSonEditSettings &)> change;
    bool wraps;
  } cases[] = {
      {"the same settings", [](TSonEditSettings &) {}, false},
      {"the font's height given as the pixels its points make (a zoom of 100%)",
       [](TSonEditSettings &s) { s.Font.Height = s.Font.PixelHeight(); }, false},
      {"another text colour", [](TSonEditSettings &s) { s.Font.Color = clRed; }, false},
      {"a larger font", [](TSonEditSettings &s) { s.Font.Size += 2; }, true},
      {"a zoom", [](TSonEditSettings &s) { s.Font.Height = s.Font.PixelHeight() + 6; }, true},
      {"another face", [](TSonEditSettings &s) { s.Font.Name = "Other"; }, true},
      {"bold", [](TSonEditSettings &s) { s.Font.Bold = true; }, true},
      {"another column", [](TSonEditSettings &s) { s.SetColumn(12); }, true},
      {"another tab count", [](TSonEditSettings &s) { s.SetTabCount(2); }, true},
      {"wrapped at the column alone", [](TSonEditSettings &s) { s.SetAutoWrap(false); }, true},
  };
  const std::function<void(ZIvoVodu &, const std::string &)> loads[] = {
      [](ZIvoVodu &ed, const std::string &t) { ed.SetText(t); },
      [](ZIvoVodu &ed, const std::string &t) {
        TSonEditLoad load(ed);
        load.Begin(std::string(t), t.size());
        load.Cut(t.size() / 2);
        load.End();
      },
  };
  for (const auto &load : loads) {
    for (const auto &c : cases) {
      WrapEngine e;
      e.ed.SetAutoWrap(true);
      e.ed.SetTabCount(6);
      e.ed.ApplySettings();
      load(e.ed, text);
      ASSERT_GT(e.ed.RowCount(), 7) << "the load wrapped the lines";
      TSonEditSettings settings = e.ed.Settings();
      c.change(settings);
      const int wraps = e.ed.Wrap().WholeWraps();
      const std::string_view first = e.ed.Lines().Row(0);
      e.ed.ApplySettings(settings);
      EXPECT_EQ(e.ed.Wrap().WholeWraps(), wraps + (c.wraps ? 1 : 0)) << c.name;
      if (!c.wraps) {
        EXPECT_EQ(e.ed.Lines().Row(0).data(), first.data()) << c.name << ": the rows stay";
      }

      WrapEngine set; // the window that had these settings before the text came
      set.ed.ApplySettings(settings);
      set.ed.SetText(text);
      EXPECT_EQ(e.rows(), set.rows()) << c.name;
      EXPECT_EQ(e.ed.GetText(), text) << c.name;
    }
  }
}

} // namespace
