#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>

// Xfce: xfdesktop's backgrounds in xfconf, over D-Bus.
std::unique_ptr<DesktopBackend> MakeXfceDesktop(DesktopSession &session);
