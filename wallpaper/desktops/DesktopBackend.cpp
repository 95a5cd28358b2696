/*
 * Decides which pictures to ask for: one for every output, one for each monitor, or one spanned
 * over several. A size the user chose wins in all three functions, and nothing is measured then.
 * The per-monitor and spanned ones fall back on OnePicture, and when they already hold a layout
 * they hand it a function that reads the size from there, so the screens are not measured twice.
 */
#include "wallpaper/desktops/DesktopBackend.h"

#include <algorithm>

QList<PictureRequest> OnePicture(const TWallpaperJob &job, const std::function<QSize()> &measure)
{
    if (job.SizeChosen)
        return {PictureRequest{job.Picture.Size, {}, {}}};
    return {PictureRequest{job.PrimaryScreen ? *job.PrimaryScreen : measure(), {}, {}}};
}

QList<PictureRequest> PicturePerMonitor(const TWallpaperJob &job, const std::function<ScreenLayout()> &measure)
{
    // The empty function is not called: OnePicture returns on SizeChosen before it would measure.
    if (job.SizeChosen)
        return OnePicture(job, {});
    const ScreenLayout layout = measure();
    // Monitors without names cannot be told apart by the desktop.
    const bool named = std::none_of(layout.Monitors.begin(), layout.Monitors.end(),
                                    [](const ScreenMonitor &monitor) { return monitor.Name.isEmpty(); });
    if (layout.Monitors.size() == 1 || !named)
        return OnePicture(job, [&layout] { return layout.primarySize(); });
    QList<PictureRequest> requests;
    for (qsizetype i = 0; i < layout.Monitors.size(); ++i) {
        const ScreenMonitor &monitor = layout.Monitors.at(i);
        const PictureRequest request{monitor.Area.size(), monitor.Name, {}};
        // Monitors left, middle and right with Primary 1 come out as middle, left, right.
        if (i == layout.Primary)
            requests.prepend(request);
        else
            requests << request;
    }
    return requests;
}

QList<PictureRequest> SpannedPicture(const TWallpaperJob &job,
                                     const std::function<std::optional<ScreenLayout>()> &measure,
                                     const std::function<QSize()> &measurePrimary)
{
    const std::optional<ScreenLayout> layout = job.SizeChosen ? std::nullopt : measure();
    if (!layout || layout->Monitors.size() == 1)
        return OnePicture(job, [&layout, &measurePrimary] { return layout ? layout->primarySize() : measurePrimary(); });
    const ScreenLayout span = ScreenLayout::OfMonitors(layout->Monitors, layout->Primary);
    return {PictureRequest{span.Root, {}, span}};
}
