#pragma once

#include "screens/ScreenLayout.h"

#include <QDeadlineTimer>
#include <QMargins>
#include <QSize>

#include <optional>

struct xcb_connection_t;
struct xcb_screen_t;

// What the X server itself says of its screens and of a window on them, in
// its own pixels, asked on a connection the caller holds.

// The root window's size and the monitors on it: RandR's active monitors
// with their names (RandR 1.5), else one monitor over the whole root window.
ScreenLayout XScreenLayout(xcb_connection_t *connection, const xcb_screen_t &screen);

// The window's client area.
std::optional<QSize> XClientSize(xcb_connection_t *connection, quint32 window);

// The frame the window manager puts around the window, as it publishes it
// (_NET_FRAME_EXTENTS).
std::optional<QMargins> XFrameExtents(xcb_connection_t *connection, quint32 window);

// The frame the window manager is going to put around a window it has not
// mapped yet: the published one, else, where the window manager says it
// answers _NET_REQUEST_FRAME_EXTENTS, its answer by the deadline. The
// answer is a property on the window, read until it is there, since the
// caller's own event loop takes the window's events.
std::optional<QMargins> XFrameExtentsToCome(xcb_connection_t *connection, quint32 window, QDeadlineTimer deadline);
