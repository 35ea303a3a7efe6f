#include "app/QtState.h"

#include "model/RecoveryStore.h"
#include "model/Uninstall.h"

#include <QSettings>
#include <QString>

std::string KeepQtStateBeside(const std::string &recoveryDir) {
  if (recoveryDir.empty()) return "no folder for the program's state";
  // Qt would make a missing state folder readable by all, which the
  // recovery journals refuse: it is made first, private.
  std::string error;
  if (!EnsureRecoveryFolder(recoveryDir, &error)) return error;
  // Qt's dialogs use the native format, which on Unix is the INI format
  // with a path of its own.
  const QString folder = QString::fromStdString(ParentFolder(recoveryDir));
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, folder);
  return {};
}
