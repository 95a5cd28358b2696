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

    // A picture on the X server, not shown yet: a pixmap of the root window's
    // size held by a connection of its own, its keeper. Ended unpublished, it
    // goes with its keeper and the root window stays as it was.
    class RootPicture {
    public:
        RootPicture(RootPicture &&) noexcept;
        RootPicture &operator=(RootPicture &&) = delete;
        ~RootPicture();

    private:
        friend class XDisplay;
        RootPicture(xcb_connection_t *keeper, quint32 pixmap);

        xcb_connection_t *m_keeper;
        quint32 m_pixmap;
    };

    // Makes the pixmap from rows, the root window left as it is. Fails with
    // EWallpaperError.
    RootPicture uploadRootPicture(const RowSource &rows) const;

    // Sets picture as the root window's background and publishes it under
    // _XROOTPMAP_ID and ESETROOT_PMAP_ID, the convention that root-window
    // setters, terminals and compositors share, and under a root property of
    // our own. The pixmap outlives the program, kept by its keeper, which has
    // closed when this returns; the one it replaces is freed when its keeper
    // is certainly ours and closed (see keeperToEnd in XDisplay.cpp), never
    // another program's. Publications of any process on the display go one
    // after the other. Fails with EWallpaperError.
    void publishRootPicture(RootPicture picture) const;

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
