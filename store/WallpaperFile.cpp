#include "store/WallpaperFile.h"

#include "platform/FolderLock.h"
#include "platform/PngFile.h"
#include "settings/ProgramDir.h"
#include "wallpaper/WallpaperError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The store's pictures are named wallpaper-N.png.
const QLatin1String PictureNamePrefix("wallpaper-");
const QLatin1String PictureNameSuffix(".png");

QString pictureName(qint64 n)
{
    return PictureNamePrefix + QString::number(n) + PictureNameSuffix;
}

QString requestLockOf(const QString &pictureName)
{
    return u'.' + pictureName + QStringLiteral(".lock");
}

EWallpaperError notSaved(const QString &why)
{
    return EWallpaperError(WallpaperTexts::tr("the picture could not be saved: %1").arg(why));
}

// Whether the request lock file at path is held by a request still waiting.
// One that is not was left by a request that was ended before it could
// remove it, and goes.
bool requestWaits(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held)
        unlink(name.constData());
    close(fd);
    return held;
}

// What the store holds, as a new request finds it.
struct StoreListing {
    qint64 Highest = 0;  // the highest N of the store's files and locks
    QStringList Done;    // the store's files of no waiting request, by path
};

// N of the store's picture named `name`, else 0. N has no leading zero and
// fits a 64-bit number.
qint64 pictureNumber(const QString &name)
{
    // Read by hand rather than by a regular expression, whose compiling
    // would come before every new background's first row.
    const qsizetype fixed = PictureNamePrefix.size() + PictureNameSuffix.size();
    if (name.size() <= fixed || !name.startsWith(PictureNamePrefix) || !name.endsWith(PictureNameSuffix))
        return 0;
    const QStringView digits = QStringView(name).sliced(PictureNamePrefix.size(), name.size() - fixed);
    if (digits.size() > 18 || digits.front() == u'0')
        return 0;
    for (const QChar digit : digits) {
        if (digit < u'0' || digit > u'9')
            return 0;
    }
    return digits.toLongLong();
}

// The picture whose request lock file is named `name`, else empty.
QString pictureOfRequestLock(const QString &name)
{
    const QString picture = name.mid(1, name.size() - requestLockOf(QString()).size());
    return requestLockOf(picture) == name ? picture : QString();
}

StoreListing listStore(const QString &folder)
{
    StoreListing listing;
    QStringList pictures;
    QSet<QString> waiting;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (const qint64 n = pictureNumber(name)) {
            listing.Highest = std::max(listing.Highest, n);
            pictures << name;
        } else if (const QString picture = pictureOfRequestLock(name); const qint64 locked = pictureNumber(picture)) {
            listing.Highest = std::max(listing.Highest, locked);
            if (requestWaits(folder + name))
                waiting << picture;
        }
    }
    for (const QString &name : std::as_const(pictures)) {
        if (!waiting.contains(name))
            listing.Done << folder + name;
    }
    return listing;
}

} // namespace

WallpaperFile::WallpaperFile(QSize size, const RowSource &rows)
{
    MakeDataDir();
    const QString folder = DataDir();
    {
        const FolderLock lock(folder);
        if (lock.state() == FolderLock::State::Unavailable)
            throw notSaved(EFCreateError(folder + pictureName(1)).Message());
        if (lock.state() == FolderLock::State::HeldElsewhere)
            throw notSaved(WallpaperTexts::tr("its folder %1 is locked by another program").arg(folder));

        const StoreListing listing = listStore(folder);
        m_earlier = listing.Done;
        for (qint64 n = listing.Highest + 1; m_requestLockFd < 0; ++n) {
            m_path = folder + pictureName(n);
            m_requestLock = folder + requestLockOf(pictureName(n));
            if (QFileInfo::exists(m_path))
                continue;
            m_requestLockFd = open(QFile::encodeName(m_requestLock).constData(),
                                   O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (m_requestLockFd < 0 && errno != EEXIST)
                throw notSaved(EFCreateError(m_requestLock).Message());
        }
        // Nobody else has the new file open yet, so only a file system
        // without locks refuses.
        if (flock(m_requestLockFd, LOCK_EX | LOCK_NB) != 0) {
            endRequest();
            throw notSaved(WallpaperTexts::tr("its folder %1 cannot be locked").arg(folder));
        }
    }
    try {
        SavePngFile(m_path, size.width(), size.height(), rows);
    } catch (const Exception &error) {
        endRequest();
        throw notSaved(error.Message());
    } catch (...) {
        endRequest();
        throw;
    }
}

WallpaperFile::~WallpaperFile()
{
    if (!m_kept)
        QFile::remove(m_path);
    endRequest();
}

void WallpaperFile::keep(const QStringList &stillNamed)
{
    m_kept = true;
    QSet<QString> named;
    for (const QString &path : stillNamed)
        named << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &path : std::as_const(m_earlier)) {
        if (!named.contains(QDir::cleanPath(path)))
            QFile::remove(path);
    }
    endRequest();
}

void WallpaperFile::endRequest()
{
    if (m_requestLockFd < 0)
        return;
    // Gone before it is let go: a lock file found free is one left behind.
    unlink(QFile::encodeName(m_requestLock).constData());
    close(m_requestLockFd);
    m_requestLockFd = -1;
}

std::optional<QSize> NewestWallpaperSize()
{
    const QString folder = DataDir();
    qint64 newest = 0;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::NoSort))
        newest = std::max(newest, pictureNumber(name));
    if (!newest)
        return std::nullopt;
    return PngPictureSize(folder + pictureName(newest));
}
