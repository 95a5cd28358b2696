/*
 * Reserves a numbered name under the lock, writes the picture there unlocked, and then either
 * keep() clears out older files or the destructor deletes the new one.
 */
#include "wallpaper/WallpaperFile.h"

#include "platform/PngFile.h"
#include "settings/ProgramDir.h"
#include "wallpaper/WallpaperError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {

// The files of this program's requests not yet answered. Requests may run on
// threads of their own: used only with pendingLock held.
QMutex pendingLock;
QSet<QString> pendingFiles;

QString freeName()
{
    // With wallpaper-1.png on disk and wallpaper-2.png only pending, this gives wallpaper-3.png.
    for (int n = 1;; ++n) {
        const QString path = DataDir() + QStringLiteral("wallpaper-%1.png").arg(n);
        if (!QFileInfo::exists(path) && !pendingFiles.contains(path))
            return path;
    }
}

} // namespace

WallpaperFile::WallpaperFile(QSize size, const RowSource &rows)
{
    MakeDataDir();
    {
        const QMutexLocker locker(&pendingLock);
        m_path = freeName();
        pendingFiles.insert(m_path);
    }
    try {
        SavePngFile(m_path, size.width(), size.height(), rows);
    } catch (const Exception &error) {
        // A constructor that throws gets no destructor call, so the name is given back here.
        const QMutexLocker locker(&pendingLock);
        pendingFiles.remove(m_path);
        throw EWallpaperError(WallpaperTexts::tr("the picture could not be saved: %1").arg(error.Message()));
    }
}

WallpaperFile::~WallpaperFile()
{
    const QMutexLocker locker(&pendingLock);
    pendingFiles.remove(m_path);
    if (!m_kept)
        QFile::remove(m_path);
}

void WallpaperFile::keep(const QStringList &stillNamed)
{
    m_kept = true;
    const QMutexLocker locker(&pendingLock);
    pendingFiles.remove(m_path);
    const QDir dir(DataDir());
    for (const QString &name : dir.entryList({QStringLiteral("wallpaper-*.png")}, QDir::Files)) {
        const QString path = dir.filePath(name);
        // A request with several files must list them all in stillNamed: the first one kept is no
        // longer pending, so the next one's keep() would delete it.
        if (path != m_path && !pendingFiles.contains(path) && !stillNamed.contains(path))
            QFile::remove(path);
    }
}
