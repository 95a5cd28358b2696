/*
 * Makes one special file per object and, for the pipe kinds that have a reader, empties the pipe
 * on a second thread. The constructor records a failure as text and starts the reader only when
 * m_pipe was set. received collects the reader's bytes, and both it and the destructor use
 * releaseReader so that a stuck reader cannot block them without end. TypedEntries stands apart:
 * it describes a folder's contents, so that a test can compare them before and after a save.
 */
#include "testutil/SpecialTarget.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString systemError(const char *what, const QByteArray &path)
{
    return QStringLiteral("%1 %2: %3").arg(QString::fromUtf8(what), QFile::decodeName(path),
                                           QString::fromLocal8Bit(std::strerror(errno)));
}

// A character device node with the numbers of `system`, or else a symlink to
// `system` itself (see the class comment).
bool makeCharacterDevice(const QByteArray &path, const char *system)
{
    struct stat info;
    if (stat(system, &info) != 0)
        return false;
    // st_rdev holds the device numbers of the system's node, so the new node reaches the same
    // driver.
    if (mknod(path.constData(), S_IFCHR | 0666, info.st_rdev) == 0) {
        // On some mounts a node can be made but not opened, so a trial open decides whether it is
        // usable. If not, the name must be freed, or the symlink below would fail because it
        // exists.
        const int fd = open(path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return true;
        }
        unlink(path.constData()); // a folder whose file system forbids devices
    }
    return symlink(system, path.constData()) == 0;
}

QByteArray readToEnd(const QByteArray &pipe)
{
    QByteArray bytes;
    // This open blocks until some writer opens the pipe, which is why the function runs on its own
    // thread.
    const int fd = open(pipe.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char block[65536];
    ssize_t got;
    // Zero means that the last writer has closed the pipe. An interrupted read is tried again;
    // another error ends the loop and keeps the bytes read so far.
    while ((got = read(fd, block, sizeof block)) != 0) {
        if (got > 0)
            bytes.append(block, got);
        else if (errno != EINTR)
            break;
    }
    close(fd);
    return bytes;
}

QString kindOf(mode_t mode)
{
    // The mask drops the permission bits: 0100644 becomes 0100000, a regular file.
    switch (mode & S_IFMT) {
    case S_IFREG: return QStringLiteral("file");
    case S_IFDIR: return QStringLiteral("folder");
    case S_IFLNK: return QStringLiteral("symlink");
    case S_IFIFO: return QStringLiteral("named pipe");
    case S_IFCHR: return QStringLiteral("character device");
    case S_IFBLK: return QStringLiteral("block device");
    case S_IFSOCK: return QStringLiteral("socket");
    }
    return QStringLiteral("unknown");
}

} // namespace

SpecialTarget::SpecialTarget(SpecialFile kind, const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const QByteArray node = path + "-node";
    switch (kind) {
    case SpecialFile::NamedPipe:
    case SpecialFile::NamedPipeNoReader:
        // Both kinds make the same pipe. Only the one with a reader sets m_pipe, which starts the
        // thread further down.
        if (mkfifo(path.constData(), 0600) != 0)
            m_error = systemError("mkfifo", path);
        else if (kind == SpecialFile::NamedPipe)
            m_pipe = path;
        break;
    case SpecialFile::NamedPipeLink:
        if (mkfifo(node.constData(), 0600) != 0 || symlink(node.constData(), path.constData()) != 0)
            m_error = systemError("named pipe and symlink", path);
        else
            m_pipe = node;
        break;
    case SpecialFile::NullDevice:
        if (!makeCharacterDevice(path, "/dev/null"))
            m_error = systemError("null device", path);
        break;
    case SpecialFile::NullDeviceLink:
        if (!makeCharacterDevice(node, "/dev/null") || symlink(node.constData(), path.constData()) != 0)
            m_error = systemError("null device and symlink", path);
        break;
    case SpecialFile::FullDevice:
        if (!makeCharacterDevice(path, "/dev/full"))
            m_error = systemError("full device", path);
        break;
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name needs room for its terminating zero, which the cleared structure supplies. With
        // Linux's 108-byte sun_path, 107 bytes fit and 108 are refused.
        if (size_t(path.size()) >= sizeof address.sun_path) {
            m_error = QStringLiteral("%1 is too long for a socket's name").arg(fileName);
            break;
        }
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Binding creates the file; the descriptor stays open until the destructor.
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            m_error = systemError("socket", path);
        break;
    }
    case SpecialFile::BlockDevice:
        // Block major 0 has no driver: opening the node fails.
        if (mknod(path.constData(), S_IFBLK | 0600, makedev(0, 0)) != 0) {
            // Lacking the right to make the node is a reason to skip the test, not an error.
            if (errno == EPERM)
                m_skipReason = QStringLiteral("this user may not make a block device node");
            else
                m_error = systemError("mknod", path);
        }
        break;
    }
    if (!m_pipe.isEmpty()) {
        // A handle on the pipe itself, which neither reads nor writes: it
        // still reaches the pipe after a faulty save has put a file in its place.
        m_pipeHandle = open(m_pipe.constData(), O_PATH | O_CLOEXEC);
        // The async policy forces a real thread. A deferred task would start only when waited for,
        // and a save that opens the pipe for writing would block with no reader.
        m_reader = std::async(std::launch::async, readToEnd, m_pipe);
    }
}

SpecialTarget::~SpecialTarget()
{
    // The future is valid only if a reader was started and received has not yet taken its result.
    // The release must come before the wait, which has no time limit.
    if (m_reader.valid()) {
        releaseReader();
        m_reader.wait();
    }
    if (m_pipeHandle >= 0)
        close(m_pipeHandle);
    if (m_socket >= 0)
        close(m_socket);
}

QByteArray SpecialTarget::received()
{
    if (!m_reader.valid())
        return QByteArray();
    // After five seconds the reader is given an end of file, and get then returns what it had
    // read. get also empties the future, so a second call returns no bytes.
    if (m_reader.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        releaseReader();
    return m_reader.get();
}

// A reader waiting for a writer to open the pipe, or for more bytes, gets
// its end of file from a writer of our own that opens and closes it.
void SpecialTarget::releaseReader()
{
    // Opening this link reopens the pipe behind the handle, whatever its old name now refers to:
    // handle 7 gives /proc/self/fd/7.
    const QByteArray pipe = "/proc/self/fd/" + QByteArray::number(m_pipeHandle);
    // The reader may not have opened the pipe yet, and a non-blocking open for writing fails while
    // there is no reader. So it is tried up to 200 times, 10 ms apart, about two seconds in all.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (m_reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return;
        const int fd = open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
        QThread::msleep(10);
    }
}

QStringList TypedEntries(const QString &folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat info;
        // lstat describes a symlink itself, not its target. It fails if the entry has vanished
        // since the listing.
        const QString kind = lstat(QFile::encodeName(dir.filePath(name)).constData(), &info) == 0
                                 ? kindOf(info.st_mode)
                                 : QStringLiteral("gone");
        entries << QStringLiteral("%1 (%2)").arg(name, kind);
    }
    return entries;
}
