/*
 * Puts a whole layout into one string, so a single comparison covers size, order, primary and
 * positions.
 */
#include "LayoutText.h"

#include <QStringList>

QString LayoutText(const std::optional<ScreenLayout> &layout)
{
    if (!layout)
        return QStringLiteral("none");
    QStringList parts{QStringLiteral("%1x%2").arg(layout->Root.width()).arg(layout->Root.height())};
    for (qsizetype i = 0; i < layout->Monitors.size(); ++i) {
        const ScreenMonitor &monitor = layout->Monitors[i];
        // Primary is matched against the index, so at most one monitor gets the star, even when
        // names repeat.
        parts << QStringLiteral("%1%2=%3x%4+%5+%6")
                     .arg(i == layout->Primary ? QStringLiteral("*") : QString(), monitor.Name)
                     .arg(monitor.Area.width())
                     .arg(monitor.Area.height())
                     .arg(monitor.Area.x())
                     .arg(monitor.Area.y());
    }
    return parts.join(u' ');
}
