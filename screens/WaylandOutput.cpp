/*
 * Asks the Wayland compositor for its outputs over a short connection of its own. The listeners
 * only record what the events say in the Registry and its Output objects, while WaylandOutputs
 * drives them with two roundtrips: the first finds and binds the globals, the second brings the
 * bound objects' events. Turns are applied after that, and the layout and size functions build on
 * the finished list.
 */
#include "screens/WaylandOutput.h"

#include "screens/xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct Output {
    wl_output *output = nullptr;
    zxdg_output_v1 *xdgOutput = nullptr;
    WaylandOutput announced;
    // Kept apart from the pixels because geometry and mode come as separate events; WaylandOutputs
    // applies it once both are in.
    bool turned = false;
};

struct Registry {
    // Held by pointer: each Output's address is handed to its listeners as data and must stay put
    // while the vector grows.
    std::vector<std::unique_ptr<Output>> outputs;
    zxdg_output_manager_v1 *xdgOutputs = nullptr;
};

void onGeometry(void *data, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *,
                int32_t transform)
{
    // The quarter turns, flipped or not, are the odd transforms.
    static_cast<Output *>(data)->turned = transform & 1;
}

void onMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    // An output may also announce modes it is not using, and their sizes must not replace the
    // current one.
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output *>(data)->announced.Pixels = QSize(width, height);
}

void onDone(void *, wl_output *) {}
void onScale(void *, wl_output *, int32_t) {}

// The two null slots are the name and description events of wl_output version 4. onGlobal binds
// version 2 at most, so they are not sent; raising that limit needs handlers here first.
const wl_output_listener OutputListener{onGeometry, onMode, onDone, onScale, nullptr, nullptr};

void onLogicalPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    static_cast<Output *>(data)->announced.Position = QPoint(x, y);
}
void onLogicalSize(void *, zxdg_output_v1 *, int32_t, int32_t) {}
void onXdgDone(void *, zxdg_output_v1 *) {}

void onName(void *data, zxdg_output_v1 *, const char *name)
{
    static_cast<Output *>(data)->announced.Name = QString::fromUtf8(name);
}

void onDescription(void *, zxdg_output_v1 *, const char *) {}

const zxdg_output_v1_listener XdgOutputListener{onLogicalPosition, onLogicalSize, onXdgDone, onName, onDescription};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    auto *known = static_cast<Registry *>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto output = std::make_unique<Output>();
        output->output = static_cast<wl_output *>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
        wl_output_add_listener(output->output, &OutputListener, output.get());
        known->outputs.push_back(std::move(output));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !known->xdgOutputs) {
        // Version 2 names the outputs.
        known->xdgOutputs = static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min<uint32_t>(version, 2)));
    }
}

void onGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener RegistryListener{onGlobal, onGlobalRemove};

} // namespace

std::vector<WaylandOutput> WaylandOutputs()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    Registry known;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &known);
    wl_display_roundtrip(display);
    // Asked for only after the first roundtrip, since the manager may be announced after some of
    // the outputs. Without a manager the names stay empty and the positions keep their default of
    // 0,0.
    if (known.xdgOutputs) {
        for (const auto &output : known.outputs) {
            output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(known.xdgOutputs, output->output);
            zxdg_output_v1_add_listener(output->xdgOutput, &XdgOutputListener, output.get());
        }
    }
    // The outputs' own events, and the names.
    wl_display_roundtrip(display);
    std::vector<WaylandOutput> outputs;
    for (const auto &output : known.outputs) {
        // A 2560x1440 mode on a quarter-turned output becomes 1440x2560.
        if (output->turned)
            output->announced.Pixels.transpose();
        outputs.push_back(output->announced);
        if (output->xdgOutput)
            zxdg_output_v1_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    if (known.xdgOutputs)
        zxdg_output_manager_v1_destroy(known.xdgOutputs);
    // Everything made on the connection goes before the connection itself.
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return outputs;
}

std::optional<ScreenLayout> WaylandScreenLayout()
{
    QList<ScreenMonitor> monitors;
    for (const WaylandOutput &output : WaylandOutputs()) {
        if (const auto area = MonitorArea(output.Position, output.Pixels))
            monitors << ScreenMonitor{output.Name, *area};
    }
    if (monitors.isEmpty())
        return std::nullopt;
    return ScreenLayout::OfMonitors(monitors, 0);
}

QSize WaylandOutputSize()
{
    const std::optional<ScreenLayout> layout = WaylandScreenLayout();
    // QSize() is -1 by -1, which isEmpty() reports as empty.
    return layout ? layout->primarySize() : QSize();
}
