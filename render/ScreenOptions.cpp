#include "render/ScreenOptions.h"

#include "module/WallpaperModule.h"
#include "render/RenderArguments.h"

std::optional<RenderExit> RunScreenOptions(const RenderArguments &command, TRenderJob &job)
{
    if (command.setWallpaper()) {
        TWallpaperJob wallpaperJob;
        wallpaperJob.Picture = job.Picture;
        wallpaperJob.SizeChosen = command.sizeChosen();
        return WallpaperModule().SetWallpaper(wallpaperJob) == TWallpaperResult::Set ? RenderDone : RenderCancelled;
    }
    if (command.sizeFromScreen()) {
        job.Picture.Size = WallpaperModule().PrimaryScreenSize();
        if (!command.outerGiven())
            job.Picture.Outer = job.Picture.Size;
    }
    return std::nullopt;
}
