/*
 * Bounds every wait on a thread by a deadline kept per thread: PeerExchange sets and clears it,
 * and PeerWait runs a nested event loop until its condition holds or time or the request ends.
 */
#include "wallpaper/PeerWait.h"

#include "wallpaper/WallpaperError.h"

#include <QThread>

namespace {

thread_local std::optional<QDeadlineTimer> openExchange;

} // namespace

bool RequestAbandoned()
{
    return QThread::currentThread()->isInterruptionRequested();
}

PeerExchange::PeerExchange()
{
    // An inner exchange leaves m_opened false, so its end does not clear the outer deadline.
    if (openExchange)
        return;
    openExchange = QDeadlineTimer(std::chrono::seconds(PeerAnswerSeconds));
    m_opened = true;
}

PeerExchange::~PeerExchange()
{
    if (m_opened)
        openExchange.reset();
}

QDeadlineTimer PeerExchange::Deadline()
{
    return openExchange.value_or(QDeadlineTimer(std::chrono::seconds(PeerAnswerSeconds)));
}

PeerWait::PeerWait(QDeadlineTimer deadline)
    : m_deadline(deadline)
{
    m_late.setSingleShot(true);
    QObject::connect(&m_late, &QTimer::timeout, &m_loop, &QEventLoop::quit);
}

PeerWaitEnd PeerWait::until(const std::function<bool()> &done)
{
    for (;;) {
        // Asked before the other ends, so a result that is already there counts even at the
        // deadline.
        if (done())
            return PeerWaitEnd::Done;
        if (RequestAbandoned())
            return PeerWaitEnd::Abandoned;
        if (m_deadline.hasExpired())
            return PeerWaitEnd::Late;
        // Set anew each round: woken after 5 of 20 seconds, it runs for the 15 left.
        m_late.start(std::chrono::milliseconds(m_deadline.remainingTime()));
        // A thread told to quit runs no event loop again: exec() returns at
        // once, and nothing more will come.
        if (m_loop.exec() < 0)
            return done() ? PeerWaitEnd::Done : PeerWaitEnd::Abandoned;
    }
}

QString PeerWaitFailure(PeerWaitEnd end, const QString &peer)
{
    if (end == PeerWaitEnd::Abandoned)
        return WallpaperTexts::tr("the request was abandoned");
    return WallpaperTexts::tr("%1 gave no answer within %2 seconds").arg(peer).arg(PeerAnswerSeconds);
}
