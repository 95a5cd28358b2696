/*
 * Keeps a test's files in a temporary folder and makes that folder the program's through
 * OverrideProgramDir. The constructor and destructor touch the override only when the folder could
 * be made. The file functions resolve names through path, so they stay with the temporary folder
 * even after setProgramFolder has named another.
 */
#include "testutil/Sandbox.h"

#include "settings/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QTest>

Sandbox::Sandbox()
{
    if (isValid())
        setProgramFolder(path());
}

Sandbox::~Sandbox()
{
    if (isValid())
        OverrideProgramDir(QString());
}

void Sandbox::setProgramFolder(const QString &folder)
{
    OverrideProgramDir(folder);
}

QString Sandbox::installedProgramFolder(const QString &prefix) const
{
    const QString applications = prefix + QStringLiteral("/share/applications");
    QDir().mkpath(path(prefix + QStringLiteral("/bin")));
    // The folder has to exist first, since opening a file for writing does not create its parents.
    QDir().mkpath(path(applications));
    writeFile(QStringLiteral("%1/%2.desktop").arg(applications, AppId), "[Desktop Entry]\n");
    return path(prefix + QStringLiteral("/bin/"));
}

QString Sandbox::path(const QString &name) const
{
    // The temporary folder's own path has no trailing '/', which a program folder needs.
    return name.isEmpty() ? m_dir.path() + u'/' : m_dir.filePath(name);
}

QString Sandbox::settingsPath() const
{
    return path(QStringLiteral("Corvel.ini"));
}

void Sandbox::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    // A failed check marks the test as failed but leaves only this function; the caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Sandbox::readFile(const QString &name) const
{
    QFile file(path(name));
    // A file that cannot be opened and an empty one give the same result.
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
