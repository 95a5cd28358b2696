#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The desktop portal's wallpaper interface on the session bus
// (org.freedesktop.portal.Wallpaper on org.freedesktop.portal.Desktop), which
// GNOME, KDE and other desktops serve, on the session's own bus
// (DesktopBus).
class WallpaperPortal : public QObject {
    Q_OBJECT

public:
    // Connects and asks the portal whether it offers the interface; a portal
    // that is installed but not running is started by the bus.
    WallpaperPortal();
    ~WallpaperPortal() override;

    // Why the interface cannot be used; empty when it can.
    QString unavailableReason() const { return m_unavailable; }

    // Hands the file over to be the desktop background (set-on background)
    // and waits for the portal's answer: true when it was set, false when the
    // user cancelled it. parentWindow names the window that any dialog of the
    // portal belongs to ("x11:<hex id>"), or is empty. The program's windows
    // go on meanwhile. Fails with EWallpaperError when the portal refuses the
    // file or answers that it failed (Refused when the stored answer of its
    // access dialog is no), goes away before answering, or leaves the
    // request unanswered for 30 seconds (NoAnswer): the frontend listens to
    // its dialog for 25 seconds, and an answer given there later counts for
    // nothing. Every call on the bus ends by the exchange's deadline.
    bool setWallpaperFile(const QString &fileName, const QString &parentWindow);

signals:
    // The portal answered the request.
    void answered();

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    bool subscribe(const QString &requestPath);
    void unsubscribe(const QString &requestPath);

    QString m_unavailable; // before m_bus, which sets it
    QDBusConnection m_bus;
    std::optional<uint> m_response;
};
