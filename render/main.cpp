/*
 * Sets up the application's name, version, folder and translations, then runs the command and
 * returns its status as the program's own.
 */
#include "platform/Translations.h"
#include "render/RenderCommand.h"
#include "settings/ProgramDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char **argv)
{
    // A window-free application object: it needs no display and no platform plugin.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvel-render"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVEL_VERSION));
    AppDir = ProgramDir();
    InstallTranslations(app);

    QFile standardOutput;
    // Unbuffered, so a failed write shows in the write call itself and not in a later flush.
    standardOutput.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QTextStream errors(stderr);
    return RunRenderCommand(argc, argv, standardOutput, errors);
}
