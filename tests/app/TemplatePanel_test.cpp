/*
 * Drives the template panel with mouse and key events and checks that the tree in the fake core,
 * the view and the stored file stay in step. SetUp reads a small file into the tree before the
 * panel is built on it. Clicks set the tree's selection, from which the tool buttons and menus
 * follow, and changes reach the file through the core, which counts its writes. Insertions, dialog
 * requests and hints are judged by what the fake core recorded.
 */
#include "app/TemplatePanel.h"

#include "FakeTemplateCore.h"
#include "conf/SettingsFiles.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using NodeId = TemplateTree::NodeId;

// The tree and its file hold Shift-JIS, while the view and the scripted questions are compared as
// Unicode text, so only the former need this.
std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// Group G (a, b), collapsed group H (c).
const std::string Stored = "G\r\n<\r\na\r\nA\r\n=\r\nb\r\nB\r\n>\r\nH\r\n<\r\nc\r\nC\r\n>=\r\n";

// window owns the panel through its layout and is declared after core, so the panel is destroyed
// while the core still exists.
struct Panel : ::testing::Test {
  FakeTemplateCore core;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  QWidget window;
  TTemplatePanel *panel = nullptr;

  void SetUp() override {
    // Five nodes in all. "<" and ">" enclose a group's items; the closing line is ">=" for the
    // collapsed H and ">" for the expanded G.
    WriteBytes(SettingsFilePath(core.dir.Path, TemplateFile), Stored);
    ASSERT_TRUE(core.store.ReadT().ok);
    auto *layout = new QVBoxLayout(&window);
    panel = new TTemplatePanel(core);
    layout->addWidget(panel);
    window.resize(260, 400);
    window.show();
    window.activateWindow();
    // Focus and key tests depend on a really active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  TemplateTree &Tree() { return core.store.Tree; }
  NodeId Node(const char *caption) {
    for (NodeId id : Tree().InTreeOrder())
      if (Tree().Caption(id) == caption) return id;
    return TemplateTree::None;
  }
  QTreeWidgetItem *Item(const char *caption) { return panel->ItemOf(Node(caption)); }
  // A point in viewport coordinates. An item inside a collapsed group has no row to hit, so tests
  // that click c expand H first.
  QPoint At(const char *caption) {
    return panel->TagTreeView->visualItemRect(Item(caption)).center();
  }
  void Click(const char *caption, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(panel->TagTreeView->viewport(), Qt::LeftButton, mods, At(caption));
  }
  // A real double click: press and release, then the second press that
  // comes as a double click, and its release.
  void DoubleClick(const char *caption) {
    QWidget *v = panel->TagTreeView->viewport();
    QTest::mouseClick(v, Qt::LeftButton, {}, At(caption));
    QTest::mouseDClick(v, Qt::LeftButton, {}, At(caption));
    QTest::mouseRelease(v, Qt::LeftButton, {}, At(caption));
  }
  std::string File() { return ReadBytes(SettingsFilePath(core.dir.Path, TemplateFile)); }
  // One digit per button, 1 for enabled, in the order new template, new group, move up, move down,
  // delete. "11000" is thus the state with nothing selected.
  std::string Tools() {
    std::string s;
    for (QToolButton *b :
         {panel->NNB, panel->NGB, panel->ToolButton5, panel->ToolButton12, panel->DNB})
      s += b->isEnabled() ? '1' : '0';
    return s;
  }
};

TEST_F(Panel, ShowsTheTreeWithItsExpansion) {
  EXPECT_EQ(panel->TagTreeView->topLevelItemCount(), 2);
  EXPECT_TRUE(Item("G")->isExpanded());
  EXPECT_FALSE(Item("H")->isExpanded());
  EXPECT_EQ(Item("a")->parent(), Item("G"));
  EXPECT_EQ(Tools(), "11000");
}

TEST_F(Panel, ToolsFollowCtrlAndShiftClicks) {
  Click("a");
  EXPECT_EQ(Tools(), "11111");
  EXPECT_TRUE(Tree().OneTemplateSelected());
  Click("H", Qt::ControlModifier);
  // With two items selected, moving is off but deleting stays possible.
  EXPECT_EQ(Tools(), "11001");
  EXPECT_EQ(Tree().Selection(), (std::vector<NodeId>{Node("a"), Node("H")}));
  // A plain click drops the earlier selection, so the shift click that follows spans just a and b.
  Click("a");
  Click("b", Qt::ShiftModifier);
  EXPECT_EQ(Tree().SelectionCount(), 2u);
  EXPECT_FALSE(Tree().OneTemplateSelected());
  EXPECT_GT(core.selectionChanges, 0);
}

TEST_F(Panel, AClickOnEmptySpaceClearsTheSelection) {
  Click("a");
  // The point lies below the last row of the 400 pixel high window.
  QTest::mouseClick(panel->TagTreeView->viewport(), Qt::LeftButton, {}, QPoint(100, 380));
  EXPECT_EQ(Tree().SelectionCount(), 0u);
  EXPECT_EQ(Tools(), "11000");
}

TEST_F(Panel, DoubleClickOnATemplateInsertsItAndOnAGroupDoesNot) {
  DoubleClick("b");
  ASSERT_EQ(core.expanded.size(), 1u);
  // The false in the pair means insertion into the document; the clipboard command passes true.
  EXPECT_EQ(core.expanded[0], std::make_pair(Node("b"), false));
  DoubleClick("G");
  EXPECT_EQ(core.expanded.size(), 1u);
}

TEST_F(Panel, DeleteAsksAndWritesEitherWay) {
  Click("G");
  // Selecting a group together with its own child checks that a nested item causes no trouble when
  // the group takes it along: G, a and b go, H and c remain.
  Click("a", Qt::ControlModifier);
  // Answers count from 1 in the order of the choices, so 2 is the second button. Cancelling
  // deletes nothing, yet the tree is still written once.
  answers.Push(2); // キャンセル
  panel->DNB->click();
  EXPECT_EQ(Tree().NodeCount(), 5u);
  EXPECT_EQ(core.writes, 1);
  answers.Push(1);
  panel->DNB->click();
  ASSERT_EQ(answers.Asked().size(), 2u);
  EXPECT_EQ(
      answers.Asked()[1].Text,
      "現在選択されている項目を削除します\r\nグループを削除するとグループ内の項目も削除されます");
  EXPECT_EQ(answers.Asked()[1].Choices, (std::vector<std::string>{"はい", "キャンセル"}));
  EXPECT_EQ(File(), "H\r\n<\r\nc\r\nC\r\n>=\r\n");
  EXPECT_EQ(panel->TagTreeView->topLevelItemCount(), 1);
  EXPECT_EQ(Tools(), "11000");
}

TEST_F(Panel, MovesReachTheViewAndTheFile) {
  Click("a");
  panel->ToolButton12->click(); // a goes after b
  EXPECT_EQ(Item("G")->child(1), Item("a"));
  EXPECT_TRUE(Item("a")->isSelected());
  EXPECT_EQ(File(), "G\r\n<\r\nb\r\nB\r\n=\r\na\r\nA\r\n>\r\nH\r\n<\r\nc\r\nC\r\n>=\r\n");
  // a is now the last item of G, so moving down takes it out of G and into the next group, even
  // though H is collapsed.
  panel->ToolButton12->click(); // last of G: to the start of H
  EXPECT_EQ(Item("a")->parent(), Item("H"));
}

// The caption editor: a new caption is stored, an empty one keeps the old.
TEST_F(Panel, RenameInPlace) {
  Click("b");
  panel->CmdRename();
  auto *editor = panel->TagTreeView->findChild<QLineEdit *>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QString::fromUtf8("新しい名前"));

  QTest::keyClick(editor, Qt::Key_Return);
  // The edited caption is stored through the event loop, so the test waits until no node is called
  // "b" any more.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Node("b") == TemplateTree::None; }, 5000));
  EXPECT_EQ(Tree().Caption(Node("a")), "a");
  EXPECT_NE(File().find(Sj("新しい名前")), std::string::npos);

  Click("a");
  panel->CmdRename();
  editor = panel->TagTreeView->findChild<QLineEdit *>();
  ASSERT_NE(editor, nullptr);
  editor->clear();
  QTest::keyClick(editor, Qt::Key_Return);
  // The count is taken after the key press, so the wait below succeeds only when the write follows
  // later from the event loop.
  int writes = core.writes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return core.writes > writes; }, 5000));
  EXPECT_EQ(Item("a")->text(0), "a");
  EXPECT_EQ(Tree().Caption(Node("a")), "a");
}

TEST_F(Panel, NewGroupGoesBeforeTheSelectedGroupAndIsEdited) {
  Item("H")->setExpanded(true);
  Click("c");
  panel->NGB->click();
  // With c inside H selected, the new group goes to the top level in front of H: index 1, between
  // G and H. It is already in the file under its default caption while the caption editor is still
  // open.
  EXPECT_EQ(panel->TagTreeView->topLevelItem(1)->text(0), QString::fromUtf8("新規グループ"));
  EXPECT_NE(panel->TagTreeView->findChild<QLineEdit *>(), nullptr); // the caption editor
  EXPECT_NE(File().find(Sj("新規グループ")), std::string::npos);
}

TEST_F(Panel, MenusFollowTheNodeUnderThePointer) {
  Click("a");
  QMenu *menu = panel->MenuAt(At("a"));
  EXPECT_EQ(menu, panel->TLM);
  // The first entry is the default action for a template and is hidden for a group, which cannot
  // be inserted.
  EXPECT_TRUE(menu->actions()[0]->isVisible());
  EXPECT_EQ(menu->defaultAction(), menu->actions()[0]);
  Click("G");
  EXPECT_FALSE(panel->MenuAt(At("G"))->actions()[0]->isVisible());
  // Asking for the menu over empty space also clears the selection, and the other menu has no
  // entries that need a node.
  menu = panel->MenuAt(QPoint(100, 380)); // empty space
  EXPECT_EQ(menu, panel->TLM2);
  EXPECT_EQ(Tree().SelectionCount(), 0u);
  QStringList captions;
  for (QAction *a : menu->actions())
    captions << a->text();
  EXPECT_EQ(
      captions,
      QStringList({QString::fromUtf8("新規テンプレート(&N)"), QString::fromUtf8("新規グループ(&G)"),
                   QString::fromUtf8("全て展開(&X)"), QString::fromUtf8("全て縮小(&C)")}));
}

TEST_F(Panel, ExpandAllAndCollapseAllReachTheFileWithTheNextWrite) {
  panel->CmdExpandAll();
  EXPECT_TRUE(Item("H")->isExpanded());
  Click("a");
  panel->ToolButton5->click(); // a first already: nothing moves, the tree is written
  // Were H still stored as collapsed, the last three bytes would be "=\r\n" from its ">=" line.
  EXPECT_EQ(File().substr(File().size() - 3), ">\r\n");
  panel->CmdCollapseAll();
  EXPECT_FALSE(Item("G")->isExpanded());
  // Expanding an item in the view must also update the tree; otherwise the next write would store
  // G as collapsed.
  Item("G")->setExpanded(true); // the user opens G again
  EXPECT_TRUE(Tree().Expanded(Node("G")));
}

TEST_F(Panel, LeavingForAnotherControlClearsTheSelection) {
  auto *other = new QLineEdit(&window);
  window.layout()->addWidget(other);
  other->show();
  Click("a");
  panel->TLM->popup(QPoint(10, 10)); // a menu takes the focus and keeps the selection
  panel->TLM->close();
  EXPECT_EQ(Tree().SelectionCount(), 1u);
  // Puts the focus back on the tree, so that the next call really takes it away and not from some
  // other widget.
  panel->TagTreeView->setFocus();
  other->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(Tree().SelectionCount(), 0u);
}

TEST_F(Panel, MovingToAnotherWindowKeepsSelectionAndExpansion) {
  Item("H")->setExpanded(true);
  Click("a");
  Click("c", Qt::ControlModifier);
  // H is closed again with c selected inside it, so the move has to carry over both a hidden
  // selection and the collapsed state.
  Item("H")->setExpanded(false);
  QWidget second;
  new QVBoxLayout(&second);
  second.show();
  panel->MoveTo(&second);
  EXPECT_EQ(panel->parentWidget(), &second);
  EXPECT_TRUE(Item("a")->isSelected());
  EXPECT_TRUE(Item("c")->isSelected());
  EXPECT_FALSE(Item("H")->isExpanded());
  EXPECT_EQ(Tree().SelectionCount(), 2u);
  // second is a local window and would delete the panel as its child at the end of the test, so
  // the panel goes back first.
  panel->MoveTo(&window);
}

TEST_F(Panel, ToolButtonsShowTheirHints) {
  QEvent enter(QEvent::Enter);
  // The event is sent straight to the button, so the test does not depend on where the pointer is.
  QApplication::sendEvent(panel->NNB, &enter);
  ASSERT_FALSE(core.hints.empty());
  EXPECT_EQ(core.hints.back(), "新規テンプレート|新しくテンプレートを登録します");
  EXPECT_EQ(panel->DNB->toolTip(), QString::fromUtf8("削除"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(panel->NNB, &leave);
  EXPECT_EQ(core.hints.back(), "");
}

TEST_F(Panel, EnterInsertsAndNodeMenuCommandsReachTheCore) {
  Click("a");
  // Return takes the same path as a double click: the first entry has false for the document, the
  // clipboard command adds the second with true.
  QTest::keyClick(panel->TagTreeView, Qt::Key_Return);
  panel->CmdToClipboard();
  panel->CmdEdit();
  ASSERT_EQ(core.expanded.size(), 2u);
  EXPECT_EQ(core.expanded[0], std::make_pair(Node("a"), false));
  EXPECT_EQ(core.expanded[1], std::make_pair(Node("a"), true));
  EXPECT_EQ(core.dialogsAsked, std::vector<NodeId>{Node("a")});
  panel->NNB->click();
  // None asks for a dialog with no template behind it, even though a is selected.
  EXPECT_EQ(core.dialogsAsked.back(), TemplateTree::None);
}

} // namespace
