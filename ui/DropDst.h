#pragma once
// TDropDst makes the hooked widget a target for files dragged from the
// desktop's file manager (text/uri-list of local files). OnFileDrop gets the
// full native paths in the order given and the drop point in the widget's
// client coordinates.

#include "ui/CtlHook.h"

#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

class TDropDst;
using TFileDropEvent =
    std::function<void(TDropDst *sender, const std::vector<std::string> &files, int x, int y)>;

class TDropDst : public TControlHook {
  Q_OBJECT
public:
  explicit TDropDst(QObject *owner = nullptr);
  ~TDropDst() override;

  TFileDropEvent OnFileDrop;
  void SetAcceptDrop(bool accept);
  void Loaded() override;

  // The local paths a drop carries, or nothing when it carries no URL or any
  // URL that is not a local file.
  static std::vector<std::string> DroppedFiles(const QMimeData *data);

protected:
  void HandleChanged(int kind) override;
  bool HookWndProc(QEvent *event) override;
  void HookChanged() override { Register(); }

private:
  void Register();
  void Drop(QDropEvent *event);

  bool FAcceptDrop = true;
  // The widget's own drop setting before it was hooked, given back on unhook.
  QPointer<QWidget> FRegistered;
  bool FHadAcceptDrops = false;
};
