/*
 * Runs the whole command and turns its outcome into an exit status, with a failure told on one
 * line. The arguments become a job, RunScreenOptions may end the command there, and otherwise
 * WritePicture makes the picture. Failures arrive as exceptions and are caught in two stages,
 * because only the second has a finished job whose output and size a message can name.
 */
#include "render/RenderCommand.h"

#include "platform/Exceptions.h"
#include "render/ArgumentText.h"
#include "render/PictureOutput.h"
#include "render/RenderArguments.h"
#include "render/ScreenOptions.h"
#include "wallpaper/WallpaperError.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <new>

namespace {

// The message with its control characters written as escapes (\n, \e,
// \x7f...): names from the command line may hold any, and the message stays
// one line that cannot move the terminal's cursor or change its screen.
QString escapedControls(const QString &message)
{
    QString escaped;
    escaped.reserve(message.size());
    for (const QChar c : message) {
        const char16_t code = c.unicode();
        // Controls below 0x20, DEL, the controls from 0x80 to 0x9f and the two Unicode line and
        // paragraph separators are escaped. A backslash is copied as it is, so the result is for
        // reading and cannot be turned back for certain.
        if (code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0) && code != 0x2028 && code != 0x2029) {
            escaped += c;
            continue;
        }
        switch (code) {
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        case 0x1b:
            escaped += QLatin1String("\\e");
            break;
        default:
            escaped += code < 0x100 ? QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'))
                                    : QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        }
    }
    return escaped;
}

RenderExit fail(QTextStream &errors, RenderExit status, const QString &message)
{
    errors << "corvel-render: " << escapedControls(message) << Qt::endl;
    return status;
}

// What a failed write says, naming where it went.
QString writeFailure(const QString &output)
{
    const QString target =
        output == QLatin1String("-") ? QCoreApplication::translate("RenderCommand", "standard output") : output;
    return QCoreApplication::translate("RenderCommand", "%1 while writing %2").arg(EWriteError().Message(), target);
}

// The message, then the system's reason where it gave one.
QString withReason(const EFCreateError &error)
{
    const QString reason = error.Reason();
    return reason.isEmpty() ? error.Message() : QStringLiteral("%1: %2").arg(error.Message(), reason);
}

// Prints text whole, or fails as a picture written there would.
RenderExit print(QIODevice &device, QTextStream &errors, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // write returns -1 on an error and may take fewer bytes than asked; both differ from the size
    // and count as a failure.
    if (device.write(bytes) != bytes.size())
        return fail(errors, RenderFailed, writeFailure(QStringLiteral("-")));
    return RenderDone;
}

} // namespace

RenderExit RunRenderCommand(const QStringList &arguments, QIODevice &standardOutput, QTextStream &errors)
{
    // Declared outside the first try because the second one writes it and its handlers name its
    // output and size.
    TRenderJob job;
    try {
        RenderArguments command;
        command.parse(arguments);
        if (command.helpRequested())
            return print(standardOutput, errors, command.helpText());
        if (command.versionRequested())
            return print(standardOutput, errors,
                         QStringLiteral("corvel-render %1\n").arg(QCoreApplication::applicationVersion()));
        job = command.job();
        // A value here means the command has ended, as after --set-wallpaper. Otherwise job may
        // have been given the screen's size and goes on to be written.
        if (const std::optional<RenderExit> done = RunScreenOptions(command, job))
            return *done;
    } catch (const EUsageError &error) {
        return fail(errors, RenderMisused, error.Message());
    } catch (const EWallpaperError &error) {
        return fail(errors, RenderFailed, error.Message());
    } catch (const std::bad_alloc &) {
        return fail(errors, RenderFailed, EOutOfMemory().Message());
    }

    // Handlers are tried in order, so the general Exception stands after the types whose messages
    // add the output's name or the system's reason.
    try {
        WritePicture(job, standardOutput);
    } catch (const EWriteError &) {
        return fail(errors, RenderFailed, writeFailure(job.Output));
    } catch (const EFCreateError &error) {
        return fail(errors, RenderFailed, withReason(error));
    } catch (const Exception &error) {
        return fail(errors, RenderFailed, error.Message());
    } catch (const std::bad_alloc &) {
        return fail(errors, RenderFailed, EOutOfMemory(job.Picture.Size.width(), job.Picture.Size.height()).Message());
    }
    return RenderDone;
}

RenderExit RunRenderCommand(int argc, const char *const *argv, QIODevice &standardOutput, QTextStream &errors)
{
    QStringList arguments;
    try {
        // The text is checked before anything is parsed, so an argument that is not UTF-8 ends the
        // command with no picture begun.
        arguments = ArgumentsAsText(argc, argv);
    } catch (const EUsageError &error) {
        return fail(errors, RenderMisused, error.Message());
    }
    return RunRenderCommand(arguments, standardOutput, errors);
}
