#include "forms/OutputPixels.h"

#include "wallpaper/WaylandOutput.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The real pixels of screen's Wayland output: the one named as Qt names the
// screen, or the only one; nothing off Wayland or when none matches.
std::optional<QSize> outputPixels(const QScreen &screen)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    const std::vector<WaylandOutput> outputs = WaylandOutputs();
    const auto named = std::find_if(outputs.begin(), outputs.end(),
                                    [&screen](const WaylandOutput &output) { return output.Name == screen.name(); });
    const WaylandOutput *output = named != outputs.end() ? &*named : outputs.size() == 1 ? &outputs.front() : nullptr;
    if (!output || output->Pixels.isEmpty())
        return std::nullopt;
    return output->Pixels;
}

} // namespace

QSize ScreenPixels(const QScreen &screen)
{
    if (const auto pixels = outputPixels(screen))
        return *pixels;
    return (QSizeF(screen.geometry().size()) * screen.devicePixelRatio()).toSize();
}

std::optional<TOutputSizes> ShrunkWindowPixels(const QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return std::nullopt;
    const auto pixels = outputPixels(*screen);
    if (!pixels)
        return std::nullopt;
    // The longer side gives the finer scale: the compositor gives the
    // screen's logical size in whole units, the mode's divided by its scale
    // and cut or rounded.
    const QSize logical = screen->geometry().size();
    const bool wide = pixels->width() >= pixels->height();
    const int realSide = wide ? pixels->width() : pixels->height();
    const int logicalSide = wide ? logical.width() : logical.height();
    if (logicalSide <= 0)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    // Qt's ratio is the output's own when it gives the logical size to
    // within that cut.
    if (std::abs(realSide / ratio - logicalSide) < 1)
        return std::nullopt;
    const qreal scale = qreal(realSide) / logicalSide;
    return TOutputSizes{(QSizeF(window.size()) * scale).toSize(), (QSizeF(window.frameGeometry().size()) * scale).toSize()};
}
