#include "docwin/KakomiKeys.h"

#include "ui/DialogSeam.h"
#include "ui/SonEditKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

void TQtOneShotTimer::Start(int ms) {
  FTimer.setInterval(ms);
  FTimer.start();
}

TKakomiKeys::TKakomiKeys(QWidget *editor, std::function<int()> interval,
                         std::function<bool()> composing, std::function<void()> showTagList)
    : QObject(editor), FInterval(std::move(interval)), FComposing(std::move(composing)),
      FShowTagList(std::move(showTagList)) {
  KTimer.setObjectName("KTimer");
  KTimer.setSingleShot(true);
  KTimer.setInterval(400);
  connect(&KTimer, &QTimer::timeout, this, [this] { FDetector.TimerFired(); });
  editor->installEventFilter(this);
}

// The events pass on to the editor: the detector only watches them. With an
// input method on, Shift may be its own key (a mode switch within a
// composition, which the input method may end): a Shift pressed during a
// composition, and any input method event between two presses, count for
// nothing, so a double Shift opens the list only outside compositions.
bool TKakomiKeys::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::InputMethod:
    FDetector.Reset();
    FOpenAtRelease = false;
    break;
  case QEvent::ShortcutOverride:
    ShortcutAsked(*static_cast<QKeyEvent *>(event));
    break;
  case QEvent::KeyPress:
    KeyPressed(*static_cast<QKeyEvent *>(event));
    break;
  case QEvent::KeyRelease:
    KeyReleased(*static_cast<QKeyEvent *>(event));
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}

void TKakomiKeys::KeyPressed(const QKeyEvent &key) {
  if (key.isAutoRepeat()) return;
  // Another key before the second Shift is let go: Shift was held for a
  // capital letter or a shortcut, not tapped.
  FOpenAtRelease = false;
  if (FComposing()) {
    FDetector.Reset();
    return;
  }
  if (FDetector.KeyDown(VirtualKeyFor(key.key()), false, FInterval())) FOpenAtRelease = true;
}

// Every key press asks the focus widget first whether a shortcut may take
// it; a key a shortcut takes (Ctrl++, held with Shift on a Japanese keyboard)
// never comes as a press. Any key but a modifier counts here as pressed
// between the two Shifts; its press, if it comes, counts once more, which
// changes nothing.
void TKakomiKeys::ShortcutAsked(const QKeyEvent &key) {
  switch (key.key()) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Alt:
  case Qt::Key_Meta:
  case Qt::Key_AltGr:
    return;
  default:
    KeyPressed(key);
  }
}

void TKakomiKeys::KeyReleased(const QKeyEvent &key) {
  const WORD vk = VirtualKeyFor(key.key());
  FDetector.KeyUp(vk, key.isAutoRepeat());
  if (!FOpenAtRelease || key.isAutoRepeat() || vk != VK_SHIFT) return;
  FOpenAtRelease = false;
  QTimer::singleShot(0, this, [this] { RunShowingErrors(FShowTagList); });
}
