#pragma once

#include <QString>

// Single values of the settings file, Corvel.ini in SettingsDir(). Each call
// opens the file afresh, so a value written is seen by the very next read and
// changes made by other programs in between are seen too.

QString SettingsFilePath();
// The same path, for a write: the user's configuration folder that holds it
// is made first when missing.
QString SettingsFileForWriting();

// The stored value without leading and trailing blanks; "" when absent.
QString ReadIniString(const QString &Section, const QString &Key);
// Stores Value without its leading and trailing blanks.
void WriteIniString(const QString &Section, const QString &Key, QString Value);
// The stored integer text's value; -1 when absent, empty or not a number.
qint32 ReadIniInteger(const QString &Section, const QString &Key);
void WriteIniInteger(const QString &Section, const QString &Key, qint32 Value);

// The same reads from the settings file FileName instead.
QString ReadIniString(const QString &FileName, const QString &Section, const QString &Key);
qint32 ReadIniInteger(const QString &FileName, const QString &Section, const QString &Key);
