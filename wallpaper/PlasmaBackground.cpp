/*
 * Sets Plasma's wallpaper by having the shell run a script, then checks the script's printed
 * output. The file's URL is built by one function for both the script and the check, so what the
 * shell prints back can be compared as plain text. The call itself goes through DesktopBusCall,
 * which bounds the wait.
 */
#include "wallpaper/PlasmaBackground.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/WallpaperError.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

QString imageUrl(const QString &file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

} // namespace

// Only builds the text; nothing is sent.
QString PlasmaWallpaperScript(const QString &file)
{
    // The URL as a script string: JSON's quoting is the script's.
    QByteArray quoted = QJsonDocument(QJsonArray{imageUrl(file)})
                            .toJson(QJsonDocument::Compact);
    quoted = quoted.mid(1, quoted.size() - 2);
    // The plugin and the config group are chosen before writeConfig, which writes into the current
    // group. The URL goes in by a single arg(), so a %20 in it is not taken for another place
    // marker.
    return QStringLiteral("var image = %1;\n"
                          "var all = desktops();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var desktop = all[i];\n"
                          "    desktop.wallpaperPlugin = 'org.kde.image';\n"
                          "    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
                          "    desktop.writeConfig('Image', image);\n"
                          "    desktop.reloadConfig();\n"
                          "    print(desktop.readConfig('Image'));\n"
                          "}\n")
        .arg(QString::fromUtf8(quoted));
}

void SetPlasmaBackground(const QDBusConnection &bus, const QString &file)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                       QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << PlasmaWallpaperScript(file);
    const QDBusMessage reply = DesktopBusCall(bus, call);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw EWallpaperError(
            WallpaperTexts::tr("Plasma's shell did not take the wallpaper script: %1").arg(reply.errorMessage()));
    // The script prints each desktop's image as the shell keeps it.
    const QStringList kept = reply.arguments().value(0).toString().split(u'\n', Qt::SkipEmptyParts);
    // A reply without arguments also ends here, as value(0) then gives an empty text.
    if (kept.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("Plasma's shell has no desktop to show the picture on"));
    const QString image = imageUrl(file);
    // One desktop with another image fails the whole call, though the others may already show the
    // new picture.
    for (const QString &desktopImage : kept) {
        if (desktopImage.trimmed() != image)
            throw EWallpaperError(
                WallpaperTexts::tr("Plasma's shell did not keep the picture as a desktop's image (it has %1)")
                    .arg(desktopImage.trimmed()));
    }
}
