/*
 * Builds each picture row as white where needed, then fill, then frame, with one row painter
 * serving both the file writers and a canvas band.
 */
#include "painter/Picture.h"

#include "painter/FillPainter.h"

#include <algorithm>
#include <memory>

// m_rowWidth must stay declared before m_fill, whose initialiser reads it.
PictureRows::PictureRows(const PictureDescription &picture, int rowWidth)
    : m_picture(picture),
      m_rowWidth(rowWidth < 0 ? picture.Size.width() : rowWidth),
      m_fill(picture.Fill, picture.Size.width(), picture.Size.height(), picture.Outer.width(),
             picture.Outer.height(), m_rowWidth, picture.Smoothing)
{
}

void PictureRows::paintRow(int y, Rgb32 *row, FillRaster::Stores stores) const
{
    // The fill leaves pixels no line covers untouched, so without this they would keep the
    // buffer's old contents.
    if (!m_fill.raster().coversRow(y))
        std::fill(row, row + m_rowWidth, MakeRgb32(255, 255, 255));
    m_fill.paintRow(y, row, stores);
    if (!m_picture.Frame)
        return;
    TCanvas canvas(PixelBand{row, m_rowWidth, 1, m_rowWidth, y});
    DrawFrame(canvas, m_picture.Size.width(), m_picture.Size.height());
}

PictureDescription ScreenPicture(PictureDescription picture, QSize size)
{
    picture.Size = picture.Outer = size;
    return picture;
}

RowSource PictureRowSource(const PictureDescription &picture)
{
    // Shared because std::function needs a copyable callable and PictureRows cannot be copied; the
    // rows live as long as any copy of the source.
    auto rows = std::make_shared<const PictureRows>(picture);
    return [rows](int y, Rgb32 *row) { rows->paintRow(y, row); };
}

void PaintPicture(TCanvas &canvas, const PictureDescription &picture)
{
    const PixelBand &band = canvas.Band();
    const PictureRows rows(picture, band.width);
    PaintBand(band, [&rows](qint64 y, Rgb32 *row, FillRaster::Stores stores) { rows.paintRow(int(y), row, stores); });
}
