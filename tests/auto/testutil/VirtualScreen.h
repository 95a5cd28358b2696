#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

// An X server of the test's own (Xvfb, 24-bit, no window manager), ended
// with the object. A test starts with
// QVERIFY2(screen.isValid(), qPrintable(screen.error())).
class VirtualScreen {
public:
    explicit VirtualScreen(QSize size);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen &) = delete;
    VirtualScreen &operator=(const VirtualScreen &) = delete;

    bool isValid() const { return !m_display.isEmpty(); }
    QString error() const { return m_error; }
    // For DISPLAY: ":N".
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
    QString m_error;
};
