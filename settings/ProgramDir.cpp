#include "settings/ProgramDir.h"

#include <QCoreApplication>

QString AppDir;

namespace {

QString overriddenProgramDir;

} // namespace

QString ProgramDir()
{
    if (!overriddenProgramDir.isEmpty())
        return overriddenProgramDir;
    return QCoreApplication::applicationDirPath() + u'/';
}

void OverrideProgramDir(const QString &dir)
{
    overriddenProgramDir = dir;
    AppDir = dir;
}
