// A desktop portal backend's .portal file of any contents, read as the
// frontend reads it: either not a backend, or lists with no empty entry,
// the same however often it is read.
#include "FuzzCheck.h"

#include "wallpaper/PortalBackends.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView contents(data, qsizetype(size));
    const std::optional<PortalBackend> backend = ParsePortalFile(contents);
    if (!backend)
        return 0;
    for (const QStringList *list : {&backend->Interfaces, &backend->UseIn}) {
        for (const QString &entry : *list)
            FUZZ_CHECK(!entry.isEmpty());
    }
    const std::optional<PortalBackend> again = ParsePortalFile(contents);
    FUZZ_CHECK(again && again->Interfaces == backend->Interfaces && again->UseIn == backend->UseIn);
    return 0;
}
