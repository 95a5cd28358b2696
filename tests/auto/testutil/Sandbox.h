#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder that stands in for the program's folder: while it lives,
// the settings file is Corvel.ini inside it and a main window created then
// takes it as its own folder. The folder can fail to be made, and a
// constructor cannot stop the test, so every test that uses a sandbox starts
// with QVERIFY(sandbox.isValid()).
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    // False when the folder could not be made; the program's folder is then
    // left as it was.
    bool isValid() const { return m_dir.isValid(); }

    // Makes `folder` (with its trailing '/') the program's folder instead,
    // until the sandbox ends: for a folder that cannot be written. The
    // functions below still name the sandbox's own files.
    void setProgramFolder(const QString &folder);

    // Lays out an installed program in the sandbox: the bin folder under
    // `prefix` beside share/applications/<app id>.desktop. Returns the bin
    // folder, with its trailing '/', for setProgramFolder.
    QString installedProgramFolder(const QString &prefix = QStringLiteral("usr")) const;

    QString path(const QString &name = QString()) const;
    QString settingsPath() const;

    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    // Writes Corvel.ini with the given lines under [WALL].
    void writeSettings(const QByteArray &wallLines) const;
    QByteArray settings() const { return readFile(QStringLiteral("Corvel.ini")); }
    // Names of the files in the folder, sorted.
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
};
