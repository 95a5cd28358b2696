// GIO before Qt: its headers use names that Qt defines as keywords.
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include "wallpaper/SwayIpc.h"

#include "screens/SwayOutputs.h"
#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

const QByteArray Magic = QByteArrayLiteral("i3-ipc");
constexpr quint32 RunCommand = 0;
constexpr quint32 GetOutputs = 3;

// How often a connection is tried again while the compositor's queue of
// waiting ones is full (sway keeps only three).
constexpr std::chrono::milliseconds ConnectRetry(10);
// The most one read takes off the socket.
constexpr qsizetype ReadChunk = 64 << 10;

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
    // Backslashes go first; otherwise those added before quotes would be doubled. A name a"b comes
    // out as a\"b.
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

// The message of a failed call; the error is freed.
QString takeMessage(GError *error)
{
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

// Whether the call failed only because it would have to wait; the error is
// then freed.
bool wouldBlock(GError *&error)
{
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK))
        return false;
    g_clear_error(&error);
    return true;
}

// Waits by the exchange's deadline until step holds, trying it again
// whenever the socket is ready for the direction given.
PeerWaitEnd waitOn(GSocket *socket, QSocketNotifier::Type ready, const std::function<bool()> &step)
{
    QSocketNotifier notifier(g_socket_get_fd(socket), ready);
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&notifier, &QSocketNotifier::activated);
    return wait.until(step);
}

// Connects socket to $SWAYSOCK by the exchange's deadline: the wait's end,
// and when that is Done, in error why there is no connection, if there is
// none.
PeerWaitEnd connectWithin(GSocket *socket, QString &error)
{
    const QByteArray path = QFile::encodeName(socketPath());
    GSocketAddress *address = g_unix_socket_address_new(path.constData());
    GError *failure = nullptr;
    bool pending = false;
    const auto connected = [&] {
        if (pending) {
            if (!g_socket_condition_check(socket, G_IO_OUT))
                return false;
            if (!g_socket_check_connect_result(socket, &failure))
                error = takeMessage(failure);
            return true;
        }
        if (g_socket_connect(socket, address, nullptr, &failure))
            return true;
        if (g_error_matches(failure, G_IO_ERROR, G_IO_ERROR_PENDING)) {
            g_clear_error(&failure);
            pending = true;
            return false;
        }
        if (wouldBlock(failure))
            return false;
        error = takeMessage(failure);
        return true;
    };
    // A socket not yet connected counts as writable all along: a timer wakes
    // the wait instead.
    QTimer retry;
    retry.start(ConnectRetry);
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&retry, &QTimer::timeout);
    const PeerWaitEnd end = wait.until(connected);
    g_object_unref(address);
    return end;
}

// A new socket that never blocks, or why there is none.
GSocket *newSocket(QString &error)
{
    GError *failure = nullptr;
    GSocket *socket = g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, &failure);
    if (!socket) {
        error = takeMessage(failure);
        return nullptr;
    }
    g_socket_set_blocking(socket, FALSE);
    return socket;
}

} // namespace

void SwayIpc::SocketClose::operator()(GSocket *socket) const
{
    g_object_unref(socket);
}

bool SwayIpc::IsRunning()
{
    if (socketPath().isEmpty())
        return false;
    QString error;
    const std::unique_ptr<GSocket, SocketClose> socket(newSocket(error));
    return socket && connectWithin(socket.get(), error) == PeerWaitEnd::Done && error.isEmpty();
}

SwayIpc::SwayIpc()
{
    QString error;
    m_socket.reset(newSocket(error));
    if (m_socket) {
        const PeerWaitEnd end = connectWithin(m_socket.get(), error);
        if (end != PeerWaitEnd::Done)
            throw EWallpaperError(PeerWaitFailure(end, peerName()));
    }
    if (!error.isEmpty())
        throw EWallpaperError(
            WallpaperTexts::tr("sway's IPC socket %1 cannot be reached: %2").arg(socketPath(), error));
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
    GSocket *socket = m_socket.get();
    QByteArray message = Magic;
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char *>(header), sizeof header);
    message.append(payload);

    GError *failure = nullptr;
    // Why the conversation broke off, when the compositor gave a reason.
    QString error;
    qsizetype sent = 0;
    const auto allSent = [&] {
        while (sent < message.size()) {
            const gssize part = g_socket_send(socket, message.constData() + sent, message.size() - sent, nullptr, &failure);
            if (part < 0) {
                if (wouldBlock(failure))
                    return false;
                error = takeMessage(failure);
                return true;
            }
            sent += part;
        }
        return true;
    };
    PeerWaitEnd end = waitOn(socket, QSocketNotifier::Write, allSent);

    // The answer is read as it comes, and no further than its header says,
    // within the limit.
    QByteArray answer;
    std::optional<quint32> length;
    bool refused = false;
    const auto whole = [&] { return length && answer.size() == HeaderSize + qint64(*length); };
    const auto complete = [&] {
        while (!whole()) {
            const qsizetype had = answer.size();
            const qint64 wanted = (length ? HeaderSize + qint64(*length) : HeaderSize) - had;
            answer.resize(had + qsizetype(std::min<qint64>(wanted, ReadChunk)));
            const gssize part = g_socket_receive(socket, answer.data() + had, answer.size() - had, nullptr, &failure);
            answer.resize(had + std::max<gssize>(part, 0));
            if (part < 0) {
                if (wouldBlock(failure))
                    return false;
                error = takeMessage(failure);
                return true;
            }
            if (part == 0) {
                error = WallpaperTexts::tr("the connection was closed");
                return true;
            }
            if (!length && answer.size() == HeaderSize) {
                length = PayloadLength(answer);
                refused = !length || *length > MaxAnswerBytes;
                if (refused)
                    return true;
            }
        }
        return true;
    };
    if (end == PeerWaitEnd::Done && error.isEmpty())
        end = waitOn(socket, QSocketNotifier::Read, complete);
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
        throw EWallpaperError(WallpaperTexts::tr("%1 gave no whole answer: %2").arg(peerName(), error));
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
