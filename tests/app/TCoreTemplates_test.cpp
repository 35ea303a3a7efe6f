// The template tree in the core window: reading it when a window becomes
// active, lending the panel to that window, inserting a template into its
// document, the template dialogs' life, and a file that cannot be read.
#include "app/TCoreForm.h"

#include "app/TemplatePanel.h"
#include "app/Ttuika.h"
#include "conf/SettingsFiles.h"
#include "docwin/FileCommands.h"
#include "docwin/MainMenus.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"
#include "plat/qt/QtClipboard.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>
#include <cerrno>

namespace {

using NodeId = TemplateTree::NodeId;

// Captions, editor text and the template file hold Shift JIS bytes, so UTF-8 literals are
// converted here before they are compared with them.
std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// core is declared last and so destroyed first, while the settings directory still exists and the
// scripted answerer is still in place.
struct CoreTemplates : ::testing::Test {
  TempDir settings;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  std::unique_ptr<TCoreForm> core;

  void SetUp() override { MakeCore(); }
  void MakeCore() {
    core = std::make_unique<TCoreForm>(settings.Path, "/nonexistent-desktop");
    // Tests close or delete windows, so the handler for the last one going is replaced by one that
    // does nothing.
    core->OnLastMainGone = [] {};
    // A fixed clock makes the expected texts exact. Its single digits also show that nothing is
    // padded: 2 and 3 give 2月3日, 9 and 5 give 9時5分.
    core->TemplateClockNow = [] { return TemplateClock{2024, 2, 3, 9, 5}; };
  }
  std::string Part2() const { return SettingsFilePath(settings.Path, TemplateFile); }
  TemplateTree &Tree() { return core->Templates().Tree; }
  // Returns the first node in tree order whose caption matches byte for byte, or None. Tests look
  // a node up at each use rather than hold its id, since the tree can be read again in between.
  NodeId Node(const std::string &caption) {
    for (NodeId id : Tree().InTreeOrder())
      if (Tree().Caption(id) == caption) return id;
    return TemplateTree::None;
  }
  // Calls the activation handler directly instead of waiting for the window system. The template
  // file is read on activation, so a test that needs its own tree writes Part2() before this.
  TMain *Activated() {
    TMain *main = core->CreateTMain("");
    core->MainActivated(main);
    return main;
  }
  // Keeps the reports alone, in the order they came; questions that want an answer are left out.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const TSeamQuestion &q : answers.Asked())
      if (q.IsReport()) told.push_back(q.Text);
    return told;
  }
};

// The text of the editor without its end-of-text marker.
std::string Text(ZIvoVodu &edit) {
  std::string text = edit.GetText();
  // Strips every trailing NUL, so a text that really ended in one would lose it here too.
  while (!text.empty() && text.back() == '\0')
    text.pop_back();
  return text;
}

TEST_F(CoreTemplates, TheActiveWindowGetsThePanelWithTheDefaultTree) {
  TMain *main = Activated();
  EXPECT_EQ(core->Panel1->parentWidget(), main->SideBar().Page(TSideBar::TemplatesPage));
  EXPECT_TRUE(core->Templates().TemplatesLoaded());
  ASSERT_NE(Node(Sj("日付の挿入")), TemplateTree::None);
  EXPECT_FALSE(std::filesystem::exists(Part2())); // written with the first change only
}

TEST_F(CoreTemplates, DateTemplateReplacesTheSelectionAndIsOneUndoStep) {
  TMain *main = Activated();
  ZIvoVodu &edit = main->Edit();
  edit.SetText("abc");
  edit.SelectAll();
  core->ExpandTemplate(Node(Sj("日付の挿入")), false);
  EXPECT_EQ(Text(edit), Sj("2024年2月3日abc"));
  // The column counts Shift JIS bytes, not characters: seven digits plus three two-byte
  // characters... 2024, 2 and 3 are six bytes and 年, 月, 日 six more, so 12. The selected abc is
  // still there, after the caret.
  EXPECT_EQ(edit.CaretCol(), static_cast<int>(Sj("2024年2月3日").size()));
  EXPECT_FALSE(edit.SelAvail());
  edit.Undo();
  EXPECT_EQ(Text(edit), "abc");
}

TEST_F(CoreTemplates, PlainTemplateFollowsTheSelection) {
  // The file holds a group G whose children stand between < and >. The &plain; mark is not part of
  // the caption, so the node is found as P, and its body $YY; must come out unexpanded.
  WriteBytes(Part2(), "G\r\n<\r\n&plain;P\r\n$YY;\r\n>\r\n");
  TMain *main = Activated();
  ZIvoVodu &edit = main->Edit();
  edit.SetText("abc\r\ndef");
  edit.SetSelection(1, 0, 2, 0); // "b"
  core->ExpandTemplate(Node("P"), false);
  EXPECT_EQ(Text(edit), "ab$YY;c\r\ndef");
  // The body goes in after the selected b, at column 2, and is four bytes long, so the caret ends
  // at 6.
  EXPECT_EQ(edit.CaretCol(), 6);
  edit.Undo();
  EXPECT_EQ(Text(edit), "abc\r\ndef");
}

TEST_F(CoreTemplates, ClipboardModeLeavesAnEmptyResultOff) {
  Activated();
  // Puts a known text on the clipboard first, so the check below can't pass on something left
  // there earlier.
  plat::QtClipboard().WriteText("before");
  core->ExpandTemplate(Node(Sj("時刻の挿入")), true);
  std::string clip;
  ASSERT_TRUE(plat::QtClipboard().ReadText(clip));
  EXPECT_EQ(clip, Sj("9時5分"));
  core->ExpandTemplate(Node(Sj("デフォルト")), true); // a group: nothing
  ASSERT_TRUE(plat::QtClipboard().ReadText(clip));
  EXPECT_EQ(clip, Sj("9時5分"));
}

TEST_F(CoreTemplates, ThePanelMovesToTheNextActiveWindowKeepingItsSelection) {
  TMain *a = Activated();
  Tree().SelectOnly(Node(Sj("時刻の挿入")));
  core->TemplatesChanged();
  TMain *b = core->CreateTMain("");
  core->MainActivated(b);
  EXPECT_EQ(core->Panel1->parentWidget(), b->SideBar().Page(TSideBar::TemplatesPage));
  // The selection was made in the tree while the panel stood in the first window; it has to show
  // in the panel after the move.
  EXPECT_TRUE(core->Panel1->ItemOf(Node(Sj("時刻の挿入")))->isSelected());
  // The window closed is not the one activated last, yet the panel still leaves b and no window
  // counts as active afterwards.
  a->close();
  EXPECT_EQ(core->Panel1->parentWidget(), core.get()); // back in the core
  EXPECT_EQ(core->ActiveMain(), nullptr);
}

TEST_F(CoreTemplates, AWindowDeletedWithoutClosingGivesThePanelBack) {
  TMain *main = Activated();
  // Qt deletes child widgets with their parent, so the panel has to leave the side bar page before
  // the window's children go. Counting the items then shows that the panel and its tree view are
  // still alive.
  delete main;
  EXPECT_EQ(core->Panel1->parentWidget(), core.get());
  EXPECT_EQ(core->Panel1->TagTreeView->topLevelItemCount(), 1);
}

TEST_F(CoreTemplates, ClosingAnyWindowClosesTheTemplateDialogs) {
  TMain *a = Activated();
  core->CreateTMain("");
  core->OpenTemplateDialog(TemplateTree::None);
  core->OpenTemplateDialog(Node(Sj("日付の挿入")));
  ASSERT_EQ(core->TemplateDialogs().size(), 2u);
  // Each new dialog is shifted from the one before, so that they don't cover each other exactly.
  EXPECT_EQ(core->TemplateDialogs()[1]->pos() - core->TemplateDialogs()[0]->pos(), QPoint(10, 10));
  a->close();
  // The dialogs may go only once the event loop runs, so the test polls for up to five seconds
  // instead of checking at once. The second window stays open throughout.
  ASSERT_TRUE(QTest::qWaitFor([&] { return core->TemplateDialogs().empty(); }, 5000));
}

TEST_F(CoreTemplates, RegisteringFromADialogWritesTheFile) {
  Activated();
  core->OpenTemplateDialog(TemplateTree::None);
  Ttuika *d = core->TemplateDialogs()[0];
  // No name was entered, so the entry is registered under the caption 名称未設定. The file is written
  // within this click, and the new node becomes the selected one.
  d->Button1Click();
  EXPECT_NE(ReadBytes(Part2()).find(Sj("名称未設定")), std::string::npos);
  EXPECT_TRUE(core->Panel1->ItemOf(Node(Sj("名称未設定")))->isSelected());
}

// The question of 選択に上書登録 appears over the template dialog that asks,
// wherever another window of the program stands.
TEST_F(CoreTemplates, TheOverwriteQuestionAppearsOverItsOwnDialog) {
  struct Seen : TDialogAnswerer {
    TCoreForm *core = nullptr;
    QWidget *over = nullptr;
    int Answer(const TSeamQuestion &) override {
      // Must be read while the question is being asked, so the answerer records it here and the
      // test compares it afterwards.
      over = core->AskingWindow();
      return 2; // キャンセル
    }
  } seen;
  seen.core = core.get();
  // Takes over from the fixture's scripted answerer for this test. It is declared after seen, so
  // it is gone before the object it refers to.
  TScopedAnswerer scopedSeen(seen);
  Activated();
  core->OpenTemplateDialog(TemplateTree::None);
  Ttuika *d = core->TemplateDialogs()[0];
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  d->Button3Click();
  EXPECT_EQ(seen.over, d);
}

// A template file that cannot be taken is reported and never written over.
TEST_F(CoreTemplates, DamagedFileIsReportedAndKeptFromChanges) {
  // The length is given because the text contains a NUL: without it the string would end after the
  // = and hold 4 bytes instead of 7.
  std::string damaged("G\r\n=\0\r\n", 7);
  WriteBytes(Part2(), damaged);
  Activated();
  std::vector<std::string> told = Told();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(Part2()), std::string::npos) << told[0];
  // Adding a group normally writes the file; after a failed read the bytes on disk must stay as
  // they were.
  core->Panel1->CmdNewGroup();
  EXPECT_EQ(ReadBytes(Part2()), damaged);
}

TEST_F(CoreTemplates, ShowingTheSideBarReadsTheFileAgain) {
  TMain *main = Activated();
  // Written after activation, so the tree in memory is still the default one until the side bar is
  // shown again.
  WriteBytes(Part2(), "Fresh\r\n=\r\n");
  main->ChangeSBV(); // hidden
  main->ChangeSBV(); // shown: read again
  EXPECT_NE(Node("Fresh"), TemplateTree::None);
  // A count of one shows that the tree read replaces the old one and is not merged into it.
  EXPECT_EQ(Tree().NodeCount(), 1u);
}

// A template dialog that becomes active brings up the side bar of the active
// window with its template page in front.
TEST_F(CoreTemplates, AnActiveDialogShowsTheTemplatePage) {
  TMain *main = Activated();
  main->ChangeSBV(); // hidden
  // With the bar hidden and another page in front, the dialog's activation has to change both.
  main->SideBar().ShowPage(TSideBar::MemoPage);
  core->OpenTemplateDialog(TemplateTree::None);
  Ttuika *d = core->TemplateDialogs()[0];
  core->TemplateDialogActivated(d);
  EXPECT_TRUE(main->SideBarVisible());
  EXPECT_EQ(main->SideBar().Pages()->currentIndex(), TSideBar::TemplatesPage);
  EXPECT_EQ(core->CurrentForm(), d);
}

TEST_F(CoreTemplates, ToolButtonHintsReachTheStatusBar) {
  TMain *main = Activated();
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  // The hint has a short and a long part separated by |, and the status bar shows the long one.
  core->ShowHint("新規テンプレート|新しくテンプレートを登録します");
  EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8("新しくテンプレートを登録します"));
}

TEST_F(CoreTemplates, AFailedWriteIsReportedAndTheTreeStays) {
  Activated();
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; }); // the disk is full
  core->Panel1->CmdNewGroup();
  // The fault applies to the whole process, so it is cleared before the first ASSERT, which could
  // leave the test early.
  plat::SetWriteFaultForTesting({});
  ASSERT_FALSE(Told().empty());
  EXPECT_NE(Told().back().find(Part2()), std::string::npos);
  // The new group stays in memory although it never reached the disk.
  EXPECT_NE(Node(Sj("新規グループ")), TemplateTree::None);
}

} // namespace
