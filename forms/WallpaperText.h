#pragma once

#include <QString>

class EWallpaperError;

// What the wallpaper item tells the user when the background was not set, in
// the program's language.
QString WallpaperFailureText(const EWallpaperError &error);
