#pragma once

#include "platform/BmpFile.h"
#include "screens/ScreenLayout.h"
#include "wallpaper/XPixelFormat.h"

#include <QString>

struct xcb_connection_t;
struct xcb_screen_t;

// A connection of our own to the X display named by $DISPLAY, through the X
// protocol alone: the screens' layout and the root window's background.
class XDisplay {
public:
    // Why the desktop session is not one on X11, judged from its
    // environment; empty when it is: $DISPLAY is set and neither
    // $WAYLAND_DISPLAY nor an XDG_SESSION_TYPE of wayland says otherwise.
    static QString NotX11Reason();

    // Opens $DISPLAY; fails with EWallpaperError saying why it cannot.
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // The root window's size and the monitors on it, measured afresh
    // (XScreenLayout).
    ScreenLayout layout() const;

    // Makes a pixmap of the root window's size from rows, sets it as the root
    // window's background and publishes it under _XROOTPMAP_ID and
    // ESETROOT_PMAP_ID, the convention that root-window setters, terminals
    // and compositors share, and under a root property of our own. The pixmap
    // outlives the program, kept by a connection of its own that has closed;
    // the one it replaces is freed when its keeper is certainly ours and
    // closed (see keeperToEnd in XDisplay.cpp), never another program's. Sets of any process on the
    // display go one after the other. Fails with EWallpaperError.
    void setRootPicture(const RowSource &rows);

    // For the other readers of the display (XDesktopWindows).
    xcb_connection_t *connection() const { return m_connection; }
    quint32 rootWindow() const;
    // The atom of name, made when the server has none yet. Fails with
    // EWallpaperError.
    quint32 atom(const char *name) const;

private:
    // A new connection to the display; fails with EWallpaperError.
    xcb_connection_t *connect(int *screenNumber) const;
    XPixelFormat rootFormat() const;

    QString m_name;
    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_screen = nullptr;
};
