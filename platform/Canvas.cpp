/*
 * Draws lines along the axes as filled rectangles: LineTo works in picture coordinates, and
 * fillRect shifts them to the band's rows and clips them.
 */
#include "platform/Canvas.h"

#include <algorithm>

TCanvas::TCanvas(const PixelBand &band) : m_band(band) {}

void TCanvas::MoveTo(int x, int y)
{
    m_pos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_pos;
    m_pos = QPoint(x, y);
    Q_ASSERT_X(from.x() == x || from.y() == y, "TCanvas::LineTo", "only lines along the axes");
    // Width 3 at y = 10 gives before = 1, so rows 9 to 11.
    const qint64 before = Pen.Width / 2;
    const Rgb32 colour = ColorToRgb(Pen.Color);
    // A line of no length matches neither branch and paints nothing.
    if (from.y() == y && from.x() != x) {
        fillRect(std::min(from.x(), x), qint64(y) - before, std::max(from.x(), x),
                 qint64(y) - before + Pen.Width, colour);
    } else if (from.x() == x && from.y() != y) {
        fillRect(qint64(x) - before, std::min(from.y(), y), qint64(x) - before + Pen.Width,
                 std::max(from.y(), y), colour);
    }
}

void TCanvas::fillRect(qint64 left, qint64 top, qint64 right, qint64 bottom, Rgb32 colour)
{
    left = std::max<qint64>(left, 0);
    top = std::max<qint64>(top - m_band.firstRow, 0);
    right = std::min<qint64>(right, m_band.width);
    bottom = std::min<qint64>(bottom - m_band.firstRow, m_band.height);
    for (qint64 row = top; row < bottom; ++row) {
        Rgb32 *line = m_band.row(int(row));
        // A rectangle beside the band leaves right below left; the max turns that into an empty
        // range.
        std::fill(line + left, line + std::max(left, right), colour);
    }
}
