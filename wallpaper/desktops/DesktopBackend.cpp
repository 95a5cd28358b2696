#include "wallpaper/desktops/DesktopBackend.h"

QList<PictureRequest> OnePicture(const TWallpaperJob &job, const std::function<QSize()> &measure)
{
    if (job.SizeChosen)
        return {PictureRequest{job.Picture.Size, {}, {}}};
    return {PictureRequest{job.PrimaryScreen ? *job.PrimaryScreen : measure(), {}, {}}};
}
