/*
 * Carries out the options that need the screen, either ending the command with the background set
 * or filling in the job's size.
 */
#include "render/ScreenOptions.h"

#include "module/WallpaperModule.h"
#include "render/RenderArguments.h"
#include "store/WallpaperHeadStart.h"

std::optional<RenderExit> RunScreenOptions(const RenderArguments &command, TRenderJob &job)
{
    if (command.setWallpaper()) {
        TWallpaperJob wallpaperJob;
        wallpaperJob.Picture = job.Picture;
        wallpaperJob.SizeChosen = command.sizeChosen();
        // Its file is begun while the background's module loads.
        WallpaperHeadStart headStart(wallpaperJob.Picture, wallpaperJob.SizeChosen);
        // The job holds only a pointer, so headStart has to live until SetWallpaper returns, as it
        // does in this block.
        wallpaperJob.HeadStart = &headStart;
        return WallpaperModule().SetWallpaper(wallpaperJob) == TWallpaperResult::Set ? RenderDone : RenderCancelled;
    }
    if (command.sizeFromScreen()) {
        // Replaces the default size that job() left here.
        job.Picture.Size = WallpaperModule().PrimaryScreenSize();
        if (!command.outerGiven())
            job.Picture.Outer = job.Picture.Size;
    }
    return std::nullopt;
}
