#pragma once

#include "wallpaper/PeerWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <future>
#include <optional>

// The session's own bus: $DBUS_SESSION_BUS_ADDRESS, else the bus in
// $XDG_RUNTIME_DIR; no bus is started for us. It is reached on a thread of
// its own, begun when this is made, while the caller does other work: the
// connection is made once the bus has answered within the exchange's
// deadline (PeerExchange) and kept until the program ends; other requests
// share it. Not connected when there is none, when it does not answer, or
// when the request is abandoned first; whyNot() then says why.
class SessionBus {
public:
    SessionBus();
    // Waits for the thread, which ends soon once the request is abandoned.
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    // Wait for the connection on the thread that made this.
    const QDBusConnection &connection();
    const QString &whyNot();

private:
    struct Reached {
        QDBusConnection Connection;
        QString WhyNot;
    };

    QString m_address;
    std::future<Reached> m_reaching;
    std::optional<Reached> m_reached;
};

// The same bus at once, for a caller with nothing to do meanwhile.
QDBusConnection DesktopBus(QString &whyNot);

// Sends `call` on bus and waits for its reply until `deadline` (by default
// the exchange's), keeping the thread's events going: the reply, or an error
// message when none came in time or the request was abandoned. Every call to
// the desktop's programs goes through here, so that none waits for ever.
QDBusMessage DesktopBusCall(const QDBusConnection &bus, const QDBusMessage &call,
                            QDeadlineTimer deadline = PeerExchange::Deadline());

// Sends every call at once and waits for all their replies until
// `deadline`: the replies in the calls' order, each as DesktopBusCall gives
// it. The bus delivers the calls in their order.
QList<QDBusMessage> DesktopBusCalls(const QDBusConnection &bus, const QList<QDBusMessage> &calls,
                                    QDeadlineTimer deadline = PeerExchange::Deadline());

// Whether a program owns `name` on bus now (a service that the bus could
// start does not count: only what runs confirms a desktop).
bool NameIsOwned(const QDBusConnection &bus, const QString &name);
