/*
 * Sets Plasma's wallpaper by sending scripts to the shell over D-Bus and judging the outcome by
 * the list of desktops a script prints back. picturesWanted keeps the measured layout, which
 * handOver needs to tie several pictures to screen areas. handOver keeps the printed list, and
 * confirm checks it without asking the shell again, so it must come after. restore turns the JSON
 * that shown put in Setting back into a script.
 */
#include "wallpaper/desktops/PlasmaDesktop.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/desktops/DesktopSession.h"
#include "wallpaper/desktops/PlasmaScript.h"

#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

namespace {

const QString ShellService = QStringLiteral("org.kde.plasmashell");
const QString ImagePlugin = QStringLiteral("org.kde.image");

// The local file an Image setting names, or empty.
QString localFile(const QString &image)
{
    return image.startsWith(u'/') ? image : QUrl(image).toLocalFile();
}

class PlasmaDesktop : public DesktopBackend {
public:
    explicit PlasmaDesktop(DesktopSession &session) : m_session(session) {}

    QString name() const override { return WallpaperTexts::tr("Plasma's shell"); }

    Presence presence() override
    {
        if (!m_session.named({QStringLiteral("KDE")}))
            return Presence::absent();
        if (!m_session.bus().isConnected())
            return Presence::notRunning(m_session.noBus());
        if (!m_session.anyOwned({ShellService}))
            return Presence::notRunning(WallpaperTexts::tr("%1 is not on the session bus").arg(ShellService));
        return Presence::running();
    }

    // Each desktop is a screen's: each screen its own picture, where the
    // screens can be measured.
    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        // A size chosen in the job rules out a picture per screen, so the layout is not asked for
        // then.
        const std::optional<ScreenLayout> layout = job.SizeChosen ? std::nullopt : m_session.layout();
        if (!layout)
            return OnePicture(job, [this] { return m_session.primarySize(); });
        m_layout = *layout;
        return PicturePerMonitor(job, [this] { return m_layout; });
    }

    ShownBackground shown() override { return shownBy(PlasmaDesktopsScript()); }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        // One picture goes to every desktop without regard to areas, since m_layout may not have
        // been measured in that case.
        m_afterSet = ParsePlasmaDesktops(evaluate(pictures.size() == 1 ? PlasmaWallpaperScript(pictures.first().File)
                                                                        : PlasmaScreensWallpaperScript(screens(pictures))));
        return true;
    }

    void confirm(const QList<HandedPicture> &pictures) override
    {
        // With no desktops the loop below would check nothing and pass.
        if (m_afterSet.isEmpty())
            throw EWallpaperError(WallpaperTexts::tr("Plasma's shell has no desktop to show the picture on"));
        QStringList images;
        for (const HandedPicture &picture : pictures)
            images << PlasmaImageUrl(picture.File);
        // A desktop passes with any of the pictures, not just its own screen's, because the script
        // gives the first one to a desktop whose area matches none. URL texts are compared, so
        // both sides must come from PlasmaImageUrl.
        for (const PlasmaDesktopImage &desktop : m_afterSet) {
            if (desktop.Plugin != ImagePlugin || !images.contains(desktop.Image))
                throw EWallpaperError(
                    WallpaperTexts::tr("Plasma's shell did not keep the picture as a desktop's image (it has %1)")
                        .arg(desktop.Plugin == ImagePlugin ? desktop.Image : desktop.Plugin));
        }
    }

    void restore(const ShownBackground &before) override
    {
        // The list printed after restoring is dropped, but a failed call or an unreadable answer
        // still throws.
        shownBy(PlasmaRestoreScript(ParsePlasmaDesktops(before.Setting.toString())));
    }

private:
    // What the shell printed for the script. Fails with EWallpaperError.
    QString evaluate(const QString &script) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(ShellService, QStringLiteral("/PlasmaShell"),
                                                           QStringLiteral("org.kde.PlasmaShell"),
                                                           QStringLiteral("evaluateScript"));
        call << script;
        const QDBusMessage reply = DesktopBusCall(m_session.bus(), call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw EWallpaperError(
                WallpaperTexts::tr("Plasma's shell did not take the wallpaper script: %1").arg(reply.errorMessage()));
        // An answer without arguments becomes an empty string, which ParsePlasmaDesktops refuses
        // because it is not JSON.
        return reply.arguments().value(0).toString();
    }

    ShownBackground shownBy(const QString &script) const
    {
        const QList<PlasmaDesktopImage> desktops = ParsePlasmaDesktops(evaluate(script));
        ShownBackground shown;
        for (const PlasmaDesktopImage &desktop : desktops) {
            // Two desktops with the same image add its file once, while Setting keeps an entry for
            // each. The plugin is not looked at, so an Image left under another plugin counts too.
            const QString file = localFile(desktop.Image);
            if (!file.isEmpty() && !shown.Files.contains(file))
                shown.Files << file;
        }
        shown.Setting = PlasmaDesktopsJson(desktops);
        return shown;
    }

    // Each picture for its monitor's area, the primary one's first.
    QList<PlasmaScreenImage> screens(const QList<HandedPicture> &pictures) const
    {
        QList<PlasmaScreenImage> screens;
        for (const HandedPicture &picture : pictures) {
            for (const ScreenMonitor &monitor : m_layout.Monitors) {
                // The pictures' order is kept, since the script falls back on the first entry; a
                // picture whose output matches no measured monitor is left out.
                if (monitor.Name == picture.Request.Output)
                    screens << PlasmaScreenImage{monitor.Area, picture.File};
            }
        }
        return screens;
    }

    DesktopSession &m_session;
    // The screens as measured for the pictures.
    ScreenLayout m_layout;
    // The desktops as the shell printed them once it had set the picture.
    QList<PlasmaDesktopImage> m_afterSet;
};

} // namespace

std::unique_ptr<DesktopBackend> MakePlasmaDesktop(DesktopSession &session)
{
    return std::make_unique<PlasmaDesktop>(session);
}
