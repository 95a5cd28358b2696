#include "wallpaper/Wallpaper.h"

#include "painter/Picture.h"
#include "screens/WaylandOutput.h"
#include "wallpaper/DesktopBus.h"
#include "wallpaper/GSettingsBackground.h"
#include "wallpaper/PeerWait.h"
#include "wallpaper/PlasmaBackground.h"
#include "wallpaper/PortalBackends.h"
#include "wallpaper/RunningDesktop.h"
#include "wallpaper/ScreenLayout.h"
#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/WallpaperFile.h"
#include "wallpaper/WallpaperPortal.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/XDisplay.h"
#include "wallpaper/XfceBackground.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace {

// The rows of the picture the main window shows for the job's fill when its
// client area is `size` and its outer size is the same, as with the title
// bar hidden on a whole screen.
RowSource screenPictureRows(const TWallpaperJob &job, QSize size)
{
    TPicture picture = job.Picture;
    picture.Size = picture.Outer = size;
    return PictureRowSource(picture);
}

std::optional<QSize> chosenSize(const TWallpaperJob &job)
{
    return job.SizeChosen ? std::optional(job.Picture.Size) : std::nullopt;
}

// The screen's size in pixels where there is no X display to ask: sway's
// focused output, or the Wayland compositor's first output.
QSize screenSizeWithoutX()
{
    if (SwayIpc::IsRunning())
        return SwayIpc().outputSize();
    const QSize output = WaylandOutputSize();
    if (output.isEmpty())
        throw EWallpaperError(WallpaperProblem::SizeNeeded, {});
    return output;
}

// The size of the one picture that a desktop fits to every screen itself:
// the user's, else the primary screen's as the caller measured it, else as
// `measure` does.
QSize pictureSize(const TWallpaperJob &job, const std::function<QSize()> &measure)
{
    if (job.SizeChosen)
        return job.Picture.Size;
    return job.PrimaryScreen ? *job.PrimaryScreen : measure();
}

QSize pictureSize(const TWallpaperJob &job, const XDisplay *display)
{
    return pictureSize(job, [display] { return display ? display->layout().primarySize() : screenSizeWithoutX(); });
}

// Saves the job's picture at `size` and hands its file over with `hand`,
// which says whether the desktop took it (false: the user cancelled).
TWallpaperResult handOver(const TWallpaperJob &job, QSize size, const std::function<bool(const QString &)> &hand)
{
    WallpaperFile file(size, screenPictureRows(job, size));
    if (!hand(file.path()))
        return TWallpaperResult::Cancelled;
    file.keep({});
    return TWallpaperResult::Set;
}

TWallpaperResult setOnRootWindow(const TWallpaperJob &job, XDisplay &display)
{
    const QString covering = CoveringDesktopWindow(display);
    if (!covering.isEmpty())
        throw EWallpaperError(WallpaperProblem::Covered, {covering});
    const ScreenLayout layout = display.layout();
    const auto pictureOf = [&job](QSize size) { return screenPictureRows(job, size); };
    // The file is written on a thread of its own while the picture goes to
    // the X server, so that the screen does not wait for the disk. Each
    // paints from rows of its own.
    std::future<std::unique_ptr<WallpaperFile>> file = std::async(std::launch::async, [&] {
        return std::make_unique<WallpaperFile>(layout.Root, RootPictureRows(layout, pictureOf, chosenSize(job)));
    });
    display.setRootPicture(RootPictureRows(layout, pictureOf, chosenSize(job)));
    file.get()->keep({});
    return TWallpaperResult::Set;
}

// By the desktop's own settings or shell, once its own portal was not there;
// nothing for a desktop Corvel does not know.
std::optional<TWallpaperResult> setByDesktop(const TWallpaperJob &job, const RunningDesktop &desktop, const QDBusConnection &bus,
                              const XDisplay *display)
{
    const auto byKeys = [&](const BackgroundKeys &keys) {
        return handOver(job, pictureSize(job, display), [&keys](const QString &file) {
            SetGSettingsBackground(keys, file);
            return true;
        });
    };
    switch (desktop.Kind) {
    case DesktopKind::Gnome:
        return byKeys(GnomeBackgroundKeys);
    case DesktopKind::Cinnamon:
        return byKeys(CinnamonBackgroundKeys);
    case DesktopKind::Mate:
        return byKeys(MateBackgroundKeys);
    case DesktopKind::Xfce:
        return handOver(job, pictureSize(job, display), [&bus](const QString &file) {
            SetXfceBackground(bus, file);
            return true;
        });
    case DesktopKind::Plasma:
        return handOver(job, pictureSize(job, display), [&bus](const QString &file) {
            SetPlasmaBackground(bus, file);
            return true;
        });
    case DesktopKind::Sway: {
        SwayIpc sway;
        const QSize size = pictureSize(job, [&sway] { return sway.outputSize(); });
        return handOver(job, size, [&sway](const QString &file) {
            sway.setBackground(file);
            return true;
        });
    }
    case DesktopKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

TWallpaperResult SetWallpaper(const TWallpaperJob &job)
{
    try {
        // The desktop's programs answer the whole request by one deadline.
        const PeerExchange exchange;
        QString noBus;
        const QDBusConnection bus = DesktopBus(noBus);
        const QString notX11 = XDisplay::NotX11Reason();
        std::optional<XDisplay> display;
        if (notX11.isEmpty())
            display.emplace();
        const XDisplay *x = display ? &*display : nullptr;
        const RunningDesktop desktop = FindRunningDesktop(bus, x);

        QStringList tried;
        if (!bus.isConnected()) {
            tried << WallpaperTexts::tr("its desktop portal and bus: %1").arg(noBus);
        } else if (!OwnPortalOffersWallpaper(desktop.Names.value(0))) {
            tried << WallpaperTexts::tr("its desktop portal: no backend made for it offers the wallpaper interface");
        } else {
            WallpaperPortal portal;
            if (portal.unavailableReason().isEmpty()) {
                return handOver(job, pictureSize(job, x), [&portal, &job](const QString &file) {
                    return portal.setWallpaperFile(file, job.ParentWindow);
                });
            }
            tried << WallpaperTexts::tr("its desktop portal: %1").arg(portal.unavailableReason());
        }
        if (const std::optional<TWallpaperResult> result = setByDesktop(job, desktop, bus, x))
            return *result;
        if (display)
            return setOnRootWindow(job, *display);
        tried << WallpaperTexts::tr("sway's IPC: SWAYSOCK names no running sway")
              << WallpaperTexts::tr("the X root window: %1").arg(notX11);
        throw EWallpaperError(WallpaperProblem::UnknownDesktop, {desktop.shownName(), tried.join(QStringLiteral("; "))});
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("Cannot set the desktop background: "), error);
    }
}

QSize PrimaryScreenSize()
{
    try {
        if (XDisplay::NotX11Reason().isEmpty())
            return XDisplay().layout().primarySize();
        return screenSizeWithoutX();
    } catch (const EWallpaperError &error) {
        throw EWallpaperError(QStringLiteral("the screen's size cannot be found out: "), error);
    }
}
