/*
 * Checks the edit menu's captions and shortcuts in order, then runs SelectOrUnselect on a one-line
 * and a multi-line field, first with a selection and then without.
 */
#include "app/EditMenu.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

TEST(EditMenu, HoldsTheFourEntries) {
  QWidget owner;
  QMenu *menu = MakeEditMenu(&owner);
  QStringList captions;
  for (QAction *a : menu->actions())
    captions << a->text() + " " + a->shortcut().toString();
  EXPECT_EQ(captions,
            QStringList(
                {QString::fromUtf8("切り取り(&X) Ctrl+X"), QString::fromUtf8("コピー(&C) Ctrl+C"),
                 QString::fromUtf8("貼り付け(&V) Ctrl+V"), QString::fromUtf8("選択(&S) Ctrl+A")}));
}

// With a selection the caret goes to the offset of the selection's length;
// without one everything is selected.
TEST(EditMenu, SelectTogglesLikeTheProgramAlwaysDid) {
  QLineEdit line("abcdef");
  line.setSelection(3, 2); // "de"
  SelectOrUnselect(&line);
  EXPECT_FALSE(line.hasSelectedText());
  EXPECT_EQ(line.cursorPosition(), 2);
  SelectOrUnselect(&line);
  EXPECT_EQ(line.selectedText(), "abcdef");

  QPlainTextEdit memo("ab\ncd");
  QTextCursor c = memo.textCursor();
  c.setPosition(1);
  c.setPosition(4, QTextCursor::KeepAnchor);
  // textCursor returned a copy, so the selection from 1 to 4 reaches the field only here. Its
  // length, 3, is the caret position expected below.
  memo.setTextCursor(c);
  SelectOrUnselect(&memo);
  EXPECT_FALSE(memo.textCursor().hasSelection());
  EXPECT_EQ(memo.textCursor().position(), 3);
  SelectOrUnselect(&memo);
  // The line break counts as one character in selectedText, so the whole text is 5.
  EXPECT_EQ(memo.textCursor().selectedText().size(), 5);
}
