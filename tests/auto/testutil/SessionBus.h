#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A session bus of the test's own: a dbus-daemon on a socket in a temporary
// folder, that starts no services, so that nothing the test does can reach
// the user's desktop. Ended with the object. A test starts with
// QVERIFY2(bus.isValid(), qPrintable(bus.error())).
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    QString error() const { return m_error; }
    // For DBUS_SESSION_BUS_ADDRESS.
    QString address() const { return m_address; }

    // Stops the bus's daemon (SIGSTOP), as a bus that hangs, or lets it go
    // on; false when it does not run.
    bool setFrozen(bool frozen);

    // Starts a stand-in for the desktop portal's wallpaper interface on the
    // bus, answering every request with `answer` ("0", "1", "2", "refuse",
    // or "never" to leave it unanswered); false when it did not come up.
    // What it receives is in portalRecord().
    bool startPortal(const QString &answer);
    // The desktop that the stand-in's .portal file says it serves, and the
    // folder of that file: XDG_CURRENT_DESKTOP and XDG_DESKTOP_PORTAL_DIR
    // for a program that is to use the stand-in as its desktop's own portal.
    static inline const QString StandInDesktop = QStringLiteral("corvel-test");
    QString portalFiles() const { return m_dir.filePath(QStringLiteral("portals")); }
    // The folder where the stand-in records each request N:
    // picture-N.png and request-N.txt (parent_window=..., then option=value).
    QString portalRecord() const { return m_dir.filePath(QStringLiteral("portal")); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    std::unique_ptr<QProcess> m_portal;
    QString m_address;
    QString m_error;
};
