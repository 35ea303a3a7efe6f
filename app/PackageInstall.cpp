#include "app/PackageInstall.h"

#include "model/Uninstall.h"

#include <QProcess>
#include <QStringList>

bool InstalledFromPackage(const QString &programFile) {
  QProcess query;
  query.start(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), programFile});
  // Asked once, when an uninstall begins; dpkg answers at once.
  if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit ||
      query.exitCode() != 0)
    return false;
  return PackageHoldsFile(query.readAllStandardOutput().toStdString(), PackageName);
}
