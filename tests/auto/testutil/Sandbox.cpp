#include "testutil/Sandbox.h"

#include "settings/AppDir.h"
#include "forms/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QTest>

Sandbox::Sandbox() : m_previousAppDir(AppDir)
{
    if (isValid())
        setProgramFolder(path());
}

Sandbox::~Sandbox()
{
    if (!isValid())
        return;
    SetProgramDirForTesting(QString());
    AppDir = m_previousAppDir;
}

// The settings are read and written under AppDir; a main window sets AppDir
// from ProgramDir() as it is created.
void Sandbox::setProgramFolder(const QString &folder)
{
    AppDir = folder;
    SetProgramDirForTesting(folder);
}

QString Sandbox::path(const QString &name) const
{
    return name.isEmpty() ? m_dir.path() + u'/' : m_dir.filePath(name);
}

QString Sandbox::settingsPath() const
{
    return path(QStringLiteral("Corvel.ini"));
}

void Sandbox::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Sandbox::readFile(const QString &name) const
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void Sandbox::writeSettings(const QByteArray &wallLines) const
{
    writeFile(QStringLiteral("Corvel.ini"), "[WALL]\n" + wallLines);
}

QStringList Sandbox::entries() const
{
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
