/*
 * Builds the layout of an X screen over the caller's connection: the root size comes from the
 * screen record, the monitors from randrMonitors. That gives an empty list when RandR is absent,
 * too old or does not reply, and XScreenLayout then puts one nameless monitor over the whole root,
 * so its layout has at least one monitor.
 */
#include "screens/XScreens.h"

#include "platform/MallocOwned.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace {

QString atomName(xcb_connection_t *connection, xcb_atom_t atom)
{
    const auto reply = OwnMalloced(xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return QString();
    // The name in the reply is not zero-terminated, so its length must be passed.
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// RandR's active monitors on root, when the server has RandR 1.5; primary
// becomes the primary one's index.
QList<ScreenMonitor> randrMonitors(xcb_connection_t *connection, xcb_window_t root, qsizetype &primary)
{
    QList<ScreenMonitor> monitors;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return monitors;
    const auto version = OwnMalloced(
        xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    // 1.4 is turned away, 1.5 and 2.0 pass.
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return monitors;
    // The last argument, 1, asks for the active monitors only.
    const auto reply =
        OwnMalloced(xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!reply)
        return monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        if (it.data->width == 0 || it.data->height == 0)
            continue;
        // The index this monitor is about to get; skipped ones do not count. With none flagged,
        // primary keeps the caller's value.
        if (it.data->primary)
            primary = monitors.size();
        monitors << ScreenMonitor{atomName(connection, it.data->name),
                                  QRect(it.data->x, it.data->y, it.data->width, it.data->height)};
    }
    return monitors;
}

} // namespace

ScreenLayout XScreenLayout(xcb_connection_t *connection, const xcb_screen_t &screen)
{
    ScreenLayout layout;
    layout.Root = QSize(screen.width_in_pixels, screen.height_in_pixels);
    layout.Monitors = randrMonitors(connection, screen.root, layout.Primary);
    if (layout.Monitors.isEmpty()) {
        layout.Monitors = {ScreenMonitor{QString(), QRect(QPoint(0, 0), layout.Root)}};
        layout.Primary = 0;
    }
    return layout;
}
