#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that stands in for the program's folder: while it lives,
// the program's folder and AppDir are it, so the settings file is Corvel.ini
// inside it.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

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
