#include "forms/ProgramIcon.h"

#include "painter/FillPainter.h"
#include "platform/ui/Bitmap.h"

QImage ProgramIconImage()
{
    constexpr int Side = 32;
    constexpr TColor Orange = RGBColor(255, 128, 0);
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::white);
    TImageCanvas canvas(image);
    PaintFill(canvas, TFillSettings{Orange, clBlue, fkTopLeft}, Side, Side, Side, Side);
    return image;
}
