#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>

// The X root window's background, for window managers that leave it to
// others: a pixmap over the whole virtual screen.
std::unique_ptr<DesktopBackend> MakeXRootDesktop(DesktopSession &session);
