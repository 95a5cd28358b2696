// Another X client beside the background's setter, for the end-to-end tests:
//   x_root_rival check
//     exits 1, naming it, when _XROOTPMAP_ID or ESETROOT_PMAP_ID names a
//     pixmap that does not exist; 0 otherwise.
//   x_root_rival desktop | stranger WxH | stranger window
//     stays connected, holding a resource of its own, until standard input
//     ends; prints "ready" each time it has published it. "desktop" draws its
//     own background as some desktops do: a root-sized pixmap under
//     _XROOTPMAP_ID alone, published again on every line read. "stranger"
//     names a WxH pixmap, or a root-sized window, of its own under both
//     properties once: what a setter's freed pixmap number names once the
//     server has given its client number to another program.
//   x_root_rival slot
//     what a background's keeper may meet: ends the client of the pixmap
//     Corvel's own record names (as another program may, leaving the
//     properties), takes that client's number and makes a root-sized pixmap
//     of the same id, its only resource; then stays connected as above,
//     printing "ready" once.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_pixmap_t pixmapProperty(xcb_connection_t *c, xcb_window_t root, xcb_atom_t property)
{
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr);
    xcb_pixmap_t result = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        result = *static_cast<const xcb_pixmap_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return result;
}

bool exists(xcb_connection_t *c, xcb_pixmap_t pixmap)
{
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr);
    std::free(reply);
    return reply != nullptr;
}

void publish(xcb_connection_t *c, xcb_window_t root, xcb_atom_t property, xcb_pixmap_t pixmap)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
}

// The pixmap Corvel's own record on the root window names, or 0.
xcb_pixmap_t ownRecordPixmap(xcb_connection_t *c, xcb_window_t root)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_CORVEL_ROOTPMAP_ID"), XCB_ATOM_CARDINAL, 0, 2), nullptr);
    xcb_pixmap_t result = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 8)
        result = *static_cast<const xcb_pixmap_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return result;
}

// Ends the client holding resource and returns a new connection that has
// its client number, closing c; nullptr when none gets it.
xcb_connection_t *takeClientOf(xcb_connection_t *c, uint32_t resource)
{
    xcb_kill_client(c, resource);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const uint32_t base = resource & ~xcb_get_setup(c)->resource_id_mask;
    xcb_connection_t *taken = nullptr;
    std::vector<xcb_connection_t *> others;
    // A new client gets the lowest free number: those below are held open
    // until the freed one comes.
    while (!taken && others.size() < 64) {
        xcb_connection_t *next = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(next)) {
            xcb_disconnect(next);
            break;
        }
        if (xcb_get_setup(next)->resource_id_base == base)
            taken = next;
        else
            others.push_back(next);
    }
    for (xcb_connection_t *other : others)
        xcb_disconnect(other);
    xcb_disconnect(c);
    return taken;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_root_rival: no X display\n");
        return 2;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    // A copy: "slot" replaces the connection it came with.
    const xcb_screen_t screen = *screens.data;
    const xcb_atom_t names[] = {atom(c, "_XROOTPMAP_ID"), atom(c, "ESETROOT_PMAP_ID")};

    if (mode == "check") {
        int status = 0;
        for (const char *name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
            const xcb_pixmap_t pixmap = pixmapProperty(c, screen.root, atom(c, name));
            if (pixmap != 0 && !exists(c, pixmap)) {
                std::fprintf(stderr, "%s names 0x%x, which does not exist\n", name, pixmap);
                status = 1;
            }
        }
        xcb_disconnect(c);
        return status;
    }

    unsigned width = screen.width_in_pixels;
    unsigned height = screen.height_in_pixels;
    const bool window = mode == "stranger" && argc > 2 && std::strcmp(argv[2], "window") == 0;
    if (mode == "stranger" && !window && (argc < 3 || std::sscanf(argv[2], "%ux%u", &width, &height) != 2)) {
        std::fprintf(stderr, "x_root_rival stranger WxH|window\n");
        return 2;
    }
    if (mode != "desktop" && mode != "stranger" && mode != "slot") {
        std::fprintf(stderr, "usage: x_root_rival check | desktop | stranger WxH|window | slot\n");
        return 2;
    }
    uint32_t resource = xcb_generate_id(c);
    if (mode == "slot") {
        resource = ownRecordPixmap(c, screen.root);
        c = takeClientOf(c, resource);
        if (!c) {
            std::fprintf(stderr, "x_root_rival: the client number of 0x%x was not given out again\n", resource);
            return 2;
        }
    }
    if (window)
        xcb_create_window(c, XCB_COPY_FROM_PARENT, resource, screen.root, 0, 0, uint16_t(width), uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    else
        xcb_create_pixmap(c, screen.root_depth, resource, screen.root, uint16_t(width), uint16_t(height));
    // Published at once, and again on every line for "desktop".
    std::string line;
    bool first = true;
    do {
        if (first || mode == "desktop") {
            if (mode != "slot")
                publish(c, screen.root, names[0], resource);
            if (mode == "stranger")
                publish(c, screen.root, names[1], resource);
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            if (xcb_connection_has_error(c))
                break;
            std::cout << "ready" << std::endl;
        }
        first = false;
    } while (std::getline(std::cin, line));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const bool lost = xcb_connection_has_error(c);
    xcb_disconnect(c);
    if (lost) {
        std::fprintf(stderr, "x_root_rival: the connection was lost\n");
        return 1;
    }
    return 0;
}
