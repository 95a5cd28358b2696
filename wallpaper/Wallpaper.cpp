#include "wallpaper/Wallpaper.h"

#include "painter/Picture.h"
#include "platform/PngFile.h"
#include "settings/ProgramDir.h"
#include "wallpaper/ScreenLayout.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/WallpaperPortal.h"
#include "wallpaper/XDisplay.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

// The background's file takes turns between two names, so that a desktop
// that is handed the same name again still sees a new picture, and the file
// the desktop shows now is never touched until the new one has been taken.
const std::array<QString, 2> WallpaperNames = {QStringLiteral("wallpaper-1.png"), QStringLiteral("wallpaper-2.png")};

// The new background's file, saved when made; removed again unless kept.
class WallpaperFile {
public:
    WallpaperFile(QSize size, const RowSource &rows)
    {
        MakeDataDir();
        const QString first = DataDir() + WallpaperNames[0];
        const QString second = DataDir() + WallpaperNames[1];
        // The name not in use, or the older of the two.
        const bool secondIsFree = QFileInfo::exists(first)
                                  && (!QFileInfo::exists(second)
                                      || QFileInfo(second).lastModified() < QFileInfo(first).lastModified());
        m_path = secondIsFree ? second : first;
        m_other = secondIsFree ? first : second;
        try {
            SavePngFile(m_path, size.width(), size.height(), rows);
        } catch (const Exception &error) {
            throw EWallpaperError(QStringLiteral("the picture could not be saved: %1").arg(error.Message()));
        }
        m_saved = true;
    }
    ~WallpaperFile()
    {
        if (m_saved && !m_kept)
            QFile::remove(m_path);
    }
    WallpaperFile(const WallpaperFile &) = delete;
    WallpaperFile &operator=(const WallpaperFile &) = delete;

    const QString &path() const { return m_path; }

    // The desktop has taken the file: the previous one goes.
    void keep()
    {
        m_kept = true;
        QFile::remove(m_other);
    }

private:
    QString m_path;
    QString m_other;
    bool m_saved = false;
    bool m_kept = false;
};

// The rows of the picture the main window shows for the job's fill when its
// client area is `size` and its outer size is the same, as with the title
// bar hidden on a whole screen.
RowSource screenPictureRows(const TWallpaperJob &job, QSize size)
{
    return PictureRowSource(TPicture{job.Fill, size, size, job.Frame, job.Smoothing});
}

TWallpaperResult setThroughPortal(WallpaperPortal &portal, const TWallpaperJob &job)
{
    const QSize size = job.Size ? *job.Size : job.PrimaryScreen ? *job.PrimaryScreen : PrimaryScreenSize();
    WallpaperFile file(size, screenPictureRows(job, size));
    if (!portal.setWallpaperFile(file.path(), job.ParentWindow))
        return TWallpaperResult::Cancelled;
    file.keep();
    return TWallpaperResult::Set;
}

TWallpaperResult setOnRootWindow(const TWallpaperJob &job)
{
    XDisplay display;
    const ScreenLayout layout = display.layout();
    const auto pictureOf = [&job](QSize size) { return screenPictureRows(job, size); };
    WallpaperFile file(layout.Root, RootPictureRows(layout, pictureOf, job.Size));
    display.setRootPicture(RootPictureRows(layout, pictureOf, job.Size));
    file.keep();
    return TWallpaperResult::Set;
}

} // namespace

TWallpaperResult SetWallpaper(const TWallpaperJob &job)
{
    try {
        WallpaperPortal portal;
        if (portal.unavailableReason().isEmpty())
            return setThroughPortal(portal, job);
        const QString notX11 = XDisplay::NotX11Reason();
        if (!notX11.isEmpty())
            throw EWallpaperError(QStringLiteral("%1, and the root window's background cannot be set: %2")
                                      .arg(portal.unavailableReason(), notX11));
        return setOnRootWindow(job);
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("Cannot set the desktop background: %1").arg(error.Message()));
    }
}

QSize PrimaryScreenSize()
{
    try {
        return XDisplay().layout().primarySize();
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("the screen's size cannot be found out: %1").arg(error.Message()));
    }
}
