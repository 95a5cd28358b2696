#include "render/RenderArguments.h"

#include "platform/IniFile.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/TrimSpaces.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

// --size's value for the screen's size.
const QString ScreenSizeValue = QStringLiteral("screen");

// The largest side a picture may have.
constexpr int MaxPictureSide = 32767;

const std::array<const char *, 6> KindNames = {
    "vertical", "horizontal", "top-left", "top-right", "bottom-left", "bottom-right",
};

// A side as written; anything beyond the limit (or beyond 64 bits) counts as too large.
qint64 sideValue(const QString &digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (ok)
        return value;
    return digits.startsWith(u'-') ? -1 : qint64(MaxPictureSide) + 1;
}

// "WxH" with both sides from 1 to MaxPictureSide.
QSize parseSize(const QString &option, const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?[0-9]+)[xX]([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw EUsageError(QStringLiteral("%1: '%2' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080")
                              .arg(option, text));
    const qint64 width = sideValue(match.captured(1));
    const qint64 height = sideValue(match.captured(2));
    if (width < 1 || height < 1)
        throw EUsageError(QStringLiteral("%1: '%2' has a side of zero or less; both sides must be at least 1")
                              .arg(option, text));
    if (width > MaxPictureSide || height > MaxPictureSide)
        throw EUsageError(QStringLiteral("%1: '%2' is too large; a side may be at most %3 pixels")
                              .arg(option, text)
                              .arg(MaxPictureSide));
    return QSize(int(width), int(height));
}

// 0 to 5, or vertical, horizontal, top-left, top-right, bottom-left, bottom-right.
TFillKind parseKind(const QString &option, const QString &text)
{
    for (TFillKind kind = 0; kind < KindNames.size(); ++kind) {
        if (text == QString::number(kind) || text.compare(QLatin1String(KindNames[kind]), Qt::CaseInsensitive) == 0)
            return kind;
    }
    throw EUsageError(QStringLiteral("%1: '%2' is not a fill kind; give 0 to 5 or vertical, horizontal, "
                                     "top-left, top-right, bottom-left, bottom-right")
                          .arg(option, text));
}

// Every colour text the settings file takes, blanks around it ignored likewise.
TColor parseColor(const QString &option, const QString &text)
{
    QString trimmed = text;
    TrimSpaces(trimmed);
    if (!trimmed.isEmpty()) {
        try {
            return StringToColor(trimmed);
        } catch (const EConvertError &) {
            // Told below, with the option's name and what it takes.
        }
    }
    throw EUsageError(QStringLiteral("%1: '%2' is not a colour; give a name such as clNavy or a number "
                                     "such as $00FF8000, 0xFF or 255")
                          .arg(option, text));
}

// srgb, linear or oklab, in any case.
BlendSpace parseBlend(const QString &option, const QString &text)
{
    if (const std::optional<BlendSpace> space = BlendSpaceNamed(text))
        return *space;
    throw EUsageError(QStringLiteral("%1: '%2' is not a blend space; give srgb, linear or oklab").arg(option, text));
}

QString dashed(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constFirst();
}

// A settings file named on the command line must be there to be read; the
// loading rules themselves would take a missing, unreadable or oversized file
// for an empty one.
void requireReadable(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw EUsageError(QStringLiteral("--settings: %1 does not exist").arg(fileName));
    QFile file(fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw EUsageError(QStringLiteral("--settings: %1 cannot be read").arg(fileName));
    if (file.size() > TIniFile::MaxFileBytes)
        throw EUsageError(QStringLiteral("--settings: %1 is larger than a settings file can be (%2 bytes)")
                              .arg(fileName)
                              .arg(TIniFile::MaxFileBytes));
}

} // namespace

RenderArguments::RenderArguments()
    : m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and ends.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and ends.")),
      m_settings(QStringLiteral("settings"),
                 QStringLiteral("Reads the fill from FILE instead of the program's Corvel.ini: the one beside "
                                "it, or in $XDG_CONFIG_HOME/corvel/ when it is installed."),
                 QStringLiteral("FILE")),
      m_top(QStringLiteral("top"), QStringLiteral("The first colour (step 0): clNavy, $00FF8000, 0xFF, 255..."),
            QStringLiteral("COLOR")),
      m_bottom(QStringLiteral("bottom"), QStringLiteral("The second colour (the last step)."), QStringLiteral("COLOR")),
      m_kind(QStringLiteral("kind"),
             QStringLiteral("The fill kind: 0-5 or vertical, horizontal, top-left, top-right, bottom-left, "
                            "bottom-right."),
             QStringLiteral("KIND")),
      m_size(QStringLiteral("size"),
             QStringLiteral("The picture's size (default 1920x1080; with --set-wallpaper, each screen's own); "
                            "--size screen takes the primary screen's size, from the X display, sway or the Wayland "
                            "compositor."),
             QStringLiteral("WxH")),
      m_outer(QStringLiteral("outer"),
              QStringLiteral("The size the corner kinds spread their ramp over (default: the picture's size)."),
              QStringLiteral("WxH")),
      m_noFrame(QStringLiteral("no-frame"), QStringLiteral("Leaves the bevel frame off.")),
      m_blend(QStringLiteral("blend"),
              QStringLiteral("The space the two colours are mixed in: srgb (the program's own ramp), linear "
                             "(linear light) or oklab (the OKLab perceptual space). Default: the settings "
                             "file's, else srgb."),
              QStringLiteral("SPACE")),
      m_dither(QStringLiteral("dither"),
               QStringLiteral("Dithers the ramp: each pixel takes the 8-bit value just below or above its exact "
                              "colour, in a fixed pattern, so that areas average the exact ramp and show no bands. "
                              "Default: the settings file's, else off.")),
      m_noDither(QStringLiteral("no-dither"), QStringLiteral("Leaves the ramp undithered, whatever the settings "
                                                             "file says.")),
      m_setWallpaper(QStringLiteral("set-wallpaper"),
                     QStringLiteral("Makes the picture the desktop background instead of writing OUTPUT, by what "
                                    "the running desktop reads: its own desktop portal, its settings (GNOME, "
                                    "Cinnamon, MATE), xfconf (Xfce), Plasma's shell, sway's IPC, else the X root "
                                    "window's background; the file is kept in $XDG_DATA_HOME/corvel/. Exits with "
                                    "status 3 when the user cancels it."))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Paints a two-colour gradient picture as a BMP file (PNG when OUTPUT ends in .png)."));
    m_parser.addOptions({m_help, m_version, m_settings, m_top, m_bottom, m_kind, m_size, m_outer, m_noFrame});
    m_parser.addOptions({m_blend, m_dither, m_noDither, m_setWallpaper});
    m_parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                   QStringLiteral("The picture file to write; - writes BMP to standard output."));
}

void RenderArguments::parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        throw EUsageError(m_parser.errorText());
    if (helpRequested() || versionRequested())
        return;
    if (m_parser.isSet(m_dither) && m_parser.isSet(m_noDither))
        throw EUsageError(QStringLiteral("--dither and --no-dither cannot both be given"));
    const QStringList positional = m_parser.positionalArguments();
    if (setWallpaper()) {
        if (!positional.isEmpty())
            throw EUsageError(QStringLiteral("--set-wallpaper writes no OUTPUT, but %1 was given")
                                  .arg(positional.join(u' ')));
        if (outerGiven())
            throw EUsageError(
                QStringLiteral("--outer cannot be used with --set-wallpaper: the corner kinds spread over the screen"));
        return;
    }
    if (positional.isEmpty())
        throw EUsageError(QStringLiteral("no OUTPUT given; name the picture file to write, or - for standard output"));
    if (positional.constFirst().isEmpty())
        throw EUsageError(QStringLiteral("OUTPUT is empty; name the picture file to write, or - for standard output"));
    if (positional.size() > 1)
        throw EUsageError(QStringLiteral("only one OUTPUT may be given, not: %1").arg(positional.join(u' ')));
}

PictureDescription RenderArguments::loadedPicture() const
{
    const QString fileName = m_parser.isSet(m_settings) ? m_parser.value(m_settings) : SettingsFilePath();
    if (m_parser.isSet(m_settings))
        requireReadable(fileName);
    PictureDescription picture;
    try {
        LoadFillSettings(picture.Fill, fileName);
    } catch (const EConvertError &error) {
        throw EUsageError(QStringLiteral("%1: %2").arg(fileName, error.Message()));
    }
    picture.Smoothing = LoadSmoothing(fileName);
    return picture;
}

bool RenderArguments::sizeFromScreen() const
{
    return m_parser.isSet(m_size) && m_parser.value(m_size) == ScreenSizeValue;
}

TRenderJob RenderArguments::job() const
{
    const auto colorOption = [this](const QCommandLineOption &option) -> std::optional<TColor> {
        if (!m_parser.isSet(option))
            return std::nullopt;
        return parseColor(dashed(option), m_parser.value(option));
    };
    const QSize size = sizeChosen() ? parseSize(dashed(m_size), m_parser.value(m_size)) : PictureDescription().Size;
    const QSize outer = outerGiven() ? parseSize(dashed(m_outer), m_parser.value(m_outer)) : size;
    const BlendSpace blend =
        m_parser.isSet(m_blend) ? parseBlend(dashed(m_blend), m_parser.value(m_blend)) : TSmoothing().Blend;
    const std::optional<TColor> top = colorOption(m_top);
    const std::optional<TColor> bottom = colorOption(m_bottom);
    const std::optional<TFillKind> kind = m_parser.isSet(m_kind)
                                              ? std::optional(parseKind(dashed(m_kind), m_parser.value(m_kind)))
                                              : std::nullopt;

    TRenderJob job;
    job.Output = m_parser.positionalArguments().value(0);
    PictureDescription &picture = job.Picture;
    picture = loadedPicture();
    picture.Size = size;
    picture.Outer = outer;
    picture.Frame = !m_parser.isSet(m_noFrame);
    picture.Fill.TopColor = top.value_or(picture.Fill.TopColor);
    picture.Fill.BottomColor = bottom.value_or(picture.Fill.BottomColor);
    picture.Fill.Orientation = kind.value_or(picture.Fill.Orientation);
    if (m_parser.isSet(m_blend))
        picture.Smoothing.Blend = blend;
    if (m_parser.isSet(m_dither) || m_parser.isSet(m_noDither))
        picture.Smoothing.Dither = m_parser.isSet(m_dither);
    return job;
}
