#pragma once

#include <QString>

#include <optional>

// The displays named for the window that did not answer; a name is empty
// where none was named.
struct MissingDisplay {
    QString x11;     // DISPLAY
    QString wayland; // WAYLAND_DISPLAY
};

// Asks the X server (DISPLAY) and the Wayland compositor (WAYLAND_DISPLAY)
// that Qt would connect to, each once, before Qt tries and aborts. nullopt
// when one answers, or when the platform chosen (QT_QPA_PLATFORM offscreen,
// say) is neither of the two that need one.
std::optional<MissingDisplay> FindMissingDisplay();

// One line naming the display, or its absence, and what to do; in the
// user's language once the translations are installed.
QString MissingDisplayText(const MissingDisplay &missing);
