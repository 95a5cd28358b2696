// GLib before Qt: its headers use names that Qt defines as keywords.
#include <glib.h>

#include "wallpaper/PortalBackends.h"

#include "wallpaper/PeerFile.h"

#include <QDir>

#include <memory>

namespace {

const QString WallpaperBackendInterface = QStringLiteral("org.freedesktop.impl.portal.Wallpaper");

// The folders where the frontend looks for its backends' .portal files.
QStringList portalFolders()
{
    // When set, this folder replaces the search through the data folders instead of adding to it.
    const QString chosen = qEnvironmentVariable("XDG_DESKTOP_PORTAL_DIR");
    if (!chosen.isEmpty())
        return {chosen};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The XDG base directory defaults, used when the variable is unset or empty.
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    // "/a::/b" gives two folders, one under /a and one under /b.
    for (const QString &dir : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/xdg-desktop-portal/portals");
    return folders;
}

struct KeyFileFree {
    void operator()(GKeyFile *keys) const { g_key_file_free(keys); }
};

// A missing key gives an empty list: length stays 0, and g_strfreev accepts null.
QStringList listOf(GKeyFile *keys, const char *key)
{
    gsize length = 0;
    gchar **values = g_key_file_get_string_list(keys, "portal", key, &length, nullptr);
    QStringList list;
    for (gsize i = 0; i < length; ++i) {
        // Empty entries are left out, so "a;;b" gives a and b.
        if (*values[i])
            list << QString::fromUtf8(values[i]);
    }
    g_strfreev(values);
    return list;
}

} // namespace

// A group without one of the two keys still counts as a backend, with that list empty.
std::optional<PortalBackend> ParsePortalFile(QByteArrayView contents)
{
    const std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
    if (!g_key_file_load_from_data(keys.get(), contents.data(), gsize(contents.size()), G_KEY_FILE_NONE, nullptr)
        || !g_key_file_has_group(keys.get(), "portal"))
        return std::nullopt;
    return PortalBackend{listOf(keys.get(), "Interfaces"), listOf(keys.get(), "UseIn")};
}

// Reads the folders afresh on each call and stops at the first backend that fits.
bool OwnPortalOffersWallpaper(const QString &desktop)
{
    if (desktop.isEmpty())
        return false;
    for (const QString &folder : portalFolders()) {
        // System also lists special files such as pipes; ReadPeerFile turns those down.
        for (const QFileInfo &info : QDir(folder).entryInfoList({QStringLiteral("*.portal")}, QDir::Files | QDir::System)) {
            const std::optional<QByteArray> contents = ReadPeerFile(info.filePath(), MaxPortalFileBytes);
            const std::optional<PortalBackend> backend = contents ? ParsePortalFile(*contents) : std::nullopt;
            // Both must hold in the same file. One that cannot be read or parsed is passed over
            // and the search goes on.
            if (backend && backend->Interfaces.contains(WallpaperBackendInterface)
                && backend->UseIn.contains(desktop, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
