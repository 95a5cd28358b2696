/*
 * Makes writes run out of room for tests. The constructor tries to mount a 256 KiB tmpfs over the
 * folder; fill() then uses that up, or lowers the process's file-size limit when there is no
 * mount. The destructor undoes what took effect.
 */
#include "FullDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 PageSize = 4096;

} // namespace

FullDisk::FullDisk(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    // A mount hides what the folder held before, so test files must be written after construction.
    m_mounted = mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=256k") == 0;
}

FullDisk::~FullDisk()
{
    if (m_limited) {
        setrlimit(RLIMIT_FSIZE, &m_previousLimit);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 room)
{
    if (!m_mounted) {
        // A write past the limit then fails with EFBIG instead of killing us.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previousLimit);
        rlimit limit = m_previousLimit;
        // Only the soft limit drops, so the old one can be restored without privileges.
        limit.rlim_cur = rlim_t(room);
        m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return m_limited;
    }
    const QByteArray filler = QFile::encodeName(m_folder + u'/' + fillerName());
    const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray page(PageSize, 'f');
    qint64 size = 0;
    while (write(fd, page.constData(), size_t(page.size())) == page.size())
        size += page.size();
    // Rounds up to whole pages: a room of 5000 gives 2 pages, so 8192 bytes are freed.
    const qint64 roomPages = (room + PageSize - 1) / PageSize;
    const bool truncated = ftruncate(fd, std::max<qint64>(0, size - roomPages * PageSize)) == 0;
    return close(fd) == 0 && truncated;
}
