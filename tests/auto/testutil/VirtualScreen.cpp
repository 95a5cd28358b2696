/*
 * Runs Xvfb as a child process for as long as the object lives and builds the display name from
 * the number it prints. If that fails, the display stays empty and the error says why.
 */
#include "testutil/VirtualScreen.h"

VirtualScreen::VirtualScreen(QSize size)
{
    // Xvfb picks a free display and writes its number to standard output.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"),
                                            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(20000)) {
        m_error = QStringLiteral("Xvfb did not start (tools/setup.sh installs it): %1").arg(m_server.errorString());
        return;
    }
    // Waits for a whole line, and gives up when the server ends or 20 seconds pass without new
    // output.
    while (m_server.state() != QProcess::NotRunning && !m_server.canReadLine() && m_server.waitForReadyRead(20000)) {
    }
    // Trimming removes the newline, so "99\n" becomes ":99".
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty())
        m_error = QStringLiteral("Xvfb gave no display: %1").arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
    else
        m_display = u':' + QString::fromLatin1(number);
}

VirtualScreen::~VirtualScreen()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    // The server gets five seconds to end by itself before it is killed.
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}
