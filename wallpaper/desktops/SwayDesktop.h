#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>

// sway, and the compositors that speak its IPC: swaybg on every output.
std::unique_ptr<DesktopBackend> MakeSwayDesktop(DesktopSession &session);
