#include "render/RenderCommand.h"

#include "platform/Exceptions.h"
#include "render/PictureOutput.h"
#include "render/RenderArguments.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <new>

namespace {

RenderExit fail(QTextStream &errors, RenderExit status, const QString &message)
{
    errors << "corvel-render: " << message << Qt::endl;
    return status;
}

void print(QIODevice &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

RenderExit RunRenderCommand(const QStringList &arguments, QIODevice &standardOutput, QTextStream &errors)
{
    TRenderJob job;
    try {
        RenderArguments command;
        command.parse(arguments);
        if (command.helpRequested()) {
            print(standardOutput, command.helpText());
            return RenderDone;
        }
        if (command.versionRequested()) {
            print(standardOutput, QStringLiteral("corvel-render %1\n").arg(QCoreApplication::applicationVersion()));
            return RenderDone;
        }
        job = command.job();
    } catch (const EUsageError &error) {
        return fail(errors, RenderMisused, error.Message());
    }

    try {
        WritePicture(job, standardOutput);
    } catch (const EWriteError &error) {
        const QString target = job.Output == QLatin1String("-") ? QStringLiteral("standard output") : job.Output;
        return fail(errors, RenderFailed, QStringLiteral("%1 while writing %2").arg(error.Message(), target));
    } catch (const Exception &error) {
        return fail(errors, RenderFailed, error.Message());
    } catch (const std::bad_alloc &) {
        return fail(errors, RenderFailed, EOutOfMemory(job.Size.width(), job.Size.height()).Message());
    }
    return RenderDone;
}
