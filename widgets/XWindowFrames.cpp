/*
 * Asks the X server for window sizes and frames, waiting for the reply to each query. A failed
 * query or an unusable property gives an empty result. To learn a frame in advance, the code reads
 * the frame property, checks that the window manager takes requests, sends one and then polls that
 * same property until the deadline.
 */
#include "widgets/XWindowFrames.h"

#include "platform/MallocOwned.h"

#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 1 asks for existing atoms only, so a name nobody has interned gives XCB_ATOM_NONE.
    const auto atom = OwnMalloced(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const auto tree = OwnMalloced(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Whether the window manager lists `feature` among what it supports.
bool windowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE || feature == XCB_ATOM_NONE)
        return false;
    // The length counts 32-bit units, so up to 4096 atoms are read.
    const auto property = OwnMalloced(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    // A property that is not set comes back with format 0 and ends here too.
    if (!property || property->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(property.get()));
    // The length is in bytes: 240 bytes make 60 atoms.
    const int count = xcb_get_property_value_length(property.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

} // namespace

std::optional<QSize> XClientSize(xcb_connection_t *connection, quint32 window)
{
    const auto reply = OwnMalloced(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply)
        return std::nullopt;
    return QSize(reply->width, reply->height);
}

std::optional<QMargins> XFrameExtents(xcb_connection_t *connection, quint32 window)
{
    const xcb_atom_t extentsAtom = atom(connection, "_NET_FRAME_EXTENTS");
    if (extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto property = OwnMalloced(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit values make 16 bytes; with fewer, the reads below would run past the end.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two swap: 2, 3, 30, 4 become
    // QMargins(2, 30, 3, 4).
    const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(property.get()));
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

std::optional<QMargins> XFrameExtentsToCome(xcb_connection_t *connection, quint32 window, QDeadlineTimer deadline)
{
    if (const auto known = XFrameExtents(connection, window))
        return known;
    const xcb_window_t root = rootOf(connection, window);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Without this check, a window manager that does not know the request would cost the caller
    // the whole wait.
    if (root == XCB_WINDOW_NONE || !windowManagerSupports(connection, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    // The event names the window but goes to the root, where the window manager listens with these
    // masks.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // The property is read at least once, even if the deadline has already passed; the calling
    // thread blocks meanwhile.
    do {
        if (const auto answered = XFrameExtents(connection, window))
            return answered;
        QThread::msleep(5);
    } while (!deadline.hasExpired());
    return std::nullopt;
}
