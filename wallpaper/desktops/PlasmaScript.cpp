/*
 * Builds the scripts that Plasma's shell runs and reads the JSON they print. A script that changes
 * desktops is the setImage function, a middle part with its data filled in, and the common
 * printing end. File names and saved settings enter a script as JSON literals, so a quote in a
 * name cannot end a string early. The printed form is also the saved form: what PlasmaDesktopsJson
 * writes, ParsePlasmaDesktops reads back for PlasmaRestoreScript.
 */
#include "wallpaper/desktops/PlasmaScript.h"

#include "wallpaper/WallpaperError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

// Thousands of desktops print less than this.
constexpr qsizetype MaxPrinted = 1024 * 1024;

// The scripts spell these names out in their own text (id, plugin, image), so a change here must
// be made there too, or the parser refuses the answer.
const QString IdKey = QStringLiteral("id");
const QString PluginKey = QStringLiteral("plugin");
const QString ImageKey = QStringLiteral("image");

// Every script's end: the desktops as the shell keeps them now.
const QString PrintDesktops = QStringLiteral(
    "var shown = [];\n"
    "var all = desktops();\n"
    "for (var i = 0; i < all.length; ++i) {\n"
    "    var desktop = all[i];\n"
    "    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
    "    shown.push({id: desktop.id, plugin: String(desktop.wallpaperPlugin),\n"
    "                image: String(desktop.readConfig('Image', ''))});\n"
    "}\n"
    "print(JSON.stringify(shown));\n");

// Gives a desktop a wallpaper plugin and the image plugin's Image.
const QString SetImage = QStringLiteral(
    "function setImage(desktop, plugin, image) {\n"
    "    desktop.wallpaperPlugin = plugin;\n"
    "    desktop.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
    "    desktop.writeConfig('Image', image);\n"
    "    desktop.reloadConfig();\n"
    "}\n");

// JSON text as a script literal: JSON's quoting is the script's, but for the
// two line separators, which older script engines refuse inside a string.
QString scriptLiteral(const QJsonDocument &json)
{
    // The separators are replaced after the JSON is written, so the backslash of the escape is not
    // itself escaped; the script reads the same character back.
    return QString::fromUtf8(json.toJson(QJsonDocument::Compact))
        .replace(QChar(0x2028), QLatin1String("\\u2028"))
        .replace(QChar(0x2029), QLatin1String("\\u2029"));
}

QJsonArray jsonOf(const QList<PlasmaDesktopImage> &desktops)
{
    QJsonArray array;
    for (const PlasmaDesktopImage &desktop : desktops)
        array.append(QJsonObject{{IdKey, desktop.Id}, {PluginKey, desktop.Plugin}, {ImageKey, desktop.Image}});
    return array;
}

EWallpaperError unreadable(const QString &printed)
{
    constexpr qsizetype Shown = 200;
    return EWallpaperError(WallpaperTexts::tr("Plasma's shell answered its script with what Corvel cannot read: %1")
                               .arg(printed.size() > Shown ? printed.left(Shown) + QStringLiteral("...") : printed));
}

} // namespace

QString PlasmaImageUrl(const QString &file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

QString PlasmaDesktopsScript()
{
    return PrintDesktops;
}

QString PlasmaWallpaperScript(const QString &file)
{
    // A JSON document holds an array or an object at its top, so the one string travels in an
    // array and the script takes it out with [0]. There must be no second arg() after the one that
    // inserts it: that would take the %20 of an encoded name for a place marker.
    const QString image = scriptLiteral(QJsonDocument(QJsonArray{PlasmaImageUrl(file)}));
    return SetImage
        + QStringLiteral("var image = %1[0];\n"
                         "var all = desktops();\n"
                         "for (var i = 0; i < all.length; ++i)\n"
                         "    setImage(all[i], 'org.kde.image', image);\n")
              .arg(image)
        + PrintDesktops;
}

QString PlasmaScreensWallpaperScript(const QList<PlasmaScreenImage> &screens)
{
    QJsonArray images;
    for (const PlasmaScreenImage &screen : screens)
        images.append(QJsonObject{{QStringLiteral("x"), screen.Area.x()},
                                  {QStringLiteral("y"), screen.Area.y()},
                                  {QStringLiteral("width"), screen.Area.width()},
                                  {QStringLiteral("height"), screen.Area.height()},
                                  {ImageKey, PlasmaImageUrl(screen.File)}});
    // A desktop gets a picture when all four numbers of its screen's area agree: one at x 1920, y
    // 0, sized 1920 by 1080, takes the entry with just those values. Otherwise it gets images[0],
    // so the list must not be empty.
    return SetImage
        + QStringLiteral("var images = %1;\n"
                         "function imageOf(desktop) {\n"
                         "    var area = screenGeometry(desktop.screen);\n"
                         "    for (var i = 0; i < images.length; ++i) {\n"
                         "        var s = images[i];\n"
                         "        if (area && area.x == s.x && area.y == s.y && area.width == s.width\n"
                         "            && area.height == s.height)\n"
                         "            return s.image;\n"
                         "    }\n"
                         "    return images[0].image;\n"
                         "}\n"
                         "var all = desktops();\n"
                         "for (var i = 0; i < all.length; ++i)\n"
                         "    setImage(all[i], 'org.kde.image', imageOf(all[i]));\n")
              .arg(scriptLiteral(QJsonDocument(images)))
        + PrintDesktops;
}

QString PlasmaRestoreScript(const QList<PlasmaDesktopImage> &desktops)
{
    // Desktops are found again by id: one removed since is skipped, and one added since keeps what
    // it has. The image is written back whatever the plugin, even when it is empty.
    return SetImage
        + QStringLiteral("var before = %1;\n"
                         "for (var i = 0; i < before.length; ++i) {\n"
                         "    var desktop = desktopById(before[i].id);\n"
                         "    if (desktop)\n"
                         "        setImage(desktop, before[i].plugin, before[i].image);\n"
                         "}\n")
              .arg(scriptLiteral(QJsonDocument(jsonOf(desktops))))
        + PrintDesktops;
}

QList<PlasmaDesktopImage> ParsePlasmaDesktops(const QString &printed)
{
    // The size is checked before parsing, so an oversized answer costs no parse.
    if (printed.size() > MaxPrinted)
        throw unreadable(printed);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(printed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isArray())
        throw unreadable(printed);
    QList<PlasmaDesktopImage> desktops;
    for (const QJsonValue item : json.array()) {
        const QJsonObject desktop = item.toObject();
        const QJsonValue id = desktop.value(IdKey);
        const QJsonValue plugin = desktop.value(PluginKey);
        const QJsonValue image = desktop.value(ImageKey);
        // JSON numbers are doubles, and toInt() gives 0 for one that is not whole or does not fit
        // an int: 1.5 is compared with 0 and refused, 12 with 12 and kept. One bad entry refuses
        // the whole list, so a caller never works with part of the desktops.
        if (!item.isObject() || !id.isDouble() || id.toDouble() != double(id.toInt()) || !plugin.isString()
            || !image.isString())
            throw unreadable(printed);
        desktops << PlasmaDesktopImage{id.toInt(), plugin.toString(), image.toString()};
    }
    return desktops;
}

QString PlasmaDesktopsJson(const QList<PlasmaDesktopImage> &desktops)
{
    return QString::fromUtf8(QJsonDocument(jsonOf(desktops)).toJson(QJsonDocument::Compact));
}
