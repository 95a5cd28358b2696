/*
 * Filters property names with one anchored pattern and builds each backdrop's record from its
 * captures.
 */
#include "wallpaper/XfceBackdrops.h"

#include <QRegularExpression>

QList<XfceBackdrop> XfceBackdrops(const QStringList &propertyNames)
{
    static const QRegularExpression lastImage(
        QStringLiteral("^(/backdrop/screen\\d+/monitor([^/]+)/workspace\\d+)/last-image$"));
    QList<XfceBackdrop> backdrops;
    for (const QString &name : propertyNames) {
        const QRegularExpressionMatch match = lastImage.match(name);
        // For example, /backdrop/screen0/monitorDP-1/workspace2/last-image gives
        // /backdrop/screen0/monitorDP-1/workspace2/image-style and the monitor DP-1.
        if (match.hasMatch())
            backdrops << XfceBackdrop{name, match.captured(1) + QStringLiteral("/image-style"), match.captured(2)};
    }
    return backdrops;
}
