#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// What a desktop portal backend's .portal file declares: the interfaces it
// serves and the desktops it is made for.
struct PortalBackend {
    QStringList Interfaces;
    QStringList UseIn;
};

// Larger than any .portal file; a larger one is not read.
inline constexpr qsizetype MaxPortalFileBytes = 64 * 1024;

// The [portal] group of a .portal file's contents, read as the frontend
// reads it (a GLib key file, lists separated by ';'); nothing when it is not
// a key file with that group.
std::optional<PortalBackend> ParsePortalFile(QByteArrayView contents);

// Whether a desktop portal backend made for `desktop` (the first name of
// XDG_CURRENT_DESKTOP, the desktop that runs, compared without case) offers
// the wallpaper interface. The frontend falls back to a backend of another
// desktop when none is made for this one, and that backend sets its own
// desktop's background, not this one's: only a backend of this desktop's own
// is worth asking. A desktop's later names are those it borrows from
// (Budgie:GNOME), whose backends would do just that. Only regular files up
// to MaxPortalFileBytes are read.
bool OwnPortalOffersWallpaper(const QString &desktop);
