// Where the settings file lives and where the save dialogs start, for a
// portable program and an installed one, with the user's configuration folder
// given, defaulted and missing.
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/ProgramDir.h"
#include "testutil/Sandbox.h"
#include "testutil/ScopedVariable.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

namespace {

// Where the program lies decides where its settings go: beside a portable program, in the user's
// configuration folder for an installed one. BinWithoutOurEntry must behave like Portable,
// although its folder is called bin.
enum class Layout { Portable, Installed, BinWithoutOurEntry };

// The program's folder for a layout, made in the sandbox.
QString programFolder(const Sandbox &sandbox, Layout layout)
{
    // Each case makes its folder and returns it with a slash at the end.
    switch (layout) {
    case Layout::Portable:
        QDir().mkpath(sandbox.path(QStringLiteral("unpacked")));
        return sandbox.path(QStringLiteral("unpacked/"));
    case Layout::Installed:
        return sandbox.installedProgramFolder();
    case Layout::BinWithoutOurEntry:
        // Another program's data beside a bin folder does not make ours installed.
        QDir().mkpath(sandbox.path(QStringLiteral("opt/share/applications")));
        sandbox.writeFile(QStringLiteral("opt/share/applications/other.desktop"), "[Desktop Entry]\n");
        QDir().mkpath(sandbox.path(QStringLiteral("opt/bin")));
        return sandbox.path(QStringLiteral("opt/bin/"));
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

// A sandbox path for a table entry: relative names are inside the sandbox.
QString inSandbox(const Sandbox &sandbox, const QString &name)
{
    // Unset and the empty text are special states of the variable and must pass through unchanged;
    // joined to the sandbox path, the empty one would no longer test an empty variable.
    return name == ScopedVariable::Unset || name.isEmpty() ? name : sandbox.path(name);
}

// Every file and folder in the sandbox, relative to it.
QStringList everything(const Sandbox &sandbox)
{
    QStringList found;
    // Hidden entries have to be included, or home/.config would be overlooked.
    QDirIterator it(sandbox.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(sandbox.path()).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted to make two listings comparable.
    found.sort();
    return found;
}

// Gives the permission bits without the file type. A path that cannot be examined gives 0, which
// fails a comparison with 0700.
unsigned int modeOf(const QString &path)
{
    struct stat info;
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

class TestSettingsLocation : public QObject {
    Q_OBJECT

private slots:
    void settingsFile_data();
    void settingsFile();
    void saveDialogsStart_data();
    void saveDialogsStart();
};

// The made column lists each new folder level separately. The test itself makes home and config
// beforehand, so with XDG_CONFIG_HOME set to config only config/corvel is new, while an unset
// variable adds both .config and corvel under home.
void TestSettingsLocation::settingsFile_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("configHome"); // XDG_CONFIG_HOME, in the sandbox
    QTest::addColumn<QString>("expected");   // the settings file, in the sandbox
    QTest::addColumn<QStringList>("made");   // the folders made for it by the first write

    QTest::newRow("portable") << Layout::Portable << "config" << "unpacked/Corvel.ini" << QStringList();
    QTest::newRow("installed, XDG_CONFIG_HOME set")
        << Layout::Installed << "config" << "config/corvel/Corvel.ini" << QStringList{"config/corvel"};
    QTest::newRow("installed, XDG_CONFIG_HOME unset")
        << Layout::Installed << ScopedVariable::Unset << "home/.config/corvel/Corvel.ini"
        << QStringList{"home/.config", "home/.config/corvel"};
    // An empty variable counts the same as an unset one, as the XDG convention has it.
    QTest::newRow("installed, XDG_CONFIG_HOME empty")
        << Layout::Installed << "" << "home/.config/corvel/Corvel.ini"
        << QStringList{"home/.config", "home/.config/corvel"};
    QTest::newRow("installed, configuration folder missing")
        << Layout::Installed << "missing/config" << "missing/config/corvel/Corvel.ini"
        << QStringList{"missing", "missing/config", "missing/config/corvel"};
    QTest::newRow("bin folder without our desktop entry")
        << Layout::BinWithoutOurEntry << "config" << "opt/bin/Corvel.ini" << QStringList();
}

void TestSettingsLocation::settingsFile()
{
    QFETCH(Layout, layout);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    QFETCH(QStringList, made);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir().mkpath(sandbox.path(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(sandbox.path(QStringLiteral("config"))));
    // These two objects must live until the end of the test, since the settings path of an
    // installed program depends on both variables.
    const ScopedVariable home("HOME", sandbox.path(QStringLiteral("home")));
    const ScopedVariable config("XDG_CONFIG_HOME", inSandbox(sandbox, configHome));
    sandbox.setProgramFolder(programFolder(sandbox, layout));
    QCOMPARE(SettingsFilePath(), sandbox.path(expected));

    // Reading makes nothing.
    const QStringList before = everything(sandbox);
    TFillSettings fill;
    QCOMPARE(LoadFillSettings(fill), -1);
    QCOMPARE(everything(sandbox), before);

    const TFillSettings chosen{clYellow, clPurple, fkTopRight};
    SaveFillSettings(chosen);
    RecordBmpFileName(QStringLiteral("/pictures/1.BMP"));
    // Exactly the listed folders and the settings file may be new: with XDG_CONFIG_HOME unset, two
    // folders and one file. Anything left over from the two saves would show up here.
    QStringList after = before + made + QStringList{expected};
    after.sort();
    QCOMPARE(everything(sandbox), after);
    for (const QString &folder : made)
        QCOMPARE(modeOf(sandbox.path(folder)), 0700u);
    QCOMPARE(LoadFillSettings(fill), int(fkTopRight));
    QCOMPARE(fill, chosen);
    QCOMPARE(ReadIniString(QStringLiteral("WALL"), QStringLiteral("NameFBMP_WALL")), QStringLiteral("/pictures/1.BMP"));
}

// A portable program starts in its own folder even when a Pictures folder exists. An installed one
// takes the folder named in user-dirs.dirs or else Pictures, and falls back to the home folder
// when that does not exist.
void TestSettingsLocation::saveDialogsStart_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("pictures");  // the folder made for pictures, if any
    QTest::addColumn<QByteArray>("userDirs"); // the user's user-dirs.dirs, if any
    QTest::addColumn<QString>("expected");

    QTest::newRow("portable") << Layout::Portable << "home/Pictures" << QByteArray() << "unpacked/";
    QTest::newRow("installed, Pictures folder") << Layout::Installed << "home/Pictures" << QByteArray()
                                                << "home/Pictures/";
    QTest::newRow("installed, no Pictures folder") << Layout::Installed << "" << QByteArray() << "home/";
    // $HOME in the file has to be expanded to the sandbox's home, and the name read as UTF-8.
    QTest::newRow("installed, Pictures folder named by the desktop")
        << Layout::Installed << "home/Картинки" << QStringLiteral("XDG_PICTURES_DIR=\"$HOME/Картинки\"\n").toUtf8()
        << "home/Картинки/";
    QTest::newRow("installed, named Pictures folder missing")
        << Layout::Installed << "" << QByteArray("XDG_PICTURES_DIR=\"$HOME/Images\"\n") << "home/";
}

void TestSettingsLocation::saveDialogsStart()
{
    QFETCH(Layout, layout);
    QFETCH(QString, pictures);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    QVERIFY(QDir().mkpath(sandbox.path(QStringLiteral("home/.config"))));
    if (!pictures.isEmpty())
        QVERIFY(QDir().mkpath(sandbox.path(pictures)));
    if (!userDirs.isEmpty())
        sandbox.writeFile(QStringLiteral("home/.config/user-dirs.dirs"), userDirs);
    const ScopedVariable home("HOME", sandbox.path(QStringLiteral("home")));
    // Unset, so that user-dirs.dirs is looked up in home/.config, where it was written above,
    // whatever the tester's own environment says.
    const ScopedVariable config("XDG_CONFIG_HOME", ScopedVariable::Unset);
    sandbox.setProgramFolder(programFolder(sandbox, layout));
    QCOMPARE(SaveDialogDir(), sandbox.path(expected));
}

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
