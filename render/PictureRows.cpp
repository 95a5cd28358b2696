/*
 * Paints one picture row into the caller's pixels in layers: white, then the fill, then the
 * optional frame.
 */
#include "render/PictureRows.h"

#include "platform/Canvas.h"
#include "painter/FillPainter.h"

#include <QImage>

#include <algorithm>

PictureRows::PictureRows(const TRenderJob &job)
    : m_raster(job.Fill, job.Size.width(), job.Size.height(), job.Outer.width(), job.Outer.height(),
               job.Size.width()),
      m_width(job.Size.width()),
      m_height(job.Size.height()),
      m_frame(job.Frame)
{
}

void PictureRows::paintRow(int y, QRgb *row) const
{
    std::fill(row, row + m_width, qRgb(255, 255, 255));
    m_raster.paintRow(y, row);
    if (!m_frame)
        return;
    // Wraps the caller's row without copying, so the frame lands directly in it; y places the band
    // within the picture.
    QImage band(reinterpret_cast<uchar *>(row), m_width, 1, qsizetype(m_width) * 4, QImage::Format_RGB32);
    TCanvas canvas(band, y);
    DrawFrame(canvas, m_width, m_height);
}
