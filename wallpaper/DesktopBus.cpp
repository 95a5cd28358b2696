#include "wallpaper/DesktopBus.h"

#include "wallpaper/WallpaperError.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QMutex>

namespace {

// The session bus's address, or empty when the session has none.
QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QFileInfo(runtimeBus).exists())
        return QStringLiteral("unix:path=") + runtimeBus;
    return QString();
}

} // namespace

QDBusConnection DesktopBus(QString &whyNot)
{
    const QString address = sessionBusAddress();
    if (address.isEmpty()) {
        whyNot = WallpaperTexts::tr("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return QDBusConnection(QString());
    }
    const QString name = QStringLiteral("corvel-wallpaper ") + address;
    // Requests on other threads may reach for the bus at the same time.
    static QMutex connecting;
    const QMutexLocker locker(&connecting);
    const QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    // A bus that went away is forgotten, so that one there now is reached.
    QDBusConnection::disconnectFromBus(name);
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected())
        whyNot = WallpaperTexts::tr("the session bus cannot be reached (%1)").arg(bus.lastError().message());
    return bus;
}

bool NameIsOwned(const QDBusConnection &bus, const QString &name)
{
    const QDBusConnectionInterface *daemon = bus.isConnected() ? bus.interface() : nullptr;
    return daemon && daemon->isServiceRegistered(name).value();
}
