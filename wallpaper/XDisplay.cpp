#include "wallpaper/XDisplay.h"

#include "platform/MallocOwned.h"
#include "screens/XScreens.h"

#include "wallpaper/WallpaperError.h"

#include <QSize>
#include <QtGlobal>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The largest block of picture rows sent in one request.
constexpr qsizetype MaxBandBytes = 4 * 1024 * 1024;

QString errorName(const xcb_generic_error_t &error)
{
    static const char *const names[] = {
        nullptr, "BadRequest", "BadValue", "BadWindow", "BadPixmap", "BadAtom", "BadCursor", "BadFont",
        "BadMatch", "BadDrawable", "BadAccess", "BadAlloc", "BadColor", "BadGC", "BadIDChoice", "BadName",
        "BadLength", "BadImplementation",
    };
    if (error.error_code < std::size(names) && names[error.error_code])
        return QString::fromLatin1(names[error.error_code]);
    return WallpaperTexts::tr("X error %1").arg(error.error_code);
}

QString connectionFailure(int code)
{
    switch (code) {
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return WallpaperTexts::tr("an extension it needs is missing");
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return WallpaperTexts::tr("there is not enough memory");
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return WallpaperTexts::tr("a request was too long");
    case XCB_CONN_CLOSED_PARSE_ERR:
        return WallpaperTexts::tr("the display name cannot be read");
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return WallpaperTexts::tr("the display has no such screen");
    default:
        return WallpaperTexts::tr("it cannot be reached, or it refused the connection");
    }
}

// Fails with what the X server answered to a checked request, if it refused it.
void check(xcb_connection_t *connection, xcb_void_cookie_t cookie, const QString &what)
{
    if (const auto error = OwnMalloced(xcb_request_check(connection, cookie)))
        throw EWallpaperError(WallpaperTexts::tr("the X server refused %1 (%2)").arg(what, errorName(*error)));
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = OwnMalloced(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr));
    if (!reply)
        throw EWallpaperError(WallpaperTexts::tr("the X server gave no atom for %1").arg(QLatin1String(name)));
    return reply->atom;
}

// The pixmap a root window property names, or 0.
xcb_pixmap_t pixmapProperty(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t property)
{
    const auto reply = OwnMalloced(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<const xcb_pixmap_t *>(xcb_get_property_value(reply.get()));
}

// Our own record on the root window: the pixmap this program published last
// and the process that the X server said kept it (0 when it could not tell).
// It is written only after that pixmap's client was made to outlive its
// connection.
constexpr char OwnRecordName[] = "_CORVEL_ROOTPMAP_ID";

struct OwnRecord {
    xcb_pixmap_t Pixmap = 0;
    quint32 KeeperProcess = 0;
};

OwnRecord ownRecord(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t property)
{
    const auto reply = OwnMalloced(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_CARDINAL, 0, 2), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32
        || xcb_get_property_value_length(reply.get()) != 8)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return {values[0], values[1]};
}

// What the root window's properties named before a new background.
struct PublishedPixmaps {
    xcb_pixmap_t SetRootPixmap = 0; // ESETROOT_PMAP_ID
    OwnRecord Own;
};

bool hasResourceExtension(xcb_connection_t *connection)
{
    const xcb_query_extension_reply_t *res = xcb_get_extension_data(connection, &xcb_res_id);
    return res && res->present;
}

// The process that the X server says holds the client of resource, or 0
// when it cannot tell (a client from another machine, or no X-Resource).
quint32 clientProcess(xcb_connection_t *connection, quint32 resource)
{
    if (!hasResourceExtension(connection))
        return 0;
    const xcb_res_client_id_spec_t asked{resource, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const auto reply = OwnMalloced(
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &asked), nullptr));
    if (!reply)
        return 0;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem; xcb_res_client_id_value_next(&ids)) {
        const auto &[id, length] = *ids.data;
        if ((id.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && length == 4)
            return *xcb_res_client_id_value_value(ids.data);
    }
    return 0;
}

// Whether id is a pixmap of the screen's depth (not a window, nor gone).
bool isScreenPixmap(xcb_connection_t *connection, const xcb_screen_t &screen, xcb_pixmap_t id)
{
    const auto geometry = OwnMalloced(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!geometry || geometry->root != screen.root || geometry->depth != screen.root_depth)
        return false;
    return !OwnMalloced(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
}

// Whether the client holding pixmap is a background's keeper that has
// closed its connection: all it holds is that one pixmap. Our keepers, while
// connected, also hold a selection of events on the root window, which the
// server drops with the connection (see setRootPicture); without the
// X-Resource extension to ask, no client counts as closed.
bool closedKeeper(xcb_connection_t *connection, xcb_pixmap_t pixmap)
{
    if (!hasResourceExtension(connection))
        return false;
    const auto reply = OwnMalloced(xcb_res_query_client_resources_reply(
        connection, xcb_res_query_client_resources(connection, pixmap), nullptr));
    if (!reply || reply->num_types != 1)
        return false;
    const xcb_res_type_t &held = *xcb_res_query_client_resources_types(reply.get());
    return held.resource_type == XCB_ATOM_PIXMAP && held.count == 1;
}

// The pixmap whose client is to be ended once a new background is published,
// or 0. Only a keeper of ours is ended, and only once it is certainly that
// background's and no longer connected: our own record and ESETROOT_PMAP_ID
// name the pixmap (other programs may rewrite _XROOTPMAP_ID alone and leave
// it kept), it exists, its client is the process the record names and holds
// nothing else. A record naming a freed pixmap, whose client number the
// server may since have given to another program or to another request of
// ours, ends nobody; neither does another program's background, which its
// own setter may still hold.
xcb_pixmap_t keeperToEnd(xcb_connection_t *connection, const xcb_screen_t &screen, const PublishedPixmaps &before)
{
    const xcb_pixmap_t candidate = before.SetRootPixmap;
    if (candidate == 0 || candidate != before.Own.Pixmap || !isScreenPixmap(connection, screen, candidate)
        || !closedKeeper(connection, candidate) || clientProcess(connection, candidate) != before.Own.KeeperProcess)
        return 0;
    return candidate;
}

} // namespace

QString XDisplay::NotX11Reason()
{
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return WallpaperTexts::tr("the session runs on Wayland");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return WallpaperTexts::tr("there is no X display (DISPLAY is not set)");
    return QString();
}

XDisplay::XDisplay()
    : m_name(qEnvironmentVariable("DISPLAY"))
{
    if (m_name.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("there is no X display (DISPLAY is not set)"));
    int screenNumber = 0;
    m_connection = connect(&screenNumber);
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_screen = screens.data;
}

xcb_connection_t *XDisplay::connect(int *screenNumber) const
{
    xcb_connection_t *connection = xcb_connect(nullptr, screenNumber);
    if (const int failure = xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw EWallpaperError(
            WallpaperTexts::tr("the X display %1 cannot be opened: %2").arg(m_name, connectionFailure(failure)));
    }
    return connection;
}

XDisplay::~XDisplay()
{
    xcb_disconnect(m_connection);
}

quint32 XDisplay::rootWindow() const
{
    return m_screen->root;
}

ScreenLayout XDisplay::layout() const
{
    return XScreenLayout(m_connection, *m_screen);
}

XPixelFormat XDisplay::rootFormat() const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    XPixelFormat format;
    format.MostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    bool found = false;
    const xcb_format_t *formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == m_screen->root_depth) {
            format.BitsPerPixel = formats[i].bits_per_pixel;
            format.ScanlinePad = formats[i].scanline_pad;
            found = true;
        }
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(m_screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t &visual = *visuals.data;
            if (visual.visual_id != m_screen->root_visual)
                continue;
            found = found && (visual._class == XCB_VISUAL_CLASS_TRUE_COLOR
                              || visual._class == XCB_VISUAL_CLASS_DIRECT_COLOR);
            format.RedMask = visual.red_mask;
            format.GreenMask = visual.green_mask;
            format.BlueMask = visual.blue_mask;
        }
    }
    if (!found || !format.isSupported())
        throw EWallpaperError(WallpaperTexts::tr("the X display %1 has a root window of %2-bit colour, which is not "
                                                 "true colour at 8, 16, 24 or 32 bits a pixel")
                                  .arg(m_name)
                                  .arg(m_screen->root_depth));
    return format;
}

XDisplay::RootPicture::RootPicture(xcb_connection_t *keeper, quint32 pixmap)
    : m_keeper(keeper), m_pixmap(pixmap)
{
}

XDisplay::RootPicture::RootPicture(RootPicture &&other) noexcept
    : m_keeper(std::exchange(other.m_keeper, nullptr)), m_pixmap(other.m_pixmap)
{
}

XDisplay::RootPicture::~RootPicture()
{
    if (m_keeper)
        xcb_disconnect(m_keeper);
}

XDisplay::RootPicture XDisplay::uploadRootPicture(const RowSource &rows) const
{
    const xcb_window_t root = m_screen->root;
    const int width = m_screen->width_in_pixels;
    const int height = m_screen->height_in_pixels;
    const XPixelFormat format = rootFormat();

    // While the keeper is open it selects events on the root window
    // (owner-grab-button alone, which sends it none): the server drops that
    // selection with the connection, so another set can tell a keeper that
    // is still connected from one that has closed (closedKeeper).
    RootPicture picture(connect(nullptr), 0);
    xcb_connection_t *c = picture.m_keeper;
    const quint32 connectedMark = XCB_EVENT_MASK_OWNER_GRAB_BUTTON;
    check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &connectedMark),
          WallpaperTexts::tr("the root window's events"));

    picture.m_pixmap = xcb_generate_id(c);
    check(c, xcb_create_pixmap_checked(c, m_screen->root_depth, picture.m_pixmap, root, quint16(width),
                                       quint16(height)),
          WallpaperTexts::tr("a %1x%2 picture for the root window").arg(width).arg(height));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, picture.m_pixmap, 0, nullptr);

    // The rows go in bands that fit one request (its header is 24 bytes).
    const qsizetype stride = format.stride(width);
    const qsizetype requestBytes = std::min<qsizetype>(qsizetype(xcb_get_maximum_request_length(c)) * 4, MaxBandBytes);
    const int bandRows = int(std::clamp<qsizetype>((requestBytes - 24) / stride, 1, height));
    std::vector<char> band(std::size_t(stride * bandRows));
    std::vector<Rgb32> row(static_cast<std::size_t>(width));
    std::vector<xcb_void_cookie_t> puts;
    for (int top = 0; top < height; top += bandRows) {
        const int count = std::min(bandRows, height - top);
        for (int i = 0; i < count; ++i) {
            rows(top + i, row.data());
            format.packRow(row.data(), width, band.data() + i * stride);
        }
        puts.push_back(xcb_put_image_checked(c, XCB_IMAGE_FORMAT_Z_PIXMAP, picture.m_pixmap, gc, quint16(width),
                                             quint16(count), 0, qint16(top), 0, m_screen->root_depth,
                                             quint32(stride * count), reinterpret_cast<const quint8 *>(band.data())));
    }
    xcb_free_gc(c, gc);
    for (const xcb_void_cookie_t cookie : puts)
        check(c, cookie, WallpaperTexts::tr("the picture's rows"));
    return picture;
}

void XDisplay::publishRootPicture(RootPicture picture) const
{
    const RootPicture keeper = std::move(picture);
    xcb_connection_t *c = keeper.m_keeper;
    const xcb_pixmap_t pixmap = keeper.m_pixmap;
    const xcb_window_t root = m_screen->root;
    const xcb_atom_t rootPixmapId = ::atom(c, "_XROOTPMAP_ID");
    const xcb_atom_t setRootPixmapId = ::atom(c, "ESETROOT_PMAP_ID");
    const xcb_atom_t ownRecordId = ::atom(c, OwnRecordName);
    // No other client changes the root window's background from our reading
    // of the old pixmap until the keeper has closed: the grab is never let go
    // but ends with the connection, so the next set, of any process, sees
    // this keeper closed and may end it.
    xcb_grab_server(c);
    const PublishedPixmaps before{pixmapProperty(c, root, setRootPixmapId), ownRecord(c, root, ownRecordId)};
    const xcb_pixmap_t previousKeeper = keeperToEnd(c, *m_screen, before);

    // The pixmap stays when this connection closes, and this request reaches
    // the server before any that names the pixmap: however the program ends
    // from here on, nothing names a pixmap that is gone. Until here, an end
    // takes the pixmap with it.
    const quint32 record[] = {pixmap, clientProcess(c, pixmap)};
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    const QString properties = WallpaperTexts::tr("the root window's pixmap properties");
    std::vector<std::pair<xcb_void_cookie_t, QString>> published;
    for (const xcb_atom_t property : {rootPixmapId, setRootPixmapId}) {
        published.emplace_back(
            xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap),
            properties);
    }
    published.emplace_back(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, root, ownRecordId,
                                                       XCB_ATOM_CARDINAL, 32, std::size(record), record),
                           properties);
    published.emplace_back(xcb_change_window_attributes_checked(c, root, XCB_CW_BACK_PIXMAP, &pixmap),
                           WallpaperTexts::tr("the root window's background"));
    xcb_clear_area(c, 0, root, 0, 0, 0, 0);
    // Only once nothing names the previous pixmap: the client keeping it has
    // ended, and its resources go with it. Gone already is fine too.
    const std::optional<xcb_void_cookie_t> kill =
        previousKeeper ? std::optional(xcb_kill_client_checked(c, previousKeeper)) : std::nullopt;
    for (const auto &[cookie, what] : published)
        check(c, cookie, what);
    if (kill)
        OwnMalloced(xcb_request_check(c, *kill));
    const auto sync = OwnMalloced(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!sync || xcb_connection_has_error(c))
        throw EWallpaperError(WallpaperTexts::tr("the connection to the X display %1 was lost").arg(m_name));
}

quint32 XDisplay::atom(const char *name) const
{
    return ::atom(m_connection, name);
}
