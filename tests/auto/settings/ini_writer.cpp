// Another copy of the program writing the settings file in FOLDER, for the
// tests of writers in several processes at once.
//
//   ini_writer FOLDER write TAG COUNT TOP BOTTOM KIND
//       COUNT times: writes the key TAG-<i> = <i> under [Keys], then saves
//       the fill TOP, BOTTOM, KIND.
//   ini_writer FOLDER hold
//       takes the settings file's write lock, prints "held" and keeps it
//       until killed.
//
// Exits 0 when every write went in; otherwise prints the error and exits 1.
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/ProgramDir.h"

#include <QStringList>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    OverrideProgramDir(arguments.value(0) + u'/');
    try {
        if (arguments.value(1) == QLatin1String("hold") && arguments.size() == 2) {
            const TIniFile::WriteLock lock(SettingsFilePath());
            std::puts("held");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(60);
        }
        if (arguments.value(1) == QLatin1String("write") && arguments.size() == 7) {
            const QString tag = arguments[2];
            const int count = arguments[3].toInt();
            const TFillSettings fill{StringToColor(arguments[4]), StringToColor(arguments[5]),
                                     TFillKind(arguments[6].toInt())};
            for (int i = 0; i < count; ++i) {
                WriteIniString(QStringLiteral("Keys"), QStringLiteral("%1-%2").arg(tag).arg(i), QString::number(i));
                SaveFillSettings(fill);
            }
            return 0;
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    std::fputs("usage: ini_writer FOLDER write TAG COUNT TOP BOTTOM KIND | ini_writer FOLDER hold\n", stderr);
    return 2;
}
