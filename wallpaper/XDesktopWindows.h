#pragma once

#include <QString>

#include <optional>

class XDisplay;

// The desktop's own windows on an X display: a desktop that draws its
// background in a window of type _NET_WM_WINDOW_TYPE_DESKTOP over the root
// window hides whatever the root window shows.

// Whether xfdesktop runs there: the root property XFCE_DESKTOP_WINDOW names
// a window that exists.
bool XfceDesktopWindowExists(const XDisplay &display);

// The process that shows a desktop window of WM_CLASS class `windowClass`
// (compared without case), by the window's _NET_WM_PID, 0 when it names
// none; nullopt when no such window is shown.
std::optional<quint32> DesktopWindowProcess(const XDisplay &display, const QString &windowClass);

// A desktop window that is shown and covers a whole monitor, named for the
// user ("xfdesktop (window 0x1a00003)"); empty when there is none.
QString CoveringDesktopWindow(const XDisplay &display);
