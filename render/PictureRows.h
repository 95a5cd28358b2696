#pragma once

#include "painter/FillRaster.h"
#include "render/RenderJob.h"

#include <QRgb>

// The rows of a job's picture, each exactly as the main window paints it:
// a white bitmap, the fill's lines (through the painter's own row renderer,
// built once for all rows) and the bevel frame drawn by DrawFrame on a canvas
// that holds just that row. Rows can be asked for in any order.
class PictureRows {
public:
    // Fails as the painter does when the kind's extent is 0.
    explicit PictureRows(const TRenderJob &job);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Paints picture row y into row, which holds width() pixels.
    void paintRow(int y, QRgb *row) const;

private:
    FillRaster m_raster;
    int m_width;
    int m_height;
    bool m_frame;
};
