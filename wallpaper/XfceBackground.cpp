#include "wallpaper/XfceBackground.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"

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

QDBusMessage xfconfCall(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(XfconfService, XfconfPath, XfconfInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = DesktopBusCall(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(WallpaperTexts::tr("xfconf did not do %1: %2").arg(method, reply.errorMessage()));
    return reply;
}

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
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    static const QRegularExpression lastImage(
        QStringLiteral("^(/backdrop/screen\\d+/monitor[^/]+/workspace\\d+)/last-image$"));
    int set = 0;
    for (auto it = properties.keyBegin(); it != properties.keyEnd(); ++it) {
        const QRegularExpressionMatch match = lastImage.match(*it);
        if (!match.hasMatch())
            continue;
        // The style first: the new picture is drawn once, already fitted.
        setProperty(bus, match.captured(1) + QStringLiteral("/image-style"), ZoomedStyle);
        setProperty(bus, *it, file);
        // xfdesktop draws what xfconf keeps: the name read back is what it got.
        const QDBusMessage stored = xfconfCall(bus, QStringLiteral("GetProperty"), {DesktopChannel, *it});
        if (qdbus_cast<QDBusVariant>(stored.arguments().value(0)).variant().toString() != file)
            throw EWallpaperError(WallpaperTexts::tr("xfconf did not keep %1 as %2").arg(file, *it));
        ++set;
    }
    if (set == 0)
        throw EWallpaperError(
            WallpaperTexts::tr("xfconf lists no background of xfdesktop (no last-image under /backdrop in %1)")
                .arg(DesktopChannel));
}
