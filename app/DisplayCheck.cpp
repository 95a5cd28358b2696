#include "app/DisplayCheck.h"

#include <QCoreApplication>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace {

struct Platforms {
    bool x11 = true;
    bool wayland = true;
};

// The platforms Qt may open the window with. A platform chosen in
// QT_QPA_PLATFORM other than xcb or wayland (offscreen, vnc, a list with
// fallbacks) is Qt's to judge.
std::optional<Platforms> platformsToCheck()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty())
        return Platforms{};
    if (chosen == "xcb")
        return Platforms{true, false};
    if (chosen == "wayland")
        return Platforms{false, true};
    return std::nullopt;
}

bool xServerAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool compositorAnswers()
{
    // Without a runtime folder a relative name has nowhere to be, and the
    // library would print its own complaint.
    if (!qEnvironmentVariable("WAYLAND_DISPLAY").startsWith(u'/') && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (display)
        wl_display_disconnect(display);
    return display != nullptr;
}

} // namespace

std::optional<MissingDisplay> FindMissingDisplay()
{
    const std::optional<Platforms> platforms = platformsToCheck();
    if (!platforms)
        return std::nullopt;
    const MissingDisplay named{platforms->x11 ? qEnvironmentVariable("DISPLAY") : QString(),
                               platforms->wayland ? qEnvironmentVariable("WAYLAND_DISPLAY") : QString()};
    if ((!named.x11.isEmpty() && xServerAnswers()) || (!named.wayland.isEmpty() && compositorAnswers()))
        return std::nullopt;
    return named;
}

QString MissingDisplayText(const MissingDisplay &missing)
{
    if (!missing.x11.isEmpty() && !missing.wayland.isEmpty())
        return QCoreApplication::translate("DisplayCheck",
                                           "neither the X display %1 (DISPLAY) nor the Wayland display %2 "
                                           "(WAYLAND_DISPLAY) answers; start Corvel from a running desktop session, "
                                           "or set DISPLAY to a display that runs")
            .arg(missing.x11, missing.wayland);
    if (!missing.x11.isEmpty())
        return QCoreApplication::translate("DisplayCheck",
                                           "cannot open the X display %1 (DISPLAY): no X server answers there; start "
                                           "Corvel from a running desktop session, or set DISPLAY to a display that "
                                           "runs")
            .arg(missing.x11);
    if (!missing.wayland.isEmpty())
        return QCoreApplication::translate("DisplayCheck",
                                           "cannot open the Wayland display %1 (WAYLAND_DISPLAY): no compositor "
                                           "answers there; start Corvel from a running desktop session, or set "
                                           "WAYLAND_DISPLAY to a display that runs")
            .arg(missing.wayland);
    return QCoreApplication::translate("DisplayCheck",
                                       "there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are "
                                       "not set); start Corvel from a desktop session, or set DISPLAY or "
                                       "WAYLAND_DISPLAY to the display to use");
}
