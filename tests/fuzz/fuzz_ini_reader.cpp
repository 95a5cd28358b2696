// The INI reader over arbitrary file contents, then one write: the written
// key reads back, every other key reads as before, and the file changes
// within one line or by lines added, nowhere else.
#include "FuzzCheck.h"

#include "platform/IniFile.h"
#include "platform/IntegerText.h"

#include <QFile>

#include <array>

namespace {

const std::array<QString, 2> Sections{QStringLiteral("WALL"), QStringLiteral("x")};
const std::array<QString, 3> Keys{QStringLiteral("TopColor"), QStringLiteral("Orientation"), QStringLiteral("a")};
const QString WrittenValue = QStringLiteral("Fuzz value");

using Values = std::array<QString, Sections.size() * Keys.size()>;

Values readAll(const TIniFile &ini)
{
    Values values;
    size_t i = 0;
    for (const QString &section : Sections) {
        for (const QString &key : Keys) {
            const QString value = ini.ReadString(section, key, QStringLiteral("<absent>"));
            FUZZ_CHECK(value.size() <= TIniFile::MaxValueLength);
            const std::optional<qint32> number = TryStrToInt(value);
            FUZZ_CHECK(ini.ReadInteger(section, key, -7) == (number ? *number : -7));
            values[i++] = value;
        }
    }
    return values;
}

QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// What of `before` lies between the common start and the common end of both
// texts: the bytes the write removed or replaced.
QByteArrayView removedPart(QByteArrayView before, QByteArrayView after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.sliced(prefix, before.size() - prefix - suffix);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = FuzzFolder().filePath(QStringLiteral("fuzz.ini"));
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(fileName);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(before) == before.size());
    }

    TIniFile ini(fileName);
    Values expected = readAll(ini);

    const size_t target = (size + (size > 0 ? data[size - 1] : 0)) % expected.size();
    const QString &section = Sections[target / Keys.size()];
    const QString &key = Keys[target % Keys.size()];
    ini.WriteString(section, key, WrittenValue);
    expected[target] = WrittenValue;
    FUZZ_CHECK(readAll(ini) == expected);

    FUZZ_CHECK(!removedPart(before, fileBytes(fileName)).contains('\n'));
    return 0;
}
