/*
 * Finds the session bus, connects to it through Qt under a name made from its address, and runs
 * method calls against a deadline. Constructing a PendingSessionBus may start a greeting in the
 * background; the first connection() or whyNot() waits for its outcome, and Qt connects only once
 * the bus has answered. Requests share the named Qt connection, and a mutex lets one thread at a
 * time set it up. Failures come back as an unconnected bus with a reason, or as error replies in
 * place of answers.
 */
#include "wallpaper/DesktopBus.h"

#include "wallpaper/WallpaperError.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int QtLimitAfterOursMs = 1000;

// The session bus's address, or empty when the session has none.
QString sessionBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // With XDG_RUNTIME_DIR=/run/user/1000 this gives unix:path=/run/user/1000/bus, provided that
    // the socket exists. An unset variable would leave just "/bus", so the variable is tested as
    // well as the path.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && QFileInfo(runtimeBus).exists())
        return QStringLiteral("unix:path=") + runtimeBus;
    return QString();
}

} // namespace

PendingSessionBus::PendingSessionBus()
    : m_address(sessionBusAddress())
{
    // A bus that an earlier request reached needs no greeting again.
    if (!m_address.isEmpty() && !QDBusConnection(connectionName()).isConnected())
        m_probe = std::make_unique<BusProbe>(m_address);
}

// Dropping an object that was never asked also ends its probe, which cancels a greeting still
// under way and can wait up to a second for that.
PendingSessionBus::~PendingSessionBus() = default;

QString PendingSessionBus::connectionName() const
{
    // The address is part of the name, so a changed address gets its own connection instead of
    // reusing one to another bus.
    return QStringLiteral("corvel-wallpaper ") + m_address;
}

const QDBusConnection &PendingSessionBus::connection()
{
    // A failure is remembered like a success: the probe can be asked only once, so later calls
    // return the first outcome.
    if (!m_asked) {
        m_asked = true;
        m_connection = connect();
    }
    return m_connection;
}

const QString &PendingSessionBus::whyNot()
{
    // Called for its effect: connect() is what fills m_whyNot, which stays empty on success.
    connection();
    return m_whyNot;
}

QDBusConnection PendingSessionBus::connect()
{
    if (m_address.isEmpty()) {
        m_whyNot = WallpaperTexts::tr("there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return QDBusConnection(QString());
    }
    const QString name = connectionName();
    const QString peer = WallpaperTexts::tr("the session bus at %1").arg(m_address);
    // Requests on other threads may reach for the bus at the same time; one
    // that waits for another's probe waits within its own deadline.
    static QMutex connecting;
    // Taken before the lock, so time spent waiting for another thread is deducted from what the
    // probe may use.
    const QDeadlineTimer deadline = PeerExchange::Deadline();
    const std::unique_lock<QMutex> locker(connecting, std::chrono::milliseconds(deadline.remainingTime()));
    if (!locker.owns_lock()) {
        m_whyNot = PeerWaitFailure(PeerWaitEnd::Late, peer);
        return QDBusConnection(QString());
    }
    // Looked up again under the lock, since another thread may have connected after the
    // constructor looked.
    const QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    // A bus that went away is forgotten, so that one there now is reached.
    QDBusConnection::disconnectFromBus(name);
    // No probe exists if the connection was still up at construction and has dropped since; one is
    // then started here.
    const std::unique_ptr<BusProbe> probe = m_probe ? std::move(m_probe) : std::make_unique<BusProbe>(m_address);
    m_whyNot = probe->failure(peer, deadline);
    if (!m_whyNot.isEmpty())
        return QDBusConnection(QString());
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
    if (!bus.isConnected())
        m_whyNot = WallpaperTexts::tr("the session bus cannot be reached (%1)").arg(bus.lastError().message());
    return bus;
}

QDBusConnection DesktopBus(QString &whyNot)
{
    // The connection outlives this local object: Qt keeps it under its name until
    // disconnectFromBus().
    PendingSessionBus bus;
    QDBusConnection connection = bus.connection();
    whyNot = bus.whyNot();
    return connection;
}

QDBusMessage DesktopBusCall(const QDBusConnection &bus, const QDBusMessage &call, QDeadlineTimer deadline)
{
    return DesktopBusCalls(bus, {call}, deadline).first();
}

// Gives one reply per call, in the order of the calls. All are sent before the wait, so they share
// one deadline instead of adding up their delays.
QList<QDBusMessage> DesktopBusCalls(const QDBusConnection &bus, const QList<QDBusMessage> &calls,
                                    QDeadlineTimer deadline)
{
    const qint64 remaining = deadline.remainingTime();
    QList<QDBusMessage> replies;
    if (remaining == 0) {
        for (const QDBusMessage &call : calls)
            replies << call.createErrorReply(QDBusError::Timeout, PeerWaitFailure(PeerWaitEnd::Late, call.service()));
        return replies;
    }
    // Qt's own limit comes a moment after ours, so that a late answer is
    // told in this module's words.
    const int qtLimit = int(std::min<qint64>(remaining + QtLimitAfterOursMs, INT_MAX));
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    PeerWait wait(deadline);
    for (const QDBusMessage &call : calls) {
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, qtLimit)));
        wait.wakeOn(watchers.back().get(), &QDBusPendingCallWatcher::finished);
    }
    const PeerWaitEnd end = wait.until([&watchers] {
        return std::all_of(watchers.begin(), watchers.end(), [](const auto &watcher) { return watcher->isFinished(); });
    });
    // Answers that came in time are kept even when the wait ended early: if two of three calls
    // finished, only the third gets an error reply.
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QDBusPendingCallWatcher &watcher = *watchers[std::size_t(i)];
        replies << (end == PeerWaitEnd::Done || watcher.isFinished()
                        ? watcher.reply()
                        : calls[i].createErrorReply(QDBusError::Timeout, PeerWaitFailure(end, calls[i].service())));
    }
    return replies;
}

bool NameIsOwned(const QDBusConnection &bus, const QString &name)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << name;
    const QDBusMessage reply = DesktopBusCall(bus, call);
    // An error reply or one without arguments counts as not owned, so false can also mean that the
    // bus did not tell.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}
