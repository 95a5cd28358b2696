#pragma once

#include <QSize>

// The current mode of the first output the Wayland compositor of
// $WAYLAND_DISPLAY announces (wl_output), in pixels; empty when there is no
// compositor to ask or it announces no output.
QSize WaylandOutputSize();
