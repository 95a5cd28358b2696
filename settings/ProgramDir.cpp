#include "settings/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

const QString AppId = QStringLiteral(CORVEL_APP_ID);

QString AppDir;

namespace {

QString overriddenProgramDir;

// The program's own folder in the user's configuration and data folders.
const QString UserFolderName = QStringLiteral("corvel");

// Whether the program in AppDir is an installed copy: its desktop entry lies
// in the data folder beside its bin folder.
bool isInstalled()
{
    if (AppDir.isEmpty())
        return false;
    const QString desktopEntry = QStringLiteral("%1%2/applications/%3.desktop")
                                     .arg(AppDir, QStringLiteral(CORVEL_DATA_FROM_BIN), AppId);
    return QFileInfo(desktopEntry).isFile();
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void makeUserFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    makeUserFolder(QFileInfo(path).path());
    // A failure shows when a file cannot be written there.
    mkdir(QFile::encodeName(path).constData(), 0700);
}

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

QString SettingsDir()
{
    if (!isInstalled())
        return AppDir;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + UserFolderName
           + u'/';
}

void MakeSettingsDir()
{
    if (isInstalled())
        makeUserFolder(SettingsDir());
}

QString SaveDialogDir()
{
    if (!isInstalled())
        return AppDir;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return withSlash(!pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
}

QString DataDir()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + UserFolderName + u'/';
}

void MakeDataDir()
{
    makeUserFolder(DataDir());
}
