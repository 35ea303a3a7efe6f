#pragma once
// TControlHook sees every event of one widget (htControl) or of the window
// that holds it (htForm) before the widget does, without the widget's
// cooperation: it is an event filter installed on the target. It follows the
// target through the loss and re-creation of its native window and forgets a
// target that is destroyed.

#include <QObject>
#include <QPointer>
#include <QWidget>

enum THookTarget { htControl = 0, htForm = 1 };

class TControlHook : public QObject {
  Q_OBJECT
public:
  // The native window handle of the target is "none" (0), a handle, or this
  // marker: the window was created again and its handle is not yet read.
  static constexpr WId kRecreated = static_cast<WId>(-1);

  explicit TControlHook(QObject *owner = nullptr);
  ~TControlHook() override;

  THookTarget Target() const { return FTarget; }
  QWidget *Control() const { return FControl; }
  // Each setter removes the hook, stores the value and hooks again. With
  // htForm and no window to hook they throw "フック先を特定できません。".
  void SetTarget(THookTarget target);
  void SetControl(QWidget *control);
  // Hooks with the current values, once all of them are set.
  virtual void Loaded();

  QWidget *HookedControl() const { return FHookedControl; }
  WId HookedWindow() const { return FHookedWindow; }

protected:
  // 1: the native window went away; 2: it exists again.
  virtual void HandleChanged(int kind);
  // Sees each event of the hooked widget; true keeps it from the widget.
  virtual bool HookWndProc(QEvent *event);
  // The hooked widget was set or cleared by a setter, Loaded or the destructor.
  virtual void HookChanged() {}

  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QWidget *FindTarget() const;
  void Hook();
  void Unhook();
  void TargetDestroyed();

  THookTarget FTarget = htControl;
  QPointer<QWidget> FControl;
  QPointer<QWidget> FHookedControl;
  WId FHookedWindow = 0;
  QMetaObject::Connection FDestroyedConnection;
};
