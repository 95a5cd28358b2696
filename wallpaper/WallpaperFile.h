#pragma once

#include "platform/BmpFile.h"

#include <QSize>
#include <QString>
#include <QStringList>

// A new background's file in DataDir(), saved when made and removed again
// unless kept. Each file has a name no other file there and no request of
// this program still waiting has (wallpaper-N.png, the lowest N free), so a
// request never touches the file the desktop shows now, nor the file of a
// request still waiting for the desktop's answer.
class WallpaperFile {
public:
    // Fails with EWallpaperError when the picture cannot be saved.
    WallpaperFile(QSize size, const RowSource &rows);
    ~WallpaperFile();
    WallpaperFile(const WallpaperFile &) = delete;
    WallpaperFile &operator=(const WallpaperFile &) = delete;

    const QString &path() const { return m_path; }

    // The desktop has taken the file: the earlier backgrounds' files go,
    // except those of requests still waiting and those in stillNamed, which
    // a desktop's settings still name.
    void keep(const QStringList &stillNamed);

private:
    QString m_path;
    bool m_kept = false;
};
