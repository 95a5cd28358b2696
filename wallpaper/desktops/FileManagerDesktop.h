#pragma once

#include "platform/FolderLock.h"
#include "wallpaper/desktops/DesktopBackend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The picture a file manager's desktop keeps in its settings: the file and
// how it is fitted to the screen, in the file manager's own words.
struct FileManagerWallpaper {
    QString File;
    QString Mode;
    // Whether its fill mode covers all monitors together, as one, rather
    // than each monitor on its own.
    bool Spanned = false;
};

// How one file manager draws the desktop: pcmanfm-qt's (LXQt) or pcmanfm's
// (LXDE).
struct FileManagerTraits {
    // How the list of what was tried names it.
    const char *Shown;
    // Its desktops' names in XDG_CURRENT_DESKTOP.
    QStringList Names;
    // Its executable, and the WM_CLASS class of its desktop window.
    QString Program;
    QString WindowClass;
    // Its settings under the configuration folders, %1 the profile.
    QString SettingsFile;
    // Its mode that fills the desktop: the picture has the size of what it
    // fills (a monitor, or all of them when spanned), so it is shown pixel
    // for pixel.
    QString FillMode;
    // Whether it writes its settings a moment after it shows the picture,
    // rather than before it answers.
    bool WritesLater;
};

// The profile the file manager runs with, from its command line
// (--profile NAME, -p NAME): "default" when it names none.
QString FileManagerProfile(const QStringList &commandLine);

// A file manager that draws the desktop in a window of its own and keeps
// the picture's name in its settings file, for the profile it runs with; it
// runs while that window is shown.
class FileManagerDesktop : public DesktopBackend {
public:
    FileManagerDesktop(DesktopSession &session, const FileManagerTraits &traits);

    QString name() const override;
    Presence presence() override;
    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override;
    ShownBackground shown() override;
    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &job) override;
    void confirm(const QList<HandedPicture> &pictures) override;
    void restore(const ShownBackground &before) override;

    static constexpr qsizetype MaxSettingsBytes = 1024 * 1024;

protected:
    // What the settings file's contents name.
    virtual FileManagerWallpaper parse(const QByteArray &settings) const = 0;
    // Hands the picture to the running file manager, by its own interface.
    virtual void show(const FileManagerWallpaper &wallpaper) = 0;

    DesktopSession &session() const { return m_session; }
    const QString &profile() const { return m_profile; }

private:
    // The file manager's settings as it keeps them now, naming no picture
    // when there are none yet.
    FileManagerWallpaper stored() const;
    // Under the configuration folders, and where the user's own is.
    QString settingsFile() const;
    QString userSettingsFile() const;

    DesktopSession &m_session;
    const FileManagerTraits &m_traits;
    QString m_profile = QStringLiteral("default");
    // Held from the hand-over until it is read back, for a file manager
    // that writes later: it writes only the last of several pictures given
    // at once, and the others would wait in vain.
    std::optional<FolderLock> m_handing;
};
