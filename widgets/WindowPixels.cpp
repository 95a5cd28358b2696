/*
 * Measures windows in real screen pixels by asking the X server where Qt's rounded units may be
 * off, and finds out a window's frame before it is shown. The queries are synchronous: each sends
 * a request and waits for its reply. A failed query gives an empty optional or a "none" id, and
 * the size functions then fall back to Qt's geometry times the ratio. Frame extents come from a
 * property on the window, which the size query reads once and the frame request polls for.
 */
#include "widgets/WindowPixels.h"

#include "platform/MallocOwned.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

namespace {

// The X connection and window of a shown window on X11 at a ratio other
// than 1; nothing elsewhere.
struct XWindow {
    // Borrowed from Qt's application object, so nothing here disconnects it.
    xcb_connection_t *connection;
    xcb_window_t id;
};

std::optional<XWindow> xWindow(const QWidget &window)
{
    // Checked first because winId() below would otherwise create a native window as a side effect.
    if (!window.windowHandle())
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return XWindow{x11->connection(), xcb_window_t(window.winId())};
}

std::optional<XWindow> xWindowAtRatio(const QWidget &window)
{
    // At a ratio of 1 units and pixels coincide, so callers use Qt's sizes without a round trip to
    // the server.
    if (window.devicePixelRatioF() == 1.0)
        return std::nullopt;
    return xWindow(window);
}

xcb_atom_t xAtom(xcb_connection_t *connection, const char *name)
{
    // The 1 means "only if it exists": a name nobody has interned yet gives XCB_ATOM_NONE instead
    // of a new atom.
    const auto atom = OwnMalloced(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t xRoot(const XWindow &x)
{
    const auto tree = OwnMalloced(xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.id), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window manager lists `feature` among what it supports.
bool xWindowManagerSupports(const XWindow &x, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = xAtom(x.connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || feature == XCB_ATOM_NONE)
        return false;
    // The length is counted in 32-bit units, so at most 4096 atoms are read; a feature listed
    // beyond them would count as unsupported.
    const auto property = OwnMalloced(xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // A property that is not set still gets a reply, with format 0, so the format has to be tested
    // as well as the pointer.
    if (!property || property->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(property.get()));
    const int count = xcb_get_property_value_length(property.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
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
    const xcb_atom_t atom = xAtom(x.connection, "_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto property = OwnMalloced(xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, x.id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Exactly four 32-bit values make 16 bytes; anything else is treated as no answer, which keeps
    // the four reads below within the data.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(property.get()));
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// How long a window manager that says it answers frame requests is given to
// answer one.
constexpr std::chrono::milliseconds FrameAnswerWait{500};

} // namespace

QSize ShownClientPixels(const QWidget &window)
{
    // QSize rounds each side: 801 units at 1.25 are 1001 pixels. If the real client area is 1000
    // wide, boundedTo below cuts the result to 1000.
    const QSize backingStore = window.size() * window.devicePixelRatioF();
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = xClientSize(*x))
            return backingStore.boundedTo(*client);
    return backingStore;
}

QSize FramePixels(const QWidget &window)
{
    // Both the client size and the frame must come from the server, or Qt's figures are used for
    // the whole. A 1000x700 client with margins 4, 30, 4, 4 gives 1008x734.
    if (const auto x = xWindowAtRatio(window))
        if (const auto client = xClientSize(*x))
            if (const auto frame = xFrameExtents(*x))
                return client->grownBy(*frame);
    return window.frameGeometry().size() * window.devicePixelRatioF();
}

std::optional<QMargins> FrameToCome(QWidget &window)
{
    // Creates the native window if there is none yet; without it xWindow finds no handle and there
    // is no window id to ask about.
    window.winId();
    const auto x = xWindow(window);
    if (!x)
        return std::nullopt;
    // The server's margins are in pixels: at a ratio of 1.5 a 45-pixel title bar becomes 30 units.
    const auto inUnits = [&window](const QMargins &pixels) {
        const qreal ratio = window.devicePixelRatioF();
        return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                        qRound(pixels.bottom() / ratio));
    };
    // A frame already published needs neither a request nor a wait.
    if (const auto known = xFrameExtents(*x))
        return inUnits(*known);
    const xcb_window_t root = xRoot(*x);
    const xcb_atom_t request = xAtom(x->connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Asking a window manager that does not list the feature would only spend the whole wait for
    // nothing.
    if (root == XCB_WINDOW_NONE || !xWindowManagerSupports(*x, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x->id;
    message.type = request;
    // The message names our window but goes to the root window, with the substructure masks by
    // which a window manager receives such requests.
    xcb_send_event(x->connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(x->connection);
    // The answer is a property on the window; Qt reads the window's events,
    // so the property is read until it is there.
    const QDeadlineTimer deadline(FrameAnswerWait);
    // Reads at least once, then every 5 ms or so until the deadline, blocking the calling thread
    // meanwhile. Each read looks the atom up again, so one that is first interned during the wait
    // is still found.
    do {
        if (const auto answered = xFrameExtents(*x))
            return inUnits(*answered);
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}
