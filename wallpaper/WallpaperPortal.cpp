#include "wallpaper/WallpaperPortal.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString WallpaperInterface = QStringLiteral("org.freedesktop.portal.Wallpaper");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// How long the connection's last answers may take to come back.
constexpr int FlushWaitMs = 3000;

// The portal's answers in a request's Response signal.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

// How long a request may stay unanswered: the frontend itself stops
// listening to its access dialog after 25 seconds and then never answers, so
// an answer given in the dialog after that changes nothing. Tests shorten it
// with CORVEL_PORTAL_WAIT (seconds).
constexpr int PortalWaitSeconds = 30;

int portalWaitSeconds()
{
    bool valid = false;
    const int seconds = qEnvironmentVariableIntValue("CORVEL_PORTAL_WAIT", &valid);
    return valid && seconds > 0 ? std::min(seconds, PortalWaitSeconds) : PortalWaitSeconds;
}

// Where the frontend stores every program's answer to its access dialog.
const QString PermissionStoreService = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString PermissionStorePath = QStringLiteral("/org/freedesktop/impl/portal/PermissionStore");
const QString PermissionStoreInterface = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");
const QString WallpaperTable = QStringLiteral("wallpaper");

// Whether the permission store says no to setting backgrounds for programs
// outside a sandbox (app id ''), which is what the frontend's dialog stores.
bool storedRefusal(const QDBusConnection &bus)
{
    QDBusMessage lookup = QDBusMessage::createMethodCall(PermissionStoreService, PermissionStorePath,
                                                         PermissionStoreInterface, QStringLiteral("Lookup"));
    lookup << WallpaperTable << WallpaperTable;
    const QDBusMessage reply = DesktopBusCall(bus, lookup);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const auto permissions = qdbus_cast<QMap<QString, QStringList>>(reply.arguments().at(0));
    return permissions.value(QString()).contains(QStringLiteral("no"));
}

// The command that allows it again: the stored answer deleted, so the
// dialog asks once more.
QString allowAgainCommand()
{
    return QStringLiteral("gdbus call --session --dest %1 --object-path %2 --method %3.Delete %4 %4")
        .arg(PermissionStoreService, PermissionStorePath, PermissionStoreInterface, WallpaperTable);
}

} // namespace

WallpaperPortal::WallpaperPortal()
    : m_bus(DesktopBus(m_unavailable))
{
    if (!m_bus.isConnected())
        return;
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = DesktopBusCall(m_bus, introspect);
    const bool offered = reply.type() == QDBusMessage::ReplyMessage
                         && reply.arguments().value(0).toString().contains(
                             QStringLiteral("<interface name=\"%1\"").arg(WallpaperInterface));
    if (!offered)
        m_unavailable = WallpaperTexts::tr("no desktop portal on the session bus offers %1").arg(WallpaperInterface);
    else if (!m_bus.connectionCapabilities().testFlag(QDBusConnection::UnixFileDescriptorPassing))
        m_unavailable = WallpaperTexts::tr("the session bus cannot pass the picture's file to the desktop portal");
}

WallpaperPortal::~WallpaperPortal()
{
    // Every answer the connection still waits for (Qt's own calls for the
    // signals we listened to among them) comes back before this one does, so
    // none arrives while the program ends: Qt's D-Bus thread would then
    // handle it while the program's statics are being destroyed. A bus that
    // does not answer gets a few seconds of its own, even after the
    // exchange's time ran out; an abandoned request does not wait.
    if (m_bus.isConnected())
        DesktopBusCall(m_bus,
                       QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                       QDeadlineTimer(FlushWaitMs));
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
        throw EWallpaperError(WallpaperTexts::tr("the desktop portal's answer cannot be listened for (%1)")
                                  .arg(m_bus.lastError().message()));

    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EWallpaperError(WallpaperTexts::tr("%1 cannot be opened for the desktop portal").arg(fileName));
    const QDBusUnixFileDescriptor picture(fd); // holds a copy of fd
    ::close(fd);

    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, WallpaperInterface, QStringLiteral("SetWallpaperFile"));
    call << parentWindow << QVariant::fromValue(picture)
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("set-on"), QStringLiteral("background")},
                        {QStringLiteral("show-preview"), false}};
    const QDBusMessage reply = DesktopBusCall(m_bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(
            WallpaperTexts::tr("the desktop portal refused the picture: %1").arg(reply.errorMessage()));
    // A portal older than request tokens names a request path of its own.
    const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
    if (!handle.isEmpty() && handle != requestPath) {
        unsubscribe(requestPath);
        requestPath = handle;
        subscribe(requestPath);
    }

    const int waitSeconds = portalWaitSeconds();
    bool portalGone = false;
    QDBusServiceWatcher watcher(PortalService, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, this, [&portalGone] { portalGone = true; });
    // The program's windows stay usable meanwhile.
    PeerWait wait{QDeadlineTimer(std::chrono::seconds(waitSeconds))};
    wait.wakeOn(&watcher, &QDBusServiceWatcher::serviceUnregistered);
    wait.wakeOn(this, &WallpaperPortal::answered);
    const PeerWaitEnd end = wait.until([&] { return m_response || portalGone; });
    unsubscribe(requestPath);
    if (!m_response && portalGone)
        throw EWallpaperError(WallpaperTexts::tr("the desktop portal went away before it answered"));
    if (!m_response) {
        // A caller that gives up closes its request. No answer is asked
        // for: the frontend gives one only once its dialog is gone, and one
        // arriving while the program ends would be handled by Qt's D-Bus
        // thread while the statics are destroyed.
        m_bus.send(QDBusMessage::createMethodCall(PortalService, requestPath, RequestInterface,
                                                  QStringLiteral("Close")));
        if (end == PeerWaitEnd::Abandoned)
            throw EWallpaperError(PeerWaitFailure(end, PortalService));
        throw EWallpaperError(WallpaperProblem::NoAnswer, {QString::number(waitSeconds)});
    }
    switch (*m_response) {
    case ResponseSuccess:
        return true;
    case ResponseCancelled:
        return false;
    default:
        if (storedRefusal(m_bus))
            throw EWallpaperError(WallpaperProblem::Refused, {allowAgainCommand()});
        throw EWallpaperError(
            WallpaperTexts::tr("the desktop portal answered that it could not set the picture (response %1)")
                .arg(*m_response));
    }
}
