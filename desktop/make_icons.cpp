// Draws the program's icon for the desktop's icon theme, at build time:
//   corvel-icons FOLDER NAME SIZE...
// writes FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each size.
#include "forms/ProgramIcon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Exits with 2 for bad arguments and 1 for a failed write. Sizes are handled one by one, so icons
// written before a failing size stay on disk.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: corvel-icons FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        // The whole argument must be a number: "48x" clears ok.
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || side <= 0) {
            std::fprintf(stderr, "corvel-icons: %s is not a size\n", argv[i]);
            return 2;
        }
        // FOLDER "out" and size 48 give out/48x48/apps.
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        // mkpath also succeeds on an existing folder, so a rerun replaces the icons.
        if (!QDir().mkpath(apps) || !ProgramIconImage(side).save(file, "PNG")) {
            std::fprintf(stderr, "corvel-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
