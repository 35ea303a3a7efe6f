#include "plat/qt/DesktopScheme.h"

#include "plat/FileIO.h"
#include "plat/UserFolders.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <string>

namespace plat {

namespace {

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
// A running portal answers at once; a slow one is not waited for.
constexpr int kPortalMilliseconds = 300;

// The value of a variant the portal may have wrapped once more.
QVariant Unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() &&
         value.metaType() == QMetaType::fromType<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  return value;
}

// Without a session bus address libdbus would launch a bus of its own:
// asked only of a bus that is there.
bool SessionBusThere() {
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address.isEmpty()) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime) + "/bus");
}

int PortalScheme() {
  if (!SessionBusThere()) return -1;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return -1;
  if (!bus.interface()->isServiceRegistered(QString::fromLatin1(kPortal)).value()) return -1;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kPortal), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalMilliseconds);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  bool ok = false;
  const uint scheme = Unwrapped(reply.arguments().first()).toUInt(&ok);
  return ok && scheme <= 2 ? static_cast<int>(scheme) : -1;
}

void ReadGtkSettingsFiles(TDesktopLooks &looks) {
  const std::string config = UserFolder(TUserFolder::Config);
  if (config.empty()) return;
  // GTK 4's settings after GTK 3's: the later one speaks for the desktop.
  for (const char *file : {"/gtk-3.0/settings.ini", "/gtk-4.0/settings.ini"}) {
    std::string bytes;
    if (ReadWholeFile(config + file, bytes) == 0) ReadGtkSettings(bytes, looks);
  }
}

} // namespace

TDesktopLooks GatherDesktopLooks() {
  TDesktopLooks looks;
  const QPalette palette = QGuiApplication::palette();
  looks.WindowLightness = palette.color(QPalette::Window).lightness();
  looks.TextLightness = palette.color(QPalette::WindowText).lightness();
  looks.PortalScheme = PortalScheme();
  ReadGtkSettingsFiles(looks);
  return looks;
}

bool DesktopPrefersDark() {
  return PrefersDark(GatherDesktopLooks());
}

} // namespace plat
