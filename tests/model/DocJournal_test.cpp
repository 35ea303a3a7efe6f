#include "editor/SonEditNullHost.h"
#include "model/DocJournal.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// An editor whose changes feed a journal, the way a document window wires it.
struct Journaled : ::testing::Test {
  TempDir dir;
  std::string folder = dir.File("state/KM271954-jp,Torvel/recovery");
  TNullEditHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links;
  TRecoveryInfo info{"/home/u/a.txt", 1, 2};
  std::unique_ptr<TDocJournal> journal;
  void SetUp() override {
    host.HasFocus = true;
    ed.SetClientSize(800, 600);
    ed.ApplySettings();
    ed.SetColumn(20); // wrapped rows: soft row ends count no bytes
    ed.SetText("first line of the saved text\r\n\x82\xa0\x82\xa2\x82\xa4\r\nend");
    ed.ClearUndo();
    journal = std::make_unique<TDocJournal>(ed, folder, [this] { return info; });
    links.push_back(
        ed.OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &e) { journal->TextChanged(e); }));
    links.push_back(
        ed.OnChangeModify.Add([this](ZIvoVodu &, bool m) { journal->ModifiedChanged(m); }));
  }
  std::optional<TRecovered> OnDisk() {
    journal->Flush();
    return ReplayJournal(ReadBytes(journal->Path()));
  }
};

} // namespace

TEST_F(Journaled, NothingIsWrittenUntilTheFirstChange) {
  EXPECT_FALSE(journal->Active());
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Journaled, EveryKindOfEditReplaysToTheEditorsTextByteForByte) {
  // A fixed seed repeats the same edits on every run, so a failing step can be reproduced.
  std::mt19937 rng(5);
  for (int i = 0; i < 400; ++i) {
    switch (rng() % 7) {
    case 0:
      ed.TypeText("\x93\xfa\x96\x7b");
      break;
    case 1:
      ed.KeyEnter();
      break;
    case 2:
      ed.KeyBackSpace();
      break;
    case 3:
      ed.KeyDelete();
      break;
    case 4:
      ed.Undo();
      break;
    case 5:
      ed.SetSelText("pasted\r\ntwo lines");
      break;
    default:
      ed.TypeText("x");
    }
    // Undo may have led back to the saved text, which removes the journal and leaves nothing to
    // replay.
    if (i % 50 == 49 && journal->Active()) {
      auto r = OnDisk();
      ASSERT_TRUE(r) << i;
      EXPECT_EQ(r->text, ed.GetText()) << i;
    }
  }
  // Leaves the document modified whatever the last random step was, so a journal exists to read.
  ed.TypeText("!");
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, ed.GetText());
  EXPECT_EQ(r->info, info);
}

TEST_F(Journaled, AWholeTextChangeWhileModifiedIsJournaledAsText) {
  ed.TypeText("a");
  ed.SelectAll();
  ed.SetSelText("");
  ed.TypeText("b");
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "b");
}

TEST_F(Journaled, SavingUndoingToTheSavedTextOrClosingRemovesTheJournal) {
  ed.TypeText("a");
  // The path is copied while the journal is active, since it is checked after the file should be
  // gone.
  std::string path = journal->Path();
  ASSERT_TRUE(fs::exists(path));
  ed.ClearUndo(); // what a save does
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(journal->Active());

  ed.TypeText("b");
  path = journal->Path();
  ed.Undo();
  EXPECT_FALSE(ed.Modified());
  EXPECT_FALSE(fs::exists(path));

  ed.TypeText("c");
  path = journal->Path();
  journal.reset(); // the window closes
  EXPECT_FALSE(fs::exists(path));
}

// After a save the rows are partly edited (strings of their own) and partly
// slices of the loaded text: the journal begun by the next change holds both
// as they were at that change, whatever the rows do while its writer works.
TEST_F(Journaled, AJournalBegunAfterASaveHoldsTheRowsAsTheyWereAtItsStart) {
  std::string big;
  for (int i = 0; big.size() < (3u << 20); ++i)
    big += "line " + std::to_string(i) + " \x82\xa0\x82\xa2\r\n";
  ed.SetText(big);
  for (int i = 0; i < 200; ++i) {
    ed.MoveCaretTo(0, i * 300, 1);
    ed.TypeText("edited ");
  }
  ed.ClearUndo(); // saved: no journal
  EXPECT_FALSE(journal->Active());
  ed.MoveCaretTo(0, 0, 1);
  for (int i = 0; i < 50; ++i) {
    ed.TypeText("after ");
    ed.KeyEnter();
  }
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, ed.GetText());
}

// A save right after the first change of a large text: the journal goes at
// once, its text unwritten or half written, and leaves nothing behind.
TEST_F(Journaled, AJournalRemovedWhileItsTextIsWrittenLeavesNothing) {
  ed.SetText(std::string(40u << 20, 'a'));
  ed.ClearUndo();
  ed.TypeText("x");
  ASSERT_TRUE(journal->Active());
  ed.ClearUndo();
  EXPECT_FALSE(journal->Active());
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(Journaled, NameAndSettingsChangesAreJournaled) {
  ed.TypeText("a");
  // No edit follows this change, so InfoChanged has to bring it into the journal.
  info = {"/elsewhere/b.txt", 2, 3};
  journal->InfoChanged();
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->info, info);
}

// Past twice its text (and a megabyte) a journal starts afresh in a new file;
// the old one goes once the new one holds the text.
TEST_F(Journaled, AJournalThatOutgrowsItsTextStartsAfresh) {
  ed.SetText("");
  ed.ClearUndo();
  for (int i = 0; i < 1200; ++i) {
    ed.TypeText(std::string(1000, 'x'));
    ed.SelectAll();
    ed.SetSelText("y");
  }
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, ed.GetText());
  EXPECT_LT(fs::file_size(journal->Path()), (1u << 20) + (64u << 10));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(Journaled, AFolderThatCannotBeMadeIsSaidOnceAndEditingGoesOn) {
  // A plain file now holds the name of a parent folder, so the journal's folder cannot be created.
  WriteBytes(dir.File("state"), "a file where the folder should be");
  ed.TypeText("a");
  ed.TypeText("b");
  EXPECT_FALSE(journal->Active());
  EXPECT_FALSE(journal->TakeError().empty());
  // Taking the error clears it, and the second failed edit has not queued another.
  EXPECT_TRUE(journal->TakeError().empty());
  EXPECT_EQ(ed.GetText().substr(0, 2), "ab");
}

// A text of several pieces (a large file) goes out piece by piece and still
// replays whole, with the edit after it.
TEST_F(Journaled, ALargeTextIsWrittenInPiecesAndReplaysWhole) {
  // At least 5 MiB, with double-byte characters in each line so that a cut may fall inside one.
  std::string big;
  for (int i = 0; big.size() < (5u << 20); ++i)
    big += "line " + std::to_string(i) + " \x82\xa0\x82\xa2\r\n";
  ed.SetText(big);
  ed.TypeText("x");
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, ed.GetText());
}
