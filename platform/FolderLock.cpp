#include "platform/FolderLock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// How often a waiter tries again without being woken: a holder that ended
// without letting go first (killed) is seen closing its folder just before
// the system frees its lock, and on a network file system other machines'
// holders are not seen at all.
constexpr int RetryMs = 20;

struct HeldLock {
    int fd = -1;
    int holders = 0;
    // The watch on the folder's closes that the wait for the lock used.
    // Closing it makes the system wait for a grace period of some
    // milliseconds, so it is closed only once the lock was let go.
    int closes = -1;
};

void closeAll(const HeldLock &held)
{
    for (const int fd : {held.fd, held.closes}) {
        if (fd >= 0)
            close(fd);
    }
}

// The folder locks this thread holds, by folder. Each thread opens the
// folder on its own, so that threads wait for each other as processes do.
std::map<QByteArray, HeldLock> &heldLocks()
{
    thread_local std::map<QByteArray, HeldLock> locks;
    return locks;
}

void drain(int fd)
{
    char events[4096];
    while (read(fd, events, sizeof events) > 0) {
    }
}

// Takes the lock on held.fd, the folder's, by MaxWaitMs; false when it is
// not had by then. A holder lets go before it closes the folder, and the
// waiter watches the folder's closes, so it tries again the moment the lock
// is free rather than after a sleep that would miss the short gaps between
// another writer's writes.
bool waitForLock(HeldLock &held, const QByteArray &folder)
{
    const QDeadlineTimer deadline(FolderLock::MaxWaitMs);
    held.closes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (held.closes >= 0)
        inotify_add_watch(held.closes, folder.constData(), IN_CLOSE | IN_ONLYDIR);
    for (;;) {
        if (flock(held.fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        pollfd woken{held.closes, POLLIN, 0};
        if (poll(&woken, held.closes >= 0 ? 1 : 0, int(std::min<qint64>(left, RetryMs))) > 0)
            drain(held.closes);
    }
}

} // namespace

FolderLock::FolderLock(const QString &folder) : m_folder(QFile::encodeName(folder)), m_state(State::Held)
{
    HeldLock &held = heldLocks()[m_folder];
    if (held.holders == 0) {
        held.fd = open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (held.fd < 0)
            m_state = State::Unavailable;
        else if (flock(held.fd, LOCK_EX | LOCK_NB) != 0)
            m_state = errno != EWOULDBLOCK            ? State::Unavailable
                      : waitForLock(held, m_folder) ? State::Held
                                                    : State::HeldElsewhere;
        if (m_state != State::Held) {
            closeAll(held);
            heldLocks().erase(m_folder);
            return;
        }
    }
    ++held.holders;
}

FolderLock::~FolderLock()
{
    if (m_state != State::Held)
        return;
    const auto held = heldLocks().find(m_folder);
    if (--held->second.holders == 0) {
        // Let go first: the waiters are woken by the close.
        flock(held->second.fd, LOCK_UN);
        closeAll(held->second);
        heldLocks().erase(held);
    }
}
