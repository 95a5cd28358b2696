/*
 * Runs a dbus-daemon as a child process on a socket in a temporary folder and, on request, a
 * second child that answers as the portal on that bus. Each child signals that it is up by
 * printing a line, which is waited for here. A constructor that fails leaves the address empty,
 * which makes the object invalid, and startPortal refuses to run without that address.
 */
#include "testutil/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>

namespace {

constexpr int StartTimeout = 20000;

// Listens in folder; every name may be owned and every message sent; no
// service folders, so nothing is started on demand.
QByteArray busConfiguration(const QString &folder)
{
    // With unix:dir the daemon picks the socket's name itself, so the address is known only from
    // what it prints.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir=" + folder.toUtf8() + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(busConfiguration(m_dir.path())) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(config);
        return;
    }
    // Closing flushes the buffered text, so the daemon finds the whole configuration when it
    // starts.
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                   QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                   QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(StartTimeout)) {
        m_error = QStringLiteral("dbus-daemon did not start (tools/setup.sh installs it): %1")
                      .arg(m_daemon.errorString());
        return;
    }
    // Output can arrive in pieces, so this waits for a whole line; it gives up when the daemon
    // exits or stays silent for StartTimeout.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(StartTimeout)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon gave no address: %1")
                      .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError()));
}

PrivateSessionBus::~PrivateSessionBus()
{
    // A stopped process does not act on SIGTERM until it is continued, so a frozen daemon would
    // sit out the wait in stop() and have to be killed.
    setFrozen(false);
    if (m_portal)
        stop(*m_portal);
    stop(m_daemon);
}

bool PrivateSessionBus::setFrozen(bool frozen)
{
    const qint64 pid = m_daemon.processId();
    // The process id is 0 when the daemon is not running, and kill(0, ...) would signal the test's
    // own process group.
    return pid > 0 && ::kill(pid_t(pid), frozen ? SIGSTOP : SIGCONT) == 0;
}

bool PrivateSessionBus::startPortal(const QString &answer)
{
    if (!isValid() || !QDir().mkpath(portalRecord()) || !QDir().mkpath(portalFiles()))
        return false;
    QFile portalFile(QDir(portalFiles()).filePath(QStringLiteral("standin.portal")));
    if (!portalFile.open(QIODevice::WriteOnly)
        || portalFile.write("[portal]\nDBusName=org.freedesktop.impl.portal.desktop.standin\n"
                            "Interfaces=org.freedesktop.impl.portal.Wallpaper;\nUseIn=" + StandInDesktop.toUtf8()
                            + "\n") < 0)
        return false;
    portalFile.close();
    m_portal = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_portal->setProcessEnvironment(environment);
    // Errors go to the test's own error output, leaving standard output for the "ready" line.
    m_portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_portal->start(QStringLiteral(CORVEL_PORTAL_STANDIN_PATH), {portalRecord(), answer});
    while (m_portal->state() != QProcess::NotRunning && !m_portal->canReadLine()
           && m_portal->waitForReadyRead(StartTimeout)) {
    }
    return m_portal->readLine().trimmed() == "ready";
}
