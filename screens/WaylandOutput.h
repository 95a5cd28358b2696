#pragma once

#include "screens/ScreenLayout.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// An output of the Wayland compositor of $WAYLAND_DISPLAY, as it announces it.
struct WaylandOutput {
    // The compositor's name for it (xdg-output), which Qt gives its screen;
    // empty when the compositor names no outputs.
    QString Name;
    // Its current mode (wl_output), turned as the output shows it: its real
    // pixels.
    QSize Pixels;
    // Where the compositor places it (xdg-output), in its logical units,
    // which are pixels at scale 1.
    QPoint Position;
};

// Every output of the compositor, in the order it announces them; none when
// there is no compositor to ask.
std::vector<WaylandOutput> WaylandOutputs();

// The outputs with a mode, each at its position with its real pixels; the
// first one announced counts as primary, Wayland knowing no primary output.
// Nothing when there is no compositor to ask or no output has a mode.
std::optional<ScreenLayout> WaylandScreenLayout();

// The real pixels of the first output with a mode; empty when there is none.
QSize WaylandOutputSize();
