/*
 * Turns the command line into a picture job in two steps. parse() checks which options and how
 * many OUTPUT names were given together; job() then reads the values themselves, loads the
 * settings file and lays the given options over it. The readers of single values throw EUsageError
 * with the option's name and its text, so both steps fail in the same way. parse() has to run
 * first, because job() and the queries read what it left in m_parser.
 */
#include "render/RenderArguments.h"

#include "platform/CssColor.h"
#include "platform/IniFile.h"
#include "platform/StandardOptions.h"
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

// A name's index is the number of its kind, so "top-left" gives 2. Changing the order would change
// what the names mean.
const std::array<const char *, 6> KindNames = {
    "vertical", "horizontal", "top-left", "top-right", "bottom-left", "bottom-right",
};

// A side as written; anything beyond the limit (or beyond 64 bits) counts as too large.
qint64 sideValue(const QString &digits)
{
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // The pattern in parseSize lets through only an optional sign and ASCII digits, so the
    // conversion fails only for a number beyond 64 bits. The sign then picks a value that fails
    // the fitting check: -1 for a huge negative number, 32768 for a huge positive one.
    if (ok)
        return value;
    return digits.startsWith(u'-') ? -1 : qint64(MaxPictureSide) + 1;
}

// "WxH" with both sides from 1 to MaxPictureSide.
QSize parseSize(const QString &option, const QString &text)
{
    // Signs are let through so that "-5x10" is told as a side of zero or less, not as a text that
    // is no size. Being static, the pattern is built once.
    static const QRegularExpression form(QStringLiteral("^([+-]?[0-9]+)[xX]([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw EUsageError(RenderArguments::tr("%1: '%2' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080")
                              .arg(option, text));
    const qint64 width = sideValue(match.captured(1));
    const qint64 height = sideValue(match.captured(2));
    // Comes before the upper limit, so "0x99999" is told about its zero side.
    if (width < 1 || height < 1)
        throw EUsageError(RenderArguments::tr("%1: '%2' has a side of zero or less; both sides must be at least 1")
                              .arg(option, text));
    if (width > MaxPictureSide || height > MaxPictureSide)
        throw EUsageError(RenderArguments::tr("%1: '%2' is too large; a side may be at most %3 pixels")
                              .arg(option, text)
                              .arg(MaxPictureSide));
    // Both sides are now from 1 to 32767, so narrowing them to int loses nothing.
    return QSize(int(width), int(height));
}

// 0 to 5, or vertical, horizontal, top-left, top-right, bottom-left, bottom-right.
TFillKind parseKind(const QString &option, const QString &text)
{
    // A number has to be written just as QString::number writes it: "2" gives top-left, while "02"
    // and "+2" are refused. Names match in any case.
    for (TFillKind kind = 0; kind < KindNames.size(); ++kind) {
        if (text == QString::number(kind) || text.compare(QLatin1String(KindNames[kind]), Qt::CaseInsensitive) == 0)
            return kind;
    }
    throw EUsageError(RenderArguments::tr("%1: '%2' is not a fill kind; give 0 to 5 or vertical, horizontal, "
                                          "top-left, top-right, bottom-left, bottom-right")
                          .arg(option, text));
}

// CSS's colour texts (#RRGGBB, #RGB, navy) or any the settings file takes
// (clNavy, $00800000, 0x800000, 8388608), blanks around it ignored as there.
TColor parseColor(const QString &option, const QString &text)
{
    QString trimmed = text;
    TrimSpaces(trimmed);
    // The CSS reading comes first, so a text that both readings take gets its CSS meaning.
    if (const std::optional<TColor> css = CssTextToColor(trimmed))
        return *css;
    // A text of nothing but blanks skips StringToColor and goes straight to the message below.
    if (!trimmed.isEmpty()) {
        try {
            return StringToColor(trimmed);
        } catch (const EConvertError &) {
            // Told below, with the option's name and what it takes.
        }
    }
    throw EUsageError(RenderArguments::tr("%1: '%2' is not a colour; give #RRGGBB, #RGB or a CSS name such as "
                                          "navy, or the program's own clNavy or a number in its byte order "
                                          "$00BBGGRR, such as $00800000 or 0x800000")
                          .arg(option, text));
}

// srgb, linear or oklab, in any case.
BlendSpace parseBlend(const QString &option, const QString &text)
{
    if (const std::optional<BlendSpace> space = BlendSpaceNamed(text))
        return *space;
    throw EUsageError(
        RenderArguments::tr("%1: '%2' is not a blend space; give srgb, linear or oklab").arg(option, text));
}

QString dashed(const QCommandLineOption &option)
{
    // constFirst needs at least one name, and the options passed here are each built with one:
    // m_size gives "--size".
    return QStringLiteral("--") + option.names().constFirst();
}

// A settings file named on the command line must be there to be read; the
// loading rules themselves would take a missing, unreadable or oversized file
// for an empty one.
void requireReadable(const QString &fileName)
{
    const QFileInfo info(fileName);
    // QFileInfo follows symbolic links, so a link whose target is gone counts as missing.
    if (!info.exists())
        throw EUsageError(RenderArguments::tr("--settings: %1 does not exist").arg(fileName));
    QFile file(fileName);
    // isFile is asked before opening, so a folder or a named pipe is refused unopened; opening a
    // pipe could wait for its writer. The file is really opened because that shows whether it can
    // be read.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw EUsageError(RenderArguments::tr("--settings: %1 cannot be read").arg(fileName));
    // A file of exactly MaxFileBytes still passes.
    if (file.size() > TIniFile::MaxFileBytes)
        throw EUsageError(RenderArguments::tr("--settings: %1 is larger than a settings file can be (%2 bytes)")
                              .arg(fileName)
                              .arg(TIniFile::MaxFileBytes));
}

} // namespace

// The queries hand these member objects to m_parser, which finds an option by its name, so a new
// option needs both a member here and a place in the addOptions calls below. An option with a
// value name, such as FILE or COLOR, takes a value; one without is a switch.
RenderArguments::RenderArguments()
    : m_help(HelpOption()),
      m_version(VersionOption()),
      m_settings(QStringLiteral("settings"),
                 tr("Reads the fill from FILE instead of the program's Corvel.ini: the one beside "
                    "it, or in $XDG_CONFIG_HOME/corvel/ when it is installed."),
                 QStringLiteral("FILE")),
      m_top(QStringLiteral("top"), tr("The first colour (step 0): #RRGGBB or #RGB (red first, as on the web), a CSS "
               "colour name (navy, SkyBlue...), or the program's own forms: a name such as clNavy, "
               "or a number in its byte order $00BBGGRR, blue first ($00800000, 0x800000 and 8388608 "
               "are all navy; 0xFF is red)."),
            QStringLiteral("COLOR")),
      m_bottom(QStringLiteral("bottom"), tr("The second colour (the last step)."), QStringLiteral("COLOR")),
      m_kind(QStringLiteral("kind"),
             tr("The fill kind: 0-5 or vertical, horizontal, top-left, top-right, bottom-left, "
                "bottom-right."),
             QStringLiteral("KIND")),
      m_size(QStringLiteral("size"),
             tr("The picture's size (default 1920x1080; with --set-wallpaper, each screen's own); "
                "--size screen takes the primary screen's size, from the X display, sway or the Wayland "
                "compositor."),
             QStringLiteral("WxH")),
      m_outer(QStringLiteral("outer"),
              tr("The size the corner kinds spread their ramp over (default: the picture's size)."),
              QStringLiteral("WxH")),
      m_noFrame(QStringLiteral("no-frame"), tr("Leaves the bevel frame off.")),
      m_blend(QStringLiteral("blend"),
              tr("The space the two colours are mixed in: srgb (the program's own ramp), linear "
                 "(linear light) or oklab (the OKLab perceptual space). Default: the settings "
                 "file's, else srgb."),
              QStringLiteral("SPACE")),
      m_dither(QStringLiteral("dither"),
               tr("Dithers the ramp: each pixel takes the 8-bit value just below or above its exact "
                  "colour, in a fixed pattern, so that areas average the exact ramp and show no bands. "
                  "Default: the settings file's, else off.")),
      m_noDither(QStringLiteral("no-dither"), tr("Leaves the ramp undithered, whatever the settings "
                                                 "file says.")),
      m_setWallpaper(QStringLiteral("set-wallpaper"),
                     tr("Makes the picture the desktop background instead of writing OUTPUT, by what "
                        "the running desktop reads: its own desktop portal, its settings (GNOME, "
                        "Cinnamon, MATE), xfconf (Xfce), Plasma's shell, sway's IPC, else the X root "
                        "window's background; the file is kept in $XDG_DATA_HOME/corvel/. Exits with "
                        "status 3 when the user cancels it."))
{
    m_parser.setApplicationDescription(
        tr("Paints a two-colour gradient picture as a BMP file, or a PNG file when OUTPUT ends in .png."));
    m_parser.addOptions({m_help, m_version, m_settings, m_top, m_bottom, m_kind, m_size, m_outer, m_noFrame});
    m_parser.addOptions({m_blend, m_dither, m_noDither, m_setWallpaper});
    m_parser.addPositionalArgument(QStringLiteral("OUTPUT"),
                                   tr("The picture file to write, its name ending in .bmp or .png; "
                                      "- writes BMP to standard output."));
}

// Looks only at which options are present and at OUTPUT, not at the options' values: a malformed
// colour or size passes here and fails in job().
void RenderArguments::parse(const QStringList &arguments)
{
    // Unlike QCommandLineParser's process(), its parse() returns on an error instead of ending the
    // program, so the caller still chooses the exit status.
    if (!m_parser.parse(arguments))
        throw EUsageError(tr("%1 See corvel-render --help for the options.").arg(m_parser.errorText()));
    // Help and version win over the checks below, so "--help" without an OUTPUT is no error. An
    // unknown option beside them has already failed above.
    if (helpRequested() || versionRequested())
        return;
    if (m_parser.isSet(m_dither) && m_parser.isSet(m_noDither))
        throw EUsageError(tr("--dither and --no-dither cannot both be given"));
    const QStringList positional = m_parser.positionalArguments();
    // The rules for OUTPUT further down do not apply to this form, so it has its own checks and
    // returns.
    if (setWallpaper()) {
        if (!positional.isEmpty())
            throw EUsageError(tr("--set-wallpaper writes no OUTPUT, but %1 was given")
                                  .arg(positional.join(u' ')));
        if (outerGiven())
            throw EUsageError(
                tr("--outer cannot be used with --set-wallpaper: the corner kinds spread over the screen"));
        return;
    }
    if (positional.isEmpty())
        throw EUsageError(tr("no OUTPUT given; name the picture file to write, or - for standard output"));
    // An argument of "" counts as a positional one, so the check above does not catch it.
    if (positional.constFirst().isEmpty())
        throw EUsageError(tr("OUTPUT is empty; name the picture file to write, or - for standard output"));
    if (positional.size() > 1)
        throw EUsageError(tr("only one OUTPUT may be given, not: %1").arg(positional.join(u' ')));
    // WritePicture would write a name without a known ending as BMP, so "sky.jpg" has to be
    // stopped here.
    if (!PictureFormatOf(positional.constFirst()))
        throw EUsageError(tr("OUTPUT %1: corvel-render writes only BMP and PNG files; name one ending in .bmp or "
                             ".png, or - for BMP on standard output")
                              .arg(positional.constFirst()));
}

PictureDescription RenderArguments::loadedPicture() const
{
    // Only a file named with --settings has to exist and be readable; the program's own may be
    // missing, which the loading rules take for an empty file.
    const QString fileName = m_parser.isSet(m_settings) ? m_parser.value(m_settings) : SettingsFilePath();
    if (m_parser.isSet(m_settings))
        requireReadable(fileName);
    PictureDescription picture;
    try {
        LoadFillSettings(picture.Fill, fileName);
    } catch (const EConvertError &error) {
        // A value in the file that cannot be converted becomes an EUsageError with the file's name
        // in front, so it ends the command as a misuse and not as a failed rendering.
        throw EUsageError(QStringLiteral("%1: %2").arg(fileName, error.Message()));
    }
    picture.Smoothing = LoadSmoothing(fileName);
    return picture;
}

bool RenderArguments::sizeFromScreen() const
{
    // The comparison is exact: "Screen" is not this case, so sizeChosen() holds for it and
    // parseSize refuses it.
    return m_parser.isSet(m_size) && m_parser.value(m_size) == ScreenSizeValue;
}

// Reads all the given options before it loads the settings file, so a malformed option is told
// first even when the file is bad as well.
TRenderJob RenderArguments::job() const
{
    const auto colorOption = [this](const QCommandLineOption &option) -> std::optional<TColor> {
        if (!m_parser.isSet(option))
            return std::nullopt;
        return parseColor(dashed(option), m_parser.value(option));
    };
    // For "--size screen" the default size stands in, as parseSize would refuse the word;
    // RunScreenOptions puts the real size in its place.
    const QSize size = sizeChosen() ? parseSize(dashed(m_size), m_parser.value(m_size)) : PictureDescription().Size;
    // The outer size follows the picture's: "--size 800x600" alone makes both 800x600, while
    // "--outer 1920x1080" beside it changes only the corner kinds' extent.
    const QSize outer = outerGiven() ? parseSize(dashed(m_outer), m_parser.value(m_outer)) : size;
    // Without --blend this default only fills the variable; it is not copied to the picture below,
    // where the settings file's choice stays.
    const BlendSpace blend =
        m_parser.isSet(m_blend) ? parseBlend(dashed(m_blend), m_parser.value(m_blend)) : TSmoothing().Blend;
    const std::optional<TColor> top = colorOption(m_top);
    const std::optional<TColor> bottom = colorOption(m_bottom);
    const std::optional<TFillKind> kind = m_parser.isSet(m_kind)
                                              ? std::optional(parseKind(dashed(m_kind), m_parser.value(m_kind)))
                                              : std::nullopt;

    TRenderJob job;
    // With --set-wallpaper there is no positional argument, and value(0) then gives an empty
    // string instead of failing.
    job.Output = m_parser.positionalArguments().value(0);
    PictureDescription &picture = job.Picture;
    // Replaces the whole picture, so the options have to be laid over it afterwards; set earlier,
    // they would be lost.
    picture = loadedPicture();
    picture.Size = size;
    picture.Outer = outer;
    picture.Frame = !m_parser.isSet(m_noFrame);
    picture.Fill.TopColor = top.value_or(picture.Fill.TopColor);
    picture.Fill.BottomColor = bottom.value_or(picture.Fill.BottomColor);
    picture.Fill.Orientation = kind.value_or(picture.Fill.Orientation);
    if (m_parser.isSet(m_blend))
        picture.Smoothing.Blend = blend;
    // With neither switch the file's value stays. As parse() refuses both together, one test
    // decides: --dither gives true, --no-dither false.
    if (m_parser.isSet(m_dither) || m_parser.isSet(m_noDither))
        picture.Smoothing.Dither = m_parser.isSet(m_dither);
    return job;
}
