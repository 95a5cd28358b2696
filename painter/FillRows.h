#pragma once

#include "painter/Dither.h"
#include "painter/FillRaster.h"
#include "painter/Smoothing.h"

#include <optional>
#include <vector>

// The fill's pixels, row by row: the painter's lines, laid out by FillRaster,
// with each step coloured by the program's own ramp (sRGB, undithered), by
// the ramp mixed in another blend space and rounded, or dithered between the
// two 8-bit colours around its exact colour. Pixels no line covers are left
// as they are.
//
// Each step's colour is worked out once, up front; a row then costs a few
// passes over its pixels. Memory is that table (8 bytes a step) and a row of
// lift counts besides what FillRaster holds.
class FillRows {
public:
    // Fails as FillRaster does.
    FillRows(const TFillSettings &fill, int sw, int sh, int dw, int dh, int imageWidth, TSmoothing smoothing = {});
    // The rasters read the step table in place.
    FillRows(const FillRows &) = delete;
    FillRows &operator=(const FillRows &) = delete;

    const FillRaster &raster() const { return m_colours; }

    // Paints the fill over picture row y, which holds imageWidth pixels. A
    // dithered row is read back, so it is always written through the caches.
    void paintRow(qint64 y, Rgb32 *row, FillRaster::Stores stores = FillRaster::Stores::Cached) const;

private:
    // Each step's colour, rounded, or its lower colour and lifts; empty for
    // the program's own ramp, which FillRaster colours itself.
    std::vector<DitherLevels> m_steps;
    // The steps' colours; when dithering, their lower colours.
    FillRaster m_colours;
    // When dithering: each step's lifts, laid out the same way.
    std::optional<FillRaster> m_lifts;
    mutable std::vector<quint32> m_rowLifts;
};
