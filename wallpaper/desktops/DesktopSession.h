#pragma once

#include "screens/ScreenLayout.h"
#include "wallpaper/DesktopBus.h"
#include "wallpaper/XDisplay.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <optional>

// What a set of the background reaches in this session: the desktop's names
// (XDG_CURRENT_DESKTOP), the session bus and the X display, each opened once
// and shared by every desktop's backend.
class DesktopSession {
public:
    // Fails with EWallpaperError when $DISPLAY names a display that cannot
    // be opened.
    DesktopSession();

    // XDG_CURRENT_DESKTOP's names, in its order.
    const QStringList &names() const { return m_names; }
    // Whether one of them is among `candidates`, compared without case.
    bool named(const QStringList &candidates) const;
    // The names as the user knows them, for messages.
    QString shownName() const;

    // Not connected when there is none; noBus() then says why. Its
    // greeting began with the session; the first to ask waits for it.
    const QDBusConnection &bus() { return m_bus.connection(); }
    const QString &noBus() { return m_bus.whyNot(); }
    // Whether a program owns one of `names` on the bus now.
    bool anyOwned(const QStringList &names);

    // Null when the session is not one on X11; notX11() then says why.
    XDisplay *display() { return m_display ? &*m_display : nullptr; }
    const QString &notX11() const { return m_notX11; }

    // The primary screen's size: the X display's, else sway's focused
    // output's, else the Wayland compositor's first output's. Fails with
    // EWallpaperError when none of them answers.
    QSize primarySize();
    // The same where there is no X display to ask.
    static QSize screenSizeWithoutX();
    // Every monitor as the desktop sees it: the X display's RandR monitors,
    // else sway's outputs, else the Wayland compositor's; nothing when none
    // of them answers.
    std::optional<ScreenLayout> layout();

private:
    QStringList m_names;
    PendingSessionBus m_bus;
    QString m_notX11;
    std::optional<XDisplay> m_display;
};
