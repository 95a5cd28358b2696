/*
 * Sets up one raster for the whole picture and returns a source that starts each row, paints the
 * fill on it and applies the frame step last.
 */
#include "wallpaper/ScreenPicture.h"

#include "painter/FillPainter.h"
#include "painter/FillRaster.h"

#include <memory>

RowSource ScreenPictureRows(const TFillSettings &fill, QSize size, bool framed)
{
    const int width = size.width();
    const int height = size.height();
    auto raster = std::make_shared<const FillRaster>(fill, width, height, width, height, width);
    return [raster, width, height, framed](int y, Rgb32 *row) {
        StartPictureRow(row, width);
        raster->paintRow(y, row);
        FinishPictureRow(row, y, width, height, framed);
    };
}
