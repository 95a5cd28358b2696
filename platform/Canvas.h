#pragma once

#include "platform/Color.h"

#include <QImage>
#include <QPoint>

enum class TPenMode { pmCopy };
enum class TPenStyle { psSolid, psInsideFrame };

struct TPen {
    int Width = 1;
    TPenMode Mode = TPenMode::pmCopy;
    TPenStyle Style = TPenStyle::psSolid;
    TColor Color = clBlack;
};

// Draws with a pen on a 32-bit image that it does not own.
//
// Line rule (the flat-cap rule of Qt's rasteriser, kept for every pen width):
// a line from a to b along an axis covers the pixels [min, max) along the
// axis, so its end point is not painted, and Width pixels across it, starting
// Width / 2 pixels before the nominal line: a 2-pixel horizontal line at y
// covers rows y-1 and y, a vertical one at x covers columns x-1 and x.
// Whatever falls outside the image is clipped silently. Only lines along the
// axes are drawn; the painter draws no others.
//
// The image may hold only a band of the picture: its row 0 is picture row
// firstRow, and lines are clipped to the band.
class TCanvas {
public:
    explicit TCanvas(QImage &image, int firstRow = 0);

    TPen Pen;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_pos; }
    QImage &Image() { return *m_image; }
    int FirstRow() const { return m_firstRow; }

private:
    void fillRect(qint64 left, qint64 top, qint64 right, qint64 bottom, QRgb colour);

    QImage *m_image;
    int m_firstRow;
    QPoint m_pos;
};
