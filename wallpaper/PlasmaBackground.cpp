#include "wallpaper/PlasmaBackground.h"

#include "wallpaper/WallpaperError.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

QString PlasmaWallpaperScript(const QString &file)
{
    // The URL as a script string: JSON's quoting is the script's.
    QByteArray quoted = QJsonDocument(QJsonArray{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)})
                            .toJson(QJsonDocument::Compact);
    quoted = quoted.mid(1, quoted.size() - 2);
    return QStringLiteral("var image = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var desktop = all[i];\n"
                          "    desktop.wallpaperPlugin = 'org.kde.image';\n"
                          "    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
                          "    desktop.writeConfig('Image', image);\n"
                          "}\n")
        .arg(QString::fromUtf8(quoted));
}

void SetPlasmaBackground(const QDBusConnection &bus, const QString &file)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                       QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << PlasmaWallpaperScript(file);
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(
            WallpaperTexts::tr("Plasma's shell did not take the wallpaper script: %1").arg(reply.errorMessage()));
}
