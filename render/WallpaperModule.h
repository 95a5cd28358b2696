#pragma once

#include "wallpaper/Wallpaper.h"

// corvel-render keeps the desktop background's code in a module of its own,
// loaded only for --set-wallpaper and --size screen: Qt D-Bus and the X
// libraries that code needs then cost nothing to a run that only writes a
// picture. The module exports one function, which gives these.
struct TWallpaperFunctions {
    TWallpaperResult (*SetWallpaper)(const TWallpaperJob &job);
    QSize (*PrimaryScreenSize)();
};

extern "C" const TWallpaperFunctions *corvel_wallpaper_functions();
