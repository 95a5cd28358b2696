#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QThread>

// Whether the bus at `address` lets us in and answers our greeting (Hello)
// before `deadline`, or before `requester`, the thread whose request this
// is, is told to end: empty when it does, else why not, naming the bus as
// `peer`. Qt's own connection waits for that without end, and on the one
// thread that all of Qt's D-Bus connections share, so a bus that accepts and
// never answers would stop every exchange of the process, and its end too.
QString BusProbeFailure(const QString &address, const QString &peer, QDeadlineTimer deadline,
                        const QThread &requester);
