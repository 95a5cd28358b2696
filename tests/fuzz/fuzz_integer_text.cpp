// The integer-text rule and colour texts over arbitrary text.
#include "FuzzCheck.h"

#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/IntegerText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzInputBytes(data, size);
    // A long text is shown by its start only.
    const QString refusal = text.size() <= EConvertError::MaxShownText
                                ? QStringLiteral("'%1' is not a valid integer value").arg(text)
                                : QStringLiteral("'%1…' is not a valid integer value (cut to the first %2 of %3 characters)")
                                      .arg(EConvertError::ShownStart(text))
                                      .arg(EConvertError::MaxShownText)
                                      .arg(text.size());

    const std::optional<qint32> value = TryStrToInt(text);
    if (value) {
        FUZZ_CHECK(StrToInt(text) == *value);
        // Our own texts of the value read back as it.
        FUZZ_CHECK(TryStrToInt(QString::number(*value)) == value);
        FUZZ_CHECK(TryStrToInt(u'$' + QString::number(quint32(*value), 16)) == value);
    } else {
        try {
            StrToInt(text);
            FUZZ_CHECK(!"StrToInt accepted what TryStrToInt refused");
        } catch (const EConvertError &e) {
            FUZZ_CHECK(e.Message() == refusal);
        }
    }

    try {
        const TColor color = StringToColor(text);
        // A number is never a colour name, so it reads by the integer rule;
        // anything else read must have been a name.
        if (value)
            FUZZ_CHECK(color == *value);
        else
            FUZZ_CHECK(ColorToString(color).compare(text, Qt::CaseInsensitive) == 0);
        FUZZ_CHECK(StringToColor(ColorToString(color)) == color);
    } catch (const EConvertError &e) {
        FUZZ_CHECK(!value);
        FUZZ_CHECK(e.Message() == refusal);
    }
    return 0;
}
