/*
 * Finds the windows in which a desktop draws its background over the root window, by querying the
 * X server through the connection of the given XDisplay. Two of the public functions walk the list
 * of shownDesktopWindows, one matching by area and the other by class; the Xfce check reads a root
 * property instead. Every query waits for its own reply and drops the error, so a window that
 * vanishes in between counts as having no values, children, area or class. Failing to get an atom,
 * however, throws from XDisplay::atom.
 */
#include "wallpaper/XDesktopWindows.h"

#include "platform/MallocOwned.h"
#include "wallpaper/XDisplay.h"

#include <QList>
#include <QRect>

#include <xcb/xcb.h>

#include <cstring>

namespace {

// The 32-bit values of a window property of `type`.
QList<quint32> values(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // Reads at most 64 values. A missing property answers with format 0, and one of another type
    // with no data, so both give an empty list.
    const auto reply = OwnMalloced(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr));
    QList<quint32> found;
    if (!reply || reply->format != 32)
        return found;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 8 bytes make 2 values.
    found = QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
    return found;
}

QList<xcb_window_t> childrenOf(xcb_connection_t *c, xcb_window_t window)
{
    const auto tree = OwnMalloced(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    QList<xcb_window_t> children;
    if (tree) {
        const xcb_window_t *list = xcb_query_tree_children(tree.get());
        children = QList<xcb_window_t>(list, list + xcb_query_tree_children_length(tree.get()));
    }
    return children;
}

bool isViewable(xcb_connection_t *c, xcb_window_t window)
{
    const auto attributes =
        OwnMalloced(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped, so a client inside an
    // unmapped frame does not count.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window's area in root window coordinates.
QRect areaOf(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    const auto geometry = OwnMalloced(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return QRect();
    // Geometry gives a position relative to the parent, which is a frame for a managed client.
    // Translating the window's own origin gives root coordinates: without borders, a client at
    // 5,20 in a frame at 100,100 lies at 105,120.
    const auto place =
        OwnMalloced(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!place)
        return QRect();
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

// WM_CLASS's two parts, the instance and the class; empty when unset.
QList<QByteArray> wmClassOf(xcb_connection_t *c, xcb_window_t window)
{
    const auto reply =
        OwnMalloced(xcb_get_property_reply(c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                                     nullptr));
    if (!reply || reply->format != 8)
        return {};
    // Both parts end in a zero byte, so the split leaves an empty third entry. Callers use
    // value(), which gives an empty array for a missing part.
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()))
        .split('\0');
}

QString classOf(xcb_connection_t *c, xcb_window_t window)
{
    return QString::fromLocal8Bit(wmClassOf(c, window).value(1));
}

// WM_CLASS's instance part, else the window's id alone.
QString nameOf(xcb_connection_t *c, xcb_window_t window)
{
    const QString id = QStringLiteral("window 0x%1").arg(window, 0, 16);
    const QByteArray instance = wmClassOf(c, window).value(0);
    return instance.isEmpty() ? id : QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(instance), id);
}

// The shown windows of type _NET_WM_WINDOW_TYPE_DESKTOP: top-level ones, and
// the clients inside a window manager's frames.
QList<xcb_window_t> shownDesktopWindows(const XDisplay &display)
{
    xcb_connection_t *c = display.connection();
    const xcb_atom_t windowType = display.atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopType = display.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    QList<xcb_window_t> windows = childrenOf(c, display.rootWindow());
    // The count is taken before the list grows, so only the root's direct children are expanded: 3
    // of them with 2 children each make 9 windows, and the 6 added ones are not searched further.
    for (qsizetype i = 0, topLevel = windows.size(); i < topLevel; ++i)
        windows += childrenOf(c, windows[i]);
    QList<xcb_window_t> shown;
    for (const xcb_window_t window : windows) {
        // A window may list several types, and the desktop type may stand anywhere among them.
        if (values(c, window, windowType, XCB_ATOM_ATOM).contains(desktopType) && isViewable(c, window))
            shown << window;
    }
    return shown;
}

} // namespace

bool XfceDesktopWindowExists(const XDisplay &display)
{
    xcb_connection_t *c = display.connection();
    const QList<quint32> named = values(c, display.rootWindow(), display.atom("XFCE_DESKTOP_WINDOW"), XCB_ATOM_WINDOW);
    if (named.isEmpty())
        return false;
    // The property can outlast the window it names; asking for the attributes of a window that is
    // gone yields no reply, hence false.
    return bool(OwnMalloced(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, named.first()), nullptr)));
}

QString CoveringDesktopWindow(const XDisplay &display)
{
    xcb_connection_t *c = display.connection();
    const ScreenLayout layout = display.layout();
    for (const xcb_window_t window : shownDesktopWindows(display)) {
        const QRect area = areaOf(c, window, display.rootWindow());
        for (const ScreenMonitor &monitor : layout.Monitors) {
            // One fully covered monitor is enough: a 1920x1080 window over the left of two such
            // monitors counts, a 1920x1050 one does not. The null area of a vanished window
            // contains nothing.
            if (area.contains(monitor.Area))
                return nameOf(c, window);
        }
    }
    return QString();
}

std::optional<quint32> DesktopWindowProcess(const XDisplay &display, const QString &windowClass)
{
    xcb_connection_t *c = display.connection();
    for (const xcb_window_t window : shownDesktopWindows(display)) {
        if (classOf(c, window).compare(windowClass, Qt::CaseInsensitive) == 0)
            return values(c, window, display.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL).value(0);
    }
    return std::nullopt;
}
