#include "wallpaper/ScreenPicture.h"

#include "painter/FillPainter.h"
#include "painter/FillRaster.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <memory>

RowSource ScreenPictureRows(const TFillSettings &fill, QSize size, bool framed)
{
    const int width = size.width();
    const int height = size.height();
    auto raster = std::make_shared<const FillRaster>(fill, width, height, width, height, width);
    return [raster, width, height, framed](int y, Rgb32 *row) {
        std::fill(row, row + width, MakeRgb32(255, 255, 255));
        raster->paintRow(y, row);
        if (!framed)
            return;
        // The frame drawn on a canvas that holds just this row.
        TCanvas canvas(PixelBand{row, width, 1, width, y});
        DrawFrame(canvas, width, height);
    };
}
