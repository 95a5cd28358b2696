#include "wallpaper/desktops/XfceDesktop.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/XfceBackdrops.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include <utility>

namespace {

const QString XfconfService = QStringLiteral("org.xfce.Xfconf");
const QString XfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString XfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString DesktopChannel = QStringLiteral("xfce4-desktop");

// xfdesktop's image style that scales the picture to cover the monitor,
// keeping its proportions.
constexpr int ZoomedStyle = 5;

class XfceDesktop : public DesktopBackend {
public:
    explicit XfceDesktop(DesktopSession &session) : m_session(session) {}

    QString name() const override { return WallpaperTexts::tr("Xfce's xfdesktop"); }

    // xfdesktop's window on the X server says it all, whatever the session
    // is named; else a session named XFCE where xfdesktop owns its name on
    // the bus.
    Presence presence() override
    {
        if (m_session.display() && XfceDesktopWindowExists(*m_session.display()))
            return Presence::running();
        if (!m_session.named({QStringLiteral("XFCE")}))
            return Presence::absent();
        if (m_session.anyOwned({QStringLiteral("org.xfce.xfdesktop")}))
            return Presence::running();
        return Presence::notRunning(
            WallpaperTexts::tr("neither its window is on the X server nor org.xfce.xfdesktop on the session bus"));
    }

    // Each RandR monitor is xfdesktop's monitor of the same name.
    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        if (!m_session.display())
            return OnePicture(job, [this] { return m_session.primarySize(); });
        return PicturePerMonitor(job, [this] { return m_session.display()->layout(); });
    }

    ShownBackground shown() override
    {
        m_shown = allBackdropProperties();
        ShownBackground shown;
        QVariantMap setting;
        for (const XfceBackdrop &backdrop : backdrops(m_shown)) {
            const QString image = m_shown.value(backdrop.Image).toString();
            setting.insert(backdrop.Image, image);
            if (m_shown.contains(backdrop.Style))
                setting.insert(backdrop.Style, m_shown.value(backdrop.Style));
            if (!image.isEmpty() && !shown.Files.contains(image))
                shown.Files << image;
        }
        shown.Setting = setting;
        return shown;
    }

    // Every background that shown() read takes its monitor's picture. The
    // properties are read back in the same batch: xfconf answers the calls
    // in their order, so the read shows what the sets left.
    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        const QList<XfceBackdrop> all = backdrops(m_shown);
        if (all.isEmpty())
            throw EWallpaperError(
                WallpaperTexts::tr("xfconf lists no background of xfdesktop (no last-image under /backdrop in %1)")
                    .arg(DesktopChannel));
        QList<std::pair<QString, QVariant>> values;
        for (const XfceBackdrop &backdrop : all) {
            // The style first: the new picture is drawn once, already fitted.
            if (m_shown.value(backdrop.Style) != QVariant(ZoomedStyle))
                values.append({backdrop.Style, ZoomedStyle});
            values.append({backdrop.Image, fileFor(backdrop, pictures)});
        }
        m_readBack = setProperties(values, true);
        return true;
    }

    // xfdesktop draws what xfconf keeps: the name read back is what it got.
    void confirm(const QList<HandedPicture> &pictures) override
    {
        for (const XfceBackdrop &backdrop : backdrops(m_readBack)) {
            const QString &file = fileFor(backdrop, pictures);
            if (m_readBack.value(backdrop.Image).toString() != file)
                throw EWallpaperError(WallpaperTexts::tr("xfconf did not keep %1 as %2").arg(file, backdrop.Image));
        }
    }

    void restore(const ShownBackground &before) override
    {
        const QVariantMap setting = before.Setting.toMap();
        QList<std::pair<QString, QVariant>> values;
        for (auto it = setting.begin(); it != setting.end(); ++it)
            values.append({it.key(), it.value()});
        setProperties(values, false);
    }

private:
    static QDBusMessage xfconfMessage(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(XfconfService, XfconfPath, XfconfInterface, method);
        call.setArguments(arguments);
        return call;
    }

    // Fails with what xfconf answered unless reply is a reply to method.
    static void checkReply(const QDBusMessage &reply, const QString &method)
    {
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw EWallpaperError(WallpaperTexts::tr("xfconf did not do %1: %2").arg(method, reply.errorMessage()));
    }

    static QDBusMessage readAllMessage()
    {
        return xfconfMessage(QStringLiteral("GetAllProperties"), {DesktopChannel, QStringLiteral("/backdrop")});
    }

    static QVariantMap backdropProperties(const QDBusMessage &reply)
    {
        checkReply(reply, QStringLiteral("GetAllProperties"));
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    // Sets the properties in their order, all asked at once; with readBack,
    // reads every background's properties after them in the same batch.
    QVariantMap setProperties(const QList<std::pair<QString, QVariant>> &values, bool readBack) const
    {
        const QString method = QStringLiteral("SetProperty");
        QList<QDBusMessage> calls;
        for (const auto &[property, value] : values)
            calls << xfconfMessage(method, {DesktopChannel, property, QVariant::fromValue(QDBusVariant(value))});
        if (readBack)
            calls << readAllMessage();
        QList<QDBusMessage> replies = DesktopBusCalls(m_session.bus(), calls);
        const QDBusMessage read = readBack ? replies.takeLast() : QDBusMessage();
        for (const QDBusMessage &reply : std::as_const(replies))
            checkReply(reply, method);
        return readBack ? backdropProperties(read) : QVariantMap();
    }

    QVariantMap allBackdropProperties() const
    {
        return backdropProperties(DesktopBusCall(m_session.bus(), readAllMessage()));
    }

    // The picture of the backdrop's monitor; the first, the primary
    // monitor's, for every monitor without one of its own (one xfdesktop
    // remembers from before, or a picture for all).
    static const QString &fileFor(const XfceBackdrop &backdrop, const QList<HandedPicture> &pictures)
    {
        for (const HandedPicture &picture : pictures) {
            if (!picture.Request.Output.isEmpty() && picture.Request.Output == backdrop.Monitor)
                return picture.File;
        }
        return pictures.first().File;
    }

    static QList<XfceBackdrop> backdrops(const QVariantMap &properties) { return XfceBackdrops(properties.keys()); }

    DesktopSession &m_session;
    // The backgrounds' properties as shown() read them, and as read back
    // after handOver() set them.
    QVariantMap m_shown;
    QVariantMap m_readBack;
};

} // namespace

std::unique_ptr<DesktopBackend> MakeXfceDesktop(DesktopSession &session)
{
    return std::make_unique<XfceDesktop>(session);
}
