/*
 * Reads sway's JSON list of outputs in one pass: each mode's size is turned if needed, joined with
 * its rect position by MonitorArea, and kept only for an active output that gets an area. A
 * payload that is no JSON array reads as an empty list and so gives no layout.
 */
#include "screens/SwayOutputs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Whether sway's transform turns the output a quarter ("90", "flipped-270").
bool turned(const QJsonValue &output)
{
    const QString transform = output[QStringLiteral("transform")].toString();
    return transform.endsWith(QLatin1String("90")) || transform.endsWith(QLatin1String("270"));
}

} // namespace

std::optional<ScreenLayout> SwayOutputLayout(const QByteArray &payload)
{
    QList<ScreenMonitor> monitors;
    qsizetype primary = 0;
    for (const QJsonValue output : QJsonDocument::fromJson(payload).array()) {
        const QJsonObject mode = output[QStringLiteral("current_mode")].toObject();
        QSize pixels(mode[QStringLiteral("width")].toInt(), mode[QStringLiteral("height")].toInt());
        // A 1920x1080 mode under "90" becomes 1080x1920.
        if (turned(output))
            pixels.transpose();
        const QJsonObject rect = output[QStringLiteral("rect")].toObject();
        const auto area =
            MonitorArea(QPoint(rect[QStringLiteral("x")].toInt(), rect[QStringLiteral("y")].toInt()), pixels);
        if (!output[QStringLiteral("active")].toBool() || !area)
            continue;
        // Taken before the append, so it is this monitor's own index among the kept ones.
        if (output[QStringLiteral("focused")].toBool())
            primary = monitors.size();
        monitors << ScreenMonitor{output[QStringLiteral("name")].toString(), *area};
    }
    if (monitors.isEmpty())
        return std::nullopt;
    return ScreenLayout::OfMonitors(monitors, primary);
}
