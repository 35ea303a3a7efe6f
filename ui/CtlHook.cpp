#include "ui/CtlHook.h"

#include <QEvent>

#include <stdexcept>

TControlHook::TControlHook(QObject *owner) : QObject(owner) {}

TControlHook::~TControlHook() {
  Unhook();
}

void TControlHook::SetTarget(THookTarget target) {
  Unhook();
  FTarget = target;
  Hook();
  HookChanged();
}

void TControlHook::SetControl(QWidget *control) {
  Unhook();
  FControl = control;
  Hook();
  HookChanged();
}

void TControlHook::Loaded() {
  SetControl(FControl);
}

// htForm: the window of the control, or of the first widget among the hook's owners.
QWidget *TControlHook::FindTarget() const {
  if (FTarget == htControl) return FControl;
  if (FControl) return FControl->window();
  for (QObject *o = parent(); o; o = o->parent())
    if (auto *w = qobject_cast<QWidget *>(o)) return w->window();
  return nullptr;
}

void TControlHook::Hook() {
  QWidget *target = FindTarget();
  if (!target) {
    if (FTarget == htForm) throw std::runtime_error("フック先を特定できません。");
    return;
  }
  FHookedControl = target;
  // The handle of the window the target is drawn in (a plain child widget
  // has no native window of its own).
  FHookedWindow = target->window()->winId();
  FDestroyedConnection = connect(target, &QObject::destroyed, this, [this] { TargetDestroyed(); });
  target->installEventFilter(this);
}

void TControlHook::Unhook() {
  if (!FHookedControl) return;
  FHookedControl->removeEventFilter(this);
  disconnect(FDestroyedConnection);
  FHookedControl = nullptr;
  FHookedWindow = 0;
}

void TControlHook::TargetDestroyed() {
  HandleChanged(1);
  disconnect(FDestroyedConnection);
  FHookedControl = nullptr;
}

void TControlHook::HandleChanged(int kind) {
  if (kind == 1)
    FHookedWindow = 0;
  else if (kind == 2 && FHookedControl)
    FHookedWindow = FHookedControl->window()->internalWinId();
}

bool TControlHook::HookWndProc(QEvent *) {
  return false; // the widget handles it as before
}

bool TControlHook::eventFilter(QObject *watched, QEvent *event) {
  if (watched != FHookedControl) return false;
  if (event->type() == QEvent::WinIdChange) {
    // The window of the target was destroyed (id 0) or created again.
    if (FHookedControl->window()->internalWinId() == 0)
      HandleChanged(1);
    else
      FHookedWindow = kRecreated;
  } else if (FHookedWindow == kRecreated && FHookedControl->window()->internalWinId() != 0) {
    HandleChanged(2);
  }
  return HookWndProc(event);
}
