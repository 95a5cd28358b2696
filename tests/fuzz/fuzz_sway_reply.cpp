// sway's IPC answers as they come off the socket: the header read or
// refused, and the payload read as an output list and as a command's
// results. Either it gives what the program uses or it fails with
// EWallpaperError; nothing else.
#include "FuzzCheck.h"

#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<quint32> length = SwayIpc::PayloadLength(answer);
    FUZZ_CHECK(length.has_value() == (answer.size() >= SwayIpc::HeaderSize && answer.startsWith("i3-ipc")));
    if (length) {
        quint32 written = 0;
        std::memcpy(&written, answer.constData() + 6, sizeof written);
        FUZZ_CHECK(*length == written);
    }
    // The payload: after a header where there is one, else the whole input.
    const QByteArray payload = length ? answer.mid(SwayIpc::HeaderSize) : answer;
    try {
        const ScreenLayout layout = SwayIpc::LayoutIn(payload);
        FUZZ_CHECK(!layout.Monitors.isEmpty() && layout.Primary >= 0 && layout.Primary < layout.Monitors.size());
        for (const ScreenMonitor &monitor : layout.Monitors)
            FUZZ_CHECK(!monitor.Area.isEmpty() && QRect(QPoint(0, 0), layout.Root).contains(monitor.Area));
    } catch (const EWallpaperError &error) {
        FUZZ_CHECK(!error.Message().isEmpty());
    }
    try {
        SwayIpc::CommandErrorIn(payload);
    } catch (const EWallpaperError &error) {
        FUZZ_CHECK(!error.Message().isEmpty());
    }
    return 0;
}
