/*
 * Answers from environment variables and .portal files alone, without asking the bus. Each
 * folder's files are read in turn, and the first one that lists the wallpaper interface and also
 * names one of the given desktops settles it. Files that cannot be opened are passed over.
 */
#include "wallpaper/PortalBackends.h"

#include <QDir>
#include <QFile>

namespace {

// The folders where the frontend looks for its backends' .portal files.
QStringList portalFolders()
{
    // This folder replaces the data directories; it is not added to them.
    const QString chosen = qEnvironmentVariable("XDG_DESKTOP_PORTAL_DIR");
    if (!chosen.isEmpty())
        return {chosen};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    // "/usr/share" gives "/usr/share/xdg-desktop-portal/portals". A folder that does not exist
    // simply lists no files later.
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/xdg-desktop-portal/portals");
    return folders;
}

// The ';'-separated values of `key` in the [portal] group of a .portal file.
QStringList valuesOf(const QByteArray &file, const QByteArray &key)
{
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // The '=' is part of the match, so a longer key that begins alike is not taken.
        // "UseIn=gnome;" gives one value, "gnome".
        if (trimmed.startsWith(key + '='))
            return QString::fromUtf8(trimmed.mid(key.size() + 1)).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

bool OwnPortalOffersWallpaper(const QStringList &desktops)
{
    for (const QString &folder : portalFolders()) {
        for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.portal")}, QDir::Files)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            if (!valuesOf(text, "Interfaces").contains(QStringLiteral("org.freedesktop.impl.portal.Wallpaper")))
                continue;
            for (const QString &useIn : valuesOf(text, "UseIn")) {
                if (desktops.contains(useIn, Qt::CaseInsensitive))
                    return true;
            }
        }
    }
    return false;
}
