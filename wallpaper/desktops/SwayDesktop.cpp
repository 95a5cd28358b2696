#include "wallpaper/desktops/SwayDesktop.h"

#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"

#include <optional>

namespace {

class SwayDesktop : public DesktopBackend {
public:
    QString name() const override { return WallpaperTexts::tr("sway's IPC"); }

    Presence presence() override
    {
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            return Presence::absent();
        if (!SwayIpc::IsRunning())
            return Presence::notRunning(WallpaperTexts::tr("SWAYSOCK names no running sway"));
        m_sway.emplace();
        return Presence::running();
    }

    // One picture for every output when there is one output or the user chose
    // the size; otherwise each output its own at its size.
    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        if (job.SizeChosen)
            return OnePicture(job, {});
        const ScreenLayout layout = m_sway->layout();
        if (layout.Monitors.size() == 1)
            return OnePicture(job, [&layout] { return layout.primarySize(); });
        QList<PictureRequest> requests;
        for (const ScreenMonitor &output : layout.Monitors)
            requests << PictureRequest{output.Area.size(), output.Name, {}};
        return requests;
    }

    // sway tells no output's background: whatever it was handed, it may show.
    ShownBackground shown() override { return ShownBackground{false, {}, {}}; }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        QList<SwayIpc::Background> backgrounds;
        for (const HandedPicture &picture : pictures)
            backgrounds << SwayIpc::Background{picture.Request.Output, picture.File};
        m_sway->setBackgrounds(backgrounds);
        return true;
    }

    // Its answer to the output commands, each output's success, is all it
    // tells.
    void confirm(const QList<HandedPicture> &) override {}

    void restore(const ShownBackground &) override {}

private:
    std::optional<SwayIpc> m_sway;
};

} // namespace

std::unique_ptr<DesktopBackend> MakeSwayDesktop(DesktopSession &)
{
    return std::make_unique<SwayDesktop>();
}
