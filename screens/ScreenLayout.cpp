/*
 * Checks monitor areas and moves them together so that their common rectangle starts at (0, 0).
 */
#include "screens/ScreenLayout.h"

#include <cstdlib>

namespace {

// Far beyond the side of any virtual screen (X11's is below 2^15).
constexpr int MaxCoordinate = 1 << 20;

} // namespace

std::optional<QRect> MonitorArea(QPoint position, QSize pixels)
{
    if (pixels.isEmpty() || pixels.width() > MaxCoordinate || pixels.height() > MaxCoordinate
        || std::abs(position.x()) > MaxCoordinate || std::abs(position.y()) > MaxCoordinate)
        return std::nullopt;
    return QRect(position, pixels);
}

ScreenLayout ScreenLayout::OfMonitors(QList<ScreenMonitor> monitors, qsizetype primary)
{
    QRect all;
    for (const ScreenMonitor &monitor : monitors)
        all |= monitor.Area;
    // Monitors of 1920x1080 at (-1920, 0) and (0, 0) span 3840x1080 from (-1920, 0), so they move
    // to (0, 0) and (1920, 0).
    for (ScreenMonitor &monitor : monitors)
        monitor.Area.translate(-all.topLeft());
    return ScreenLayout{all.size(), std::move(monitors), primary};
}
