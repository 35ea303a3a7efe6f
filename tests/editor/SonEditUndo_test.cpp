// Undo and redo: record kinds and positions, the partner rule, the byte
// budget, Modified and the two events.
#include "editor/SonEdit.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string A = "\x88\x9F"; // 亜

struct Engine {
  FakeHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links;
  std::vector<std::string> events;
  explicit Engine(bool wrap = false, int column = 72) {
    ed.SetClientSize(800, 400);
    ed.SetColumn(column);
    ed.SetWordWrap(wrap);
    links.push_back(ed.OnChange.Add([this](ZIvoVodu &) { events.push_back("Change"); }));
    links.push_back(ed.OnChangeModify.Add(
        [this](ZIvoVodu &, bool m) { events.push_back(m ? "Modify(1)" : "Modify(0)"); }));
    links.push_back(ed.OnChangeRedoMode.Add(
        [this](ZIvoVodu &, bool r) { events.push_back(r ? "Redo(1)" : "Redo(0)"); }));
  }
  void at(int col, int row) { ed.MoveCaretTo(col, row, 0); }
  std::pair<int, int> caret() const { return {ed.CaretCol(), ed.CaretRow()}; }
  int count(const char *ev) const {
    return static_cast<int>(std::count(events.begin(), events.end(), ev));
  }
};

// Each edit leaves its kind of record with the bytes and the place.
TEST(SonEditUndo, RecordKinds) {
  const struct {
    const char *name;
    std::function<void(Engine &)> edit;
    std::vector<std::tuple<int, int, int, std::string>> records; // kind, col, row, text
  } cases[] = {
      {"typing", [](Engine &e) { e.ed.TypeText("x"); }, {{ukInsert, 1, 0, "x"}}},
      {"Enter", [](Engine &e) { e.ed.KeyEnter(); }, {{ukInsert, 1, 0, "\r\n"}}},
      {"Tab", [](Engine &e) { e.ed.KeyTab(); }, {{ukInsert, 1, 0, "\t"}}},
      {"Delete", [](Engine &e) { e.ed.KeyDelete(); }, {{ukDelete, 1, 0, A}}},
      {"BackSpace", [](Engine &e) { e.ed.KeyBackSpace(); }, {{ukBackSpace, 0, 0, "a"}}},
      {"Delete of a line end",
       [](Engine &e) {
         e.at(4, 0);
         e.ed.KeyDelete();
       },
       {{ukDelete, 4, 0, "\r\n"}}},
      {"deleting a selection",
       [](Engine &e) {
         e.ed.SelectChars(4);
         e.ed.KeyBackSpace();
       },
       {{ukSelDelete, 1, 0, A + "b\r"s + "\n"}}},
      {"overwriting",
       [](Engine &e) {
         e.ed.SetInsertMode(false);
         e.ed.TypeText("x");
       },
       {{ukInsert, 1, 0, "x "}, {ukOverwrite, 1, 0, A}}},
      {"typing over a selection",
       [](Engine &e) {
         e.ed.SelectChars(2);
         e.ed.TypeText("y");
       },
       {{ukInsert, 1, 0, "y"}, {ukSelDelete, 1, 0, A}}},
  };
  for (const auto &c : cases) {
    Engine e;
    e.ed.SetText("a" + A + "b\r\ncd");
    e.at(1, 0);
    c.edit(e);
    ASSERT_EQ(e.ed.UndoList().size(), c.records.size()) << c.name;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      const TUndoRecord &r = e.ed.UndoList()[i];
      const auto &[kind, col, row, text] = c.records[i];
      EXPECT_EQ(r.Kind, kind) << c.name << " #" << i;
      EXPECT_EQ(r.Column, col) << c.name << " #" << i;
      EXPECT_EQ(r.Row, row) << c.name << " #" << i;
      EXPECT_EQ(r.Text, text) << c.name << " #" << i;
      total += static_cast<std::int64_t>(text.size());
    }
    EXPECT_EQ(e.ed.UndoTotal(), total) << c.name;
  }
}

TEST(SonEditUndo, TypingThreeCharactersUndoesOneAtATime) {
  Engine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.TypeText("c");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_EQ(e.count("Modify(1)"), 1);
  e.events.clear();
  const char *after[] = {"ab", "a", ""};
  for (const char *text : after) {
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), text);
  }
  EXPECT_EQ(e.count("Change"), 3);
  EXPECT_EQ(e.count("Redo(1)"), 1) << "redo becomes available once";
  EXPECT_EQ(e.count("Modify(0)"), 1);
  EXPECT_FALSE(e.ed.Modified());
  e.ed.Undo(); // nothing left
  EXPECT_EQ(e.count("Change"), 3);
  e.ed.Redo();
  e.ed.Redo();
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_FALSE(e.ed.CanRedo());
  EXPECT_EQ(e.events.back(), "Redo(0)");
}

TEST(SonEditUndo, AReplacementIsOneStepBothWays) {
  Engine e;
  e.ed.SetText("abcdef");
  e.at(1, 0);
  e.ed.SelectChars(2);
  e.ed.TypeText("X");
  EXPECT_EQ(e.ed.GetText(), "aXdef");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
  EXPECT_FALSE(e.ed.CanUndo());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "aXdef");
  EXPECT_FALSE(e.ed.CanRedo());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
}

TEST(SonEditUndo, DeletingThenTypingAtTheSamePlaceUndoesAsOne) {
  Engine e;
  e.ed.SetText("abcdef");
  e.at(2, 0);
  e.ed.SelectChars(2);
  e.ed.KeyDelete();
  e.ed.TypeText("Z");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
}

TEST(SonEditUndo, OverwriteUndoesAndRedoesAsOne) {
  Engine e;
  e.ed.SetText("a" + A + "b");
  e.at(1, 0);
  e.ed.SetInsertMode(false);
  e.ed.TypeText("x");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a" + A + "b");
  EXPECT_EQ(e.caret(), std::make_pair(1, 0)) << "the caret stays before the restored bytes";
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "ax b");
}

TEST(SonEditUndo, CaretAfterUndoOfDeleteAndBackSpace) {
  Engine e;
  e.ed.SetText("abc");
  e.at(1, 0);
  e.ed.KeyDelete();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_EQ(e.caret(), std::make_pair(1, 0)) << "Delete: before the character";
  e.at(2, 0);
  e.ed.KeyBackSpace();
  e.ed.Undo();
  EXPECT_EQ(e.caret(), std::make_pair(2, 0)) << "BackSpace: after it";
  // A deleted line end comes back as a line end, the caret before it.
  e.ed.SetText("ab\r\ncd");
  e.at(2, 0);
  e.ed.KeyDelete();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab\r\ncd");
  EXPECT_EQ(e.caret(), std::make_pair(2, 0));
}

TEST(SonEditUndo, ARecordLargerThanTheBudgetDropsTheHistory) {
  Engine e;
  e.ed.SetUndoBuf(10);
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.SetSelText("0123456789X"); // 11 bytes
  EXPECT_FALSE(e.ed.CanUndo());
  EXPECT_TRUE(e.ed.HistoryTruncated());
  EXPECT_EQ(e.ed.UndoTotal(), 0);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab0123456789X");
  EXPECT_TRUE(e.ed.Modified());
}

TEST(SonEditUndo, TheOldestRecordsGoFirst) {
  Engine e;
  e.ed.SetUndoBuf(5);
  for (const char *c : {"a", "b", "c", "d", "e", "f", "g"})
    e.ed.TypeText(c);
  EXPECT_EQ(e.ed.UndoTotal(), 5);
  EXPECT_EQ(e.ed.UndoList().back().Text, "c");
  while (e.ed.CanUndo())
    e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab");
  EXPECT_TRUE(e.ed.Modified()) << "a truncated history cannot bring Modified back";
  e.ed.ClearUndo();
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_FALSE(e.ed.HistoryTruncated());
}

TEST(SonEditUndo, ANewEditEmptiesTheRedoList) {
  Engine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo();
  ASSERT_TRUE(e.ed.CanRedo());
  e.events.clear();
  e.ed.TypeText("c");
  EXPECT_FALSE(e.ed.CanRedo());
  EXPECT_EQ(e.count("Redo(0)"), 1);
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "ac");
}

TEST(SonEditUndo, WithoutUndoRecEditsAreNotRecorded) {
  Engine e;
  e.ed.UndoRec = false;
  e.ed.TypeText("a");
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_FALSE(e.ed.CanUndo());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a");
}

TEST(SonEditUndo, AnUnrecordedEditDropsRecordsThatNoLongerMatch) {
  Engine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo(); // "b" waits on the redo list
  e.ed.UndoRec = false;
  e.at(0, 0);
  e.ed.TypeText("zz");
  e.ed.UndoRec = true;
  e.ed.Redo();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "zza") << "neither list replays at a stale place";
  EXPECT_TRUE(e.ed.Modified());
}

TEST(SonEditUndo, ClearUndoRaisesBothEvents) {
  Engine e;
  e.ed.TypeText("a");
  e.ed.TypeText("b");
  e.ed.Undo();
  e.events.clear();
  e.ed.ClearUndo();
  EXPECT_EQ(e.events, (std::vector<std::string>{"Modify(0)", "Redo(0)"}));
  EXPECT_FALSE(e.ed.CanUndo());
  EXPECT_FALSE(e.ed.CanRedo());
  e.ed.TypeText("c");
  EXPECT_TRUE(e.ed.Modified()) << "the next edit marks the text modified again";
}

TEST(SonEditUndo, UndoBufZeroTurnsUndoOff) {
  Engine e;
  e.ed.TypeText("a");
  e.ed.SetUndoBuf(0);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a");
}

// Records hold logical positions: they survive re-wrapping and toggling.
TEST(SonEditUndo, RecordsSurviveRewrapping) {
  const std::string text = "0123456789abcdefghij" + A + "KLMNOP\r\nsecond line";
  const struct {
    const char *name;
    std::function<void(ZIvoVodu &)> change;
  } changes[] = {
      {"WordWrap off", [](ZIvoVodu &ed) { ed.SetWordWrap(false); }},
      {"another column", [](ZIvoVodu &ed) { ed.SetColumn(13); }},
      {"narrower window with AutoWrap",
       [](ZIvoVodu &ed) {
         ed.SetAutoWrap(true);
         ed.SetClientSize(10 + 8 * 11, 400);
       }},
  };
  for (const auto &c : changes) {
    Engine e(true, 10);
    e.ed.SetText(text);
    e.at(3, 2); // in the third row of the first line: "ij亜KLMNOP"
    e.ed.TypeText("#");
    ASSERT_EQ(e.ed.UndoList().front().Column, 23) << "logical column";
    ASSERT_EQ(e.ed.UndoList().front().Row, 0);
    int col = 0, row = 0;
    e.ed.PosAtOffset(33, col, row); // after "se" of the second line
    e.at(col, row);
    e.ed.KeyBackSpace();
    c.change(e.ed);
    e.ed.Undo();
    e.ed.Undo();
    EXPECT_EQ(e.ed.GetText(), text) << c.name;
    e.ed.Redo();
    e.ed.Redo();
    std::string expected = text;
    expected.insert(23, "#");
    expected.erase(32, 1);
    EXPECT_EQ(e.ed.GetText(), expected) << c.name;
  }
}

// A character typed after a lone lead byte pairs with it; undo still takes
// out exactly the typed byte, not the character it became part of.
TEST(SonEditUndo, UndoWorksOnExactBytesAfterALoneLeadByte) {
  for (bool wrap : {false, true}) {
    Engine e(wrap, 10);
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
  Engine e(true, 10);
  e.ed.SetText("ab\rxcd\r\nef");
  ASSERT_EQ(e.ed.Lines().Row(0), "ab\rx");
  e.at(1, 1);
  int col = e.ed.CaretCol(), row = e.ed.CaretRow();
  e.ed.ToLogicalPos(col, row);
  EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 1));
  e.ed.TypeText("#");
  e.ed.SetColumn(11);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab\rxcd\r\nef");
}

} // namespace
