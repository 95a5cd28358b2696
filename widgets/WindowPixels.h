#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

class QWidget;

// A shown top-level window's sizes in its screen's own pixels. Qt keeps a
// window's geometry in whole device-independent units, so at a ratio above 1
// a size times the ratio can be a pixel off the window's real one: on X11
// these sizes are then the X server's own. At a ratio of 1 they are Qt's.

// The pixels of the client area that the window's backing store puts on
// screen: the backing store's size (each side times the ratio, rounded),
// less what reaches past the real window.
QSize ShownClientPixels(const QWidget &window);

// The window's outer size, frame included.
QSize FramePixels(const QWidget &window);

// The frame the window manager is going to put around window, which is not
// shown yet, in the window's device-independent units: on X11 the window
// manager is asked for it (_NET_REQUEST_FRAME_EXTENTS) and its answer awaited
// briefly. Nothing elsewhere, or without an answer.
std::optional<QMargins> FrameToCome(QWidget &window);
