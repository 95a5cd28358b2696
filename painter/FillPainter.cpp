#include "painter/FillPainter.h"

#include "painter/FillRaster.h"

#include <algorithm>

namespace {

// A band of more bytes than this, in memory written before, is painted
// around the processor's caches (FillRaster::Stores): at the size of a large
// screen, in a window, that takes about half the time.
constexpr qsizetype StreamedBandBytes = 16 * 1024 * 1024;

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
        return dh - e >= 0 ? QPoint(dw, int(dh - e)) : QPoint(int(e), 0);
    default:
        return dh - e >= 0 ? QPoint(dw, int(dh - e)) : QPoint(int(dw - e), 0);
    }
}

} // namespace

void PaintFill(TCanvas &Canvas, const TFillSettings &Fill, int SW, int SH, int DW, int DH)
{
    Canvas.Pen.Width = 2;
    Canvas.Pen.Mode = TPenMode::pmCopy;
    Canvas.Pen.Style = TPenStyle::psInsideFrame;

    const PixelBand &band = Canvas.Band();
    const FillRaster raster(Fill, SW, SH, DW, DH, band.width);
    if (raster.extent() < 0)
        return;
    const bool streamed =
        !band.fresh && qsizetype(band.height) * band.stride * qsizetype(sizeof(Rgb32)) > StreamedBandBytes;
    const FillRaster::Stores stores = streamed ? FillRaster::Stores::Streamed : FillRaster::Stores::Cached;
    for (int y = 0; y < band.height; ++y)
        raster.paintRow(qint64(y) + band.firstRow, band.row(y), stores);
    if (streamed)
        FillRaster::finishStreamedRows();

    Canvas.Pen.Color = raster.ramp().colorAt(raster.extent());
    const QPoint end = lastLineEnd(PaintedKind(Fill.Orientation), raster.extent(), SW, SH, DW, DH);
    Canvas.MoveTo(end.x(), end.y());
}

bool FillCoversPicture(const TFillSettings &Fill, int SW, int SH, int DW, int DH, int Width, int Height)
{
    if (FillRaster::extentOf(Fill.Orientation, SW, SH, DW) <= 0)
        return false;
    const FillRaster raster(Fill, SW, SH, DW, DH, Width);
    for (int y = 0; y < Height; ++y)
        if (!raster.coversRow(y))
            return false;
    return true;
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

void StartPictureRow(Rgb32 *row, int width)
{
    std::fill(row, row + width, MakeRgb32(255, 255, 255));
}

void FinishPictureRow(Rgb32 *row, int y, int width, int height, bool framed)
{
    if (!framed)
        return;
    TCanvas canvas(PixelBand{row, width, 1, width, y});
    DrawFrame(canvas, width, height);
}
