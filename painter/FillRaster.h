#pragma once

#include "painter/FillSettings.h"
#include "painter/GradientRamp.h"
#include "platform/Canvas.h"

#include <functional>
#include <vector>

// The final pixels of a fill, row by row, without drawing its lines one by one.
//
// The fill draws, for each step i, a vertical line, a horizontal line or both
// (vertical first), with a 2-pixel pen under the canvas's line rule: a line at
// position p covers the pixel columns or rows p-1 and p. A pixel therefore ends
// with the colour of the latest line that covers it, and that is found per
// column (for the vertical family) and per row (for the horizontal one). Any
// band of rows can be painted on its own; pixels no line covers are left as
// they are.
class FillRaster {
public:
    // What the pixels of step i are painted with: by default the ramp's colour,
    // but any 32-bit value per step can be laid out by the same rules.
    using StepPixel = std::function<Rgb32(qint64 step)>;

    // Fails as GradientRamp does when the kind's extent is 0, before asking
    // stepPixel anything.
    FillRaster(const TFillSettings &fill, int sw, int sh, int dw, int dh, int imageWidth, StepPixel stepPixel = {});

    // The extent E of the kind: the fill has the steps 0..E (none when E < 0).
    static qint64 extentOf(TFillKind kind, int sw, int sh, int dw);
    qint64 extent() const { return m_extent; }
    const GradientRamp &ramp() const { return m_ramp; }

    // How paintRow writes pixels: through the caches, or around them, for a
    // picture too large to stay there, whose rows would otherwise be read in
    // from memory only to be painted over. Streamed rows are complete for
    // other threads after finishStreamedRows.
    enum class Stores { Cached, Streamed };

    // Paints picture row y into row, which holds imageWidth pixels.
    void paintRow(qint64 y, Rgb32 *row, Stores stores = Stores::Cached) const;
    static void finishStreamedRows();
    // How a band is best painted: around the caches when it is large and its
    // memory was written before.
    static Stores storesFor(const PixelBand &band);
    // Whether paintRow(y) paints every pixel of the row.
    bool coversRow(qint64 y) const;

private:
    // One family of parallel lines: step i's line lies at origin + direction * i
    // for the steps 0..lastStep and runs over [spanBegin, spanEnd) along its length.
    struct LineFamily {
        bool present = false;
        qint64 origin = 0;
        int direction = 1;
        qint64 lastStep = -1;
        qint64 spanBegin = 0;
        qint64 spanEnd = 0;

        // The latest step whose line covers pixel row or column c, or -1.
        qint64 latestStepAt(qint64 c) const;
        bool spans(qint64 c) const { return c >= spanBegin && c < spanEnd; }
    };

    static LineFamily family(qint64 origin, int direction, qint64 lastStep, qint64 spanTo);
    Rgb32 pixelAt(qint64 step) const { return m_stepPixel ? m_stepPixel(step) : m_ramp.rgbAt(step); }

    qint64 m_extent;
    GradientRamp m_ramp;
    StepPixel m_stepPixel;
    int m_width;
    LineFamily m_vertical;
    LineFamily m_horizontal;
    // Per picture column: the latest vertical step covering it (-1 for none)
    // and its pixel; the covered columns form the range [m_coveredBegin, m_coveredEnd).
    std::vector<qint64> m_columnStep;
    std::vector<Rgb32> m_columnColor;
    qint64 m_coveredBegin = 0;
    qint64 m_coveredEnd = 0;
};

// Paints every row of band with paintRow(picture row, its pixels, stores).
template <typename RowPainter>
void PaintBand(const PixelBand &band, RowPainter &&paintRow)
{
    const FillRaster::Stores stores = FillRaster::storesFor(band);
    for (int y = 0; y < band.height; ++y)
        paintRow(qint64(band.firstRow) + y, band.row(y), stores);
    if (stores == FillRaster::Stores::Streamed)
        FillRaster::finishStreamedRows();
}
