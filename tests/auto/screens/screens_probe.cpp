// Prints the screens as the program measures them, in LayoutText's words:
//   screens_probe x|wayland|sway
// x: the X display of $DISPLAY; wayland: the compositor of
// $WAYLAND_DISPLAY; sway: sway's outputs over its IPC ($SWAYSOCK). Exits 1
// with the reason when there is nothing to measure.
#include "LayoutText.h"
#include "screens/WaylandOutput.h"
#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDisplay.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString source = application.arguments().value(1);
    QTextStream out(stdout);
    try {
        if (source == QLatin1String("x"))
            out << LayoutText(XDisplay().layout()) << '\n';
        else if (source == QLatin1String("wayland"))
            out << LayoutText(WaylandScreenLayout()) << '\n';
        else if (source == QLatin1String("sway"))
            out << LayoutText(SwayIpc().layout()) << '\n';
        else {
            QTextStream(stderr) << "usage: screens_probe x|wayland|sway\n";
            return 2;
        }
    } catch (const EWallpaperError &error) {
        QTextStream(stderr) << error.Message() << '\n';
        return 1;
    }
    return 0;
}
