#include "app/DisplayCheck.h"

#include <QCoreApplication>

#include <QFile>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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

// The compositor's socket where the Wayland client library looks for it:
// WAYLAND_DISPLAY itself when it is a path, else that name in
// XDG_RUNTIME_DIR. A connection that is accepted is all it takes: the
// library would send nothing more to connect. Asked directly, so that the
// program starts without the library on X11.
bool compositorAnswers()
{
    const QString named = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!named.startsWith(u'/') && runtimeDir.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(named.startsWith(u'/') ? named : runtimeDir + u'/' + named);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool accepted = ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    close(socket);
    return accepted;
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
