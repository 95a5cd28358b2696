/*
 * Paints a fill as finished rows, then sets the pen as if its lines had been drawn one by one.
 * PaintFill has FillRows work out the pixels and PaintBand walk the canvas's band. DrawFrame, by
 * contrast, draws real lines with the pen.
 */
#include "painter/FillPainter.h"

#include "painter/FillRows.h"

namespace {

// Where the last line of the fill ends, which is where the pen is left.
QPoint lastLineEnd(TFillKind kind, qint64 e, int sw, int sh, int dw, int dh)
{
    switch (kind) {
    case fkVertical:
        return QPoint(sw, int(e));
    case fkHorizontal:
        return QPoint(int(e), sh);
    case fkTopLeft:
    case fkTopRight:
        return QPoint(dw, int(e));
    case fkBottomLeft:
        // With dh = 60 and e = 100 the horizontal lines run out at step 60, so the last line is
        // the vertical one at 100, ending at row 0.
        return dh - e >= 0 ? QPoint(dw, int(dh - e)) : QPoint(int(e), 0);
    default:
        return dh - e >= 0 ? QPoint(dw, int(dh - e)) : QPoint(int(dw - e), 0);
    }
}

} // namespace

void PaintFill(TCanvas &Canvas, const TFillSettings &Fill, int SW, int SH, int DW, int DH)
{
    Canvas.Pen.Width = 2;

    const PixelBand &band = Canvas.Band();
    const FillRows rows(Fill, SW, SH, DW, DH, band.width);
    const FillRaster &raster = rows.raster();
    // The pen width has already changed by now, but its colour and position stay as they were.
    if (raster.extent() < 0)
        return;
    PaintBand(band, [&rows](qint64 y, Rgb32 *row, FillRaster::Stores stores) { rows.paintRow(y, row, stores); });

    Canvas.Pen.Color = raster.ramp().colorAt(raster.extent());
    const QPoint end = lastLineEnd(PaintedKind(Fill.Orientation), raster.extent(), SW, SH, DW, DH);
    Canvas.MoveTo(end.x(), end.y());
}

void DrawFrame(TCanvas &Canvas, int FW, int FH)
{
    Canvas.Pen.Color = clBtnShadow;
    Canvas.Pen.Width = 2;
    Canvas.MoveTo(0, FH);
    Canvas.LineTo(0, 0);
    Canvas.LineTo(FW, 0);
    Canvas.Pen.Color = clWhite;
    Canvas.LineTo(FW, FH);
    Canvas.LineTo(0, FH);
}
