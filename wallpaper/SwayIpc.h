#pragma once

#include <QJsonDocument>
#include <QLocalSocket>
#include <QSize>
#include <QString>

// A connection to sway's IPC socket ($SWAYSOCK), or to another compositor
// that speaks the same protocol.
class SwayIpc {
public:
    // Whether $SWAYSOCK names a socket that answers.
    static bool IsRunning();

    // Connects; fails with EWallpaperError.
    SwayIpc();

    // The first active output's mode in pixels (the focused one first).
    QSize outputSize();
    // `output * bg FILE fill`: swaybg draws the file on every output,
    // covering it. Fails with EWallpaperError saying what the compositor
    // answered.
    void setBackground(const QString &file);

private:
    QJsonDocument request(quint32 type, const QByteArray &payload);

    QLocalSocket m_socket;
};
