#pragma once

#include <QDeadlineTimer>
#include <QMargins>
#include <QSize>

#include <optional>

struct xcb_connection_t;

// What the X server and its window manager say of a window, in the server's
// own pixels, asked on a connection the caller holds.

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
