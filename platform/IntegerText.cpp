/*
 * Turns text into a signed 32-bit integer. TryStrToInt skips leading spaces, picks the base from
 * the prefix and hands the rest to one of two digit readers, which give nullopt for bad or too
 * large input. StrToInt turns that empty result into an exception carrying the text as given.
 */
#include "platform/IntegerText.h"

#include "platform/Exceptions.h"

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<qint32> readHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint64(d);
        // Checked after each digit, so value cannot wrap however long the text is, and leading
        // zeros cost nothing.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return qint32(quint32(value));
}

std::optional<qint32> readDecimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    // Negating in 64 bits keeps that case from overflowing.
    const qint64 limit = negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

} // namespace

std::optional<qint32> TryStrToInt(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    text = text.mid(start);
    // Only readDecimal takes a sign, so "-$10" and "$-10" both fail.
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X'))
        return readHex(text.mid(1));
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return readHex(text.mid(2));
    return readDecimal(text);
}

qint32 StrToInt(const QString &text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    throw EConvertError::NotAnInteger(text);
}
