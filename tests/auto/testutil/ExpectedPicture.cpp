/*
 * Renders pictures into 32-bit images by two routes: a fill and optional frame drawn on a canvas,
 * or rows taken one at a time from PictureRows.
 */
#include "testutil/ExpectedPicture.h"

#include "painter/FillPainter.h"
#include "widgets/ImageCanvas.h"

QImage ExpectedPicture(const TFillSettings &fill, QSize size, QSize outer, bool framed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    TImageCanvas canvas(image);
    PaintFill(canvas, fill, size.width(), size.height(), outer.width(), outer.height());
    if (framed)
        DrawFrame(canvas, size.width(), size.height());
    return image;
}

QImage PictureImage(const PictureDescription &picture, QSize size)
{
    // QSize() is invalid and so selects picture.Size; QSize(0, 0) counts as valid and does not.
    QImage image(size.isValid() ? size : picture.Size, QImage::Format_RGB32);
    const PictureRows rows(picture, image.width());
    for (int y = 0; y < image.height(); ++y)
        rows.paintRow(y, reinterpret_cast<Rgb32 *>(image.scanLine(y)));
    return image;
}
