#include "painter/FillRows.h"

#include "painter/BlendedRamp.h"

#include <algorithm>

namespace {

// The steps 0..E of the fill mixed in the blend space, rounded or (when
// dithering) as lower colours and lifts; none for the program's own ramp, or
// when there is no step to colour (E below 1, which FillRaster refuses or
// leaves blank).
std::vector<DitherLevels> stepTable(const TFillSettings &fill, int sw, int sh, int dw, TSmoothing smoothing)
{
    const qint64 extent = FillRaster::extentOf(fill.Orientation, sw, sh, dw);
    if (smoothing == TSmoothing() || extent < 1)
        return {};
    const BlendedRamp ramp(fill.TopColor, fill.BottomColor, extent, smoothing.Blend);
    std::vector<DitherLevels> steps(size_t(extent + 1));
    for (qint64 step = 0; step <= extent; ++step)
        steps[size_t(step)] = smoothing.Dither ? DitherLevelsOf(ramp.exactAt(step))
                                               : DitherLevels{ramp.roundedAt(step), 0};
    return steps;
}

} // namespace

FillRows::FillRows(const TFillSettings &fill, int sw, int sh, int dw, int dh, int imageWidth, TSmoothing smoothing)
    : m_steps(stepTable(fill, sw, sh, dw, smoothing)),
      m_colours(fill, sw, sh, dw, dh, imageWidth,
                m_steps.empty() ? FillRaster::StepPixel()
                                : [steps = m_steps.data()](qint64 step) { return steps[step].lower; })
{
    if (!smoothing.Dither)
        return;
    m_lifts.emplace(fill, sw, sh, dw, dh, imageWidth,
                    [steps = m_steps.data()](qint64 step) { return steps[step].lifts; });
    m_rowLifts.resize(size_t(std::max(imageWidth, 0)));
}

void FillRows::paintRow(qint64 y, Rgb32 *row, FillRaster::Stores stores) const
{
    if (!m_lifts) {
        m_colours.paintRow(y, row, stores);
        return;
    }
    m_colours.paintRow(y, row);
    // Pixels no line covers are never lifted.
    std::fill(m_rowLifts.begin(), m_rowLifts.end(), 0);
    m_lifts->paintRow(y, m_rowLifts.data());
    DitherRow(row, m_rowLifts.data(), int(m_rowLifts.size()), int(y));
}
