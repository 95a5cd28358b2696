/*
 * Reads and writes single settings, each through a TIniFile made for that one call. The forms
 * without a file name use the program's own settings file, and writes first have its folder made.
 */
#include "settings/IniAccess.h"

#include "platform/IniFile.h"
#include "settings/ProgramDir.h"
#include "settings/SettingsKeys.h"
#include "settings/TrimSpaces.h"

QString SettingsFilePath()
{
    return SettingsDir() + SettingsKeys::FileName;
}

QString SettingsFileForWriting()
{
    // Does nothing for a portable copy, whose settings lie beside the program.
    MakeSettingsDir();
    return SettingsFilePath();
}

QString ReadIniString(const QString &Section, const QString &Key)
{
    return ReadIniString(SettingsFilePath(), Section, Key);
}

QString ReadIniString(const QString &FileName, const QString &Section, const QString &Key)
{
    // An absent key and one holding only spaces both come back as "", so callers cannot tell them
    // apart.
    QString value = TIniFile(FileName).ReadString(Section, Key, QString());
    TrimSpaces(value);
    return value;
}

void WriteIniString(const QString &Section, const QString &Key, QString Value)
{
    TrimSpaces(Value);
    TIniFile(SettingsFileForWriting()).WriteString(Section, Key, Value);
}

qint32 ReadIniInteger(const QString &Section, const QString &Key)
{
    return ReadIniInteger(SettingsFilePath(), Section, Key);
}

qint32 ReadIniInteger(const QString &FileName, const QString &Section, const QString &Key)
{
    // A stored -1 reads the same as a missing entry.
    return TIniFile(FileName).ReadInteger(Section, Key, -1);
}

void WriteIniInteger(const QString &Section, const QString &Key, qint32 Value)
{
    TIniFile(SettingsFileForWriting()).WriteInteger(Section, Key, Value);
}
