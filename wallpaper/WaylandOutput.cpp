/*
 * Asks the Wayland compositor for the pixel size of the first output it announces.
 * WaylandOutputSize opens a short-lived connection, and the listeners fill one Outputs on its
 * stack while the two roundtrips dispatch events. No compositor, no output or no current mode each
 * leave the size an empty QSize.
 */
#include "wallpaper/WaylandOutput.h"

#include <wayland-client.h>

#include <cstring>

namespace {

struct Outputs {
    wl_output *first = nullptr;
    QSize size;
};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *outputs = static_cast<Outputs *>(data);
    if (outputs->first || std::strcmp(interface, wl_output_interface.name) != 0)
        return;
    // Binding at version 2 at most, even if 4 is offered, limits the events to geometry, mode,
    // done and scale, so the listener's two null entries are never called.
    outputs->first = static_cast<wl_output *>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

void onGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *, int32_t)
{
}

void onMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // An output may list several modes; those without the current flag must not overwrite the
    // size.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Outputs *>(data)->size = QSize(width, height);
}

void onDone(void *, wl_output *) {}
void onScale(void *, wl_output *, int32_t) {}

const wl_registry_listener RegistryListener{onGlobal, onGlobalRemove};
const wl_output_listener OutputListener{onGeometry, onMode, onDone, onScale, nullptr, nullptr};

} // namespace

QSize WaylandOutputSize()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QSize();
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return QSize();
    Outputs outputs;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &outputs);
    wl_display_roundtrip(display);
    if (outputs.first) {
        wl_output_add_listener(outputs.first, &OutputListener, &outputs);
        // The bind went out during the first roundtrip, so the output's mode needs a second one to
        // arrive.
        wl_display_roundtrip(display);
        wl_output_destroy(outputs.first);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return outputs.size;
}
