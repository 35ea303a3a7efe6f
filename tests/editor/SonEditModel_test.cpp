// The editor model: whole-text operations, caret and selection, typing and
// the editing keys, and when the events fire.
#include "EngineFixture.h"
#include "tests/support/EngineFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// A byte of this character cannot be judged by its value alone; whether it leads or trails follows
// from scanning the row from its start.
const std::string A = "\x88\x9F";  // 亜: its trail byte is in the lead range
const std::string HA = "\x82\xA0"; // あ

// Records every event, the caret's too.
struct ModelEngine : Engine {
  explicit ModelEngine(bool wrap = false, int column = 72) : Engine(Editing(wrap, column)) {
    RecordEvents(true);
  }
};

// The last row ends in two NUL bytes, whether the caller passed none, one or two. Text stops at
// the first NUL, so "\0abc" stores an empty text, and GetText returns the text without the marker.
TEST(SonEditModel, SetTextNormalisesTheEndMarker) {
  const struct {
    std::string text;
    Rows rows;
    std::string back;
  } cases[] = {
      {"abc", {"abc\0\0"s}, "abc"},
      {"", {"\0\0"s}, ""},
      {"\0abc"s, {"\0\0"s}, ""},
      {"a\r\nb", {"a\r\n", "b\0\0"s}, "a\r\nb"},
      {"a\r\n", {"a\r\n", "\0\0"s}, "a\r\n"},
      {"a\0"s, {"a\0\0"s}, "a"},
      {"a\0\0"s, {"a\0\0"s}, "a"},
  };
  for (const auto &c : cases) {
    ModelEngine e;
    e.ed.SetText(c.text);
    EXPECT_EQ(e.rows(), c.rows) << c.text;
    EXPECT_EQ(e.ed.GetText(), c.back);
  }
}

TEST(SonEditModel, SetTextResetsStateAndRaisesBothFlags) {
  ModelEngine e;
  e.ed.SetText("abc\r\ndef");
  // These calls move the caret, the insert mode, the modified flag, the undo history and the
  // selection away from their initial values, so that each reset can be seen.
  e.ed.MoveCaretTo(2, 1, 0);
  e.ed.SetInsertMode(false);
  e.ed.TypeText("x");
  e.ed.SelectChars(-2);
  e.events.clear();
  e.ed.SetText("xyz");
  EXPECT_EQ(e.Caret(), std::make_pair(0, 0));
  EXPECT_FALSE(e.ed.SelAvail());
  EXPECT_TRUE(e.ed.InsertMode());
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_FALSE(e.ed.History().CanUndo());
  // The two flag events must come first, in this order; what follows them is left open.
  ASSERT_GE(e.events.size(), 2u);
  EXPECT_EQ(e.events[0], "Modify(0)");
  EXPECT_EQ(e.events[1], "Redo(0)");
}

TEST(SonEditModel, SelectAll) {
  ModelEngine e;
  e.ed.SelectAll();
  EXPECT_FALSE(e.ed.SelAvail()) << "an empty text has nothing to select";
  EXPECT_TRUE(e.events.empty());

  e.ed.SetText("ab\r\ncd");
  e.ed.MoveCaretTo(1, 0, 0);
  e.events.clear();
  e.ed.SelectAll();
  // Selecting all is a state of its own beside the caret: the caret stays at column 1 while
  // GetSelection reports the whole text, from column 0 of row 0 to column 2 of row 1.
  EXPECT_TRUE(e.ed.Caret().AllSelected);
  EXPECT_EQ(e.events, std::vector<std::string>{"Sel"});
  EXPECT_EQ(e.Caret(), std::make_pair(1, 0)) << "the caret does not move";
  EXPECT_EQ(e.ed.SelText(), "ab\r\ncd");
  EXPECT_EQ(e.ed.SelLength(), 6);
  // Mind the order of the results: start column, start row, then end row before end column.
  // SetSelection takes column before row for both ends.
  int sc, sr, er, ec;
  EXPECT_TRUE(e.ed.GetSelection(sc, sr, er, ec));
  EXPECT_EQ(std::vector<int>({sc, sr, er, ec}), std::vector<int>({0, 0, 1, 2}));
  e.ed.KeyDelete();
  EXPECT_EQ(e.rows(), Rows{"\0\0"s});
}

// Overwrite mode, around double-byte characters; one Undo restores the line.
TEST(SonEditModel, TypingInOverwriteMode) {
  // When the typed bytes end inside a double-byte character, the whole character goes and a space
  // stands for its second byte. In the last case "xyz" covers bytes 1 to 3, byte 4 becomes the
  // space, "b" stays at column 5, and the caret ends behind the space.
  const struct {
    std::string text;
    int col;
    std::string typed;
    std::string result;
    int caretCol;
  } cases[] = {
      {"abc", 3, "x", "abcx", 4},                 // at the end of the line: inserts
      {"abc", 1, "x", "axc", 2},                  // replaces one character
      {"a" + A + "b", 1, "x", "ax b", 3},         // half of 亜: the space keeps the column
      {"a" + A + "b", 1, "xy", "axyb", 3},        // both bytes of 亜
      {"ab" + A, 1, "x", "ax" + A, 2},            // the last overwritten byte is single
      {"ab", 1, "xyz", "axyz", 4},                // reaches past the end of the line
      {"abc", 0, HA, HA + "c", 2},                // a double-byte result over two bytes
      {"ab\r\ncd", 2, "x", "abx\r\ncd", 3},       // before the line end: inserts
      {"a" + A + A + "b", 1, "xyz", "axyz b", 5}, // ends on the second 亜's lead byte
  };
  for (const auto &c : cases) {
    ModelEngine e;
    e.ed.SetText(c.text);
    e.ed.MoveCaretTo(c.col, 0, 0);
    e.ed.SetInsertMode(false);
    e.ed.TypeText(c.typed);
    EXPECT_EQ(e.ed.GetText(), c.result) << c.text << " + " << c.typed;
    EXPECT_EQ(e.Caret(), std::make_pair(c.caretCol, 0)) << c.text;
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), c.text) << "one Undo restores " << c.text;
  }
}

TEST(SonEditModel, OverwriteAcrossASoftRowBoundary) {
  ModelEngine e(true, 10);
  // 15 bytes at a width of 10 wrap after the 9, with no line end stored between the two rows.
  e.ed.SetText("0123456789ABCDE");
  ASSERT_EQ(e.rows(), (Rows{"0123456789", "ABCDE\0\0"s}));
  e.ed.MoveCaretTo(9, 0, 0);
  e.ed.SetInsertMode(false);
  e.ed.TypeText("xy");
  // The typed pair covers offsets 9 and 10, one on either side of the soft boundary. The caret
  // ends at offset 11, which is column 1 of row 1.
  EXPECT_EQ(e.ed.GetText(), "012345678xyBCDE");
  EXPECT_EQ(e.rows(), (Rows{"012345678x", "yBCDE\0\0"s}));
  EXPECT_EQ(e.Caret(), std::make_pair(1, 1));
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "0123456789ABCDE");
}

TEST(SonEditModel, DeleteAndBackSpace) {
  // In the last case the byte 0x88 is a lead byte without a partner. Delete takes it alone,
  // because taking two bytes would eat the CR and break the line end.
  const struct {
    const char *name;
    std::string text;
    int col, row;
    bool back;
    std::string result;
    int caretCol, caretRow;
  } cases[] = {
      {"Delete before a line end joins the lines", "ab\r\ncd", 2, 0, false, "abcd", 2, 0},
      {"BackSpace at the start of row 1", "ab\r\ncd", 0, 1, true, "abcd", 2, 0},
      {"Delete takes a double-byte character whole", "a" + A + "b", 1, 0, false, "ab", 1, 0},
      {"BackSpace takes a double-byte character whole", "a" + A + "b", 3, 0, true, "ab", 1, 0},
      {"Delete at the end of the text", "ab", 2, 0, false, "ab", 2, 0},
      {"BackSpace at the start of the text", "ab", 0, 0, true, "ab", 0, 0},
      {"Delete of a lead byte before the line end", "a\x88\r\nb", 1, 0, false, "a\r\nb", 1, 0},
  };
  for (const auto &c : cases) {
    ModelEngine e;
    e.ed.SetText(c.text);
    e.ed.MoveCaretTo(c.col, c.row, 0);
    // Drops the events of the setup, so that the count below covers the key alone.
    e.events.clear();
    if (c.back)
      e.ed.KeyBackSpace();
    else
      e.ed.KeyDelete();
    EXPECT_EQ(e.ed.GetText(), c.result) << c.name;
    EXPECT_EQ(e.Caret(), std::make_pair(c.caretCol, c.caretRow)) << c.name;
    // A key that finds nothing to remove at either end of the text must raise no Change; one that
    // removes something raises exactly one.
    const bool changed = c.result != c.text;
    EXPECT_EQ(std::count(e.events.begin(), e.events.end(), "Change"), changed ? 1 : 0) << c.name;
  }
}

TEST(SonEditModel, BackSpaceAtTheStartOfASoftRow) {
  ModelEngine e(true, 10);
  e.ed.SetText("012345678" + A + "B");
  // Nine digits leave one column free, too little for the double-byte character, so the row ends
  // at 9 instead of splitting it.
  ASSERT_EQ(e.rows(), (Rows{"012345678", A + "B\0\0"s}));
  e.ed.MoveCaretTo(0, 1, 0);
  e.ed.KeyBackSpace(); // removes the 8 before the soft boundary
  EXPECT_EQ(e.ed.GetText(), "01234567" + A + "B");
  // With 8 digits left the character fits into columns 8 and 9, so it moves up a row.
  EXPECT_EQ(e.rows(), (Rows{"01234567" + A, "B\0\0"s}));
  // The caret is checked as a text offset, because the new wrapping decides which row and column
  // offset 8 has.
  EXPECT_EQ(e.ed.TextOffset(e.ed.CaretCol(), e.ed.CaretRow()), 8);
}

TEST(SonEditModel, SelectCharsAcrossALineEnd) {
  ModelEngine e;
  e.ed.SetText("ab\r\ncdef");
  e.ed.MoveCaretTo(2, 0, 0);
  e.ed.SelectChars(5);
  // The count is in bytes, and CR and LF count one each: five bytes are the line end and "cde".
  EXPECT_EQ(e.ed.SelText(), "\r\ncde");
  EXPECT_EQ(e.Caret(), std::make_pair(3, 1));
  // Each call starts a new selection at the caret. Going back from column 3 of row 1, the same
  // five bytes are selected with anchor and caret swapped.
  e.ed.SelectChars(-5);
  EXPECT_EQ(e.Caret(), std::make_pair(2, 0));
  EXPECT_EQ(e.ed.SelText(), "\r\ncde");
  // Ending on a line end's LF goes past the line end; at the text's end it stops.
  e.ed.MoveCaretTo(1, 0, 0);
  e.ed.SelectChars(2);
  EXPECT_EQ(e.Caret(), std::make_pair(0, 1));
  e.ed.MoveCaretTo(1, 1, 0);
  e.ed.SelectChars(50);
  EXPECT_EQ(e.Caret(), std::make_pair(4, 1));
  // The caret already stands at the end, so the call must also leave the selection made before it
  // alone, anchor included.
  e.ed.SelectChars(1);
  EXPECT_EQ(e.Anchor(), (plat::TPoint{1, 1})) << "nothing happens at the end of the text";
  e.ed.MoveCaretTo(0, 0, 0);
  e.ed.SelectChars(-1);
  EXPECT_FALSE(e.ed.SelAvail());
}

TEST(SonEditModel, SelectCharsNeverSplitsACharacter) {
  ModelEngine e;
  e.ed.SetText("a" + A + "b");
  e.ed.SelectChars(2); // would end inside 亜
  EXPECT_EQ(e.ed.SelText(), "a" + A);
  e.ed.MoveCaretTo(4, 0, 0);
  // Two bytes back from column 4 is column 2, inside the character, so the end moves on to column
  // 1. In both directions the selection grows to take in the character.
  e.ed.SelectChars(-2);
  EXPECT_EQ(e.ed.SelText(), A + "b");
}

TEST(SonEditModel, SetSelectionAndGetSelection) {
  ModelEngine e;
  e.ed.SetText("ab\r\ncd");
  // Row 0 is 4 bytes long with its CR LF, so column 4 lies behind the line end.
  e.ed.SetSelection(0, 0, 4, 0);
  EXPECT_EQ(e.Caret(), std::make_pair(0, 1)) << "past the line end: the next row";
  int sc, sr, er, ec;
  EXPECT_TRUE(e.ed.GetSelection(sc, sr, er, ec));
  EXPECT_EQ(std::vector<int>({sc, sr, er, ec}), std::vector<int>({0, 0, 0, 4}))
      << "an end at column 0 is reported as the end of the row before";
  EXPECT_EQ(e.ed.SelText(), "ab\r\n");
  e.ed.SetSelection(0, 0, 2, 0);
  EXPECT_EQ(e.Caret(), std::make_pair(2, 0));
  e.ed.SetSelection(2, 1, 1, 0); // end before the anchor
  EXPECT_TRUE(e.ed.GetSelection(sc, sr, er, ec));
  // The ends are returned in text order, whichever of them is the anchor: start at column 1 of row
  // 0, end in row 1 at column 2.
  EXPECT_EQ(std::vector<int>({sc, sr, er, ec}), std::vector<int>({1, 0, 1, 2}));
  EXPECT_EQ(e.ed.SelText(), "b\r\ncd");
  EXPECT_EQ(e.ed.SelLength(), 5);
  e.ed.ClearSelection();
  EXPECT_FALSE(e.ed.GetSelection(sc, sr, er, ec));
  // Without a selection the result is false, but the four values are still filled, with the
  // caret's place as both start and end.
  EXPECT_EQ(std::vector<int>({sc, sr, er, ec}), std::vector<int>({1, 0, 0, 1}));
  EXPECT_EQ(e.ed.SelText(), "");
}

TEST(SonEditModel, DeletingSelectionsAcrossSoftAndHardRows) {
  const struct {
    const char *name;
    // Anchor column and row, then end column and row. In the third case the range from column 3 of
    // row 1 to column 1 of row 2 holds "DE", CR, LF and "x".
    int ac, ar, ec, er;
    std::string result;
  } cases[] = {
      {"inside a soft row", 2, 0, 5, 0, "0156789ABCDE\r\nxy"},
      {"over a soft boundary", 8, 0, 2, 1, "01234567CDE\r\nxy"},
      {"over a hard line end", 3, 1, 1, 2, "0123456789ABCy"},
      {"a whole soft row", 0, 1, 0, 2, "0123456789xy"},
      {"to the end of the text", 4, 0, 2, 2, "0123"},
  };
  for (const auto &c : cases) {
    ModelEngine e(true, 10);
    e.ed.SetText("0123456789ABCDE\r\nxy");
    ASSERT_EQ(e.rows(), (Rows{"0123456789", "ABCDE\r\n", "xy\0\0"s}));
    e.ed.SetSelection(c.ac, c.ar, c.ec, c.er);
    // With a selection, Delete removes just that and not the character behind it.
    e.ed.KeyDelete();
    EXPECT_EQ(e.ed.GetText(), c.result) << c.name;
    EXPECT_FALSE(e.ed.SelAvail());
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), "0123456789ABCDE\r\nxy") << c.name;
  }
}

TEST(SonEditModel, SetSelTextReplacesTheSelection) {
  ModelEngine e;
  e.ed.SetText("abc\r\ndef");
  // The selection holds "bc", the line end and "d", so "a" and "ef" remain around the new text.
  e.ed.SetSelection(1, 0, 1, 1);
  e.events.clear();
  e.ed.SetSelText("X\r\nYZ");
  EXPECT_EQ(e.ed.GetText(), "aX\r\nYZef");
  EXPECT_EQ(e.Caret(), std::make_pair(2, 1));
  // Removing the old text and inserting the new one count as a single change, for the event as
  // well as for Undo and Redo.
  EXPECT_EQ(std::count(e.events.begin(), e.events.end(), "Change"), 1);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abc\r\ndef");
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "aX\r\nYZef");
}

TEST(SonEditModel, MoveCaretToKeepsTheCaretOnCharacters) {
  ModelEngine e;
  e.ed.SetText("a" + A + "\r\nxyz");
  e.ed.MoveCaretTo(2, 0, 0);
  EXPECT_EQ(e.Caret(), std::make_pair(1, 0)) << "the second byte of 亜: before it";
  e.ed.MoveCaretTo(9, 0, 0);
  EXPECT_EQ(e.Caret(), std::make_pair(3, 0)) << "limited to the row's text";
  // Column and row are limited separately: -4 becomes 0, and row 7 becomes row 1.
  e.ed.MoveCaretTo(-4, 7, 0);
  EXPECT_EQ(e.Caret(), std::make_pair(0, 1)) << "row limited to the last";
}

TEST(SonEditModel, EnterRepeatsLeadingBlanksWithAutoIndent) {
  ModelEngine e;
  e.ed.AutoIndent = true;
  e.ed.SetText("  \tabc");
  e.ed.MoveCaretTo(6, 0, 0);
  e.ed.KeyEnter();
  // The two spaces and the TAB are copied as they are, three bytes, so the caret lands at column
  // 3.
  EXPECT_EQ(e.ed.GetText(), "  \tabc\r\n  \t");
  EXPECT_EQ(e.Caret(), std::make_pair(3, 1));
  e.ed.SetText("\x81\x40x"); // a full-width space is not a blank
  e.ed.MoveCaretTo(3, 0, 0);
  e.ed.KeyEnter();
  EXPECT_EQ(e.ed.GetText(), "\x81\x40x\r\n");
}

TEST(SonEditModel, TabAndTypingRaiseOnChangeOncePerStep) {
  ModelEngine e;
  e.ed.SetText("ab");
  e.ed.MoveCaretTo(1, 0, 0);
  e.events.clear();
  e.ed.KeyTab();
  e.ed.TypeText("x");
  EXPECT_EQ(e.ed.GetText(), "a\txb");
  EXPECT_EQ(std::count(e.events.begin(), e.events.end(), "Change"), 2);
  // The modified flag changes at the first edit, so the second one raises Change but no further
  // Modify.
  EXPECT_EQ(std::count(e.events.begin(), e.events.end(), "Modify(1)"), 1);
}

TEST(SonEditModel, CaretEventsFireOnlyWhenTheCaretChanged) {
  ModelEngine e;
  e.ed.SetText("abc\r\ndef");
  e.events.clear();
  e.ed.MoveCaretTo(2, 1, 0);
  // The order counts too: Sel comes before Move.
  EXPECT_EQ(e.events, (std::vector<std::string>{"Sel", "Move"}));
  e.events.clear();
  e.ed.MoveCaretTo(2, 1, 0);
  EXPECT_TRUE(e.events.empty()) << "the same place again";
  e.ed.SelectChars(-1);
  e.events.clear();
  e.ed.ClearSelection();
  EXPECT_EQ(e.events, (std::vector<std::string>{"Sel", "Move"})) << "a selection removed";
}

TEST(SonEditModel, WordDeletion) {
  const struct {
    const char *name;
    std::string text;
    // Despite its name this is a byte offset into the whole text; PosAtOffset turns it into column
    // and row. Offset 4 of "ab\r\ncd" becomes column 0 of row 1.
    int col;
    bool right;
    std::string result;
  } cases[] = {
      {"Ctrl+Delete to the end of the word", "abc def", 1, true, "a def"},
      {"Ctrl+Delete at a line end acts as Delete", "ab\r\ncd", 2, true, "abcd"},
      {"Ctrl+Delete at a TAB acts as Delete", "a\tb", 1, true, "ab"},
      {"Ctrl+Delete at the end of the text", "ab", 2, true, "ab"},
      {"Ctrl+Delete over hiragana", HA + HA + "ab", 0, true, "ab"},
      {"Ctrl+BackSpace to the start of the word", "abc def", 6, false, "abc f"},
      {"Ctrl+BackSpace after a TAB acts as BackSpace", "ab\tc", 3, false, "abc"},
      {"Ctrl+BackSpace at column 0 acts as BackSpace", "ab\r\ncd", 4, false, "abcd"},
  };
  for (const auto &c : cases) {
    ModelEngine e;
    e.ed.SetText(c.text);
    int col = c.col, row = 0;
    e.ed.PosAtOffset(c.col, col, row);
    e.ed.MoveCaretTo(col, row, 0);
    if (c.right)
      e.ed.DeleteWordRight();
    else
      e.ed.DeleteWordLeft();
    EXPECT_EQ(e.ed.GetText(), c.result) << c.name;
  }
  ModelEngine e;
  e.ed.SetText("abc def");
  e.ed.MoveCaretTo(4, 0, 0);
  e.ed.DeleteWordRight();
  ASSERT_FALSE(e.ed.History().UndoList().empty());
  // A word deletion is recorded with the kind ukSelDelete and keeps the removed bytes, which is
  // what Undo needs to put them back.
  EXPECT_EQ(e.ed.History().UndoList().front().Kind, ukSelDelete);
  EXPECT_EQ(e.ed.History().UndoList().front().Text, "def");
}

TEST(SonEditModel, ClientPointsMapToNearestCharacterBoundaries) {
  ModelEngine e; // 8 px per byte, text left edge at 10, rows 18 px apart from y = 4
  e.ed.SetText("ab" + A + "c\r\nxyz");
  // The middle of a character decides. The a covers x 10 to 18, so 13 gives column 0 and 14 gives
  // column 1. The double-byte character has its middle at 34, where the result jumps from 2 to 4
  // and skips the column inside it.
  const struct {
    int x, y, col, row;
  } cases[] = {
      {13, 5, 0, 0},   // left half of a
      {14, 5, 1, 0},   // right half of a
      {33, 5, 2, 0},   // left half of 亜 (x 26..42)
      {34, 5, 4, 0},   // right half of 亜: after both bytes
      {500, 5, 5, 0},  // beyond the row's text: its end
      {5, 5, 0, 0},    // in the margin
      {20, 22, 1, 1},  // second row
      {20, 300, 1, 1}, // below the last row
  };
  for (const auto &c : cases)
    EXPECT_EQ(e.ed.PointToPos({c.x, c.y}), (plat::TPoint{c.col, c.row}))
        << "x " << c.x << " y " << c.y;
}

TEST(SonEditModel, LoadAndSaveReportFailureAsFalse) {
  ModelEngine e;
  e.ed.SetText("keep");
  EXPECT_FALSE(LoadEngineFromFile(e.ed, "/nonexistent/dir/file.txt"));
  // Just the marker is checked after the failed load, not whether the old text is still there.
  EXPECT_EQ(e.rows().back().substr(e.rows().back().size() - 2), "\0\0"s)
      << "the rows keep their end-of-text marker";
  EXPECT_FALSE(SaveEngineToFile(e.ed, "/nonexistent/dir/file.txt"));
  const std::string path = ::testing::TempDir() + "/sonedit_model_save.txt";
  e.ed.SetText("a\r\nb");
  ASSERT_TRUE(SaveEngineToFile(e.ed, path));
  // Different text goes in first, so that the next check can pass only if the file was read.
  e.ed.SetText("other");
  ASSERT_TRUE(LoadEngineFromFile(e.ed, path));
  EXPECT_EQ(e.ed.GetText(), "a\r\nb");
  EXPECT_FALSE(e.ed.Modified());
}

TEST(SonEditModel, ClearAndRecreate) {
  ModelEngine e;
  e.ed.SetText("abc");
  e.ed.TypeText("x");
  e.ed.Clear();
  EXPECT_EQ(e.rows(), Rows{"\0\0"s});
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_FALSE(e.ed.History().CanUndo());
  e.ed.Recreate();
  // The engine hands this request on to its host, whose counter must show one call.
  EXPECT_EQ(e.host.Recreated, 1);
}

} // namespace
