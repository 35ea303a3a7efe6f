/*
 * Checks the dialog that registers a new template or overwrites the selected one, opened through a
 * fake core that holds the tree, the open dialogs and the numbered slots that place them.
 * Registering adds a node, and overwriting asks first and then changes the selected template; on
 * success both write the file and close the dialog. A closed dialog is deleted later by the event
 * loop, so tests keep it in a QPointer and wait with Gone before looking at its slot or at the
 * tree.
 */
#include "app/Ttuika.h"

#include "FakeTemplateCore.h"
#include "conf/SettingsFiles.h"
#include "model/TemplateExpand.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using NodeId = TemplateTree::NodeId;

std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// Group G (a), group H (b).
const std::string Stored = "G\r\n<\r\na\r\nA\r\n>\r\nH\r\n<\r\nb\r\nB\r\n>\r\n";

struct Dialog : ::testing::Test {
  FakeTemplateCore core;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  QWidget anchor;

  void SetUp() override {
    WriteBytes(SettingsFilePath(core.dir.Path, TemplateFile), Stored);
    ASSERT_TRUE(core.store.ReadT().ok);
    anchor.setGeometry(100, 80, 400, 300);
    anchor.show();
    core.anchor = &anchor;
  }
  // Runs before the members are destroyed, so dialogs a test left open go while the core, the
  // answerer and the anchor still exist.
  void TearDown() override {
    for (Ttuika *d : core.dialogs)
      delete d;
  }
  TemplateTree &Tree() { return core.store.Tree; }
  NodeId Node(const std::string &caption) {
    for (NodeId id : Tree().InTreeOrder())
      if (Tree().Caption(id) == caption) return id;
    return TemplateTree::None;
  }
  // Closing deletes the dialog later; this waits for it.
  static bool Gone(QPointer<Ttuika> &d) {
    return QTest::qWaitFor([&] { return d.isNull(); }, 5000);
  }
};

TEST_F(Dialog, ChooserAndNoteFollowTheCheckBox) {
  Ttuika *d = core.OpenDialog();
  // Entry 0 is the prompt the box rests on, followed by 12 choices.
  ASSERT_EQ(d->ComboBox1->count(), 13);
  EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
  EXPECT_EQ(d->ComboBox1->itemText(0), QString::fromUtf8("変数の挿入"));
  EXPECT_FALSE(d->ComboBox1->isEnabled());
  EXPECT_FALSE(d->Label2->isVisible());
  d->CheckBox1->click();
  EXPECT_TRUE(d->ComboBox1->isEnabled());
  EXPECT_TRUE(d->Label2->isVisible());
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("テンプレートの追加・編集"));
}

TEST_F(Dialog, PickingAVariableInsertsItAtTheCaretAndRestsAgain) {
  Ttuika *d = core.OpenDialog();
  d->CheckBox1->click();
  d->Memo1->setPlainText("ab");
  QTextCursor c = d->Memo1->textCursor();
  // Puts the caret between a and b, so the result "a$SEL;b" shows insertion at the caret and not
  // at the end.
  c.setPosition(1);
  d->Memo1->setTextCursor(c);
  d->ChooserPicked(3);
  EXPECT_EQ(d->Memo1->toPlainText(), "a$SEL;b");
  EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
  QTest::keyClick(d->ComboBox1, Qt::Key_Down); // keys are dropped
  EXPECT_EQ(d->ComboBox1->currentIndex(), 0);
}

TEST_F(Dialog, RegisterWithEmptyTitleGoesToTheSelectedTemplatesGroup) {
  // The selected template decides the place: b lies in H, so the new node becomes a child of H.
  Tree().SelectOnly(Node("b"));
  QPointer<Ttuika> d = core.OpenDialog();
  d->Memo1->setPlainText("line1\nline2");
  d->Button1->click();
  ASSERT_TRUE(Gone(d));
  NodeId added = Node(Sj("名称未設定"));
  ASSERT_NE(added, TemplateTree::None);
  EXPECT_EQ(Tree().Parent(added), Node("H"));
  // The edit field parts lines with LF, the tree stores CR LF.
  EXPECT_EQ(Tree().Data(added).Content, "line1\r\nline2");
  EXPECT_TRUE(Tree().Data(added).Plain); // the box was not ticked
  EXPECT_EQ(Tree().Selection(), std::vector<NodeId>{added});
  EXPECT_NE(ReadBytes(SettingsFilePath(core.dir.Path, TemplateFile)).find("line1\r\nline2"),
            std::string::npos);
  // The slot must be free again once the dialog is gone.
  EXPECT_EQ(core.tuikaSlots.Taken(0), false);
}

TEST_F(Dialog, OverwriteFollowsTheSelectionAndAsks) {
  QPointer<Ttuika> d = core.OpenDialog();
  EXPECT_FALSE(d->Button3->isEnabled());
  Tree().SelectOnly(Node("a"));
  // SelectOnly changes just the tree; this call passes the news on so that open dialogs update
  // their overwrite button.
  core.TemplateSelectionChanged();
  EXPECT_TRUE(d->Button3->isEnabled());
  d->Edit1->setText("A2");
  d->Memo1->setPlainText("new");
  d->CheckBox1->setChecked(true);
  // The first answer cancels: the content stays "A" and the dialog stays open for the second try.
  answers.Push(2); // キャンセル
  d->Button3->click();
  EXPECT_EQ(Tree().Data(Node("a")).Content, "A");
  EXPECT_FALSE(d.isNull());
  answers.Push(1); // する
  d->Button3->click();
  ASSERT_EQ(answers.Asked().size(), 2u);
  EXPECT_EQ(answers.Asked()[0].Text, "上書登録しますか？");
  EXPECT_EQ(answers.Asked()[0].Choices, (std::vector<std::string>{"する", "キャンセル"}));
  // The title is overwritten too, so the node is now found as "A2". The ticked box turns into
  // Plain being false.
  EXPECT_EQ(Tree().Data(Node("A2")).Content, "new");
  EXPECT_FALSE(Tree().Data(Node("A2")).Plain);
  EXPECT_TRUE(Gone(d));
  EXPECT_EQ(core.writes, 2); // written after either answer
}

TEST_F(Dialog, OverwriteWithoutATemplateKeepsTheDialogOpen) {
  QPointer<Ttuika> d = core.OpenDialog();
  Tree().SelectOnly(Node("G"));
  answers.Push(1);
  // The handler is called directly to reach the case of a selected group. Even with a yes, G keeps
  // its caption and the dialog stays open, but the tree is written once.
  d->Button3Click(); // the button itself is disabled now
  EXPECT_EQ(Tree().Caption(Node("G")), "G");
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(core.writes, 1);
}

TEST_F(Dialog, OpeningOnATemplateFillsTheFields) {
  Tree().SelectOnly(Node("a"));
  Ttuika *d = core.OpenDialog(Node("a"));
  EXPECT_EQ(d->Edit1->text(), "a");
  EXPECT_EQ(d->Memo1->toPlainText(), "A");
  // The stored template carries no plain mark, so the box for variables is ticked.
  EXPECT_TRUE(d->CheckBox1->isChecked());
  EXPECT_TRUE(d->Button3->isEnabled());
}

TEST_F(Dialog, SeveralDialogsOpenTenPixelsApart) {
  Ttuika *first = core.OpenDialog();
  Ttuika *second = core.OpenDialog();
  EXPECT_EQ(first->Slot(), 0u);
  EXPECT_EQ(second->Slot(), 1u);
  // The slot number sets the offset: slot 0 lies 20 pixels right of and below the anchor, slot 1
  // lies 30.
  EXPECT_EQ(second->pos() - first->pos(), QPoint(10, 10));
  EXPECT_EQ(first->pos(), anchor.pos() + QPoint(20, 20));
  QPointer<Ttuika> gone = first;
  // Slot 1 is still taken, so the next dialog getting 0 shows that freed slots are reused before
  // higher ones.
  first->close();
  ASSERT_TRUE(Gone(gone));
  EXPECT_EQ(core.OpenDialog()->Slot(), 0u); // the first free entry again
}

TEST_F(Dialog, CancelClosesWithoutChange) {
  QPointer<Ttuika> d = core.OpenDialog();
  d->Edit1->setText("x");
  d->Button2->click();
  ASSERT_TRUE(Gone(d));
  // Two groups and two templates, as stored.
  EXPECT_EQ(Tree().NodeCount(), 4u);
  EXPECT_EQ(core.writes, 0);
  QPointer<Ttuika> escaped = core.OpenDialog();
  // Escape is typed into the title field and must still reach the dialog as a cancel.
  QTest::keyClick(escaped->Edit1, Qt::Key_Escape);
  EXPECT_TRUE(Gone(escaped));
  EXPECT_FALSE(core.tuikaSlots.Taken(0));
}

} // namespace
