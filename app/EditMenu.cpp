/*
 * Builds the edit menu and runs its entries on whichever field has the keyboard focus. The focus
 * is looked up when an entry is triggered, not when the menu is built, so one menu can serve
 * several fields without being told which one.
 */
#include "app/EditMenu.h"

#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Runs the line or the multi-line field's own operation on the focused
// control, when it is one of them.
template <class Line, class Multi> void OnFocusedField(Line line, Multi multi) {
  // The focus widget may be null; both casts then give null and nothing runs.
  QWidget *focused = QApplication::focusWidget();
  if (auto *edit = qobject_cast<QLineEdit *>(focused))
    line(edit);
  else if (auto *memo = qobject_cast<QPlainTextEdit *>(focused))
    multi(memo);
}

} // namespace

void SelectOrUnselect(QWidget *field) {
  if (auto *edit = qobject_cast<QLineEdit *>(field)) {
    if (!edit->hasSelectedText()) {
      edit->selectAll();
      return;
    }
    // The length is taken before deselect(), which empties selectedText(). With "cde" selected in
    // "abcdef" the caret lands at offset 3, wherever the selection began.
    int length = static_cast<int>(edit->selectedText().size());
    edit->deselect();
    edit->setCursorPosition(length);
  } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
    QTextCursor cursor = memo->textCursor();
    if (!cursor.hasSelection()) {
      memo->selectAll();
      return;
    }
    // End minus start gives the length whichever way the selection was dragged.
    int length = cursor.selectionEnd() - cursor.selectionStart();
    cursor.clearSelection();
    cursor.setPosition(length);
    // textCursor() handed out a copy, so the field changes only once the cursor is set back.
    memo->setTextCursor(cursor);
  }
}

QMenu *MakeEditMenu(QWidget *parent) {
  auto *menu = new TDrawPopupMenu(parent);
  menu->setObjectName("EditMenu");
  auto add = [menu](const char *caption, const char *shortcut, auto action) {
    QAction *a = menu->addAction(plat::Utf8ToQString(caption));
    a->setShortcut(QKeySequence(shortcut));
    // The menu is the context object: the connection ends with it.
    QObject::connect(a, &QAction::triggered, menu, action);
  };
  add("切り取り(&X)", "Ctrl+X",
      [] { OnFocusedField([](QLineEdit *e) { e->cut(); }, [](QPlainTextEdit *m) { m->cut(); }); });
  add("コピー(&C)", "Ctrl+C", [] {
    OnFocusedField([](QLineEdit *e) { e->copy(); }, [](QPlainTextEdit *m) { m->copy(); });
  });
  add("貼り付け(&V)", "Ctrl+V", [] {
    OnFocusedField([](QLineEdit *e) { e->paste(); }, [](QPlainTextEdit *m) { m->paste(); });
  });
  add("選択(&S)", "Ctrl+A", [] { SelectOrUnselect(QApplication::focusWidget()); });
  return menu;
}
