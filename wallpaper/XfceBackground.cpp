/*
 * Points xfdesktop at a new picture by calling xfconf over the bus it is given. One
 * GetAllProperties reply supplies the property names, XfceBackdrops picks the backgrounds out of
 * them, and each is written and read back before the next is touched. The calls share one helper
 * that turns a failed reply into EWallpaperError, so the first failure ends the work, and
 * backgrounds set before it keep the new picture.
 */
#include "wallpaper/XfceBackground.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XfceBackdrops.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString XfconfService = QStringLiteral("org.xfce.Xfconf");
const QString XfconfPath = QStringLiteral("/org/xfce/Xfconf");
const QString XfconfInterface = QStringLiteral("org.xfce.Xfconf");
const QString DesktopChannel = QStringLiteral("xfce4-desktop");

// xfdesktop's image style that scales the picture to cover the monitor,
// keeping its proportions.
constexpr int ZoomedStyle = 5;

QDBusMessage xfconfCall(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(XfconfService, XfconfPath, XfconfInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = DesktopBusCall(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(WallpaperTexts::tr("xfconf did not do %1: %2").arg(method, reply.errorMessage()));
    return reply;
}

// The value travels as a D-Bus variant: without QDBusVariant around it the message would carry a
// bare integer or string and so have another signature.
void setProperty(const QDBusConnection &bus, const QString &property, const QVariant &value)
{
    xfconfCall(bus, QStringLiteral("SetProperty"),
               {DesktopChannel, property, QVariant::fromValue(QDBusVariant(value))});
}

} // namespace

void SetXfceBackground(const QDBusConnection &bus, const QString &file)
{
    const QDBusMessage reply =
        xfconfCall(bus, QStringLiteral("GetAllProperties"), {DesktopChannel, QStringLiteral("/backdrop")});
    // A reply without arguments becomes an empty map, which skips the loop and ends in the error
    // for no backgrounds.
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const QList<XfceBackdrop> backdrops = XfceBackdrops(properties.keys());
    for (const XfceBackdrop &backdrop : backdrops) {
        // The style first: the new picture is drawn once, already fitted.
        setProperty(bus, backdrop.Style, ZoomedStyle);
        setProperty(bus, backdrop.Image, file);
        // xfdesktop draws what xfconf keeps: the name read back is what it got.
        const QDBusMessage stored = xfconfCall(bus, QStringLiteral("GetProperty"), {DesktopChannel, backdrop.Image});
        if (qdbus_cast<QDBusVariant>(stored.arguments().value(0)).variant().toString() != file)
            throw EWallpaperError(WallpaperTexts::tr("xfconf did not keep %1 as %2").arg(file, backdrop.Image));
    }
    if (backdrops.isEmpty())
        throw EWallpaperError(
            WallpaperTexts::tr("xfconf lists no background of xfdesktop (no last-image under /backdrop in %1)")
                .arg(DesktopChannel));
}
