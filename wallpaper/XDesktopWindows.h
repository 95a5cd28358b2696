#pragma once

#include <QString>

class XDisplay;

// The desktop's own windows on an X display: a desktop that draws its
// background in a window of type _NET_WM_WINDOW_TYPE_DESKTOP over the root
// window hides whatever the root window shows.

// Whether xfdesktop runs there: the root property XFCE_DESKTOP_WINDOW names
// a window that exists.
bool XfceDesktopWindowExists(const XDisplay &display);

// A desktop window that is shown and covers a whole monitor, named for the
// user ("xfdesktop (window 0x1a00003)"); empty when there is none.
QString CoveringDesktopWindow(const XDisplay &display);
