#pragma once

#include "wallpaper/BusProbe.h"
#include "wallpaper/PeerWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <memory>

// The session's own bus: $DBUS_SESSION_BUS_ADDRESS, else the bus in
// $XDG_RUNTIME_DIR; no bus is started for us. Its greeting (BusProbe) begins
// when this is made and goes on while the caller does other work. The
// connection is made on first use, on the thread that made this, once the
// bus has answered within the exchange's deadline (PeerExchange), and kept
// until the program ends; every request shares it. Not connected when there
// is none, or when it does not answer; whyNot() then says why.
class PendingSessionBus {
public:
    PendingSessionBus();
    ~PendingSessionBus();
    PendingSessionBus(const PendingSessionBus &) = delete;
    PendingSessionBus &operator=(const PendingSessionBus &) = delete;

    const QDBusConnection &connection();
    const QString &whyNot();

private:
    QString connectionName() const;
    QDBusConnection connect();

    QString m_address;
    std::unique_ptr<BusProbe> m_probe;
    bool m_asked = false;
    QDBusConnection m_connection{QString()};
    QString m_whyNot;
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
