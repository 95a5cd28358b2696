/*
 * Splits the canvas's rows among threads, each painting its share through a canvas of its own.
 */
#include "forms/PictureOnThreads.h"

#include "platform/RowBands.h"

void PaintPictureOnThreads(TCanvas &canvas, const PictureDescription &picture)
{
    const PixelBand &band = canvas.Band();
    RunOnRowBands(band.height, [&](int first, int count) {
        if (count == band.height) {
            PaintPicture(canvas, picture);
            return;
        }
        PixelBand rows = band;
        rows.pixels = band.row(first);
        rows.height = count;
        // Counts from the whole picture's top: 100 plus a first of 50 gives 150.
        rows.firstRow = band.firstRow + first;
        TCanvas part(rows);
        PaintPicture(part, picture);
    });
}
