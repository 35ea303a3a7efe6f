// Undo and redo: record kinds and positions, the partner rule, the byte
// budget, Modified and the two events.
#include "EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// One character of two bytes in Shift-JIS, so a caret at column 1 in front of it stands at column
// 3 behind it; columns in these tests count bytes.
const std::string A = "\x88\x9F"; // 亜

// The events are logged from construction on, so a test that counts events of a later step clears
// the log first.
struct UndoEngine : Engine {
  explicit UndoEngine(bool wrap = false, int column = 72) : Engine(Editing(wrap, column)) {
    RecordEvents();
  }
};

// Each edit leaves its kind of record with the bytes and the place.
TEST(SonEditUndo, RecordKinds) {
  // The undo list is read newest first: a command that leaves two records shows the later one at
  // index 0. The start text is one byte, one double-byte character, "b" and a line end, with the
  // caret at column 1.
  const struct {
    const char *name;
    std::function<void(UndoEngine &)> edit;
    std::vector<std::tuple<int, int, int, std::string>> records; // kind, col, row, text
  } cases[] = {
      {"typing", [](UndoEngine &e) { e.ed.TypeText("x"); }, {{ukInsert, 1, 0, "x"}}},
      {"Enter", [](UndoEngine &e) { e.ed.KeyEnter(); }, {{ukInsert, 1, 0, "\r\n"}}},
      {"Tab", [](UndoEngine &e) { e.ed.KeyTab(); }, {{ukInsert, 1, 0, "\t"}}},
      {"Delete", [](UndoEngine &e) { e.ed.KeyDelete(); }, {{ukDelete, 1, 0, A}}},
      {"BackSpace", [](UndoEngine &e) { e.ed.KeyBackSpace(); }, {{ukBackSpace, 0, 0, "a"}}},
      {"Delete of a line end",
       [](UndoEngine &e) {
         // Columns 0 to 3 hold "a", the two bytes of the double-byte character and "b", so column
         // 4 is the line end. Both bytes of CR LF go into one record.
         e.At(4, 0);
         e.ed.KeyDelete();
       },
       {{ukDelete, 4, 0, "\r\n"}}},
      {"deleting a selection",
       [](UndoEngine &e) {
         // The count of 4 leads to five recorded bytes: two of the double-byte character, "b", and
         // CR LF, which is taken whole.
         e.ed.SelectChars(4);
         e.ed.KeyBackSpace();
       },
       {{ukSelDelete, 1, 0, A + "b\r"s + "\n"}}},
      {"overwriting",
       [](UndoEngine &e) {
         // One byte typed over a double-byte character is padded with a space, so what follows
         // keeps its column. The replaced bytes are recorded first as ukOverwrite, then "x " as
         // ukInsert at the same place.
         e.ed.SetInsertMode(false);
         e.ed.TypeText("x");
       },
       {{ukInsert, 1, 0, "x "}, {ukOverwrite, 1, 0, A}}},
      {"typing over a selection",
       [](UndoEngine &e) {
         // Two counts cover the two bytes of the one double-byte character. Its removal is
         // recorded before the insertion, so the insertion comes first in the list.
         e.ed.SelectChars(2);
         e.ed.TypeText("y");
       },
       {{ukInsert, 1, 0, "y"}, {ukSelDelete, 1, 0, A}}},
  };
  // A fresh engine for each case keeps the records of one edit out of the next; SetText itself
  // leaves no record, or the sizes would not match.
  for (const auto &c : cases) {
    UndoEngine e;
    e.ed.SetText("a" + A + "b\r\ncd");
    e.At(1, 0);
    c.edit(e);
    // The loop below indexes the undo list by the expected records, so a different size has to
    // stop the test here.
    ASSERT_EQ(e.ed.History().UndoList().size(), c.records.size()) << c.name;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const TUndoRecord &r = e.ed.History().UndoList()[i];
      const auto &[kind, col, row, text] = c.records[i];
      EXPECT_EQ(r.Kind, kind) << c.name << " #" << i;
      EXPECT_EQ(r.Column, col) << c.name << " #" << i;
      EXPECT_EQ(r.Row, row) << c.name << " #" << i;
      EXPECT_EQ(r.Text, text) << c.name << " #" << i;
      total += static_cast<std::int64_t>(text.size());
    }
    // Total counts the text bytes of the records: the overwriting case gives 2 + 2 = 4.
    EXPECT_EQ(e.ed.History().Total(), total) << c.name;
  }
}

// The events mark transitions, not edits: three typed characters raise Modify(1) once, three undos
// raise Redo(1) once, and Modify(0) comes when the last undo reaches the unmodified text.
TEST(SonEditUndo, TypingThreeCharactersUndoesOneAtATime) {
  UndoEngine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.TypeText("c");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_EQ(e.Count("Modify(1)"), 1);
  e.events.clear();
  const char *after[] = {"ab", "a", ""};
  for (const char *text : after) {
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), text);
  }
  EXPECT_EQ(e.Count("Change"), 3);
  EXPECT_EQ(e.Count("Redo(1)"), 1) << "redo becomes available once";
  EXPECT_EQ(e.Count("Modify(0)"), 1);
  EXPECT_FALSE(e.ed.Modified());
  // An undo on an empty list must not raise Change, so the count stays at 3.
  e.ed.Undo(); // nothing left
  EXPECT_EQ(e.Count("Change"), 3);
  e.ed.Redo();
  e.ed.Redo();
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_FALSE(e.ed.History().CanRedo());
  // The last redo empties the redo list, and that event comes after the others the redo raises.
  EXPECT_EQ(e.events.back(), "Redo(0)");
}

// Typing over "bc" leaves two records, a deletion and an insertion at column 1. Undo and Redo have
// to take both in one call, otherwise the text would stop halfway at "adef".
TEST(SonEditUndo, AReplacementIsOneStepBothWays) {
  UndoEngine e;
  e.ed.SetText("abcdef");
  e.At(1, 0);
  e.ed.SelectChars(2);
  e.ed.TypeText("X");
  EXPECT_EQ(e.ed.GetText(), "aXdef");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
  // A partner left behind would still be on the undo list here.
  EXPECT_FALSE(e.ed.History().CanUndo());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "aXdef");
  EXPECT_FALSE(e.ed.History().CanRedo());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
}

// Two separate commands are joined as well: "cd" is deleted at column 2 and "Z" typed at column 2,
// and since the places match, one undo goes from "abZef" straight back to "abcdef".
TEST(SonEditUndo, DeletingThenTypingAtTheSamePlaceUndoesAsOne) {
  UndoEngine e;
  e.ed.SetText("abcdef");
  e.At(2, 0);
  e.ed.SelectChars(2);
  e.ed.KeyDelete();
  e.ed.TypeText("Z");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
}

// The pair is the inserted "x " and the overwritten two bytes. Redo gives "ax b" with the padding
// space, so the text keeps its length of four bytes.
TEST(SonEditUndo, OverwriteUndoesAndRedoesAsOne) {
  UndoEngine e;
  e.ed.SetText("a" + A + "b");
  e.At(1, 0);
  e.ed.SetInsertMode(false);
  e.ed.TypeText("x");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a" + A + "b");
  EXPECT_EQ(e.Caret(), std::make_pair(1, 0)) << "the caret stays before the restored bytes";
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "ax b");
}

// Deleting "b" by either key leaves a record at column 1, so the position alone cannot tell where
// the caret was. The record kind decides: column 1 after Delete, column 2 after BackSpace.
TEST(SonEditUndo, CaretAfterUndoOfDeleteAndBackSpace) {
  UndoEngine e;
  e.ed.SetText("abc");
  e.At(1, 0);
  e.ed.KeyDelete();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_EQ(e.Caret(), std::make_pair(1, 0)) << "Delete: before the character";
  e.At(2, 0);
  e.ed.KeyBackSpace();
  e.ed.Undo();
  EXPECT_EQ(e.Caret(), std::make_pair(2, 0)) << "BackSpace: after it";
  // A deleted line end comes back as a line end, the caret before it.
  e.ed.SetText("ab\r\ncd");
  e.At(2, 0);
  e.ed.KeyDelete();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab\r\ncd");
  EXPECT_EQ(e.Caret(), std::make_pair(2, 0));
}

// An 11-byte record cannot fit a budget of 10, even with the older ones gone. The edit still
// happens, but the records of "a" and "b" are dropped with it, since an undo cannot step over an
// edit that was not kept.
TEST(SonEditUndo, ARecordLargerThanTheBudgetDropsTheHistory) {
  UndoEngine e;
  e.ed.SetUndoBuf(10);
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.SetSelText("0123456789X"); // 11 bytes
  EXPECT_FALSE(e.ed.History().CanUndo());
  EXPECT_TRUE(e.ed.History().Truncated());
  EXPECT_EQ(e.ed.History().Total(), 0);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab0123456789X");
  EXPECT_TRUE(e.ed.Modified());
}

// Seven one-byte records against a budget of 5 push out "a" and "b". Undoing the remaining five
// stops at "ab", which is not the text the document started with, so Modified has to stay set
// until ClearUndo makes the present text the new starting point.
TEST(SonEditUndo, TheOldestRecordsGoFirst) {
  UndoEngine e;
  e.ed.SetUndoBuf(5);
  for (const char *c : {"a", "b", "c", "d", "e", "f", "g"})
    e.ed.TypeText(c);
  EXPECT_EQ(e.ed.History().Total(), 5);
  EXPECT_EQ(e.ed.History().UndoList().back().Text, "c");
  while (e.ed.History().CanUndo())
    e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab");
  EXPECT_TRUE(e.ed.Modified()) << "a truncated history cannot bring Modified back";
  e.ed.ClearUndo();
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_FALSE(e.ed.History().Truncated());
}

// The redo record of "b" belongs to the text "ab". After "c" is typed it has no place to go, so
// the list is emptied, Redo(0) is raised once and a further Redo changes nothing.
TEST(SonEditUndo, ANewEditEmptiesTheRedoList) {
  UndoEngine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo();
  ASSERT_TRUE(e.ed.History().CanRedo());
  e.events.clear();
  e.ed.TypeText("c");
  EXPECT_FALSE(e.ed.History().CanRedo());
  EXPECT_EQ(e.Count("Redo(0)"), 1);
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "ac");
}

// Turning recording off affects the history alone; Modified is still set by the edit.
TEST(SonEditUndo, WithoutUndoRecEditsAreNotRecorded) {
  UndoEngine e;
  e.ed.UndoRec = false;
  e.ed.TypeText("a");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_FALSE(e.ed.History().CanUndo());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a");
}

// The lists hold "a" at column 0 and "b" at column 1. After "zz" goes in at the front, redoing
// would put "b" between the two z and undoing would take out a "z" instead of "a", so both lists
// must be empty by then.
TEST(SonEditUndo, AnUnrecordedEditDropsRecordsThatNoLongerMatch) {
  UndoEngine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo(); // "b" waits on the redo list
  e.ed.UndoRec = false;
  e.At(0, 0);
  e.ed.TypeText("zz");
  e.ed.UndoRec = true;
  e.ed.Redo();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "zza") << "neither list replays at a stale place";
  EXPECT_TRUE(e.ed.Modified());
}

TEST(SonEditUndo, ClearUndoRaisesBothEvents) {
  UndoEngine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo();
  e.events.clear();
  e.ed.ClearUndo();
  // The whole log is compared, so the order counts too: Modify before Redo.
  EXPECT_EQ(e.events, (std::vector<std::string>{"Modify(0)", "Redo(0)"}));
  EXPECT_FALSE(e.ed.History().CanUndo());
  EXPECT_FALSE(e.ed.History().CanRedo());
  e.ed.TypeText("c");
  EXPECT_TRUE(e.ed.Modified()) << "the next edit marks the text modified again";
}

// Setting the budget to zero also disables what was recorded earlier: the "a" typed before can no
// longer be undone.
TEST(SonEditUndo, UndoBufZeroTurnsUndoOff) {
  UndoEngine e;
  e.ed.TypeText("a");
  e.ed.SetUndoBuf(0);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a");
}

// Records hold logical positions: they survive re-wrapping and toggling.
TEST(SonEditUndo, RecordsSurviveRewrapping) {
  // The first line has 20 + 2 + 6 = 28 bytes and wraps into three rows at column 10; the second
  // line starts after its CR LF.
  const std::string text = "0123456789abcdefghij" + A + "KLMNOP\r\nsecond line";
  const struct {
    const char *name;
    std::function<void(ZIvoVodu &)> change;
  } changes[] = {
      {"WordWrap off", [](ZIvoVodu &ed) { ed.SetWordWrap(false); }},
      {"another column", [](ZIvoVodu &ed) { ed.SetColumn(13); }},
      {"narrower window with AutoWrap",
       [](ZIvoVodu &ed) {
         // The text area becomes eleven columns wide, so the rows break elsewhere than at column
         // 10.
         ed.SetAutoWrap(true);
         ed.SetClientSize(10 + 8 * 11, 400);
       }},
  };
  for (const auto &c : changes) {
    UndoEngine e(true, 10);
    e.ed.SetText(text);
    e.At(3, 2); // in the third row of the first line: "ij亜KLMNOP"
    e.ed.TypeText("#");
    ASSERT_EQ(e.ed.History().UndoList().front().Column, 23) << "logical column";
    ASSERT_EQ(e.ed.History().UndoList().front().Row, 0);
    int col = 0, row = 0;
    // With "#" added, the first line takes 29 bytes and its CR LF two, so the second line starts
    // at offset 31 and 33 lies behind "se".
    e.ed.PosAtOffset(33, col, row); // after "se" of the second line
    e.At(col, row);
    e.ed.KeyBackSpace();
    // The wrap changes between recording and replaying, so the rows in force during the edits no
    // longer exist when Undo runs.
    c.change(e.ed);
    e.ed.Undo();
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), text) << c.name;
    e.ed.Redo();
    e.ed.Redo();
    std::string expected = text;
    // The insertion has to come first: the "e" that BackSpace removed is at offset 32 only once
    // "#" has moved it by one.
    expected.insert(23, "#");
    expected.erase(32, 1);
    EXPECT_EQ(e.ed.GetText(), expected) << c.name;
  }
}

// A character typed after a lone lead byte pairs with it; undo still takes
// out exactly the typed byte, not the character it became part of.
TEST(SonEditUndo, UndoWorksOnExactBytesAfterALoneLeadByte) {
  // Three one-byte records exist although the text ends up as two characters, so three undos are
  // needed to empty it, wrapped or not.
  for (bool wrap : {false, true}) {
    UndoEngine e(wrap, 10);
    e.ed.TypeText("a");
    e.ed.TypeText("\xFC");
    e.ed.TypeText("^"); // 0xFC 0x5E is a double-byte character
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), "a\xFC") << "wrap " << wrap;
    e.ed.Undo();
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), "") << "wrap " << wrap;
  }
}

// A row that ends in a lone CR (whatever byte follows it) ends a logical
// line like CR LF does: positions after it are not counted into its line.
TEST(SonEditUndo, ARowEndedByALoneCrIsALineEnd) {
  UndoEngine e(true, 10);
  e.ed.SetText("ab\rxcd\r\nef");
  ASSERT_EQ(e.ed.Lines().Row(0), "ab\rx");
  e.At(1, 1);
  int col = e.ed.CaretCol(), row = e.ed.CaretRow();
  e.ed.ToLogicalPos(col, row);
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 1));
  e.ed.TypeText("#");
  // The re-wrap makes the undo find its place from the logical position alone.
  e.ed.SetColumn(11);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab\rxcd\r\nef");
}

} // namespace
