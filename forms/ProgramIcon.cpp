/*
 * Paints the fill through a canvas over a square image, with the fill spanning exactly that
 * square.
 */
#include "forms/ProgramIcon.h"

#include "painter/FillPainter.h"
#include "widgets/ImageCanvas.h"

QImage ProgramIconImage(int side)
{
    constexpr TColor Orange = RGBColor(255, 128, 0);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    TImageCanvas canvas(image);
    PaintFill(canvas, TFillSettings{Orange, clBlue, fkTopLeft}, side, side, side, side);
    return image;
}
