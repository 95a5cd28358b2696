// The property names xfconf lists under /backdrop, one a line, of any
// text: each background found is a listed .../last-image of a monitor's
// workspace, its style the image-style beside it, and every such name is
// found.
#include "FuzzCheck.h"

#include "wallpaper/XfceBackdrops.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList names = FuzzInputBytes(data, size).split(u'\n');
    const QList<XfceBackdrop> backdrops = XfceBackdrops(names);
    static const QString LastImage = QStringLiteral("/last-image");
    static const QRegularExpression screen(QStringLiteral("^screen\\d+$"));
    static const QRegularExpression workspace(QStringLiteral("^workspace\\d+$"));
    qsizetype expected = 0;
    for (const QString &name : names) {
        const QStringList parts = name.split(u'/');
        expected += parts.size() == 6 && parts[0].isEmpty() && parts[1] == QLatin1String("backdrop")
                    && parts[2].startsWith(QLatin1String("screen")) && parts[3].startsWith(QLatin1String("monitor"))
                    && parts[3].size() > 7 && parts[4].startsWith(QLatin1String("workspace"))
                    && parts[5] == QLatin1String("last-image")
                    && screen.match(parts[2]).hasMatch() && workspace.match(parts[4]).hasMatch();
    }
    FUZZ_CHECK(backdrops.size() == expected);
    for (const XfceBackdrop &backdrop : backdrops) {
        FUZZ_CHECK(names.contains(backdrop.Image));
        FUZZ_CHECK(backdrop.Image.endsWith(LastImage));
        FUZZ_CHECK(backdrop.Style == backdrop.Image.chopped(LastImage.size()) + QStringLiteral("/image-style"));
        FUZZ_CHECK(backdrop.Image.section(u'/', 3, 3) == QStringLiteral("monitor") + backdrop.Monitor);
    }
    return 0;
}
