/*
 * Composes the root window's picture row by row from one picture source per monitor. The setup
 * sorts the monitors and makes their sources; the returned function then paints each asked row
 * over black, monitor by monitor, later ones covering earlier ones.
 */
#include "wallpaper/RootPicture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One monitor's part of the root picture.
struct MonitorPicture {
    QRect area;
    QSize size;
    RowSource rows;
    std::vector<Rgb32> row; // the picture row last painted
};

// Widened before multiplying, so a large area does not overflow int.
qint64 areaOf(const QRect &rect)
{
    return qint64(rect.width()) * rect.height();
}

} // namespace

RowSource RootPictureRows(const ScreenLayout &layout, const PictureOfSize &pictureOf, std::optional<QSize> pictureSize)
{
    const QRect root(QPoint(0, 0), layout.Root);
    QList<QRect> areas;
    for (const ScreenMonitor &monitor : layout.Monitors)
        areas << monitor.Area;
    // The smaller painted last, on top; monitors of one size keep their order.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const QRect &a, const QRect &b) { return areaOf(a) > areaOf(b); });
    // Shared because a RowSource can be copied: the copies use the same row buffers.
    auto monitors = std::make_shared<std::vector<MonitorPicture>>();
    for (const QRect &area : areas) {
        const QSize size = pictureSize.value_or(area.size());
        monitors->push_back(
            MonitorPicture{area, size, pictureOf(size), std::vector<Rgb32>(std::size_t(size.width()))});
    }
    const int width = layout.Root.width();
    return [monitors, root, width](int y, Rgb32 *row) {
        std::fill(row, row + width, MakeRgb32(0, 0, 0));
        for (MonitorPicture &monitor : *monitors) {
            // Clipped so that no pixel is written outside the row; a monitor wholly outside the
            // root gives an empty area and is skipped.
            const QRect shown = monitor.area.intersected(root);
            if (y < shown.top() || y > shown.bottom())
                continue;
            // With the area's top at 100 and a picture 600 high, root row 900 shows picture row
            // 200.
            monitor.rows((y - monitor.area.top()) % monitor.size.height(), monitor.row.data());
            for (int x = shown.left(); x <= shown.right(); ++x)
                row[x] = monitor.row[std::size_t((x - monitor.area.left()) % monitor.size.width())];
        }
    };
}
