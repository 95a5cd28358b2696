/*
 * Hands out the module's functions as one static table through an unmangled exported symbol.
 */
#include "module/WallpaperModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const TWallpaperFunctions *corvel_wallpaper_functions()
{
    static constexpr TWallpaperFunctions functions{&SetWallpaper, &PrimaryScreenSize, &WaylandOutputs};
    return &functions;
}
