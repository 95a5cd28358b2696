/*
 * Gathers what the session offers and answers questions about its names, bus and screens. The
 * constructor settles once whether there is an X display; from then on m_display being set sends
 * size and layout queries to X, and otherwise sway is asked before the Wayland compositor. No
 * measured size is kept here, so each query asks again.
 */
#include "wallpaper/desktops/DesktopSession.h"

#include "wallpaper/SwayIpc.h"
#include "wallpaper/WallpaperError.h"
#include "screens/WaylandOutput.h"

DesktopSession::DesktopSession()
    : m_names(qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)),
      m_notX11(XDisplay::NotX11Reason())
{
    if (m_notX11.isEmpty())
        m_display.emplace();
}

// XDG_CURRENT_DESKTOP set to ubuntu:GNOME matches the candidate gnome through its second name.
bool DesktopSession::named(const QStringList &candidates) const
{
    for (const QString &name : m_names) {
        if (candidates.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString DesktopSession::shownName() const
{
    return m_names.isEmpty() ? WallpaperTexts::tr("(XDG_CURRENT_DESKTOP is not set)") : m_names.join(u':');
}

bool DesktopSession::anyOwned(const QStringList &names)
{
    for (const QString &name : names) {
        if (NameIsOwned(bus(), name))
            return true;
    }
    return false;
}

QSize DesktopSession::screenSizeWithoutX()
{
    if (SwayIpc::IsRunning())
        return SwayIpc().outputSize();
    const QSize output = WaylandOutputSize();
    // A missing size is an error here, while layout() returns an empty optional for its caller to
    // handle.
    if (output.isEmpty())
        throw EWallpaperError(WallpaperProblem::SizeNeeded, {});
    return output;
}

QSize DesktopSession::primarySize()
{
    return m_display ? m_display->layout().primarySize() : screenSizeWithoutX();
}

std::optional<ScreenLayout> DesktopSession::layout()
{
    if (m_display)
        return m_display->layout();
    if (SwayIpc::IsRunning())
        return SwayIpc().layout();
    return WaylandScreenLayout();
}
