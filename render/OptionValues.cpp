/*
 * Turns option texts into a size, a fill kind or a colour, or throws EUsageError with a message
 * fit for the user. The three parsers are independent and keep no state apart from a compiled
 * pattern and a table of names.
 */
#include "render/OptionValues.h"

#include "settings/TrimSpaces.h"
#include "render/UsageError.h"

#include <QRegularExpression>

#include <array>

namespace {

// The position is the kind's number, so the order must not change: "top-left" is 2.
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
    // The pattern admits just a sign and digits, so failure here means overflow. -1 and 32768
    // steer the caller to the matching message: twenty nines give "too large", the same with a
    // minus "zero or less".
    return digits.startsWith(u'-') ? -1 : qint64(MaxPictureSide) + 1;
}

} // namespace

QSize ParseSizeOption(const QString &option, const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?[0-9]+)[xX]([+-]?[0-9]+)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        throw EUsageError(QStringLiteral("%1: '%2' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080")
                              .arg(option, text));
    const qint64 width = sideValue(match.captured(1));
    const qint64 height = sideValue(match.captured(2));
    // Tested before the upper limit, so 0x40000 is reported for its zero side.
    if (width < 1 || height < 1)
        throw EUsageError(QStringLiteral("%1: '%2' has a side of zero or less; both sides must be at least 1")
                              .arg(option, text));
    if (width > MaxPictureSide || height > MaxPictureSide)
        throw EUsageError(QStringLiteral("%1: '%2' is too large; a side may be at most %3 pixels")
                              .arg(option, text)
                              .arg(MaxPictureSide));
    // Both sides now lie within 1 to 32767, so narrowing to int loses nothing.
    return QSize(int(width), int(height));
}

TFillKind ParseKindOption(const QString &option, const QString &text)
{
    for (TFillKind kind = 0; kind < KindNames.size(); ++kind) {
        // "2" and "Top-Left" both give 2; "02" matches neither form.
        if (text == QString::number(kind) || text.compare(QLatin1String(KindNames[kind]), Qt::CaseInsensitive) == 0)
            return kind;
    }
    throw EUsageError(QStringLiteral("%1: '%2' is not a fill kind; give 0 to 5 or vertical, horizontal, "
                                     "top-left, top-right, bottom-left, bottom-right")
                          .arg(option, text));
}

TColor ParseColorOption(const QString &option, const QString &text)
{
    QString trimmed = text;
    TrimSpaces(trimmed);
    // Blank text skips the conversion and gets the same error as an unknown colour.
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
