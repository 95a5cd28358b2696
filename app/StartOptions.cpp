#include "app/StartOptions.h"

#include "app/DisplayCheck.h"
#include "platform/StandardOptions.h"
#include "platform/Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

std::optional<int> RunBeforeWindow(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption help = HelpOption();
    const QCommandLineOption version = VersionOption();
    // Qt's own options that choose where the window goes: with them, whether
    // it can be shown is for Qt to find out. Qt's other options are unknown
    // here, and all of them stay Qt's.
    const QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("name"));
    const QCommandLineOption display(QStringLiteral("display"), QString(), QStringLiteral("name"));
    parser.addOptions({help, version, platform, display});
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.parse(arguments);
    const bool printing = parser.isSet(help) || parser.isSet(version);
    const bool placedByQt = parser.isSet(platform) || parser.isSet(display);
    const std::optional<MissingDisplay> missingDisplay =
        printing || placedByQt ? std::nullopt : FindMissingDisplay();
    if (!printing && !missingDisplay)
        return std::nullopt;

    // A window-free application, only for the texts in the user's language.
    QCoreApplication application(argc, argv);
    InstallTranslations(application);
    if (missingDisplay) {
        QTextStream(stderr) << "corvel: " << MissingDisplayText(*missingDisplay) << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    if (parser.isSet(version)) {
        out << "corvel " << CORVEL_VERSION << Qt::endl;
        return 0;
    }
    // The help's texts are translated only now that the translations are in.
    QCommandLineParser described;
    described.setApplicationDescription(QCoreApplication::translate(
        "StartOptions", "Shows a picture filled with a smooth gradient between two colours over its whole window; "
                        "every command is in its popup menu (the right mouse button, the context-menu key or "
                        "Shift+F10). The last fill chosen is kept in Corvel.ini. corvel-render paints the same "
                        "pictures from the command line."));
    described.addOptions({HelpOption(), VersionOption()});
    out << described.helpText();
    out.flush();
    return out.status() == QTextStream::Ok ? 0 : 1;
}
