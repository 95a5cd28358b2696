#pragma once

#include "platform/Color.h"

#include <QPoint>

struct TPen {
    int Width = 1;
    TColor Color = clBlack;
};

// Rows of pixels that a canvas draws on and does not own: `height` rows of
// `width` pixels, each row `stride` pixels after the one before. They may
// hold only a band of the picture: row 0 is picture row firstRow.
struct PixelBand {
    Rgb32 *pixels = nullptr;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    int firstRow = 0;
    // Memory the system has just handed out and nothing has written yet:
    // the system zeroes each page in the caches on its first write, so it is
    // best written through them.
    bool fresh = false;

    Rgb32 *row(int y) const { return pixels + qsizetype(y) * stride; }
};

// Draws with a pen on a band of pixel rows.
//
// Line rule (the flat-cap rule of Qt's rasteriser, kept for every pen width):
// a line from a to b along an axis covers the pixels [min, max) along the
// axis, so its end point is not painted, and Width pixels across it, starting
// Width / 2 pixels before the nominal line: a 2-pixel horizontal line at y
// covers rows y-1 and y, a vertical one at x covers columns x-1 and x.
// Whatever falls outside the band is clipped silently. Only lines along the
// axes are drawn; the painter draws no others.
class TCanvas {
public:
    explicit TCanvas(const PixelBand &band);

    TPen Pen;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_pos; }
    const PixelBand &Band() const { return m_band; }

protected:
    void SetBand(const PixelBand &band) { m_band = band; }

private:
    void fillRect(qint64 left, qint64 top, qint64 right, qint64 bottom, Rgb32 colour);

    PixelBand m_band;
    QPoint m_pos;
};
