#include "platform/AtomicFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file is named ".<target's name>.corvel-<pid>-<six letters>"
// beside the target, the name cut short where the folder's limit demands.
const QByteArray TemporaryMark(".corvel-");
constexpr int RandomLetters = 6;

// How long a named pipe may go without a reader before the write is refused.
constexpr int ReaderWaitMs = 5000;

// Each time another this much of a temporary file is written, the system is
// asked to start writing it to the disk, so that the commit's flush finds
// little left to wait for. Steps from 256 KiB to 4 MiB are equally fast; 16 MiB
// leaves too much to the end.
constexpr qint64 WriteBackStep = qint64(1) << 20;

// The folder of a path as given: "." for a name alone, so that a relative
// path stays relative to the current folder, however long its own path is.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The file a write of path replaces: the one a symlink points at; path
// itself when it does not exist yet (or its real path cannot be had).
QByteArray replacedPath(const QByteArray &path)
{
    struct stat info;
    if (stat(path.constData(), &info) != 0)
        return path;
    char *resolved = realpath(path.constData(), nullptr);
    if (!resolved)
        return path;
    QByteArray real(resolved);
    std::free(resolved);
    return real;
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

long nameLimit(const QByteArray &folder)
{
    return pathconf(folder.constData(), _PC_NAME_MAX);
}

QByteArray temporaryNameFor(const QByteArray &target)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix = TemporaryMark + QByteArray::number(getpid()) + '-';
    for (int i = 0; i < RandomLetters; ++i)
        suffix += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    const long limit = nameLimit(folderOf(target));
    QByteArray name = nameOf(target);
    if (limit > 0)
        name.truncate(std::max<qsizetype>(1, limit - 1 - suffix.size()));
    return folderOf(target) + '/' + '.' + name + suffix;
}

// The process that made a temporary file of ours, or 0 when fileName is not
// one for a target named targetName in a folder whose names may be `limit`
// long. Only a name that fills the limit can hold the target's name cut short.
pid_t makerOf(const QByteArray &fileName, const QByteArray &targetName, long limit)
{
    const qsizetype mark = fileName.lastIndexOf(TemporaryMark);
    if (!fileName.startsWith('.') || mark <= 1)
        return 0;
    const QByteArray name = fileName.mid(1, mark - 1);
    if (name != targetName && !(fileName.size() == limit && targetName.startsWith(name)))
        return 0;
    const QByteArray tail = fileName.mid(mark + TemporaryMark.size());
    const qsizetype dash = tail.indexOf('-');
    if (dash <= 0 || tail.size() - dash - 1 != RandomLetters)
        return 0;
    bool ok = false;
    const qint64 pid = tail.left(dash).toLongLong(&ok);
    return ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? pid_t(pid) : 0;
}

bool isRunning(pid_t pid)
{
    return pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files that processes no longer running left beside target.
void removeLeftovers(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray targetName = nameOf(target);
    const long limit = nameLimit(folder);
    DIR *dir = opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t maker = makerOf(name, targetName, limit);
        struct stat info;
        const QByteArray path = folder + '/' + name;
        if (maker != 0 && !isRunning(maker) && lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            unlink(path.constData());
    }
    closedir(dir);
}

// The temporary file is nameless until the commit (O_TMPFILE), so a name that
// cannot be taken would only fail there, after all the writing.
bool canTakeName(const QByteArray &target)
{
    const long limit = nameLimit(folderOf(target));
    return limit < 0 || nameOf(target).size() <= limit;
}

// Flushes the folder's entries, so that a rename in it survives a crash.
// A folder that cannot be opened for reading, or a file system that cannot
// flush folders, has nothing more to be done.
bool syncFolder(const QByteArray &folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    return close(fd) == 0 && synced;
}

} // namespace

QString AtomicFile::ReplacedPath(const QString &fileName)
{
    return QFile::decodeName(replacedPath(QFile::encodeName(fileName)));
}

AtomicFile::AtomicFile(const QString &fileName) : m_target(QFile::encodeName(fileName)) {}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    errno = 0;
    const bool opened = openTarget();
    m_openError = opened ? 0 : errno;
    return opened;
}

// Each failure leaves its reason in errno.
bool AtomicFile::openTarget()
{
    struct stat info;
    if (stat(m_target.constData(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        if (!canTakeName(m_target)) {
            errno = ENAMETOOLONG;
            return false;
        }
        return openTemporary(nullptr);
    }
    m_target = replacedPath(m_target);
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
        return openDirect();
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EOPNOTSUPP;
        return false;
    }
    // A file we may not write is refused, though its folder would let a new
    // file take its place.
    return faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) == 0 && openTemporary(&info);
}

bool AtomicFile::openDirect()
{
    // Opening a pipe waits for a reader; without one it fails at once, and
    // a while of retrying stands in for that wait without hanging forever.
    const QDeadlineTimer deadline(ReaderWaitMs);
    while ((m_fd = ::open(m_target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    const int flags = fcntl(m_fd, F_GETFL);
    if (flags < 0 || fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        discard();
        return false;
    }
    m_direct = true;
    return true;
}

bool AtomicFile::openTemporary(const struct stat *target)
{
    const bool targetExists = target != nullptr;
    removeLeftovers(m_target);
    m_fd = ::open(folderOf(m_target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    int error = errno;
    if (m_fd < 0 && (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)) {
        // This file system has no nameless files: the file is named from the start.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_temporary = temporaryNameFor(m_target);
            m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            error = errno;
            if (m_fd < 0 && error != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_temporary.clear();
    }
    if (m_fd < 0)
        return targetExists && (error == EACCES || error == EPERM) && openInPlace();
    if (targetExists && !takeOwnerOf(*target)) {
        // An owner we may not give it: the old file is written instead.
        discard();
        return openInPlace();
    }
    // The new file keeps the old one's permissions.
    if (targetExists && fchmod(m_fd, target->st_mode & 07777) != 0) {
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::takeOwnerOf(const struct stat &target)
{
    struct stat own;
    if (fstat(m_fd, &own) != 0)
        return false;
    if (own.st_uid == target.st_uid && own.st_gid == target.st_gid)
        return true;
    return fchown(m_fd, own.st_uid == target.st_uid ? uid_t(-1) : target.st_uid,
                  own.st_gid == target.st_gid ? gid_t(-1) : target.st_gid)
           == 0;
}

bool AtomicFile::openInPlace()
{
    m_fd = ::open(m_target.constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    m_inPlace = m_fd >= 0;
    return m_inPlace;
}

bool AtomicFile::write(const char *data, qint64 size)
{
    while (size > 0 && !m_failed) {
        const ssize_t written = m_fd < 0 ? -1 : ::write(m_fd, data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            break;
        }
        data += written;
        size -= written;
        m_written += written;
    }
    if (!m_failed && !m_direct)
        startWriteBack();
    return !m_failed;
}

void AtomicFile::startWriteBack()
{
    // Whole steps only, so that no page still being filled is written twice.
    const qint64 end = m_written / WriteBackStep * WriteBackStep;
    if (end == m_writeBackStarted)
        return;
    // Only a hint: a system that refuses it leaves the whole flush to the commit.
    sync_file_range(m_fd, m_writeBackStarted, end - m_writeBackStarted, SYNC_FILE_RANGE_WRITE);
    m_writeBackStarted = end;
}

bool AtomicFile::nameTemporary()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor(m_target);
        if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool AtomicFile::commit()
{
    if (m_fd < 0 || m_failed) {
        discard();
        return false;
    }
    if (m_direct)
        return close(std::exchange(m_fd, -1)) == 0;
    if (m_inPlace) {
        const bool flushed = fdatasync(m_fd) == 0;
        return close(std::exchange(m_fd, -1)) == 0 && flushed;
    }
    // Only a file whose bytes are all on the disk may take the old one's place.
    if (fdatasync(m_fd) != 0 || (m_temporary.isEmpty() && !nameTemporary())) {
        discard();
        return false;
    }
    if (close(std::exchange(m_fd, -1)) != 0 || rename(m_temporary.constData(), m_target.constData()) != 0) {
        discard();
        return false;
    }
    m_temporary.clear();
    return syncFolder(folderOf(m_target));
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        unlink(std::exchange(m_temporary, QByteArray()).constData());
}
