#pragma once

#include <QDBusConnection>
#include <QString>

// The session's own bus: $DBUS_SESSION_BUS_ADDRESS, else the bus in
// $XDG_RUNTIME_DIR; no bus is started for us. The connection is made on first
// use, from any thread, and kept until the program ends. Not connected when
// there is none;
// whyNot then says why.
QDBusConnection DesktopBus(QString &whyNot);

// Whether a program owns `name` on bus now (a service that the bus could
// start does not count: only what runs confirms a desktop).
bool NameIsOwned(const QDBusConnection &bus, const QString &name);
