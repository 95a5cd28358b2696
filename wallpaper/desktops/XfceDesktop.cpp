#include "wallpaper/desktops/XfceDesktop.h"

#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"
#include "wallpaper/desktops/DesktopSession.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

namespace {

const QString XfconfService = QStringLiteral("org.xfce.Xfconf");
const QString XfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString XfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString DesktopChannel = QStringLiteral("xfce4-desktop");

// xfdesktop's image style that scales the picture to cover the monitor,
// keeping its proportions.
constexpr int ZoomedStyle = 5;

// A background xfdesktop keeps: one for each monitor and workspace.
struct Backdrop {
    QString Image; // its last-image property
    QString Style; // its image-style property
};

class XfceDesktop : public DesktopBackend {
public:
    explicit XfceDesktop(DesktopSession &session) : m_session(session) {}

    QString name() const override { return WallpaperTexts::tr("Xfce's xfdesktop"); }

    // xfdesktop's window on the X server says it all, whatever the session
    // is named.
    Presence presence() override
    {
        if (m_session.display() && XfceDesktopWindowExists(*m_session.display()))
            return Presence::running();
        if (!m_session.named({QStringLiteral("XFCE")}))
            return Presence::absent();
        return Presence::notRunning(m_session.display() ? WallpaperTexts::tr("its window is not on the X server")
                                                        : m_session.notX11());
    }

    QList<PictureRequest> picturesWanted(const TWallpaperJob &job) override
    {
        return OnePicture(job, [this] { return m_session.primarySize(); });
    }

    ShownBackground shown() override
    {
        const QVariantMap properties = allBackdropProperties();
        ShownBackground shown;
        QVariantMap setting;
        for (const Backdrop &backdrop : backdrops(properties)) {
            const QString image = properties.value(backdrop.Image).toString();
            setting.insert(backdrop.Image, image);
            if (properties.contains(backdrop.Style))
                setting.insert(backdrop.Style, properties.value(backdrop.Style));
            if (!image.isEmpty() && !shown.Files.contains(image))
                shown.Files << image;
        }
        shown.Setting = setting;
        return shown;
    }

    bool handOver(const QList<HandedPicture> &pictures, const TWallpaperJob &) override
    {
        const QList<Backdrop> all = backdrops(allBackdropProperties());
        if (all.isEmpty())
            throw EWallpaperError(
                WallpaperTexts::tr("xfconf lists no background of xfdesktop (no last-image under /backdrop in %1)")
                    .arg(DesktopChannel));
        for (const Backdrop &backdrop : all) {
            // The style first: the new picture is drawn once, already fitted.
            setProperty(backdrop.Style, ZoomedStyle);
            setProperty(backdrop.Image, pictures.first().File);
        }
        return true;
    }

    // xfdesktop draws what xfconf keeps: the name read back is what it got.
    void confirm(const QList<HandedPicture> &pictures) override
    {
        const QString &file = pictures.first().File;
        for (const Backdrop &backdrop : backdrops(allBackdropProperties())) {
            const QDBusMessage stored = xfconfCall(QStringLiteral("GetProperty"), {DesktopChannel, backdrop.Image});
            if (qdbus_cast<QDBusVariant>(stored.arguments().value(0)).variant().toString() != file)
                throw EWallpaperError(WallpaperTexts::tr("xfconf did not keep %1 as %2").arg(file, backdrop.Image));
        }
    }

    void restore(const ShownBackground &before) override
    {
        const QVariantMap setting = before.Setting.toMap();
        for (auto it = setting.begin(); it != setting.end(); ++it)
            setProperty(it.key(), it.value());
    }

private:
    QDBusMessage xfconfCall(const QString &method, const QVariantList &arguments) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(XfconfService, XfconfPath, XfconfInterface, method);
        call.setArguments(arguments);
        const QDBusMessage reply = m_session.bus().call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw EWallpaperError(WallpaperTexts::tr("xfconf did not do %1: %2").arg(method, reply.errorMessage()));
        return reply;
    }

    void setProperty(const QString &property, const QVariant &value) const
    {
        xfconfCall(QStringLiteral("SetProperty"), {DesktopChannel, property, QVariant::fromValue(QDBusVariant(value))});
    }

    QVariantMap allBackdropProperties() const
    {
        const QDBusMessage reply =
            xfconfCall(QStringLiteral("GetAllProperties"), {DesktopChannel, QStringLiteral("/backdrop")});
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    static QList<Backdrop> backdrops(const QVariantMap &properties)
    {
        static const QRegularExpression lastImage(
            QStringLiteral("^(/backdrop/screen\\d+/monitor[^/]+/workspace\\d+)/last-image$"));
        QList<Backdrop> found;
        for (auto it = properties.keyBegin(); it != properties.keyEnd(); ++it) {
            const QRegularExpressionMatch match = lastImage.match(*it);
            if (match.hasMatch())
                found << Backdrop{*it, match.captured(1) + QStringLiteral("/image-style")};
        }
        return found;
    }

    DesktopSession &m_session;
};

} // namespace

std::unique_ptr<DesktopBackend> MakeXfceDesktop(DesktopSession &session)
{
    return std::make_unique<XfceDesktop>(session);
}
