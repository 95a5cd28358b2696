/*
 * Gives each sway output its own picture file over sway's IPC. presence() must have answered
 * running before picturesWanted() or handOver() is called, since it creates the IPC object that
 * both use. Nothing is read back or undone afterwards: confirm() and restore() do nothing.
 */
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
        // Empty until this point, and later steps dereference it unchecked; a repeated presence()
        // that gets here replaces the object.
        m_sway.emplace();
        return Presence::running();
    }

    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        return PicturePerMonitor(job, [this] { return m_sway->layout(); });
    }

    // sway tells no output's background: whatever it was handed, it may show.
    ShownBackground shown() override { return ShownBackground{false, {}, {}}; }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        // Each file stays paired with its request's output, so two pictures become two backgrounds
        // in one setBackgrounds() call.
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
