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
                         std::function<void()> showTagList)
    : QObject(editor), FInterval(std::move(interval)), FShowTagList(std::move(showTagList)) {
  KTimer.setObjectName("KTimer");
  KTimer.setSingleShot(true);
  KTimer.setInterval(400);
  connect(&KTimer, &QTimer::timeout, this, [this] { FDetector.TimerFired(); });
  editor->installEventFilter(this);
}

// The events pass on to the editor: the detector only watches them.
bool TKakomiKeys::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (FDetector.KeyDown(VirtualKeyFor(key->key()), key->isAutoRepeat(), FInterval()))
      RunShowingErrors(FShowTagList);
  } else if (event->type() == QEvent::KeyRelease) {
    auto *key = static_cast<QKeyEvent *>(event);
    FDetector.KeyUp(VirtualKeyFor(key->key()), key->isAutoRepeat());
  }
  return QObject::eventFilter(watched, event);
}
