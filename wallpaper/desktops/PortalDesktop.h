#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>

// The desktop portal's wallpaper interface, where a portal backend made for
// this desktop offers it.
std::unique_ptr<DesktopBackend> MakePortalDesktop(DesktopSession &session);
