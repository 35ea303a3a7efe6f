// The two text primitives (InsertText, DeleteRange): random edits through
// them against a plain string, checking the rows, the line index, the
// OnTextChanged reports and that undo and redo retrace every step, with and
// without word wrap.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const std::string A = "\x88\x9F"; // 亜, a double-byte character

// Column 10; rebuilds the text from the OnTextChanged reports.
struct ObservedEngine : Engine {
  std::string observed;
  explicit ObservedEngine(bool wrap) : Engine(Editing(wrap, 10)) {
    links.push_back(ed.OnTextChanged.Add([this](ZIvoVodu &e, const TTextEdit &edit) {
      if (edit.Reset)
        observed = e.GetText(); // a new text: read from the rows
      else
        observed.replace(static_cast<std::size_t>(edit.Offset),
                         static_cast<std::size_t>(edit.Removed), edit.Inserted);
    }));
  }
  void Pos(std::size_t offset, int &col, int &row) const {
    ed.PosAtOffset(static_cast<std::int64_t>(offset), col, row);
  }
};

// Offsets of `text` where a character starts (a CR LF and a double-byte
// character are one character), and its end.
std::vector<std::size_t> Boundaries(const std::string &text) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < text.size();) {
    out.push_back(i);
    i += text[i] == '\r' || text[i] == A[0] ? 2 : 1;
  }
  out.push_back(text.size());
  return out;
}

std::string RandomPiece(std::mt19937 &rng) {
  static const std::string parts[] = {"a", "bc", " ", "\t", "\r\n", A, "xyzxyzxyzxyz", A + A + A};
  std::string s;
  const int n = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < n; ++i)
    s += parts[rng() % std::size(parts)];
  return s;
}

void CheckRows(const ZIvoVodu &ed, const std::string &model) {
  std::string joined;
  const TSonLineIndex &index = ed.LineIndex();
  ASSERT_EQ(index.Count(), ed.RowCount());
  for (int r = 0; r < ed.RowCount(); ++r) {
    const std::string_view row = ed.Lines().Row(r);
    ASSERT_EQ(index.Length(r), row.size()) << "row " << r;
    ASSERT_EQ(index.EndsLine(r), TSonStrings::RowEndsLine(row)) << "row " << r;
    if (r + 1 < ed.RowCount()) {
      ASSERT_FALSE(row.empty()) << "row " << r;
    }
    if (ed.WordWrap()) {
      ASSERT_LE(ed.Wrap().ExpandedLength(TSonStrings::StripRowEnd(row)), ed.Column())
          << "row " << r;
    }
    joined += row;
  }
  ASSERT_EQ(joined, model + std::string(TSonStrings::EndMarker));
  ASSERT_EQ(ed.GetText(), model);
}

class Primitives : public testing::TestWithParam<bool> {};

TEST_P(Primitives, RandomEditsMatchAStringAndUndoRetracesThem) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    ObservedEngine e(GetParam());
    std::string model = "first line\r\nsecond " + A + " line";
    e.ed.SetText(model);
    ASSERT_EQ(e.observed, model);
    std::vector<std::string> states{model};
    for (int step = 0; step < 60; ++step) {
      const std::vector<std::size_t> at = Boundaries(model);
      int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
      if (rng() % 3 != 0 || model.empty()) {
        const std::size_t p = at[rng() % at.size()];
        const std::string piece = RandomPiece(rng);
        e.Pos(p, c1, r1);
        e.ed.InsertText(c1, r1, piece);
        model.insert(p, piece);
        // The caret follows the inserted text.
        ASSERT_EQ(e.ed.TextOffset(e.ed.CaretCol(), e.ed.CaretRow()),
                  static_cast<std::int64_t>(p + piece.size()));
      } else {
        std::size_t p = at[rng() % at.size()], q = at[rng() % at.size()];
        e.Pos(p, c1, r1);
        e.Pos(q, c2, r2);
        e.ed.DeleteRange(c1, r1, c2, r2); // either order
        if (p > q) std::swap(p, q);
        model.erase(p, q - p);
        ASSERT_EQ(e.ed.TextOffset(e.ed.CaretCol(), e.ed.CaretRow()), static_cast<std::int64_t>(p));
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
      CheckRows(e.ed, model);
      ASSERT_EQ(e.observed, model);
      if (model != states.back()) states.push_back(model);
    }
    // Every step back, then every step forward again. A deletion followed by
    // an insertion at the same place is one step (a replacement), so a step
    // may pass over one state.
    std::size_t k = states.size() - 1;
    auto stepTo = [&](int dir) {
      for (int skip = 1; skip <= 2; ++skip) {
        const std::size_t to = k + dir * skip;
        if (to < states.size() && e.ed.GetText() == states[to]) {
          k = to;
          return;
        }
      }
      FAIL() << "undo or redo reached no earlier state from state " << k;
    };
    while (e.ed.History().CanUndo()) {
      e.ed.Undo();
      stepTo(-1);
      CheckRows(e.ed, states[k]);
    }
    EXPECT_EQ(k, 0u);
    EXPECT_FALSE(e.ed.Modified());
    while (e.ed.History().CanRedo()) {
      e.ed.Redo();
      stepTo(+1);
      CheckRows(e.ed, states[k]);
    }
    EXPECT_EQ(k, states.size() - 1);
    EXPECT_EQ(e.observed, model); // undo and redo are reported too
  }
}

INSTANTIATE_TEST_SUITE_P(WrapOffOn, Primitives, testing::Bool(),
                         [](const auto &info) { return info.param ? "Wrapped" : "Unwrapped"; });

// The editing keys go through the same primitives: each reports its edit.
TEST(Primitives, EditingKeysReportTheirEdits) {
  ObservedEngine e(false);
  e.ed.SetText("ab\r\ncd");
  std::vector<TTextEdit> edits;
  std::vector<std::string> inserted;
  const plat::TSubscription onTextChanged =
      e.ed.OnTextChanged.Add([&](ZIvoVodu &, const TTextEdit &edit) {
        edits.push_back(edit);
        inserted.emplace_back(edit.Inserted);
      });
  e.ed.MoveCaretTo(1, 0, 0);
  e.ed.TypeText("x");  // axb
  e.ed.KeyEnter();     // ax / b
  e.ed.KeyBackSpace(); // axb
  e.ed.KeyDelete();    // ax (b deleted)
  e.ed.Undo();         // axb
  ASSERT_EQ(edits.size(), 5u);
  const struct {
    std::int64_t offset, removed;
    std::string inserted;
  } want[] = {{1, 0, "x"}, {2, 0, "\r\n"}, {2, 2, ""}, {2, 1, ""}, {2, 0, "b"}};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(edits[i].Offset, want[i].offset) << i;
    EXPECT_EQ(edits[i].Removed, want[i].removed) << i;
    EXPECT_EQ(inserted[i], want[i].inserted) << i;
    EXPECT_FALSE(edits[i].Reset) << i;
  }
  EXPECT_EQ(e.ed.GetText(), "axb\r\ncd");
  edits.clear();
  e.ed.SetText("new");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_TRUE(edits[0].Reset);
  EXPECT_EQ(edits[0].Removed, 7); // the old text's length
}

// InsertText and DeleteRange are one undo step each and raise OnChange.
TEST(Primitives, OneUndoStepAndOneChangeEach) {
  ObservedEngine e(true);
  int changes = 0;
  const plat::TSubscription onChange = e.ed.OnChange.Add([&](ZIvoVodu &) { ++changes; });
  e.ed.SetText("0123456789abcdef");
  e.ed.InsertText(3, 0, "XY\r\nZ");
  EXPECT_EQ(e.ed.GetText(), "012XY\r\nZ3456789abcdef");
  int col = 0, row = 0;
  e.ed.PosAtOffset(8, col, row);
  e.ed.DeleteRange(col, row, 0, 0);
  EXPECT_EQ(e.ed.GetText(), "3456789abcdef");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(e.ed.History().UndoList().size(), 2u);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "012XY\r\nZ3456789abcdef");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "0123456789abcdef");
  EXPECT_FALSE(e.ed.Modified());
}

} // namespace
