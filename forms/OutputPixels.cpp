#include "forms/OutputPixels.h"

#include "module/WallpaperModule.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The real pixels of screen's Wayland output: the one named as Qt names the
// screen, or the only one; nothing off Wayland or when none matches. The
// compositor is asked through the background's module, which has the
// Wayland client library. Fails with EWallpaperError when it cannot be
// loaded.
std::optional<QSize> outputPixels(const QScreen &screen)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    const std::vector<WaylandOutput> outputs = WallpaperModule().WaylandOutputs();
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

std::optional<qreal> ShrinkingScale(QSize outputPixels, QSize screenUnits, qreal ratio)
{
    // The longer side gives the finer scale: the compositor gives the
    // screen's size in whole units, the mode's divided by its scale and cut
    // or rounded.
    const bool wide = outputPixels.width() >= outputPixels.height();
    const int pixels = wide ? outputPixels.width() : outputPixels.height();
    const int units = wide ? screenUnits.width() : screenUnits.height();
    if (pixels <= 0 || units <= 0 || std::abs(pixels / ratio - units) < 1)
        return std::nullopt;
    return qreal(pixels) / units;
}

std::optional<TOutputSizes> ShrunkWindowPixels(const QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return std::nullopt;
    const auto pixels = outputPixels(*screen);
    if (!pixels)
        return std::nullopt;
    const auto scale = ShrinkingScale(*pixels, screen->geometry().size(), window.devicePixelRatioF());
    if (!scale)
        return std::nullopt;
    return TOutputSizes{(QSizeF(window.size()) * *scale).toSize(), (QSizeF(window.frameGeometry().size()) * *scale).toSize()};
}
