/*
 * Checks the sizes first and then scans row by row, returning text for the first mismatch it
 * meets.
 */
#include "testutil/ImageDifference.h"

namespace {

QString colourText(QRgb rgb, bool withAlpha)
{
    // Zero padding keeps leading digits: an opaque 0xFF00FF00 is masked to 0x00FF00 and gives
    // "#00ff00", not "#ff00".
    return u'#' + QStringLiteral("%1").arg(withAlpha ? rgb : rgb & 0xFFFFFF, withAlpha ? 8 : 6, 16, QLatin1Char('0'));
}

} // namespace

QString ImageDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            if (a == e)
                continue;
            // One flag serves both colours, so an opaque pixel also shows its alpha when the other
            // is translucent.
            const bool withAlpha = qAlpha(a) != 255 || qAlpha(e) != 255;
            return QStringLiteral("pixel (%1,%2) is %3, expected %4")
                .arg(x).arg(y).arg(colourText(a, withAlpha), colourText(e, withAlpha));
        }
    }
    return QString();
}
