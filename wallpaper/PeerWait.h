#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// How long the desktop's own programs may take, together, to answer one
// request: the bus, the settings services, the shell, the compositor.
inline constexpr int PeerAnswerSeconds = 20;

// One exchange with the desktop's programs on this thread: while it is open,
// every wait here ends by its one deadline, PeerAnswerSeconds after it
// opened, however many calls and reads it takes. Outside one, each wait gets
// that time of its own. Exchanges do not nest: an inner one keeps the outer
// deadline.
class PeerExchange {
public:
    PeerExchange();
    ~PeerExchange();
    PeerExchange(const PeerExchange &) = delete;
    PeerExchange &operator=(const PeerExchange &) = delete;

    // The deadline of the exchange open on this thread, else a new one.
    static QDeadlineTimer Deadline();

private:
    bool m_opened = false;
};

enum class PeerWaitEnd { Done, Late, Abandoned };

// Whether this thread's request is abandoned: its thread was told to end
// (QThread::requestInterruption, as the window does when it closes).
bool RequestAbandoned();

// What a wait that did not end Done says: `peer` gave no answer in time, or
// the request was abandoned.
QString PeerWaitFailure(PeerWaitEnd end, const QString &peer);

// A wait for another program that keeps this thread's events going: it ends
// when `done` holds, checked whenever one of the signals given to wakeOn
// fires, when the deadline passes, or when the request is abandoned (its
// thread is told to quit too, which ends the event loop at once).
class PeerWait {
public:
    explicit PeerWait(QDeadlineTimer deadline);

    template <typename Sender, typename Signal>
    void wakeOn(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    }

    PeerWaitEnd until(const std::function<bool()> &done);

private:
    QDeadlineTimer m_deadline;
    QEventLoop m_loop;
    QTimer m_late;
};
