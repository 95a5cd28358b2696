// Presses keys on KWin through its fake-input Wayland protocol, as a
// keyboard that stays for as long as the program runs:
//   fake_input_keys < LINES
// Each line of standard input is "KEYCODE STATE" (a Linux input key code;
// state 1 pressed, 0 released); every line is sent and flushed as it comes.
// KWin accepts the protocol only with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <string.h>

static struct org_kde_kwin_fake_input *fake_input;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_input_keys: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "fake_input_keys: the compositor offers no org_kde_kwin_fake_input version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "fake_input_keys", "test input");
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "fake_input_keys: the compositor refused the fake input\n");
        return 1;
    }
    unsigned key, state;
    while (scanf("%u %u", &key, &state) == 2) {
        org_kde_kwin_fake_input_keyboard_key(fake_input, key, state);
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "fake_input_keys: the compositor closed the connection\n");
            return 1;
        }
    }
    org_kde_kwin_fake_input_destroy(fake_input);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
