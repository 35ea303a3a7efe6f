// The caret as a logical line and byte column: taken from the engine and put
// back, within the text, on whole characters, across wrapped rows.
#include "model/CaretPlace.h"

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"

#include <gtest/gtest.h>

namespace {

struct Wrapped : ::testing::Test {
  void SetUp() override {
    ed.SetClientSize(800, 600);
    ed.SetColumn(10);
    ed.SetWordWrap(true);
    ed.ApplySettings();
    // Line 1 wraps after 10 bytes; line 2 holds あ; line 3 is empty.
    ed.SetText("0123456789abcdef\r\nx\x82\xA0y\r\n");
  }
  TNullEditHost host;
  ZIvoVodu ed{host};
};

TEST_F(Wrapped, APlacePutBackIsThePlaceTaken) {
  const struct {
    TCaretPlace place, put;
    int col, row;
  } cases[] = {
      {{0, 0}, {0, 0}, 0, 0},   {{0, 13}, {0, 13}, 3, 1}, // in the wrapped row of line 1
      {{1, 2}, {1, 1}, 1, 2},                             // the second byte of あ: before it
      {{1, 40}, {1, 4}, 4, 2},                            // past the line's end: its end
      {{9, 3}, {2, 0}, 0, 3},                             // past the last line: the last one
      {{-1, -5}, {0, 0}, 0, 0},
  };
  for (const auto &c : cases) {
    PutCaretAt(ed, c.place);
    EXPECT_EQ(ed.CaretCol(), c.col) << c.place.line << "," << c.place.column;
    EXPECT_EQ(ed.CaretRow(), c.row) << c.place.line << "," << c.place.column;
    EXPECT_EQ(CaretPlaceOf(ed), c.put) << c.place.line << "," << c.place.column;
  }
}

} // namespace
