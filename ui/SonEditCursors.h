// The editor control's two drag cursors, drawn at start-up instead of loaded
// from resources: an arrow with a dotted rectangle below it (move) and the same
// with a small boxed plus sign (copy).
#pragma once

#include <QCursor>

namespace sonedit {

QCursor DragMoveCursor();
QCursor DragCopyCursor();
// 0: the text cursor; 1 and 2: the drag cursors; anything else: the text cursor.
QCursor CursorFor(int cursor);

} // namespace sonedit
