// What an edit in wrapped text marks dirty: every row on the page that looks
// different afterwards (its text, or the logical line it belongs to, which
// the gutter numbers); typing that keeps a line on its one row marks nothing
// below it.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 10 + 8 * 10 + 16; // text area of ten columns and the scroll bar
constexpr int kH = 4 + 18 * 12;      // twelve rows
int RowTop(int r) {
  return 4 + 18 * r;
}

// A text area of ten columns, wrapped at 10.
struct RepaintEngine : Engine {
  RepaintEngine() : Engine(TEngineSetup().Size(kW, kH).Column(10).Applied()) {}
  // What a row shows: its text and its logical line.
  std::vector<std::pair<std::string, int>> Page() const {
    std::vector<std::pair<std::string, int>> out;
    for (int r = 0; r < ed.RowCount(); ++r) {
      int col = 0, row = r;
      ed.ToLogicalPos(col, row);
      out.emplace_back(ed.Lines().Row(r), row);
    }
    return out;
  }
  bool Dirty(int r) const {
    if (host.InvalidatedAll > 0) return true;
    for (const plat::TRect &rect : host.Invalidated)
      if (rect.top < RowTop(r + 1) && rect.bottom > RowTop(r)) return true;
    return false;
  }
};

struct EditCase {
  const char *name;
  int col, row;             // caret before the edit
  int anchorCol, anchorRow; // other end of a selection made before; -1: none
  std::function<void(ZIvoVodu &)> edit;
  int cleanFrom; // first row that must stay clean; -1: any may be repainted
};

// Rows: "aaaaaaaaaa", "aaaaa\r\n" (one paragraph), "bbbb\r\n", "cccc\r\n",
// "dddddddddd", "dd\r\n", "eeeee" + end.
const char *const kText = "aaaaaaaaaaaaaaa\r\nbbbb\r\ncccc\r\ndddddddddddd\r\neeeee";

const EditCase kEdits[] = {
    {"typing in a one-row line", 2, 2, -1, -1, [](ZIvoVodu &ed) { ed.TypeText("x"); }, 3},
    {"typing in a paragraph's first row", 3, 0, -1, -1, [](ZIvoVodu &ed) { ed.TypeText("x"); }, 2},
    {"BackSpace in a paragraph's last row", 3, 1, -1, -1, [](ZIvoVodu &ed) { ed.KeyBackSpace(); },
     2},
    {"typing that adds a row", 2, 1, -1, -1, [](ZIvoVodu &ed) { ed.TypeText("xxxxxx"); }, -1},
    {"typing that pushes a row on", 3, 0, -1, -1, [](ZIvoVodu &ed) { ed.TypeText("xxxxx"); }, -1},
    {"Enter", 2, 2, -1, -1, [](ZIvoVodu &ed) { ed.KeyEnter(); }, -1},
    {"BackSpace at a soft row's start", 0, 5, -1, -1, [](ZIvoVodu &ed) { ed.KeyBackSpace(); }, -1},
    {"Delete that empties a soft row", 10, 4, -1, -1,
     [](ZIvoVodu &ed) {
       ed.KeyDelete();
       ed.KeyDelete();
     },
     -1},
    // "bbbb" and "cccc" join into one row that fits: every row below moves up.
    {"BackSpace that joins two lines", 0, 3, -1, -1, [](ZIvoVodu &ed) { ed.KeyBackSpace(); }, -1},
    {"Delete that joins two lines", 4, 2, -1, -1, [](ZIvoVodu &ed) { ed.KeyDelete(); }, -1},
    // Ten bytes across the soft break of the first paragraph: one row is left.
    {"deleting a selection across soft rows", 3, 1, 3, 0, [](ZIvoVodu &ed) { ed.KeyDelete(); }, -1},
};

void PrintTo(const EditCase &c, std::ostream *os) {
  *os << c.name;
}

class SonEditRewrapRepaint : public testing::TestWithParam<EditCase> {};

TEST_P(SonEditRewrapRepaint, RepaintsWhatChangedAndOnlyThat) {
  const EditCase &c = GetParam();
  RepaintEngine e;
  e.ed.SetText(kText);
  ASSERT_EQ(e.ed.RowCount(), 7);
  e.ed.MoveCaretTo(c.col, c.row, 0);
  if (c.anchorCol >= 0) e.ed.SetSelection(c.anchorCol, c.anchorRow, c.col, c.row);
  const auto before = e.Page();
  e.host.ClearRecords();
  c.edit(e.ed);
  const auto after = e.Page();
  ASSERT_NE(before, after) << "the edit changed nothing";
  for (int r = 0; r < 12; ++r) {
    const bool changed =
        r >= static_cast<int>(std::min(before.size(), after.size())) || before[r] != after[r];
    if (changed && r < static_cast<int>(std::max(before.size(), after.size()))) {
      EXPECT_TRUE(e.Dirty(r)) << "row " << r << " changed but was not repainted";
    }
    if (c.cleanFrom >= 0 && r >= c.cleanFrom) {
      EXPECT_FALSE(e.Dirty(r)) << "row " << r << " was repainted though it did not change";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, SonEditRewrapRepaint, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

} // namespace
