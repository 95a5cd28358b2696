#include "wallpaper/SwayIpc.h"

#include "screens/SwayOutputs.h"
#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

const QByteArray Magic = QByteArrayLiteral("i3-ipc");
constexpr quint32 RunCommand = 0;
constexpr quint32 GetOutputs = 3;

QString socketPath()
{
    return qEnvironmentVariable("SWAYSOCK");
}

QString peerName()
{
    return WallpaperTexts::tr("sway's IPC socket %1").arg(socketPath());
}

// A command argument in sway's quotes.
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

// Connects socket to $SWAYSOCK by the exchange's deadline: the wait's end.
PeerWaitEnd connectWithin(QLocalSocket &socket)
{
    socket.connectToServer(socketPath());
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&socket, &QLocalSocket::stateChanged);
    return wait.until([&socket] { return socket.state() != QLocalSocket::ConnectingState; });
}

} // namespace

bool SwayIpc::IsRunning()
{
    if (socketPath().isEmpty())
        return false;
    QLocalSocket socket;
    return connectWithin(socket) == PeerWaitEnd::Done && socket.state() == QLocalSocket::ConnectedState;
}

SwayIpc::SwayIpc()
{
    // What Qt reads ahead of us stays within the limit too.
    m_socket.setReadBufferSize(HeaderSize + MaxAnswerBytes);
    const PeerWaitEnd end = connectWithin(m_socket);
    if (end != PeerWaitEnd::Done)
        throw EWallpaperError(PeerWaitFailure(end, peerName()));
    if (m_socket.state() != QLocalSocket::ConnectedState)
        throw EWallpaperError(
            WallpaperTexts::tr("sway's IPC socket %1 cannot be reached: %2").arg(socketPath(), m_socket.errorString()));
}

std::optional<quint32> SwayIpc::PayloadLength(QByteArrayView header)
{
    if (header.size() < HeaderSize || !header.startsWith(Magic))
        return std::nullopt;
    quint32 length = 0;
    std::memcpy(&length, header.data() + Magic.size(), sizeof length);
    return length;
}

QByteArray SwayIpc::request(quint32 type, const QByteArray &payload)
{
    QByteArray message = Magic;
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char *>(header), sizeof header);
    message.append(payload);
    m_socket.write(message);

    // The answer is read as it comes, and no further than its header says,
    // within the limit.
    QByteArray answer;
    std::optional<quint32> length;
    bool refused = false;
    const auto whole = [&] { return length && answer.size() == HeaderSize + qint64(*length); };
    // Reads all that has come: readyRead tells only of what is new.
    const auto complete = [&] {
        while (!refused && !whole()) {
            const QByteArray part =
                m_socket.read((length ? HeaderSize + qint64(*length) : HeaderSize) - answer.size());
            if (part.isEmpty())
                break;
            answer += part;
            if (!length && answer.size() == HeaderSize) {
                length = PayloadLength(answer);
                refused = !length || *length > MaxAnswerBytes;
            }
        }
        return refused || whole() || m_socket.state() != QLocalSocket::ConnectedState;
    };
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&m_socket, &QLocalSocket::readyRead);
    wait.wakeOn(&m_socket, &QLocalSocket::stateChanged);
    const PeerWaitEnd end = wait.until(complete);
    if (end != PeerWaitEnd::Done)
        throw EWallpaperError(PeerWaitFailure(end, peerName()));
    if (refused && !length)
        throw EWallpaperError(WallpaperTexts::tr("%1 answered with something that is not sway's IPC").arg(peerName()));
    if (refused)
        throw EWallpaperError(WallpaperTexts::tr("%1 announced an answer of %2 bytes; more than %3 is not read")
                                  .arg(peerName())
                                  .arg(*length)
                                  .arg(MaxAnswerBytes));
    if (!whole())
        throw EWallpaperError(WallpaperTexts::tr("%1 gave no whole answer: %2").arg(peerName(), m_socket.errorString()));
    return answer.mid(HeaderSize);
}

ScreenLayout SwayIpc::LayoutIn(const QByteArray &payload)
{
    const std::optional<ScreenLayout> layout = SwayOutputLayout(payload);
    if (!layout)
        throw EWallpaperError(WallpaperTexts::tr("sway lists no active output"));
    return *layout;
}

QString SwayIpc::CommandErrorIn(const QByteArray &payload)
{
    const QJsonArray results = QJsonDocument::fromJson(payload).array();
    if (results.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("sway gave no answer to its output command"));
    for (const QJsonValue result : results) {
        if (!result[QStringLiteral("success")].toBool()) {
            const QString error = result[QStringLiteral("error")].toString();
            return error.isEmpty() ? WallpaperTexts::tr("(no reason given)") : error;
        }
    }
    return QString();
}

ScreenLayout SwayIpc::layout()
{
    return LayoutIn(request(GetOutputs, {}));
}

QSize SwayIpc::outputSize()
{
    return layout().primarySize();
}

void SwayIpc::setBackgrounds(const QList<Background> &backgrounds)
{
    QByteArrayList commands;
    for (const Background &background : backgrounds) {
        const QByteArray output = background.Output.isEmpty() ? QByteArray("*") : quoted(background.Output);
        commands << "output " + output + " bg " + quoted(background.File) + " fill";
    }
    const QString error = CommandErrorIn(request(RunCommand, commands.join("; ")));
    if (!error.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("sway did not set the background: %1").arg(error));
}
