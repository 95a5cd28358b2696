#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

class XDisplay;

// The desktops whose background Corvel sets by their own means.
enum class DesktopKind { Gnome, Cinnamon, Mate, Xfce, Plasma, Sway, Other };

// The desktop that runs in this session: named by XDG_CURRENT_DESKTOP and
// confirmed by what is live (its bus name, SWAYSOCK, its desktop window on
// the X server), never by what is installed.
struct RunningDesktop {
    // XDG_CURRENT_DESKTOP's names, in its order.
    QStringList Names;
    // Other when nothing live confirms a desktop Corvel knows.
    DesktopKind Kind = DesktopKind::Other;

    // The names as the user knows them, for messages.
    QString shownName() const;
};

// bus may be unconnected and display null when there is none.
RunningDesktop FindRunningDesktop(const QDBusConnection &bus, const XDisplay *display);
