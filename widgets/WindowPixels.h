#pragma once

#include <QSize>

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
