// Random edits, undos and redos on random Shift-JIS text, with wrapping on
// and off, checked step by step against a plain model: the text as one byte
// string with its own undo history.
#include "editor/SonEdit.h"

#include "FakeHost.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace std::string_literals;

// Characters the text is made of: ASCII, TAB, half-width katakana, and
// double-byte characters whose trail byte is in the lead range (亜 88 9F),
// below 0x80 (、 81 41) or ordinary (あ 82 A0), and the full-width space.
const std::vector<std::string> kAlphabet = {
    "a", "b", "z", " ", "\t", "\xB1", "\xDF", "\x88\x9F", "\x81\x41", "\x82\xA0", "\x81\x40"};

// The count n is in characters, not bytes: double-byte entries add two bytes, so the result can be
// up to 2 * n bytes long and never ends in half a character.
std::string RandomChars(std::mt19937 &rng, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += kAlphabet[rng() % kAlphabet.size()];
  return s;
}

// Builds 1 to 6 lines of 0 to 29 characters each. Breaks go only between lines, so empty lines and
// an entirely empty text can both come up.
std::string RandomText(std::mt19937 &rng) {
  std::string s;
  const int lines = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < lines; ++i) {
    if (i) s += "\r\n";
    s += RandomChars(rng, static_cast<int>(rng() % 30));
  }
  return s;
}

struct Pos {
  int line, col;
  bool operator==(const Pos &) const = default;
};

Pos LogicalOf(const std::string &t, std::size_t off) {
  Pos p{0, 0};
  std::size_t start = 0;
  for (std::size_t i = 0; i + 2 <= off; ++i)
    if (t[i] == '\r' && t[i + 1] == '\n') {
      ++p.line;
      start = i + 2;
    }
  p.col = static_cast<int>(off - start);
  return p;
}

int KindAt(const std::string &t, std::size_t p) {
  return ByteKindAt(t, static_cast<std::ptrdiff_t>(p), false);
}

// Yields off itself when a break starts there, and the text size on the last line, so the result
// minus off is the number of bytes left on the line.
std::size_t LineTextEnd(const std::string &t, std::size_t off) {
  const std::size_t e = t.find("\r\n", off);
  return e == std::string::npos ? t.size() : e;
}

// The plain model: the text and a history of records with the text before
// (undo) or after (redo) each, following the same grouping rule.
struct Model {
  struct Rec {
    int kind;
    Pos pos;
    // The whole text to restore, so undoing needs no inverse edit.
    std::string state;
  };
  std::string text;
  std::vector<Rec> undo, redo; // back = newest

  // Must run before the text changes, since it saves the text and position as they were. Any new
  // edit drops what could be redone.
  void Record(int kind, std::size_t off) {
    undo.push_back({kind, LogicalOf(text, off), text});
    redo.clear();
  }
  // An empty removal leaves no record and keeps the redo list, so callers may pass n == 0 when
  // nothing is selected.
  void Remove(int kind, std::size_t off, std::size_t n) {
    if (n == 0) return;
    Record(kind, off);
    text.erase(off, n);
  }
  void Insert(std::size_t off, const std::string &s) {
    Record(ukInsert, off);
    text.insert(off, s);
  }
  // The reverse of an insertion is a removal and the other way round. The exact removal kind is
  // lost, but the pairing test only asks whether a record is an insertion.
  static int Flip(int kind) { return kind == ukInsert ? ukSelDelete : ukInsert; }
  void Undo() {
    if (undo.empty()) return;
    Rec r = undo.back();
    undo.pop_back();
    redo.push_back({Flip(r.kind), r.pos, text});
    text = r.state;
    // A removal followed by an insertion at the same position is undone as one replacement.
    // Turning "abc" into "aXc" leaves records holding "abc" and "ac"; one undo passes through "ac"
    // and ends at "abc".
    if (r.kind == ukInsert && !undo.empty() && undo.back().pos == r.pos &&
        undo.back().kind != ukInsert) {
      Rec r2 = undo.back();
      undo.pop_back();
      redo.push_back({Flip(r2.kind), r2.pos, text});
      text = r2.state;
    }
  }
  void Redo() {
    if (redo.empty()) return;
    Rec r = redo.back();
    redo.pop_back();
    undo.push_back({Flip(r.kind), r.pos, text});
    text = r.state;
    // The same test works here because the undo pushed the flipped kinds in reverse order: the
    // removal's record now lies on top as an insertion, with the insertion's record below it as a
    // removal.
    if (r.kind == ukInsert && !redo.empty() && redo.back().pos == r.pos &&
        redo.back().kind != ukInsert) {
      Rec r2 = redo.back();
      redo.pop_back();
      undo.push_back({Flip(r2.kind), r2.pos, text});
      text = r2.state;
    }
  }
};

struct Config {
  const char *name;
  bool wrap;
  int column;
  int tabCount;
  bool autoWrap;
  int clientWidth;
};

class SonEditProperty : public ::testing::TestWithParam<Config> {};

// The ASSERT macros return only from this function, so the caller has to look for a fatal failure
// itself.
void CheckInvariants(ZIvoVodu &ed, const Model &m, const Config &cfg, const std::string &what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(ed.GetText(), m.text);
  const int n = ed.RowCount();
  ASSERT_GE(n, 1);
  for (int r = 0; r < n; ++r) {
    const std::string_view row = ed.Lines().Row(r);
    const bool ends = TSonStrings::RowEndsLine(row);
    const std::size_t textLen = ends ? row.size() - 2 : row.size();
    // The s suffix keeps the NUL in the search set; a plain C string would end before it.
    ASSERT_EQ(row.substr(0, textLen).find_first_of("\r\0"s), std::string::npos)
        << "row " << r << " holds a CR or NUL inside its text";
    if (r == n - 1) {
      ASSERT_TRUE(row.size() >= 2 && row.substr(row.size() - 2) == "\0\0"s) << "last row";
    } else {
      ASSERT_TRUE(!ends || row.substr(row.size() - 2) == "\r\n") << "row " << r;
    }
    if (!ends) {
      ASSERT_FALSE(row.empty()) << "empty soft row " << r;
    }
    ASSERT_EQ(ed.LineIndex().EndsLine(r), ends) << "index row " << r;
    ASSERT_EQ(ed.LineIndex().Length(r), row.size()) << "index row " << r;
  }
  // The caret rests on a valid place.
  const int cr = ed.CaretRow(), cc = ed.CaretCol();
  ASSERT_TRUE(cr >= 0 && cr < n);
  ASSERT_LE(cc, ed.TextLength(cr));
  ASSERT_NE(ed.ByteKind(ed.Lines().Row(cr), cc), bkTrail) << "caret inside a character";
  // The end of a soft row is the same text offset as the start of the next row, and the caret must
  // use the latter.
  if (!ed.LineIndex().EndsLine(cr)) {
    ASSERT_LT(cc, static_cast<int>(ed.Lines().Row(cr).size())) << "caret at a soft row's end";
  }
  // The rows equal a fresh wrap of the same text.
  FakeHost h2;
  // A second editor gets the final text in one go, so any row that the step-by-step edits wrapped
  // differently shows up.
  ZIvoVodu fresh(h2);
  fresh.SetClientSize(cfg.clientWidth, 400);
  fresh.SetTabCount(cfg.tabCount);
  fresh.SetAutoWrap(cfg.autoWrap);
  fresh.SetColumn(cfg.column);
  fresh.SetWordWrap(cfg.wrap);
  fresh.SetText(m.text);
  ASSERT_EQ(fresh.RowCount(), n);
  for (int r = 0; r < n; ++r)
    ASSERT_EQ(ed.Lines().Row(r), fresh.Lines().Row(r)) << "row " << r;
}

TEST_P(SonEditProperty, RandomEditsUndosAndRedos) {
  const Config cfg = GetParam();
  for (unsigned seed = 1; seed <= 30; ++seed) {
    // A fixed seed makes each run repeatable; seed 1 with column 10 gives 7929.
    std::mt19937 rng(seed * 7919 + cfg.column);
    FakeHost host;
    ZIvoVodu ed(host);
    ed.SetClientSize(cfg.clientWidth, 400);
    ed.SetTabCount(cfg.tabCount);
    ed.SetAutoWrap(cfg.autoWrap);
    ed.SetColumn(cfg.column);
    ed.SetWordWrap(cfg.wrap);
    Model m;
    m.text = RandomText(rng);
    const std::string original = m.text;
    ed.SetText(m.text);
    std::string log;
    for (int step = 0; step < 250; ++step) {
      const int op = static_cast<int>(rng() % 16);
      const int rows = ed.RowCount();
      ed.MoveCaretTo(static_cast<int>(rng() % 40), static_cast<int>(rng() % rows), 0);
      // The requested column may lie beyond the row, so the place is read back from the editor.
      // This byte offset is what the model edits at.
      const std::size_t c = static_cast<std::size_t>(ed.TextOffset(ed.CaretCol(), ed.CaretRow()));
      log += std::to_string(op) + "@" + std::to_string(c) + " ";
      switch (op) {
      case 0:
      case 1:
      case 2: { // typing in insert mode
        ed.SetInsertMode(true);
        const std::string s = RandomChars(rng, 1 + static_cast<int>(rng() % 2));
        ed.TypeText(s);
        m.Insert(c, s);
        break;
      }
      case 3: { // typing in overwrite mode
        ed.SetInsertMode(false);
        std::string s = rng() % 2 ? "x" : "\x82\xA0";
        ed.TypeText(s);
        const std::size_t e = LineTextEnd(m.text, c);
        if (c < e) {
          const std::size_t d = e - c, t = s.size();
          std::size_t remove = std::min(d, t);
          // If the last byte to be replaced is a lead byte, its trail byte goes too and a space
          // fills the gap. Typing "x" over a double-byte character removes 2 bytes and inserts "x
          // ".
          if (t <= d && KindAt(m.text, c + t - 1) == bkLead) {
            remove = std::min(d, t + 1);
            s += ' ';
          }
          m.Remove(ukOverwrite, c, remove);
        }
        m.Insert(c, s);
        // The later typing over a selection is modelled as a plain insertion and does not set the
        // mode itself.
        ed.SetInsertMode(true);
        break;
      }
      case 4:
        ed.KeyEnter();
        m.Insert(c, "\r\n");
        break;
      case 5:
        ed.KeyTab();
        m.Insert(c, "\t");
        break;
      case 6: { // Delete
        ed.KeyDelete();
        if (c < m.text.size()) {
          const std::size_t e = LineTextEnd(m.text, c);
          // A break or a whole double-byte character counts as 2 bytes; a lead byte with nothing
          // after it on the line counts as 1.
          const std::size_t n =
              m.text[c] == '\r' ? 2 : (KindAt(m.text, c) == bkLead && c + 1 < e ? 2 : 1);
          m.Remove(ukDelete, c, n);
        }
        break;
      }
      case 7: { // BackSpace
        ed.KeyBackSpace();
        if (c > 0) {
          // Steps back one byte, or two over a break or a double-byte character, then measures the
          // character found there as Delete does.
          std::size_t p = c - 1;
          if (c >= 2 && m.text.compare(c - 2, 2, "\r\n") == 0)
            p = c - 2;
          else if (c >= 2 && KindAt(m.text, c - 1) == bkTrail)
            p = c - 2;
          const std::size_t e = LineTextEnd(m.text, p);
          const std::size_t n =
              m.text[p] == '\r' ? 2 : (KindAt(m.text, p) == bkLead && p + 1 < e ? 2 : 1);
          m.Remove(ukBackSpace, p, n);
        }
        break;
      }
      case 8:
      case 9: { // a selection, then typing or deleting over it
        // The cast comes before the subtraction so that the range is -6 to 6 rather than a wrapped
        // unsigned value.
        ed.SelectChars(static_cast<int>(rng() % 13) - 6);
        int c1, r1, c2, r2;
        ed.SelectionRange(c1, r1, c2, r2);
        const std::size_t a = static_cast<std::size_t>(ed.TextOffset(c1, r1));
        const std::size_t b = static_cast<std::size_t>(ed.TextOffset(c2, r2));
        ASSERT_LE(a, b);
        ASSERT_EQ(ed.SelText(), m.text.substr(a, b - a));
        // Removed first for all the branches below; an insertion at the same offset then pairs
        // with it as one undo step.
        m.Remove(ukSelDelete, a, b - a);
        if (op == 8) {
          const std::string s = RandomChars(rng, 1);
          ed.TypeText(s);
          m.Insert(a, s);
        } else if (ed.SelAvail() && rng() % 2) {
          // Needs a selection: without one the key would delete the next character, which the
          // model has not removed.
          ed.KeyDelete();
        } else {
          ed.SetSelText("q\r\nr");
          m.Insert(a, "q\r\nr");
        }
        break;
      }
      case 10:
      case 11:
      case 12:
        ed.Undo();
        m.Undo();
        break;
      case 13:
      case 14:
        ed.Redo();
        m.Redo();
        break;
      case 15: { // re-wrap everything: the caret keeps its text place
        if (rng() % 2)
          ed.SetWordWrap(!ed.WordWrap());
        else
          ed.SetColumn(ed.Column() == cfg.column ? cfg.column + 3 : cfg.column);
        ASSERT_EQ(static_cast<std::size_t>(ed.TextOffset(ed.CaretCol(), ed.CaretRow())), c);
        // Back to the configured layout, because the check below compares the rows with an editor
        // wrapped that way.
        ed.SetColumn(cfg.column);
        ed.SetWordWrap(cfg.wrap);
        break;
      }
      }
      CheckInvariants(ed, m, cfg, "seed " + std::to_string(seed) + ": " + log);
      if (::testing::Test::HasFatalFailure()) return;
    }
    while (ed.History().CanUndo())
      ed.Undo();
    // However the steps were grouped, undoing everything must lead back to the starting text and
    // clear the modified state.
    EXPECT_EQ(ed.GetText(), original) << "seed " << seed;
    EXPECT_FALSE(ed.Modified());
  }
}

INSTANTIATE_TEST_SUITE_P(Configs, SonEditProperty,
                         ::testing::Values(Config{"unwrapped", false, 10, 4, false, 800},
                                           Config{"column10", true, 10, 4, false, 800},
                                           Config{"column13tab6", true, 13, 6, false, 800},
                                           Config{"autowrap", true, 20, 8, true, 8 * 12 + 10 + 3}),
                         [](const ::testing::TestParamInfo<Config> &info) {
                           // GoogleTest makes this part of the test name, so config names must be
                           // unique and free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

} // namespace
