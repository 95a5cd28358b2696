#pragma once

#include "screens/WaylandOutput.h"
#include "wallpaper/Wallpaper.h"

#include <QSize>

// The desktop background's code is a module of its own, which both programs
// load only when they first need it: Qt D-Bus, GIO and the X and Wayland
// client libraries that code brings then cost nothing to a start-up or a run
// that only writes a picture. The module exports one function,
// which gives these.
struct TWallpaperFunctions {
    TWallpaperResult (*SetWallpaper)(const TWallpaperJob &job);
    QSize (*PrimaryScreenSize)();
    std::vector<WaylandOutput> (*WaylandOutputs)();
};

extern "C" const TWallpaperFunctions *corvel_wallpaper_functions();

// The module's functions, the module loaded on the first call from beside the
// program (a build, or a copy run from its own folder), else from the
// installed library folder. Fails with EWallpaperError.
const TWallpaperFunctions &WallpaperModule();
