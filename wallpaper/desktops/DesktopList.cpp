#include "wallpaper/desktops/DesktopList.h"

#include "wallpaper/desktops/LxdeDesktop.h"
#include "wallpaper/desktops/LxqtDesktop.h"
#include "wallpaper/desktops/PlasmaDesktop.h"
#include "wallpaper/desktops/PortalDesktop.h"
#include "wallpaper/desktops/SettingsKeysDesktop.h"
#include "wallpaper/desktops/SwayDesktop.h"
#include "wallpaper/desktops/XRootDesktop.h"
#include "wallpaper/desktops/XfceDesktop.h"

std::vector<std::unique_ptr<DesktopBackend>> DesktopBackends(DesktopSession &session)
{
    // xfdesktop's window comes before the names: it confirms Xfce whatever
    // the session is named; so do caja's (MATE), pcmanfm-qt's (LXQt) and
    // pcmanfm's (LXDE).
    using Maker = std::unique_ptr<DesktopBackend> (*)(DesktopSession &);
    static constexpr Maker makers[] = {&MakePortalDesktop, &MakeXfceDesktop,   &MakeGnomeDesktop, &MakeCinnamonDesktop,
                                       &MakeMateDesktop,   &MakeLxqtDesktop,   &MakeLxdeDesktop,  &MakePlasmaDesktop,
                                       &MakeSwayDesktop,   &MakeXRootDesktop};
    std::vector<std::unique_ptr<DesktopBackend>> backends;
    for (const Maker make : makers)
        backends.push_back(make(session));
    return backends;
}
