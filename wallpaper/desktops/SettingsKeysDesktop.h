#pragma once

#include "wallpaper/desktops/DesktopBackend.h"

#include <memory>
#include <optional>

// The desktops that keep their background in GSettings keys of their own:
// GNOME (and Budgie and Unity, built on its settings), Cinnamon and MATE.
std::unique_ptr<DesktopBackend> MakeGnomeDesktop(DesktopSession &session);
std::unique_ptr<DesktopBackend> MakeCinnamonDesktop(DesktopSession &session);
std::unique_ptr<DesktopBackend> MakeMateDesktop(DesktopSession &session);

// The files GNOME's background keys name now, for a set through a portal
// that writes them: nullopt unless the session is GNOME's (or built on its
// settings) and something stores the keys here.
std::optional<QStringList> GnomeBackgroundFiles(const DesktopSession &session);
