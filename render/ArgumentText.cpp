/*
 * Turns the raw arguments into text, refusing with EUsageError the first that would not convert
 * back to the same bytes.
 */
#include "render/ArgumentText.h"

#include "render/RenderArguments.h"

namespace {

bool isUtf8(const QByteArray &bytes)
{
    // Decoding replaces malformed bytes with U+FFFD, which encodes as other bytes, so the round
    // trip exposes them.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The argument as it can be shown: its valid characters as they are, each
// byte that is none as \xHH.
QString shown(const QByteArray &bytes)
{
    constexpr qsizetype LongestCharacter = 4;
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype length = 1;
        // Grows the slice until it is one whole character; at the end of the text mid() returns
        // fewer bytes, so a cut-off character also runs past the limit. The bytes 61 FF 62 come
        // out as a\xffb.
        while (length <= LongestCharacter && !isUtf8(bytes.mid(i, length)))
            ++length;
        if (length > LongestCharacter) {
            // The cast to uchar keeps bytes from 0x80 up from turning negative where char is
            // signed.
            text += QStringLiteral("\\x%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0'));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.mid(i, length));
            i += length;
        }
    }
    return text;
}

} // namespace

QStringList ArgumentsAsText(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (!isUtf8(bytes))
            throw EUsageError(QStringLiteral("'%1' is not valid UTF-8, the encoding of names here, and a file is "
                                             "written or read only under the name given; rename it or give another")
                                  .arg(shown(bytes)));
        arguments << QString::fromUtf8(bytes);
    }
    return arguments;
}
