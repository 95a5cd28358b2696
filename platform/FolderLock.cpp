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
};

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

// Takes the lock on fd, the folder's, by MaxWaitMs; false when it is not had
// by then. A holder lets go before it closes the folder, and the waiter
// watches the folder's closes, so it tries again the moment the lock is
// free rather than after a sleep that would miss the short gaps between
// another writer's writes.
bool waitForLock(int fd, const QByteArray &folder)
{
    const QDeadlineTimer deadline(FolderLock::MaxWaitMs);
    const int closes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (closes >= 0)
        inotify_add_watch(closes, folder.constData(), IN_CLOSE | IN_ONLYDIR);
    bool locked = false;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            locked = true;
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            break;
        pollfd woken{closes, POLLIN, 0};
        if (poll(&woken, closes >= 0 ? 1 : 0, int(std::min<qint64>(left, RetryMs))) > 0)
            drain(closes);
    }
    if (closes >= 0)
        close(closes);
    return locked;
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
            m_state = errno != EWOULDBLOCK              ? State::Unavailable
                      : waitForLock(held.fd, m_folder) ? State::Held
                                                       : State::HeldElsewhere;
        if (m_state != State::Held) {
            if (held.fd >= 0)
                close(held.fd);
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
        close(held->second.fd);
        heldLocks().erase(held);
    }
}
