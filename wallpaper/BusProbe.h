#pragma once

#include <QDeadlineTimer>
#include <QString>

// Whether the bus at `address` lets us in and answers our greeting (Hello).
// Qt's own connection waits for that without end, and on the one thread that
// all of Qt's D-Bus connections share, so a bus that accepts and never
// answers would stop every exchange of the process, and its end too.
//
// The greeting begins when the probe is made and goes on on GIO's own
// threads, while the caller does other work; failure() waits for its end.
class BusProbe {
public:
    explicit BusProbe(const QString &address);
    ~BusProbe();
    BusProbe(const BusProbe &) = delete;
    BusProbe &operator=(const BusProbe &) = delete;

    // Waits on this thread until the bus answered, `deadline` passed or the
    // thread is told to end: empty when it answered, else why not, naming
    // the bus as `peer`. Asked once.
    QString failure(const QString &peer, QDeadlineTimer deadline);

private:
    struct Greeting;
    Greeting *m_greeting;
};
