#include "wallpaper/WallpaperPortal.h"

#include "wallpaper/WallpaperError.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString WallpaperInterface = QStringLiteral("org.freedesktop.portal.Wallpaper");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's answers in a request's Response signal.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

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

// Our connection to the bus at address, made on first use and kept until the
// program ends: Qt closes it then, in its own order.
QDBusConnection busAt(const QString &address)
{
    const QString name = QStringLiteral("corvel-wallpaper ") + address;
    const QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    // A bus that went away is forgotten, so that one there now is reached.
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(address, name);
}

} // namespace

WallpaperPortal::WallpaperPortal()
    : m_bus(QString())
{
    const QString address = sessionBusAddress();
    if (address.isEmpty()) {
        m_unavailable = QStringLiteral("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return;
    }
    m_bus = busAt(address);
    if (!m_bus.isConnected()) {
        m_unavailable = QStringLiteral("the session bus cannot be reached (%1)").arg(m_bus.lastError().message());
        return;
    }
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = m_bus.call(introspect);
    const bool offered = reply.type() == QDBusMessage::ReplyMessage
                         && reply.arguments().value(0).toString().contains(
                             QStringLiteral("<interface name=\"%1\"").arg(WallpaperInterface));
    if (!offered)
        m_unavailable = QStringLiteral("no desktop portal on the session bus offers %1").arg(WallpaperInterface);
    else if (!m_bus.connectionCapabilities().testFlag(QDBusConnection::UnixFileDescriptorPassing))
        m_unavailable = QStringLiteral("the session bus cannot pass the picture's file to the desktop portal");
}

WallpaperPortal::~WallpaperPortal()
{
    // Every answer the connection still waits for (Qt's own calls for the
    // signals we listened to among them) comes back before this one does, so
    // none arrives while the program ends: Qt's D-Bus thread would then
    // handle it while the program's statics are being destroyed.
    if (m_bus.isConnected())
        m_bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                  QStringLiteral("/org/freedesktop/DBus"),
                                                  QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

bool WallpaperPortal::subscribe(const QString &requestPath)
{
    return m_bus.connect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(onResponse(uint, QVariantMap)));
}

void WallpaperPortal::unsubscribe(const QString &requestPath)
{
    m_bus.disconnect(PortalService, requestPath, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap)));
}

void WallpaperPortal::onResponse(uint response, const QVariantMap &)
{
    m_response = response;
    emit answered();
}

bool WallpaperPortal::setWallpaperFile(const QString &fileName, const QString &parentWindow)
{
    // The request's object path follows from our name on the bus and a
    // token of ours; listening there before asking, no answer can be missed.
    const QString token = QStringLiteral("corvel%1").arg(QRandomGenerator::global()->generate());
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    QString requestPath = QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token);
    if (!subscribe(requestPath))
        throw EWallpaperError(QStringLiteral("the desktop portal's answer cannot be listened for (%1)")
                                  .arg(m_bus.lastError().message()));

    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EWallpaperError(QStringLiteral("%1 cannot be opened for the desktop portal").arg(fileName));
    const QDBusUnixFileDescriptor picture(fd); // holds a copy of fd
    ::close(fd);

    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, WallpaperInterface, QStringLiteral("SetWallpaperFile"));
    call << parentWindow << QVariant::fromValue(picture)
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("set-on"), QStringLiteral("background")},
                        {QStringLiteral("show-preview"), false}};
    const QDBusMessage reply = m_bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(QStringLiteral("the desktop portal refused the picture: %1").arg(reply.errorMessage()));
    // A portal older than request tokens names a request path of its own.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != requestPath) {
        unsubscribe(requestPath);
        requestPath = handle;
        subscribe(requestPath);
    }

    if (!m_response) {
        QEventLoop loop;
        QDBusServiceWatcher watcher(PortalService, m_bus, QDBusServiceWatcher::WatchForUnregistration);
        connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);
        connect(this, &WallpaperPortal::answered, &loop, &QEventLoop::quit);
        if (!m_response)
            loop.exec();
    }
    unsubscribe(requestPath);
    if (!m_response)
        throw EWallpaperError(QStringLiteral("the desktop portal went away before it answered"));
    switch (*m_response) {
    case ResponseSuccess:
        return true;
    case ResponseCancelled:
        return false;
    default:
        throw EWallpaperError(
            QStringLiteral("the desktop portal answered that it could not set the picture (response %1)")
                .arg(*m_response));
    }
}
