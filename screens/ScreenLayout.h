#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// A monitor as the desktop sees it: its name and its area in device pixels.
struct ScreenMonitor {
    // The desktop's name for it (RandR's, the compositor's output name), as
    // the desktop's own settings use it; empty where it has none.
    QString Name;
    QRect Area;
};

// The screens a desktop background covers, in device pixels: the whole
// virtual screen (on X11 the root window) and each monitor's area on it.
struct ScreenLayout {
    QSize Root;
    // Never empty: a display without monitor information has one monitor
    // over the whole root window.
    QList<ScreenMonitor> Monitors;
    // The index in Monitors of the primary monitor.
    qsizetype Primary = 0;

    QSize primarySize() const { return Monitors.at(Primary).Area.size(); }

    // The layout of monitors placed side by side as a compositor places them:
    // moved so that together they start at (0, 0), the virtual screen just
    // large enough for all. monitors must not be empty.
    static ScreenLayout OfMonitors(QList<ScreenMonitor> monitors, qsizetype primary);
};

// A monitor's area from what a compositor announced, or nothing for one
// without pixels or placed beyond any real layout (a broken answer, which
// would overflow the arithmetic of a rectangle).
std::optional<QRect> MonitorArea(QPoint position, QSize pixels);
