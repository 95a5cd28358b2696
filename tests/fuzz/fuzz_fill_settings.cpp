// Loading the stored fill from arbitrary settings-file contents: it either
// fails with the conversion message or gives a valid fill, which saves and
// loads back unchanged.
#include "FuzzCheck.h"

#include "platform/Exceptions.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/ProgramDir.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    OverrideProgramDir(FuzzFolder().path() + u'/');
    {
        QFile file(SettingsFilePath());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    TFillSettings fill;
    qint32 raw = 0;
    try {
        raw = LoadFillSettings(fill);
    } catch (const EConvertError &e) {
        FUZZ_CHECK(e.Message().startsWith(u'\'') && e.Message().contains(u"' is not a valid integer value"));
        return 0;
    }
    FUZZ_CHECK(fill.Orientation == (raw <= 0 ? 0 : raw > 4 ? 5 : raw));

    SaveFillSettings(fill);
    TFillSettings reloaded;
    const qint32 reloadedRaw = LoadFillSettings(reloaded);
    FUZZ_CHECK(reloaded == fill);
    FUZZ_CHECK(reloadedRaw == fill.Orientation);
    return 0;
}
