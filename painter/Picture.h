#pragma once

#include "painter/FillRows.h"
#include "painter/FillSettings.h"
#include "painter/Smoothing.h"
#include "platform/BmpFile.h"
#include "platform/Canvas.h"

#include <QSize>

// One picture, as every front end makes it: the fill, the picture's size
// (which is also the straight kinds' extent and the frame's far corner), the
// outer size the corner kinds spread their ramp over, whether the bevel
// frame is drawn, and how smooth the ramp is.
struct PictureDescription {
    TFillSettings Fill;
    QSize Size{1920, 1080};
    QSize Outer{1920, 1080};
    bool Frame = true;
    TSmoothing Smoothing;
};

// The picture's rows: each starts white, takes the fill, then the part of
// the bevel frame that falls on it. A row may hold only the picture's first
// columns; rows can be made in any order.
class PictureRows {
public:
    // rowWidth: how many of the picture's columns a row holds, all by
    // default. Fails as the painter does when the kind's extent is 0.
    explicit PictureRows(const PictureDescription &picture, int rowWidth = -1);

    // Paints picture row y, every pixel of it.
    void paintRow(int y, Rgb32 *row, FillRaster::Stores stores = FillRaster::Stores::Cached) const;

private:
    PictureDescription m_picture;
    int m_rowWidth;
    FillRows m_fill;
};

// The picture the main window shows of `picture`'s fill, frame and
// smoothing when its client area is `size` and its outer size the same, as
// with the title bar hidden on a whole screen.
PictureDescription ScreenPicture(PictureDescription picture, QSize size);

// The picture's rows for the BMP and PNG writers; the source keeps what it
// needs. Fails as PictureRows does.
RowSource PictureRowSource(const PictureDescription &picture);

// Paints every pixel of the canvas's band as that part of the picture (its
// top-left corner when the band is smaller).
void PaintPicture(TCanvas &canvas, const PictureDescription &picture);
