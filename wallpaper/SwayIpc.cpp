/*
 * Speaks sway's IPC protocol over a local socket, with blocking calls whose waits are bounded. The
 * constructor connects, and both public operations go through request, which sends one framed
 * message and gathers one framed answer before parsing it. The socket is shared by successive
 * requests, so each answer must be read whole before the next request is sent.
 */
#include "wallpaper/SwayIpc.h"

#include "wallpaper/WallpaperError.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

namespace {

const QByteArray Magic = QByteArrayLiteral("i3-ipc");
constexpr quint32 RunCommand = 0;
constexpr quint32 GetOutputs = 3;
constexpr int IpcTimeoutMs = 10000;
// The header: the magic, the payload's length, the message type.
constexpr qsizetype HeaderSize = 6 + 4 + 4;

QString socketPath()
{
    return qEnvironmentVariable("SWAYSOCK");
}

// A command argument in sway's quotes.
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Backslashes go first; otherwise those added before quotes would be doubled. A name a"b comes
    // out as a\"b.
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

} // namespace

bool SwayIpc::IsRunning()
{
    if (socketPath().isEmpty())
        return false;
    // This socket only probes and closes on return; a SwayIpc object opens its own connection.
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    return socket.waitForConnected(IpcTimeoutMs);
}

SwayIpc::SwayIpc()
{
    m_socket.connectToServer(socketPath());
    if (!m_socket.waitForConnected(IpcTimeoutMs))
        throw EWallpaperError(
            WallpaperTexts::tr("sway's IPC socket %1 cannot be reached: %2").arg(socketPath(), m_socket.errorString()));
}

QJsonDocument SwayIpc::request(quint32 type, const QByteArray &payload)
{
    QByteArray message = Magic;
    // The length counts the payload alone, in the machine's byte order as the protocol has it. An
    // empty payload thus makes a message of 14 bytes.
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char *>(header), sizeof header);
    message.append(payload);
    m_socket.write(message);
    const auto lost = [this] {
        return EWallpaperError(WallpaperTexts::tr("sway's IPC socket gave no answer: %1").arg(m_socket.errorString()));
    };
    if (!m_socket.waitForBytesWritten(IpcTimeoutMs))
        throw lost();
    QByteArray answer;
    // An answer may arrive in pieces. Until 14 bytes are there the length cannot be read; a length
    // of 20 then asks for 34 bytes in all.
    const auto complete = [&answer] {
        if (answer.size() < HeaderSize)
            return false;
        quint32 length = 0;
        std::memcpy(&length, answer.constData() + Magic.size(), sizeof length);
        return answer.size() >= HeaderSize + qsizetype(length);
    };
    while (!complete()) {
        // Bytes may already be buffered from the wait for writing, and waitForReadyRead would wait
        // for new ones, so the buffer is checked first.
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(IpcTimeoutMs))
            throw lost();
        answer += m_socket.readAll();
    }
    // Text that is not JSON gives a null document, whose array is empty; both callers turn that
    // into an error of their own.
    return QJsonDocument::fromJson(answer.mid(HeaderSize));
}

QSize SwayIpc::outputSize()
{
    QSize size;
    for (const QJsonValue output : request(GetOutputs, {}).array()) {
        const QJsonObject mode = output[QStringLiteral("current_mode")].toObject();
        const QSize outputSize(mode[QStringLiteral("width")].toInt(), mode[QStringLiteral("height")].toInt());
        // An output without a current mode reads as 0 x 0 and is skipped like an inactive one.
        if (!output[QStringLiteral("active")].toBool() || outputSize.isEmpty())
            continue;
        // The first usable output is taken until a focused one replaces it: 1920x1080 unfocused,
        // then 2560x1440 focused, gives 2560x1440.
        if (size.isEmpty() || output[QStringLiteral("focused")].toBool())
            size = outputSize;
    }
    if (size.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("sway lists no active output"));
    return size;
}

void SwayIpc::setBackground(const QString &file)
{
    const QJsonDocument answer = request(RunCommand, "output * bg " + quoted(file) + " fill");
    for (const QJsonValue result : answer.array()) {
        if (!result[QStringLiteral("success")].toBool())
            throw EWallpaperError(WallpaperTexts::tr("sway did not set the background: %1")
                                      .arg(result[QStringLiteral("error")].toString()));
    }
    // An empty array passes the loop above without a failure, so it needs its own check.
    if (answer.array().isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("sway gave no answer to its output command"));
}
