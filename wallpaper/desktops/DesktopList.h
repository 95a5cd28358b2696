#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>
#include <vector>

// Every desktop's backend, in the order they are asked whether they run: a
// portal made for the desktop first, then each desktop's own means, the X
// root window last, for the window managers that leave it to others.
std::vector<std::unique_ptr<DesktopBackend>> DesktopBackends(DesktopSession &session);
