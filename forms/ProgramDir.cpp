/*
 * Answers the test folder while one is set, else Qt's application folder, which comes without a
 * trailing '/'.
 */
#include "forms/ProgramDir.h"

#include <QCoreApplication>

namespace {
QString testingProgramDir;
}

QString ProgramDir()
{
    if (!testingProgramDir.isEmpty())
        return testingProgramDir;
    return QCoreApplication::applicationDirPath() + u'/';
}

void SetProgramDirForTesting(const QString &dir)
{
    testingProgramDir = dir;
}
