/*
 * Builds icons from PNG files in a compiled-in resource, which both icon functions register before
 * their first lookup.
 */
#include "docwin/IconSet.h"

#include <QFile>
#include <QSize>

// The resource lies in a static library: it is pulled in by name.
static void InitIconResource() {
  // This macro declares a function, so it must be used outside any namespace or the link fails.
  Q_INIT_RESOURCE(toolicons);
}

namespace {

void LoadIconResource() {
  static const bool loaded = (InitIconResource(), true);
  (void)loaded;
}

} // namespace

QIcon OwnIcon(const QString &name, bool dark) {
  LoadIconResource();
  const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
  QIcon icon;
  for (int size : {16, 24}) {
    const QString base = QStringLiteral(":/icons/%1/%2/%3").arg(theme).arg(size).arg(name);
    // A size without its plain picture is skipped along with its doubled one; if both sizes are
    // missing, the icon stays null.
    if (!QFile::exists(base + ".png")) continue;
    icon.addFile(base + ".png", QSize(size, size));
    icon.addFile(base + "@2x.png", QSize(2 * size, 2 * size));
  }
  return icon;
}

bool IsDarkPalette(const QPalette &palette) {
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

QIcon ProgramIcon() {
  LoadIconResource();
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/program/%1.png").arg(size), QSize(size, size));
  return icon;
}
