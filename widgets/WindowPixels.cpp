#include "widgets/WindowPixels.h"

#include "platform/MallocOwned.h"

#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>
#include <optional>

namespace {

// The X connection and window of a shown window on X11 at a ratio other
// than 1; nothing elsewhere.
struct XWindow {
    xcb_connection_t *connection;
    xcb_window_t id;
};

std::optional<XWindow> xWindowAtRatio(const QWidget &window)
{
    if (window.devicePixelRatioF() == 1.0 || !window.windowHandle())
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return XWindow{x11->connection(), xcb_window_t(window.winId())};
}

std::optional<QSize> xClientSize(const XWindow &x)
{
    const auto reply =
        OwnMalloced(xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, x.id), nullptr));
    if (!reply)
        return std::nullopt;
    return QSize(reply->width, reply->height);
}

// The frame the window manager puts around the window, as it publishes it.
std::optional<QMargins> xFrameExtents(const XWindow &x)
{
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    const auto atom = OwnMalloced(xcb_intern_atom_reply(
        x.connection, xcb_intern_atom(x.connection, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto property = OwnMalloced(xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, x.id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(property.get()));
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

} // namespace

QSize ShownClientPixels(const QWidget &window)
{
    const QSize backingStore = window.size() * window.devicePixelRatioF();
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = xClientSize(*x))
            return backingStore.boundedTo(*client);
    return backingStore;
}

QSize FramePixels(const QWidget &window)
{
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = xClientSize(*x))
            if (const auto frame = xFrameExtents(*x))
                return client->grownBy(*frame);
    return window.frameGeometry().size() * window.devicePixelRatioF();
}
