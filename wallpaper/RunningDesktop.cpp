#include "wallpaper/RunningDesktop.h"

#include "wallpaper/DesktopBus.h"
#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"
#include "wallpaper/XDesktopWindows.h"

namespace {

// What confirms each desktop: a name in XDG_CURRENT_DESKTOP and one of the
// bus names its shell or session owns while it runs. Budgie and Unity keep
// their background in GNOME's settings.
struct KnownDesktop {
    DesktopKind Kind;
    QStringList Names;
    QStringList BusNames;
};

const QList<KnownDesktop> &knownDesktops()
{
    static const QList<KnownDesktop> known{
        {DesktopKind::Gnome,
         {"GNOME", "GNOME-Classic", "GNOME-Flashback", "Budgie", "Unity"},
         {"org.gnome.Shell", "org.gnome.SessionManager"}},
        {DesktopKind::Cinnamon, {"X-Cinnamon", "Cinnamon"}, {"org.Cinnamon", "org.gnome.SessionManager"}},
        {DesktopKind::Mate, {"MATE"}, {"org.mate.SessionManager", "org.gnome.SessionManager"}},
        {DesktopKind::Xfce, {"XFCE"}, {"org.xfce.xfdesktop"}},
        {DesktopKind::Plasma, {"KDE"}, {"org.kde.plasmashell"}},
    };
    return known;
}

bool named(const QStringList &names, const QStringList &candidates)
{
    for (const QString &name : names) {
        if (candidates.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool anyOwned(const QDBusConnection &bus, const QStringList &busNames)
{
    for (const QString &name : busNames) {
        if (NameIsOwned(bus, name))
            return true;
    }
    return false;
}

} // namespace

QString RunningDesktop::shownName() const
{
    return Names.isEmpty() ? WallpaperTexts::tr("(XDG_CURRENT_DESKTOP is not set)") : Names.join(u':');
}

RunningDesktop FindRunningDesktop(const QDBusConnection &bus, const XDisplay *display)
{
    RunningDesktop desktop;
    desktop.Names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    // xfdesktop's window on the X server says it all, whatever the session
    // is named.
    if (display && XfceDesktopWindowExists(*display)) {
        desktop.Kind = DesktopKind::Xfce;
        return desktop;
    }
    for (const KnownDesktop &known : knownDesktops()) {
        if (named(desktop.Names, known.Names) && anyOwned(bus, known.BusNames)) {
            desktop.Kind = known.Kind;
            return desktop;
        }
    }
    if (SwayIpc::IsRunning())
        desktop.Kind = DesktopKind::Sway;
    return desktop;
}
