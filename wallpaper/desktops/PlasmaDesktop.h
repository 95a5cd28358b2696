#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>

// KDE Plasma: its shell's scripts (org.kde.plasmashell), every desktop of
// every screen and activity.
std::unique_ptr<DesktopBackend> MakePlasmaDesktop(DesktopSession &session);
