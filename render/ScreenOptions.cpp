#include "render/ScreenOptions.h"

#include "render/RenderArguments.h"
#include "wallpaper/Wallpaper.h"

std::optional<RenderExit> RunScreenOptions(const RenderArguments &command, TRenderJob &job)
{
    if (command.setWallpaper()) {
        TWallpaperJob wallpaper;
        wallpaper.Fill = job.Fill;
        wallpaper.Frame = job.Frame;
        if (command.sizeChosen())
            wallpaper.Size = job.Size;
        return SetWallpaper(wallpaper) == TWallpaperResult::Set ? RenderDone : RenderCancelled;
    }
    if (command.sizeFromScreen()) {
        job.Size = PrimaryScreenSize();
        if (!command.outerGiven())
            job.Outer = job.Size;
    }
    return std::nullopt;
}
