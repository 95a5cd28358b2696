#pragma once

#include "screens/ScreenLayout.h"
#include "wallpaper/PeerWait.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// GIO's socket, whose header stays out of this one.
struct _GSocket;

// A connection to sway's IPC socket ($SWAYSOCK), or to another compositor
// that speaks the same protocol. The whole conversation, from the
// connection on, ends by one deadline (the exchange open on the thread, or
// one of its own), and an answer is read only up to MaxAnswerBytes.
class SwayIpc {
public:
    // Far more than any output list or command's answer takes.
    static constexpr quint32 MaxAnswerBytes = 4 << 20;

    // Whether $SWAYSOCK names a socket that answers.
    static bool IsRunning();

    // Connects; fails with EWallpaperError.
    SwayIpc();

    // The active outputs (SwayOutputLayout), the focused one primary. Fails
    // with EWallpaperError when there is none.
    ScreenLayout layout();
    // The primary output's pixels in that layout.
    QSize outputSize();
    // A file for one output by its name, or for every output when the name
    // is empty.
    struct Background {
        QString Output;
        QString File;
    };
    // `output NAME bg FILE fill` for each, in one command list: swaybg draws
    // each file over its output, covering it. Fails with EWallpaperError
    // saying what the compositor answered.
    void setBackgrounds(const QList<Background> &backgrounds);

    // The parts of an answer, for what reads them: the payload's length as
    // the header gives it, or nothing when `header` (its first HeaderSize
    // bytes) is not sway's; the layout layout() takes from a GET_OUTPUTS
    // payload; the error a RUN_COMMAND payload names, empty when every
    // command succeeded. The last two fail with EWallpaperError.
    static constexpr qsizetype HeaderSize = 6 + 4 + 4;
    static std::optional<quint32> PayloadLength(QByteArrayView header);
    static ScreenLayout LayoutIn(const QByteArray &payload);
    static QString CommandErrorIn(const QByteArray &payload);

private:
    QByteArray request(quint32 type, const QByteArray &payload);

    struct SocketClose {
        void operator()(_GSocket *socket) const;
    };

    PeerExchange m_exchange;
    std::unique_ptr<_GSocket, SocketClose> m_socket;
};
