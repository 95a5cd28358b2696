/*
 * Moves the fill and the smoothing choices between their structs and one section of the settings
 * file. Loads can be pointed at another file, while saves go to the program's own. Each save of
 * several values holds one write lock across them.
 */
#include "settings/FillStore.h"

#include "platform/IniFile.h"
#include "settings/IniAccess.h"
#include "settings/SettingsKeys.h"

using namespace SettingsKeys;

qint32 LoadFillSettings(TFillSettings &Fill)
{
    return LoadFillSettings(Fill, SettingsFilePath());
}

qint32 LoadFillSettings(TFillSettings &Fill, const QString &FileName)
{
    QString text = ReadIniString(FileName, Section, TopColor);
    // An absent or blank entry keeps the colour the caller put in, so defaults must be set before
    // the load.
    if (!text.isEmpty())
        Fill.TopColor = StringToColor(text);
    text = ReadIniString(FileName, Section, BottomColor);
    if (!text.isEmpty())
        Fill.BottomColor = StringToColor(text);
    const qint32 raw = ReadIniInteger(FileName, Section, Orientation);
    // The fill gets what PaintedKind makes of the number, while the caller gets the number itself,
    // -1 included, and can tell the two apart.
    Fill.Orientation = PaintedKind(raw);
    return raw;
}

void SaveFillSettings(const TFillSettings &Fill)
{
    // The three values go in together, never mixed with another program's.
    const TIniFile::WriteLock lock(SettingsFileForWriting());
    WriteIniString(Section, TopColor, ColorToString(Fill.TopColor));
    WriteIniString(Section, BottomColor, ColorToString(Fill.BottomColor));
    WriteIniInteger(Section, Orientation, Fill.Orientation);
}

TSmoothing LoadSmoothing()
{
    return LoadSmoothing(SettingsFilePath());
}

TSmoothing LoadSmoothing(const QString &FileName)
{
    TSmoothing smoothing;
    // An unknown name gives no value, and the default already in the struct is kept.
    smoothing.Blend = BlendSpaceNamed(ReadIniString(FileName, Section, Blend)).value_or(smoothing.Blend);
    const QString dither = ReadIniString(FileName, Section, Dither);
    // Compared after trimming, so " 1 " turns it on, while "true" or "01" leaves the default.
    if (dither == QLatin1String("1"))
        smoothing.Dither = true;
    return smoothing;
}

void SaveSmoothing(const TSmoothing &Smoothing)
{
    const TIniFile::WriteLock lock(SettingsFileForWriting());
    WriteIniString(Section, Blend, BlendSpaceName(Smoothing.Blend));
    WriteIniString(Section, Dither, Smoothing.Dither ? QStringLiteral("1") : QStringLiteral("0"));
}

void RecordBmpFileName(const QString &FileName)
{
    WriteIniString(Section, LastPicture, FileName);
}
