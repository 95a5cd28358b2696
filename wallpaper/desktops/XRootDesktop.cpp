#include "wallpaper/desktops/XRootDesktop.h"

#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <optional>

namespace {

class XRootDesktop : public DesktopBackend {
public:
    explicit XRootDesktop(DesktopSession &session) : m_session(session) {}

    QString name() const override { return WallpaperTexts::tr("the X root window"); }

    Presence presence() override
    {
        return m_session.display() ? Presence::running() : Presence::notRunning(m_session.notX11());
    }

    // One picture of the root window, each monitor's area at that monitor's
    // size (or the user's size, repeated), unless a desktop window covers
    // it.
    QList<PictureRequest> picturesWanted(const TWallpaperJob &) override
    {
        XDisplay &display = *m_session.display();
        const QString covering = CoveringDesktopWindow(display);
        if (!covering.isEmpty())
            throw EWallpaperError(WallpaperProblem::Covered, {covering});
        const ScreenLayout layout = display.layout();
        return {PictureRequest{layout.Root, {}, layout}};
    }

    bool takesPixels() const override { return true; }

    // The root window names no file: its pixmap holds the pixels.
    ShownBackground shown() override { return ShownBackground{}; }

    void readyPixels(const QList<HandedPicture> &pictures) override
    {
        m_picture.emplace(m_session.display()->uploadRootPicture(pictures.first().Rows()));
    }

    bool handOver(const QList<HandedPicture> &, const TWallpaperJob &) override
    {
        m_session.display()->publishRootPicture(std::move(*m_picture));
        m_picture.reset();
        return true;
    }

    // The server answered every request that made the pixmap and published it.
    void confirm(const QList<HandedPicture> &) override {}

    void restore(const ShownBackground &) override {}

private:
    DesktopSession &m_session;
    std::optional<XDisplay::RootPicture> m_picture;
};

} // namespace

std::unique_ptr<DesktopBackend> MakeXRootDesktop(DesktopSession &session)
{
    return std::make_unique<XRootDesktop>(session);
}
