#include "IniAccess.h"

#include "AppDir.h"
#include "IniFile.h"
#include "SettingsKeys.h"
#include "TrimSpaces.h"

QString SettingsFilePath()
{
    return AppDir + SettingsKeys::FileName;
}

QString ReadIniString(const QString &Section, const QString &Key)
{
    QString value = TIniFile(SettingsFilePath()).ReadString(Section, Key, QString());
    TrimSpaces(value);
    return value;
}

void WriteIniString(const QString &Section, const QString &Key, QString Value)
{
    TrimSpaces(Value);
    TIniFile(SettingsFilePath()).WriteString(Section, Key, Value);
}

qint32 ReadIniInteger(const QString &Section, const QString &Key)
{
    return TIniFile(SettingsFilePath()).ReadInteger(Section, Key, -1);
}

void WriteIniInteger(const QString &Section, const QString &Key, qint32 Value)
{
    TIniFile(SettingsFilePath()).WriteInteger(Section, Key, Value);
}
