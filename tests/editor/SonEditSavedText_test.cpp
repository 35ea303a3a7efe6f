// The saved text in the undo history: a history kept across a save
// (MarkSaved) undoes past the save and clears Modified on coming back to it;
// whatever loses the way back (a new edit after undoing past it, a record
// dropped for room, an unrecorded edit, a recovered text) keeps the text
// modified.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SavedTextEngine : Engine {
  SavedTextEngine() : Engine(Editing(false, 72)) { RecordEvents(); }
  void Type(const char *text) {
    for (const char *c = text; *c; ++c)
      ed.TypeText(std::string(1, *c));
  }
};

TEST(SonEditSavedText, UndoPastTheSaveAndRedoBackClearModified) {
  SavedTextEngine e;
  e.Type("ab");
  e.ed.History().MarkSaved();
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_TRUE(e.ed.History().CanUndo()); // the history stays

  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "a");
  EXPECT_TRUE(e.ed.Modified());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "ab");
  EXPECT_FALSE(e.ed.Modified());

  e.Type("c");
  EXPECT_TRUE(e.ed.Modified());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "ab");
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_EQ(e.Count("Modify(0)"), 3); // the save, the redo, the undo
}

// Each way of losing the saved text: afterwards no undo or redo makes the
// text unmodified.
TEST(SonEditSavedText, WhatLosesTheWayBackLeavesTheTextModified) {
  const struct {
    const char *name;
    std::function<void(SavedTextEngine &)> lose;
  } cases[] = {
      {"a new edit after undoing past the save",
       [](SavedTextEngine &e) {
         e.ed.Undo();
         e.Type("x");
       }},
      {"the record behind the save dropped for room",
       [](SavedTextEngine &e) {
         e.ed.SetUndoBuf(2);
         e.Type("xyz");
       }},
      {"an edit while UndoRec is off",
       [](SavedTextEngine &e) {
         e.ed.UndoRec = false;
         e.Type("x");
         e.ed.UndoRec = true;
       }},
      {"an unrecorded span that changed the text",
       [](SavedTextEngine &e) {
         e.ed.History().BeginUnrecorded();
         e.Type("x");
         e.ed.History().EndUnrecorded();
       }},
      {"a text said to be modified", [](SavedTextEngine &e) { e.ed.SetModified(true); }},
  };
  for (const auto &c : cases) {
    SavedTextEngine e;
    e.Type("ab");
    e.ed.History().MarkSaved();
    c.lose(e);
    EXPECT_TRUE(e.ed.Modified()) << c.name;
    EXPECT_FALSE(e.ed.History().ReachesSaved()) << c.name;
    e.Type("q");
    for (int i = 0; i < 8; ++i) {
      e.ed.Undo();
      EXPECT_TRUE(e.ed.Modified()) << c.name << " undo " << i;
    }
    for (int i = 0; i < 8; ++i) {
      e.ed.Redo();
      EXPECT_TRUE(e.ed.Modified()) << c.name << " redo " << i;
    }
  }
}

// A selection deleted, the file saved, then typing at the same place: the
// partner rule would undo both as one step, past the saved text; the save
// splits them.
TEST(SonEditSavedText, ASaveBetweenADeletionAndTypingThereSplitsTheStep) {
  SavedTextEngine e;
  e.ed.SetText("xy");
  e.ed.SelectAll();
  e.ed.KeyDelete();
  e.ed.History().MarkSaved();
  e.Type("z");

  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "");
  EXPECT_FALSE(e.ed.Modified());
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "xy");
  EXPECT_TRUE(e.ed.Modified());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "");
  EXPECT_FALSE(e.ed.Modified());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "z");
  EXPECT_TRUE(e.ed.Modified());
}

// Without a save the reset text is the saved one: the history as always.
TEST(SonEditSavedText, TheResetTextIsTheSavedOneUntilASave) {
  SavedTextEngine e;
  e.Type("ab");
  e.ed.Undo();
  e.ed.Undo();
  EXPECT_FALSE(e.ed.Modified());
  e.ed.Redo();
  e.ed.History().MarkSaved();
  e.ed.Undo();
  EXPECT_TRUE(e.ed.Modified()) << "the text before the save is no longer the saved one";
  e.ed.ClearUndo();
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_TRUE(e.ed.History().ReachesSaved());
}

} // namespace
