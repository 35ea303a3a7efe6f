#include "docwin/TMLD.h"

#include "FakeCore.h"
#include "docwin/DocInfoPage.h"
#include "docwin/MainMenus.h"
#include "docwin/SideBar.h"
#include "docwin/TMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class GotoTest : public ::testing::Test {
protected:
  void SetUp() override {
    Main = Core.NewWindow();
    // Ten lines; line 3 ("ccc...") wraps over two rows at column 10.
    std::string text;
    for (int i = 0; i < 10; ++i)
      text += std::string(i == 2 ? 15 : 5, char('a' + i)) + (i < 9 ? "\r\n" : "");
    // The window is not shown: give the editor its size, so it wraps.
    Main->Edit().SetClientSize(800, 600);
    Main->Edit().SetColumn(10);
    Main->Edit().SetText(text);
  }
  // Runs the command with `typed` in the spin edit and Button1 pressed.
  void GoTo(const QString &typed) {
    Core.OnModal = [&, typed](QDialog *form, TMain *owner) {
      EXPECT_EQ(owner, Main);
      auto *dialog = qobject_cast<TMLD *>(form);
      EXPECT_NE(dialog, nullptr);
      if (!dialog) return int(QDialog::Rejected);
      dialog->setResult(QDialog::Rejected);
      Shown = dialog->SpinEdit1->value();
      Min = dialog->SpinEdit1->minimum();
      Max = dialog->SpinEdit1->maximum();
      dialog->SpinEdit1->findChild<QLineEdit *>()->setText(typed);
      dialog->Button1->click();
      return dialog->result();
    };
    Main->Menus().Action(QString::fromUtf8("指定行に移動(&J).."))->trigger();
  }
  FakeCore Core;
  TMain *Main = nullptr;
  int Shown = 0, Min = 0, Max = 0;
};

TEST_F(GotoTest, DialogIsTheOneInstanceWithItsCaption) {
  TMLD &dialog = TMLD::Instance();
  EXPECT_EQ(&dialog, &TMLD::Instance());
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("指定行に移動"));
  EXPECT_EQ(dialog.size(), QSize(290, 75));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dialog.Button1->text(), QString::fromUtf8("移動"));
  EXPECT_TRUE(dialog.Button1->isDefault());
  EXPECT_NE(Main->Menus().Action(QString::fromUtf8("指定行に移動(&J)..")), nullptr)
      << "caption check";
}

TEST_F(GotoTest, SpinEditStartsAtTheCaretLine) {
  Main->Edit().MoveCaretTo(1, 4, 0); // row 4: line 4 (line 3 has two rows)
  GoTo("4");
  EXPECT_EQ(Shown, 4);
  EXPECT_EQ(Min, 1);
  EXPECT_EQ(Max, Main->Edit().RowCount() + 1);
}

TEST_F(GotoTest, MovesToTheFirstRowOfTheLineKeepingTheColumn) {
  struct {
    const char *typed;
    int row; // expected caret row afterwards; -1: not moved
  } cases[] = {
      {"4", 4},    // line 4 begins at row 4, after the two rows of line 3
      {"3", 2},    // a wrapped line: its first row
      {"1", 0},    //
      {"0", 0},    // pulled up to the minimum
      {"999", 10}, // beyond the last line: the last row
      {"12345678901234567890", 10},
      {"", -1},    // empty: the dialog stays open, nothing moves
      {"abc", -1}, // not a number
  };
  for (const auto &c : cases) {
    Main->Edit().MoveCaretTo(2, 6, 0);
    GoTo(QString::fromUtf8(c.typed));
    EXPECT_EQ(Main->Edit().CaretRow(), c.row < 0 ? 6 : c.row) << c.typed;
    EXPECT_EQ(Main->Edit().CaretCol(), 2) << c.typed;
  }
}

TEST_F(GotoTest, NeverLandsInsideADoubleByteCharacter) {
  Main->Edit().SetText("\x82\xA0\x82\xA2\r\nabcd");
  Main->Edit().MoveCaretTo(3, 1, 0);
  GoTo("1");
  EXPECT_EQ(Main->Edit().CaretRow(), 0);
  EXPECT_EQ(Main->Edit().CaretCol() % 2, 0);
}

// Back in the editor the page shows the display row, marked as one, until the
// next edit analyses again: line 10 of this text is its eleventh row.
TEST_F(GotoTest, ThePageShowsTheRowMarkedAsOneUntilTheNextEdit) {
  Main->SideBar().ShowPage(TSideBar::InfoPage);
  Main->Edit().MoveCaretTo(2, 0, 0);
  GoTo("10");
  Main->Edit().Input().FocusIn();
  EXPECT_EQ(Main->Parts().DocInfo->IL_XY->text(), QString::fromUtf8("11行 3列（表示行）"));
  Main->Edit().TypeText("x");
  EXPECT_EQ(Main->Parts().DocInfo->IL_XY->text(), QString::fromUtf8("10行 4列"));
}

TEST_F(GotoTest, ClosedWithoutOkMovesNothing) {
  Main->Edit().MoveCaretTo(1, 5, 0);
  Core.OnModal = [](QDialog *, TMain *) { return int(QDialog::Rejected); };
  GotoLineCommand(*Main);
  EXPECT_EQ(Main->Edit().CaretRow(), 5);
}

TEST_F(GotoTest, ShownDialogFocusesTheSelectedField) {
  TMLD &dialog = TMLD::Instance();
  dialog.Prepare({7, 1, 20});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SpinEdit1->hasFocus(); }));
  EXPECT_EQ(dialog.SpinEdit1->findChild<QLineEdit *>()->selectedText(), "7");
  QTest::keyClick(dialog.SpinEdit1, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ChosenLine(), 7);
}

} // namespace
