// The row store's loaded rows are slices of one shared buffer: random edits,
// cuts, joins, re-cuts, new texts and swaps against a plain list of strings, and the
// places where a slice must stay a slice (no copy per row).
#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> RowsOf(const TSonStrings &s) {
  std::vector<std::string> rows;
  for (int i = 0; i < s.Count(); ++i)
    rows.emplace_back(s.Row(i));
  return rows;
}

// A random text of lines, with the odd CR or NUL pair and an unterminated
// or CR-ended tail, so that every kind of row (and the padded last row)
// turns up.
std::string RandomText(std::mt19937 &rng) {
  static const std::vector<std::string> bits = {"a", "bc",   "\x82\xa0", "\t",    "xyz",
                                                " ", "\r\n", "\r\n",     "\0\0"s, "\rq"};
  std::string text;
  const int n = static_cast<int>(rng() % 60);
  for (int i = 0; i < n; ++i)
    text += bits[rng() % bits.size()];
  if (rng() % 4 == 0) text += "\r";
  if (rng() % 6 == 0) text += "\0"s;
  return text;
}

class ArenaModel {
public:
  TSonStrings store;
  std::vector<std::string> model;
  std::mt19937 rng{4242};

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
  std::string Row() { return "r" + std::string(static_cast<size_t>(Pick(12)), 'e') + "\r\n"; }

  void SetText(bool given) {
    const std::string text = RandomText(rng);
    model = TSonStrings::SplitToRows(text);
    if (given) {
      std::string copy = text;
      store.SetTextGiven(std::move(copy));
    } else {
      store.SetText(text);
    }
  }

  // Cuts random rows into pieces (lengths may run past a row's end: the
  // last piece takes what is left, the others what there is).
  void Split() {
    std::vector<TSonStrings::TRowCuts> parts(1 + static_cast<size_t>(Pick(3)));
    std::vector<std::string> next;
    const int n = static_cast<int>(model.size());
    for (int r = 0; r < n; ++r) {
      auto &part = parts[static_cast<size_t>(r) * parts.size() / static_cast<size_t>(n)];
      std::string_view rest = model[static_cast<size_t>(r)];
      if (Pick(3) != 0 || rest.size() < 2) {
        next.emplace_back(rest);
        continue;
      }
      const int pieces = 2 + Pick(3);
      part.rows.push_back(r);
      part.pieces.push_back(pieces);
      for (int p = 0; p + 1 < pieces; ++p) {
        const size_t len = std::min<size_t>(1 + static_cast<size_t>(Pick(4)), rest.size());
        part.lens.push_back(static_cast<std::uint32_t>(len));
        next.emplace_back(rest.substr(0, len));
        rest.remove_prefix(len);
      }
      next.emplace_back(rest);
    }
    store.SplitRows(parts);
    model = std::move(next);
  }

  // Joins runs of rows that end where a random table says.
  void Join() {
    std::vector<bool> ends(model.size());
    for (size_t i = 0; i < ends.size(); ++i)
      ends[i] = Pick(3) == 0;
    std::vector<std::string> next;
    std::string run;
    for (size_t i = 0; i < model.size(); ++i) {
      run += model[i];
      if (ends[i] || i + 1 == model.size()) {
        next.push_back(run);
        run.clear();
      }
    }
    store.JoinRows([&](int row) { return ends[static_cast<size_t>(row)]; });
    model = std::move(next);
  }

  // Hands the rows to another store that then drops its old ones and is
  // given a new text, and takes them back: no row may point into a buffer
  // either side freed.
  void SwapAway() {
    TSonStrings other;
    other.SetText("old\r\nrows\0\0"s);
    store.Swap(other);
    store.SetText("in between\r\n"s);
    store.Swap(other);
  }

  // Moves the boundaries of a random run of rows: random lengths that add
  // up to the run's bytes, some of them empty.
  void Recut() {
    const int n = static_cast<int>(model.size());
    const int first = Pick(n);
    const int count = 1 + Pick(std::min(n - first, 6));
    std::string bytes;
    for (int i = first; i < first + count; ++i)
      bytes += model[static_cast<size_t>(i)];
    std::vector<std::uint32_t> lens;
    std::vector<std::string> rows;
    for (size_t at = 0; at < bytes.size() || lens.empty();) {
      const size_t len = std::min<size_t>(static_cast<size_t>(Pick(7)), bytes.size() - at);
      lens.push_back(static_cast<std::uint32_t>(len));
      rows.push_back(bytes.substr(at, len));
      at += len;
    }
    store.RecutRows(first, count, lens.data(), static_cast<int>(lens.size()));
    model.erase(model.begin() + first, model.begin() + first + count);
    model.insert(model.begin() + first, rows.begin(), rows.end());
  }

  void Step() {
    const int n = static_cast<int>(model.size());
    switch (Pick(12)) {
    case 0:
      SetText(Pick(2) == 0);
      break;
    case 1: {
      const int at = Pick(n + 1);
      const std::string row = Row();
      store.Insert(at, row);
      model.insert(model.begin() + at, row);
      break;
    }
    case 2:
      if (n > 0) {
        const int at = Pick(n);
        store.Delete(at);
        model.erase(model.begin() + at);
      }
      break;
    case 3:
      if (n > 0) {
        const int at = Pick(n);
        store.RowRef(at) += "+";
        model[static_cast<size_t>(at)] += "+";
      }
      break;
    case 4:
      if (n > 0) {
        const int at = Pick(n);
        const std::string row = Row();
        store.Put(at, row);
        model[static_cast<size_t>(at)] = row;
      }
      break;
    case 5: {
      const int first = Pick(n + 1);
      const int count = Pick(std::min(n - first, 3) + 1);
      const std::vector<std::string> rows(static_cast<size_t>(Pick(3)), Row());
      store.ReplaceRows(first, count, rows);
      model.erase(model.begin() + first, model.begin() + first + count);
      model.insert(model.begin() + first, rows.begin(), rows.end());
      break;
    }
    case 6:
    case 7:
      if (n > 0) Split();
      break;
    case 8:
      if (n > 0) Join();
      break;
    case 9:
      SwapAway();
      break;
    case 10: {
      int at = Pick(n + 1);
      const std::string text = RandomText(rng);
      const std::vector<std::string> rows = TSonStrings::SplitToRows(text);
      store.InsertText(at, text);
      model.insert(model.begin() + (at - static_cast<int>(rows.size()) + 1), rows.begin(),
                   rows.end());
      break;
    }
    case 11:
      if (n > 0) Recut();
      break;
    }
  }
};

TEST(ArenaRows, RandomEditsCutsJoinsAndSwapsMatchAPlainList) {
  ArenaModel m;
  for (int step = 0; step < 6000; ++step) {
    m.Step();
    ASSERT_EQ(RowsOf(m.store), m.model) << "step " << step;
  }
}

TEST(ArenaRows, AGivenTextIsKeptAndCutWithoutACopy) {
  std::string text = "first\r\nsecond\r\nthe last row\0\0"s;
  text.reserve(text.size() + 16);
  const char *bytes = text.data();
  TSonStrings s;
  s.SetTextGiven(std::move(text));
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Row(0).data(), bytes);
  EXPECT_EQ(s.Row(2).data(), bytes + 15);

  // Cutting the last row keeps its pieces in the same bytes; joining them
  // again gives the one slice back.
  s.SplitRows({{{2}, {3}, {4, 4}}});
  EXPECT_EQ(RowsOf(s),
            (std::vector<std::string>{"first\r\n", "second\r\n", "the ", "last", " row\0\0"s}));
  EXPECT_EQ(s.Row(3).data(), bytes + 19);
  EXPECT_EQ(s.Row(4).data(), bytes + 23);
  s.JoinRows([](int row) { return row < 2; });
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Row(2).data(), bytes + 15);
  EXPECT_EQ(s.Get(2), "the last row\0\0"s);
}

// A text whose last byte is a CR or NUL that ends a row: the zero it pairs
// with is added behind the text, so that row is a slice like the others.
TEST(ArenaRows, ALastRowEndingInALoneCrOrNulGetsItsPartner) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"ab\r", {"ab\r\0"s}},
      {"ab\r\ncd\0"s, {"ab\r\n", "cd\0\0"s}},
      {"ab\r\0"s, {"ab\r\0"s}},
      {"\r", {"\r\0"s}},
      {"", {""}},
  };
  for (const Case &c : cases) {
    TSonStrings s;
    s.SetText(c.text);
    EXPECT_EQ(RowsOf(s), c.rows) << c.text.size();
    EXPECT_EQ(RowsOf(s), TSonStrings::SplitToRows(c.text)) << c.text.size();
  }
}

// Re-cutting rows moves their boundaries: a new row within rows that lie one
// after another in the buffer stays in the buffer (no byte copied), and so
// does one whose bytes ahead of such rows are the buffer's bytes before them
// (an edited row's tail carried over); any other row that spans an edited
// row becomes a string of its own. The rows around the run stay as they were.
TEST(ArenaRows, RecutRowsKeepsRowsWithinARunOfSlicesInTheBuffer) {
  const std::string text = "abcd\r\nefgh\r\nijkl\r\nmn\0\0"s;
  struct Case {
    const char *name;
    bool editRow1; // row 1 becomes "XY!\r\n", a string of its own
    int first, count;
    std::vector<std::uint32_t> lens;
    std::vector<std::string> rows;
    std::vector<bool> inBuffer; // for each row of the result
  };
  const std::vector<Case> cases = {
      {"same number of rows, boundaries moved",
       false,
       0,
       3,
       {5, 7, 6},
       {"abcd\r", "\nefgh\r\n", "ijkl\r\n", "mn\0\0"s},
       {true, true, true, true}},
      {"more rows",
       false,
       1,
       2,
       {2, 2, 2, 6},
       {"abcd\r\n", "ef", "gh", "\r\n", "ijkl\r\n", "mn\0\0"s},
       {true, true, true, true, true, true}},
      {"fewer rows, empty ones among them",
       false,
       0,
       4,
       {0, 22, 0},
       {"", "abcd\r\nefgh\r\nijkl\r\nmn\0\0"s, ""},
       {false, true, false}},
      {"an edited row's tail that is the buffer's bytes before the next row",
       true,
       0,
       4,
       {3, 6, 4, 8},
       {"abc", "d\r\nXY!", "\r\nij", "kl\r\nmn\0\0"s},
       {true, false, true, true}},
      {"an edited row's tail of other bytes",
       true,
       0,
       4,
       {3, 5, 5, 8},
       {"abc", "d\r\nXY", "!\r\nij", "kl\r\nmn\0\0"s},
       {true, false, false, true}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TSonStrings s;
    s.SetText(text);
    const char *buffer = s.Row(0).data();
    if (c.editRow1) s.Put(1, "XY!\r\n");
    s.RecutRows(c.first, c.count, c.lens.data(), static_cast<int>(c.lens.size()));
    ASSERT_EQ(RowsOf(s), c.rows);
    for (int i = 0; i < s.Count(); ++i) {
      const std::string_view row = s.Row(i);
      const bool inside = !row.empty() && row.data() >= buffer && row.data() < buffer + text.size();
      EXPECT_EQ(inside, c.inBuffer[static_cast<size_t>(i)]) << "row " << i;
    }
  }
}

// Lengths that do not add up to the rows' bytes, or a bad index, raise and
// leave the rows as they were; a run re-cut into strings of its own lets the
// buffer go.
TEST(ArenaRows, RecutRowsChecksItsLengthsAndLetsTheBufferGo) {
  TSonStrings s;
  s.SetText("ab\r\ncd\0\0"s);
  const std::vector<std::string> rows = RowsOf(s);
  const std::uint32_t tooFew[] = {3, 4};
  const std::uint32_t tooMany[] = {3, 6};
  EXPECT_THROW(s.RecutRows(0, 2, tooFew, 2), ESonStringsError);
  EXPECT_THROW(s.RecutRows(0, 2, tooMany, 2), ESonStringsError);
  EXPECT_THROW(s.RecutRows(1, 2, tooFew, 1), ESonStringsError);
  EXPECT_EQ(RowsOf(s), rows);
  EXPECT_GT(s.ArenaBytes(), 0u);
  s.Put(1, "cd\0\0"s);
  const std::uint32_t whole[] = {8};
  s.RecutRows(0, 2, whole, 1);
  EXPECT_EQ(RowsOf(s), (std::vector<std::string>{"ab\r\ncd\0\0"s}));
  EXPECT_EQ(s.ArenaBytes(), 0u);
}

// The bytes of a run of rows lying one after another in the buffer, with
// their starts: up to the limit, an edited row or a row elsewhere.
TEST(ArenaRows, SliceRunGivesTheBytesOfRowsLyingInARow) {
  TSonStrings s;
  s.SetText("ab\r\ncd\r\nef\r\ngh\0\0"s);
  s.Put(2, "EF\r\n");
  std::vector<std::int64_t> starts{-1};
  size_t offset = 99;
  EXPECT_EQ(s.SliceRun(0, 4, 10, starts, offset), "ab\r\ncd\r\n");
  EXPECT_EQ(starts, (std::vector<std::int64_t>{-1, 10, 14}));
  EXPECT_EQ(offset, 0u);
  starts.clear();
  EXPECT_EQ(s.SliceRun(1, 2, 0, starts, offset), "cd\r\n");
  EXPECT_EQ(offset, 4u);
  starts.clear();
  EXPECT_EQ(s.SliceRun(2, 4, 0, starts, offset), "");
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(s.SliceRun(3, 4, 0, starts, offset), "gh\0\0"s);
  EXPECT_EQ(offset, 12u);
}

// Cut and joined rows that were edited (owned strings) join into a string
// of their own; a run that mixes them with slices too.
TEST(ArenaRows, EditedRowsCutAndJoinLikeSlices) {
  TSonStrings s;
  s.SetText("abcdef\r\nghij\0\0"s);
  s.RowRef(0).insert(0, "X");
  s.SplitRows({{{0, 1}, {3, 2}, {2, 3, 2}}});
  EXPECT_EQ(RowsOf(s), (std::vector<std::string>{"Xa", "bcd", "ef\r\n", "gh", "ij\0\0"s}));
  s.JoinRows([](int row) { return row == 2; });
  EXPECT_EQ(RowsOf(s), (std::vector<std::string>{"Xabcdef\r\n", "ghij\0\0"s}));
}

// The shared buffer goes as soon as no row is a slice of it: when every
// row was edited or deleted, when a new text or Clear replaces the rows, and
// when a swap hands it to the other store.
TEST(ArenaRows, TheBufferGoesWithItsLastSlice) {
  const std::string text = "one\r\ntwo\r\nthree\0\0"s;
  struct Case {
    const char *name;
    void (*drop)(TSonStrings &);
  };
  const Case cases[] = {
      {"every row edited",
       [](TSonStrings &s) {
         for (int i = 0; i < s.Count(); ++i)
           s.RowRef(i) += "!";
       }},
      {"every row put or deleted",
       [](TSonStrings &s) {
         s.Put(0, "new");
         s.Delete(2);
         s.Delete(1);
       }},
      {"rows replaced",
       [](TSonStrings &s) {
         s.ReplaceRows(0, 3, {"a", "b"});
       }},
      {"a new text", [](TSonStrings &s) { s.Assign({"x"}); }},
      {"cleared", [](TSonStrings &s) { s.Clear(); }},
      {"swapped away",
       [](TSonStrings &s) {
         TSonStrings other;
         other.Add("other");
         s.Swap(other);
       }},
  };
  for (const Case &c : cases) {
    TSonStrings s;
    s.SetText(text);
    ASSERT_GE(s.ArenaBytes(), text.size()) << c.name;
    s.Delete(1);
    s.Insert(1, "two\r\n");
    EXPECT_GT(s.ArenaBytes(), 0u) << c.name << ": rows 0 and 2 are still slices";
    c.drop(s);
    EXPECT_EQ(s.ArenaBytes(), 0u) << c.name;
  }
}

} // namespace
