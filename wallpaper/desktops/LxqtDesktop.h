#pragma once

#include "wallpaper/desktops/FileManagerDesktop.h"

#include <memory>

// LXQt: pcmanfm-qt's desktop, over its D-Bus interface.
std::unique_ptr<DesktopBackend> MakeLxqtDesktop(DesktopSession &session);

// The picture pcmanfm-qt's settings.conf names, a file in Qt's INI format.
FileManagerWallpaper ParseLxqtSettings(const QByteArray &contents);
