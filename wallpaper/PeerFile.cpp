/*
 * Opens a file without waiting, checks what was opened, and reads it within a limit.
 */
#include "wallpaper/PeerFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> ReadPeerFile(const QString &path, qsizetype maxBytes)
{
    // Not blocking: opening a pipe would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat status {};
    // Checked on the open descriptor, so the file checked is the one read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte beyond the limit is enough to tell a file that is too large.
    QByteArray contents = file.read(maxBytes + 1);
    if (contents.size() > maxBytes)
        return std::nullopt;
    return contents;
}
