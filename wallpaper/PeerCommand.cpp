/*
 * Runs one command to its end and turns a failure into an EWallpaperError that carries what the
 * command printed. Output is gathered by a signal handler while PeerWait runs the thread's events,
 * so both depend on the same event loop.
 */
#include "wallpaper/PeerCommand.h"

#include "wallpaper/PeerWait.h"
#include "wallpaper/WallpaperError.h"

#include <QProcess>
#include <QStandardPaths>

void RunPeerCommand(const QString &program, const QStringList &arguments)
{
    const QString command = QStringLiteral("%1 %2").arg(program, arguments.join(u' '));
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        throw EWallpaperError(WallpaperTexts::tr("%1 is not found in PATH").arg(program));
    QProcess process;
    // One channel for both, so that error output also reaches the message and the single reader
    // below empties everything.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its input gets the end of file at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray output;
    // Read as it comes, so that the command never waits on a full pipe.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&process, &output] {
        const QByteArray more = process.readAllStandardOutput();
        // With 4000 bytes kept and 300 more read, 96 are added; later output is still read, but
        // dropped.
        output += more.left(MaxPeerCommandOutput - output.size());
    });
    process.start(path, arguments);
    PeerWait wait(PeerExchange::Deadline());
    wait.wakeOn(&process, &QProcess::finished);
    // A command that fails to start never emits finished.
    wait.wakeOn(&process, &QProcess::errorOccurred);
    const PeerWaitEnd end = wait.until([&process] {
        return process.state() == QProcess::NotRunning;
    });
    if (end != PeerWaitEnd::Done) {
        // Ended while output still exists: it is destroyed before process, and the reader above
        // writes to it.
        process.kill();
        process.waitForFinished();
        throw EWallpaperError(PeerWaitFailure(end, command));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(output).trimmed();
        const QString ending = process.error() == QProcess::FailedToStart
                                   ? WallpaperTexts::tr("could not be started")
                                   : WallpaperTexts::tr("ended with status %1").arg(process.exitCode());
        throw EWallpaperError(said.isEmpty() ? QStringLiteral("%1 %2").arg(command, ending)
                                             : QStringLiteral("%1 %2: %3").arg(command, ending, said));
    }
}
