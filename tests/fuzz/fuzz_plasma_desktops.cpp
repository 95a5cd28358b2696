// The reader of what Plasma's shell prints for Corvel's scripts, over
// arbitrary answers: it refuses or reads, never more than it was given, and
// what it read, printed again as the scripts print it, reads the same.
#include "FuzzCheck.h"

#include "wallpaper/WallpaperError.h"
#include "wallpaper/desktops/PlasmaScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString printed = FuzzInputBytes(data, size);
    QList<PlasmaDesktopImage> desktops;
    try {
        desktops = ParsePlasmaDesktops(printed);
    } catch (const EWallpaperError &error) {
        FUZZ_CHECK(error.Message().startsWith(
            QStringLiteral("Plasma's shell answered its script with what Corvel cannot read: ")));
        FUZZ_CHECK(error.Message().size() < 400);
        return 0;
    }
    for (const PlasmaDesktopImage &desktop : desktops)
        FUZZ_CHECK(desktop.Image.size() <= printed.size() && desktop.Plugin.size() <= printed.size());
    FUZZ_CHECK(ParsePlasmaDesktops(PlasmaDesktopsJson(desktops)) == desktops);
    // The script that gives the desktops back takes any text they hold.
    FUZZ_CHECK(PlasmaRestoreScript(desktops).contains(QStringLiteral("print(JSON.stringify(shown));")));
    return 0;
}
