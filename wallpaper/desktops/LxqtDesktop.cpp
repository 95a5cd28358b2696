#include "wallpaper/desktops/LxqtDesktop.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QDBusMessage>
#include <QSettings>
#include <QTemporaryFile>

namespace {

const FileManagerTraits LxqtTraits{QT_TRANSLATE_NOOP("WallpaperTexts", "LXQt's pcmanfm-qt"),
                                   {QStringLiteral("LXQt")},
                                   QStringLiteral("pcmanfm-qt"),
                                   QStringLiteral("pcmanfm-qt"),
                                   QStringLiteral("pcmanfm-qt/%1/settings.conf"),
                                   QStringLiteral("stretch"),
                                   false};

class LxqtDesktop : public FileManagerDesktop {
public:
    explicit LxqtDesktop(DesktopSession &session) : FileManagerDesktop(session, LxqtTraits) {}

protected:
    FileManagerWallpaper parse(const QByteArray &settings) const override { return ParseLxqtSettings(settings); }

    // It writes its settings before it answers.
    void show(const FileManagerWallpaper &wallpaper) override
    {
        if (!session().bus().isConnected())
            throw EWallpaperError(session().noBus());
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.pcmanfm.PCManFM"), QStringLiteral("/Application"),
                                           QStringLiteral("org.pcmanfm.Application"), QStringLiteral("setWallpaper"));
        call.setArguments({wallpaper.File, wallpaper.Mode});
        const QDBusMessage reply = DesktopBusCall(session().bus(), call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw EWallpaperError(WallpaperTexts::tr("pcmanfm-qt did not take the picture: %1").arg(reply.errorMessage()));
    }
};

} // namespace

std::unique_ptr<DesktopBackend> MakeLxqtDesktop(DesktopSession &session)
{
    return std::make_unique<LxqtDesktop>(session);
}

FileManagerWallpaper ParseLxqtSettings(const QByteArray &contents)
{
    // QSettings reads only files: a private copy of what was read within
    // the size limit, so that the file manager's own file is read once.
    QTemporaryFile copy;
    if (!copy.open() || copy.write(contents) != contents.size() || !copy.flush())
        throw EWallpaperError(WallpaperTexts::tr("pcmanfm-qt's settings cannot be copied to %1 to be read: %2")
                                  .arg(copy.fileName(), copy.errorString()));
    const QSettings settings(copy.fileName(), QSettings::IniFormat);
    // Its one desktop window covers every monitor, the picture stretched
    // over all of them, unless each monitor keeps its own (which only its
    // preferences dialog sets); then each gets the picture stretched to it.
    return FileManagerWallpaper{settings.value(QStringLiteral("Desktop/Wallpaper")).toString(),
                                settings.value(QStringLiteral("Desktop/WallpaperMode")).toString(),
                                !settings.value(QStringLiteral("Desktop/PerScreenWallpaper")).toBool()};
}
