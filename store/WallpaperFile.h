#pragma once

#include "platform/BmpFile.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// A new background's file in DataDir(), the store that every process of the
// user shares: saved when made, and removed again unless kept.
//
// The store's own files are named wallpaper-N.png, N a number above every
// other in the folder, chosen under the folder's FolderLock; every other
// file there is the user's and stays. While a file's request waits, a lock
// file of its own (.wallpaper-N.png.lock, flocked by the request and gone
// with it) says so to every other process. A kept file removes only the
// store's files that were already done with (kept, or left by a request
// that ended) when its own request began: a desktop took those before it
// took this one, so none of them can be what the desktop shows once this
// one was taken. Files of requests that overlapped this one stay for the
// next request to remove.
class WallpaperFile {
public:
    // Fails with EWallpaperError when the picture cannot be saved.
    WallpaperFile(QSize size, const RowSource &rows);
    ~WallpaperFile();
    WallpaperFile(const WallpaperFile &) = delete;
    WallpaperFile &operator=(const WallpaperFile &) = delete;

    const QString &path() const { return m_path; }

    // The desktop has taken the file: the store's earlier files go, except
    // those in stillNamed (paths a desktop setting still names).
    void keep(const QStringList &stillNamed);

private:
    void endRequest();

    QString m_path;
    QString m_requestLock;
    int m_requestLockFd = -1;
    QStringList m_earlier;
    bool m_kept = false;
};

// The size of the store's newest picture, the one the latest set saved;
// nothing when the store holds none.
std::optional<QSize> NewestWallpaperSize();
