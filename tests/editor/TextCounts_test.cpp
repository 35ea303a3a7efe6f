// The whole text's byte and character counts that the line index keeps as
// the text changes, checked after every step of random editing against a
// full recount of the text.
#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"

#include "FakeHost.h"
#include "jtext/CharCount.h"
#include "plat/VirtualKeys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// ASCII, TAB, CR LF, half-width katakana and the voiced marks (which do not
// count when they stand alone), and double-byte characters whose trail byte
// is a voiced mark (83 DE), in the lead range (亜 88 9F) or ordinary (あ).
const std::vector<std::string> kPieces = {"a",        "z",        " ",        "\t",
                                          "\r\n",     "\xB6",     "\xDE",     "\xDF",
                                          "\x83\xDE", "\x88\x9F", "\x82\xA0", "\x81\x40"};

std::string RandomText(std::mt19937 &rng, int pieces) {
  std::string s;
  for (int i = 0; i < pieces; ++i)
    s += kPieces[rng() % kPieces.size()];
  return s;
}

void ExpectCounts(const ZIvoVodu &ed, const std::string &step) {
  const std::string text = ed.GetText();
  ASSERT_EQ(TextBytes(ed), static_cast<long long>(text.size())) << step;
  ASSERT_EQ(TextChars(ed), CountDocChars(text)) << step;
  const std::string selected = ed.SelText();
  const TRangeCounts counts = SelectionCounts(ed);
  ASSERT_EQ(counts.Bytes, static_cast<long long>(selected.size())) << step << " selection";
  ASSERT_EQ(counts.Chars, CountDocChars(selected)) << step << " selection";
}

// Small texts (one block of the line index) and texts of thousands of rows,
// where edits split and merge the index's blocks.
class TextCounts : public ::testing::TestWithParam<int> {};

TEST_P(TextCounts, RandomEditsMatchAFullRecount) {
  const int pieces = GetParam();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    FakeHost host;
    ZIvoVodu ed(host);
    ed.SetClientSize(400, 300);
    ed.SetColumn(10 + static_cast<int>(rng() % 20));
    ed.SetWordWrap(seed % 3 != 0);
    ed.SetText(RandomText(rng, pieces));
    ExpectCounts(ed, "loaded");
    if (pieces > 1000) {
      ASSERT_GT(ed.RowCount(), 1500) << "several blocks of the index";
    }
    for (int step = 0; step < 300; ++step) {
      const int rows = ed.RowCount();
      ed.MoveCaretTo(static_cast<int>(rng() % 40), static_cast<int>(rng() % rows), 0);
      std::string what;
      switch (rng() % 10) {
      case 0:
      case 1:
        what = "type";
        ed.TypeText(RandomText(rng, 1 + static_cast<int>(rng() % 4)));
        break;
      case 2:
        what = "backspace";
        ed.Input().KeyDown(VK_BACK, 0);
        break;
      case 3:
        what = "delete";
        ed.Input().KeyDown(VK_DELETE, 0);
        break;
      case 4:
        what = "return";
        ed.Input().KeyDown(VK_RETURN, 0);
        break;
      case 5: {
        what = "replace selection";
        const int r = static_cast<int>(rng() % ed.RowCount());
        ed.SetSelection(ed.CaretCol(), ed.CaretRow(), static_cast<int>(rng() % 30), r);
        // Now and then a large piece: hundreds of rows at once.
        ed.SetSelText(RandomText(rng, static_cast<int>(rng() % 8 == 0 ? pieces / 3 : rng() % 5)));
        break;
      }
      case 6:
        what = "undo";
        ed.Undo();
        break;
      case 7:
        what = "redo";
        ed.Redo();
        break;
      case 8:
        what = "select";
        ed.SetSelection(static_cast<int>(rng() % 40), static_cast<int>(rng() % rows),
                        static_cast<int>(rng() % 40), static_cast<int>(rng() % rows));
        break;
      default:
        what = "rewrap";
        ed.SetColumn(10 + static_cast<int>(rng() % 30));
        break;
      }
      ExpectCounts(ed,
                   "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what);
    }
    ed.SelectAll();
    ExpectCounts(ed, "all selected");
    ed.SetSelText("");
    ExpectCounts(ed, "emptied");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextCounts, ::testing::Values(60, 30000));

TEST(TextCountsEnd, EndMarkerAndALoneLeadByteAtTheEnd) {
  FakeHost host;
  ZIvoVodu ed(host);
  ed.SetText("ab\x82");
  ExpectCounts(ed, "lone lead at the end");
  ed.SetText(std::string("a\0\0b", 4));
  ExpectCounts(ed, "NUL NUL inside the text");
  ed.SetText("");
  EXPECT_EQ(TextBytes(ed), 0);
  EXPECT_EQ(TextChars(ed), 0);
}

} // namespace
