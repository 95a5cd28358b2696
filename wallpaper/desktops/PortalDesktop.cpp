#include "wallpaper/desktops/PortalDesktop.h"

#include "wallpaper/PortalBackends.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/WallpaperPortal.h"
#include "wallpaper/desktops/DesktopSession.h"
#include "wallpaper/desktops/SettingsKeysDesktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <optional>

namespace {

// How long GNOME's keys may take to show what its portal backend set: it
// writes them just before it answers, and dconf stores them a moment later.
constexpr int KeysSettleMs = 5000;
constexpr int KeysPollMs = 50;

QByteArray contentsOf(const QString &file)
{
    QFile reader(file);
    return reader.open(QIODevice::ReadOnly) ? reader.read(reader.size() + 1) : QByteArray();
}

class PortalDesktop : public DesktopBackend {
public:
    explicit PortalDesktop(DesktopSession &session) : m_session(session) {}

    QString name() const override
    {
        return m_session.bus().isConnected() ? WallpaperTexts::tr("its desktop portal")
                                             : WallpaperTexts::tr("its desktop portal and bus");
    }

    Presence presence() override
    {
        // The backends' files first: the bus's greeting may still be under
        // way, and a desktop that another backend finds needs no wait for it.
        if (!OwnPortalOffersWallpaper(m_session.names().value(0)))
            return Presence::notRunning([this] {
                return m_session.bus().isConnected()
                           ? WallpaperTexts::tr("no backend made for it offers the wallpaper interface")
                           : m_session.noBus();
            });
        if (!m_session.bus().isConnected())
            return Presence::notRunning(m_session.noBus());
        m_portal.emplace();
        if (!m_portal->unavailableReason().isEmpty())
            return Presence::notRunning(m_portal->unavailableReason());
        return Presence::running();
    }

    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        return OnePicture(job, [this] { return m_session.primarySize(); });
    }

    // The portal tells nothing of what the desktop shows; its backend keeps
    // a copy of the picture of its own, so the file handed over is never
    // what the desktop names.
    ShownBackground shown() override { return ShownBackground{}; }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &job) override
    {
        return m_portal->setWallpaperFile(pictures.first().File, job.ParentWindow);
    }

    // Where GNOME's keys can be read, they name a file with the picture once
    // its backend has set it; elsewhere the portal's answer is all there is.
    void confirm(const QList<HandedPicture> &pictures) override
    {
        if (!GnomeBackgroundFiles(m_session))
            return;
        const QByteArray picture = contentsOf(pictures.first().File);
        const QDeadlineTimer deadline(KeysSettleMs);
        for (;;) {
            for (const QString &named : GnomeBackgroundFiles(m_session).value_or(QStringList())) {
                if (contentsOf(named) == picture)
                    return;
            }
            if (deadline.hasExpired())
                throw EWallpaperError(WallpaperTexts::tr("the desktop portal answered that it set the picture, but "
                                                         "the desktop's settings do not name it"));
            QThread::msleep(KeysPollMs);
        }
    }

    void restore(const ShownBackground &) override {}

private:
    DesktopSession &m_session;
    std::optional<WallpaperPortal> m_portal;
};

} // namespace

std::unique_ptr<DesktopBackend> MakePortalDesktop(DesktopSession &session)
{
    return std::make_unique<PortalDesktop>(session);
}
