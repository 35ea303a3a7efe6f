// The edit commands of the document window: undo, redo, cut, copy, paste,
// select all and remove the selection. The menu's commands act on the
// control that has the focus (a single-line field with its own operations,
// or an editor control: MainEdit, or MemoEdit on the memo page); the tool
// bar and the editor's popup menu always act on MainEdit.
#pragma once

#include <functional>

class QWidget;
class TMain;
class ZIvoVodu;

enum class TEditOp { Undo, Redo, Cut, Copy, Paste, SelectAll, Deselect };

// Runs `op` on `control`: a QLineEdit (which has no redo), an editor control
// or a child of one; any other control is left alone. False when nothing ran.
bool RunEditOp(QWidget *control, TEditOp op);
// Runs `op` on an editor engine.
void RunEditOp(ZIvoVodu &edit, TEditOp op);

// Command-table actions: `op` on the window's focused control, or on MainEdit.
std::function<void(TMain &)> OnFocused(TEditOp op);
std::function<void(TMain &)> OnMainEdit(TEditOp op);

// The popup's "選択(&A)": removes MainEdit's selection when it has one and
// selects everything otherwise.
void ToggleSelectAll(TMain &main);
