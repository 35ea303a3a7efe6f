/*
 * Routes an edit operation to the control that should take it: a QLineEdit through its own
 * methods, an editor through its engine. The command-table actions capture only the operation and
 * get their target from the window passed in when they run.
 */
#include "docwin/EditCommands.h"

#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "ui/SonEditWidget.h"

#include <QLineEdit>

namespace {

// The editor control `control` is or lies in (its viewport, say).
TSonEditWidget *EditorOf(QWidget *control) {
  // A null control skips the loop and gives nullptr, so RunEditOp returns false when nothing has
  // the focus.
  for (QWidget *w = control; w; w = w->parentWidget()) {
    if (auto *editor = qobject_cast<TSonEditWidget *>(w)) return editor;
    // The walk ends at the window itself, because a dialog's parent can be another window, whose
    // editor must not receive the dialog's commands.
    if (w->isWindow()) break;
  }
  return nullptr;
}

void RunOnLineEdit(QLineEdit &field, TEditOp op) {
  switch (op) {
  case TEditOp::Undo:
    field.undo();
    break;
  case TEditOp::Redo:
    break; // a single-line field has no redo
  case TEditOp::Cut:
    field.cut();
    break;
  case TEditOp::Copy:
    field.copy();
    break;
  case TEditOp::Paste:
    field.paste();
    break;
  case TEditOp::SelectAll:
    field.selectAll();
    break;
  case TEditOp::Deselect:
    field.deselect();
    break;
  }
}

} // namespace

void RunEditOp(ZIvoVodu &edit, TEditOp op) {
  switch (op) {
  case TEditOp::Undo:
    edit.Undo();
    break;
  case TEditOp::Redo:
    edit.Redo();
    break;
  case TEditOp::Cut:
    edit.CutToClipboard();
    break;
  case TEditOp::Copy:
    edit.CopyToClipboard();
    break;
  case TEditOp::Paste:
    edit.PasteFromClipboard();
    break;
  case TEditOp::SelectAll:
    edit.SelectAll();
    break;
  case TEditOp::Deselect:
    edit.ClearSelection();
    break;
  }
}

bool RunEditOp(QWidget *control, TEditOp op) {
  if (auto *field = qobject_cast<QLineEdit *>(control)) {
    RunOnLineEdit(*field, op);
    return true;
  }
  if (TSonEditWidget *editor = EditorOf(control)) {
    RunEditOp(editor->Edit(), op);
    return true;
  }
  return false;
}

std::function<void(TMain &)> OnFocused(TEditOp op) {
  // The focus is looked up at each run, so one table entry follows it from control to control.
  return [op](TMain &main) { RunEditOp(main.FocusedControl(), op); };
}

std::function<void(TMain &)> OnMainEdit(TEditOp op) {
  return [op](TMain &main) { RunEditOp(main.Edit(), op); };
}

void ToggleSelectAll(TMain &main) {
  ZIvoVodu &edit = main.Edit();
  // On a text that is not empty, two calls in a row select everything and then clear it again.
  RunEditOp(edit, edit.SelAvail() ? TEditOp::Deselect : TEditOp::SelectAll);
}
