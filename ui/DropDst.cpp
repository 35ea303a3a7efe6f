/*
 * Turns a hooked widget's drag and drop events into one callback that carries local file paths.
 * Changes to the hook, its handle or the accept setting end in Register, which saves the widget's
 * own drop setting and puts it back once another widget, or none, is hooked. Drag moves and the
 * final drop go through the same path filter, so both are refused by the same test.
 */
#include "ui/DropDst.h"

#include "ui/DialogSeam.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

TDropDst::TDropDst(QObject *owner) : TControlHook(owner) {}

TDropDst::~TDropDst() {
  if (FRegistered) FRegistered->setAcceptDrops(FHadAcceptDrops);
}

void TDropDst::SetAcceptDrop(bool accept) {
  if (accept == FAcceptDrop) return;
  FAcceptDrop = accept;
  Register();
}

void TDropDst::Loaded() {
  TControlHook::Loaded();
  Register();
}

void TDropDst::HandleChanged(int kind) {
  TControlHook::HandleChanged(kind);
  Register();
}

// Registers the hooked widget as a drop target, or gives an earlier one back
// its own setting when it is no longer hooked.
void TDropDst::Register() {
  QWidget *w = HookedControl();
  if (FRegistered && FRegistered != w) {
    FRegistered->setAcceptDrops(FHadAcceptDrops);
    FRegistered = nullptr;
  }
  // Returning here keeps FRegistered when the widget is still the same one, so its saved setting
  // survives until a later call.
  if (!w || HookedWindow() == 0 || HookedWindow() == kRecreated) return;
  // Saved only on first registration: a second call for the same widget would read back the value
  // set below and lose the original.
  if (!FRegistered) {
    FRegistered = w;
    FHadAcceptDrops = w->acceptDrops();
  }
  w->setAcceptDrops(FAcceptDrop);
}

std::vector<std::string> TDropDst::DroppedFiles(const QMimeData *data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl &url : data->urls()) {
    // One URL that isn't a local file empties the whole result: two files plus a web link give no
    // paths, not two.
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) return {};
    files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

bool TDropDst::HookWndProc(QEvent *event) {
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto *drag = static_cast<QDragMoveEvent *>(event);
    if (FAcceptDrop && !DroppedFiles(drag->mimeData()).empty())
      drag->acceptProposedAction();
    else
      drag->ignore();
    return true;
  }
  case QEvent::Drop:
    Drop(static_cast<QDropEvent *>(event));
    return true;
  default:
    return TControlHook::HookWndProc(event);
  }
}

void TDropDst::Drop(QDropEvent *event) {
  const std::vector<std::string> files = DroppedFiles(event->mimeData());
  if (!FAcceptDrop || files.empty()) {
    event->ignore();
    return;
  }
  // The drop is taken in every case, also when the handler fails.
  event->acceptProposedAction();
  if (!OnFileDrop) return;
  const QPoint p = event->position().toPoint();
  RunShowingErrors([&] { OnFileDrop(this, files, p.x(), p.y()); });
}
