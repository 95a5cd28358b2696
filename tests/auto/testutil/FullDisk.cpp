/*
 * Makes writes fail for lack of room, to test how callers cope. FullDisk first tries to mount a
 * 256 KB tmpfs; fill() then writes a filler until a write falls short and shortens it. Without the
 * mount, fill() sets a FileSizeLimit on the process instead.
 */
#include "testutil/FullDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 PageSize = 4096;

} // namespace

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    m_set = apply(bytes);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

bool FileSizeLimit::apply(qint64 bytes)
{
    // A write past the limit then fails with EFBIG instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    // Only the soft limit changes; with the hard one kept, the destructor can raise it again
    // without privileges.
    limit.rlim_cur = rlim_t(bytes);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FullDisk::FullDisk(QString folder) : m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
    m_mounted = mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=256k") == 0;
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool FullDisk::fill(qint64 room)
{
    if (!m_mounted) {
        m_limit.emplace(room);
        return m_limit->isSet();
    }
    const QByteArray filler = QFile::encodeName(m_folder + u'/' + fillerName());
    const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray page(PageSize, 'f');
    qint64 size = 0;
    while (write(fd, page.constData(), size_t(page.size())) == page.size())
        size += page.size();
    // Rounded up to whole pages: a room of 5000 gives (5000 + 4095) / 4096 = 2, so 8192 bytes are
    // cut off the filler.
    const qint64 roomPages = (room + PageSize - 1) / PageSize;
    const bool truncated = ftruncate(fd, std::max<qint64>(0, size - roomPages * PageSize)) == 0;
    return close(fd) == 0 && truncated;
}
