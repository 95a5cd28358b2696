#pragma once

#include <QSize>
#include <QString>

#include <vector>

// An output of the Wayland compositor of $WAYLAND_DISPLAY, as it announces it.
struct WaylandOutput {
    // The compositor's name for it (xdg-output), which Qt gives its screen;
    // empty when the compositor names no outputs.
    QString Name;
    // Its current mode (wl_output), turned as the output shows it: its real
    // pixels.
    QSize Pixels;
};

// Every output of the compositor, in the order it announces them; none when
// there is no compositor to ask.
std::vector<WaylandOutput> WaylandOutputs();

// The real pixels of the first output; empty when there is none.
QSize WaylandOutputSize();
