/*
 * Each call builds a new option and looks up its description then, so one made before the
 * translators are installed keeps its English text.
 */
#include "platform/StandardOptions.h"

#include <QCoreApplication>

QCommandLineOption HelpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QCoreApplication::translate("StandardOptions", "Shows this help and ends."));
}

QCommandLineOption VersionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QCoreApplication::translate("StandardOptions", "Shows the version and ends."));
}
