#pragma once

#include "wallpaper/desktops/FileManagerDesktop.h"

#include <memory>

// LXDE: pcmanfm's desktop, by its documented command pcmanfm --set-wallpaper.
std::unique_ptr<DesktopBackend> MakeLxdeDesktop(DesktopSession &session);

// The picture pcmanfm's desktop-items-0.conf names, a GLib key file.
FileManagerWallpaper ParseLxdeSettings(const QByteArray &contents);
