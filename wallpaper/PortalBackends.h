#pragma once

#include <QString>
#include <QStringList>

// Whether a desktop portal backend made for one of `desktops` (the names of
// XDG_CURRENT_DESKTOP, compared without case) offers the wallpaper interface,
// as its .portal file declares in its Interfaces and UseIn lines. The
// frontend falls back to a backend of another desktop when none is made for
// this one, and that backend sets its own desktop's background, not this
// one's: only a backend of this desktop's own is worth asking.
bool OwnPortalOffersWallpaper(const QStringList &desktops);
