/*
 * Checks what is read from the file managers' command lines and settings: the profile named, the
 * picture and its mode, and whether one picture covers all monitors. Each _data function fills a
 * table, and Qt Test runs the function of the same name once for each row, fetching the columns by
 * name. The parsers are given the bytes themselves, so no settings file has to exist. Both have
 * the same signature, which lets a table choose one through a function pointer column.
 */
#include "wallpaper/desktops/LxdeDesktop.h"
#include "wallpaper/desktops/LxqtDesktop.h"

#include <QTest>

// What the file managers that draw LXQt's and LXDE's desktops keep: the
// profile their command line names, and the picture their settings files
// name, as each writes them.
class TestFileManagerSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a table by the test's name plus _data. Renaming only one of a pair leaves the
    // test without rows, and its QFETCH then fails.
    void profileFromCommandLine_data();
    void profileFromCommandLine();
    void namedPicture_data();
    void namedPicture();
    void spansMonitors_data();
    void spansMonitors();
};

void TestFileManagerSettings::profileFromCommandLine_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QString>("profile");
    QTest::newRow("joined long option") << QStringList{"pcmanfm-qt", "--desktop", "--profile=lxqt"} << "lxqt";
    // The name is the next argument here, and another option follows it, so the profile need not
    // come last.
    QTest::newRow("separate long option") << QStringList{"pcmanfm", "--profile", "LXDE", "--desktop"} << "LXDE";
    QTest::newRow("short option") << QStringList{"/usr/bin/pcmanfm", "-p", "LXDE"} << "LXDE";
    // Options that are not known must neither end the search nor be taken for the name, even one
    // with a value of its own such as --weird=1.
    QTest::newRow("unknown options around it")
        << QStringList{"pcmanfm-qt", "--desktop-off", "--weird=1", "--profile=work", "x"} << "work";
    QTest::newRow("none named") << QStringList{"pcmanfm", "--desktop"} << "default";
    // An empty name counts as none: the result is "default", not an empty string.
    QTest::newRow("empty name") << QStringList{"pcmanfm", "--profile="} << "default";
    // Not even the program's name is there, so the first element cannot be taken for granted.
    QTest::newRow("no command line") << QStringList{} << "default";
}

void TestFileManagerSettings::profileFromCommandLine()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QString, profile);
    QCOMPARE(FileManagerProfile(commandLine), profile);
}

using Parser = FileManagerWallpaper (*)(const QByteArray &);
// The columns are kept by meta-type, so the function pointer type has to be known to Qt before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(Parser)

void TestFileManagerSettings::namedPicture_data()
{
    QTest::addColumn<Parser>("parse");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("mode");
    // The type of a streamed value must match its column's, so both functions are held as Parser
    // first.
    const Parser lxqt = &ParseLxqtSettings;
    const Parser lxde = &ParseLxdeSettings;
    QTest::newRow("pcmanfm-qt: plain path") << lxqt
        << QByteArray("[Behavior]\nBookmarks=\n\n[Desktop]\nWallpaper=/home/u/.local/share/corvel/wallpaper-3.png\n"
                      "WallpaperMode=stretch\n")
        << "/home/u/.local/share/corvel/wallpaper-3.png" << "stretch";
    // As pcmanfm-qt 1.2.1 (Qt 5) writes a name that is not ASCII or holds
    // a comma: quoted, each character past ASCII as \x and its code.
    QTest::newRow("pcmanfm-qt: escaped and quoted") << lxqt
        << QByteArray("[Desktop]\nWallpaper=\"/home/\\x438\\x432\\x430\\x43d/a, b;c=d.png\"\nWallpaperMode=fit\n")
        << QString::fromUtf8("/home/иван/a, b;c=d.png") << "fit";
    // A missing mode stays empty; the parser does not put a default in its place.
    QTest::newRow("pcmanfm-qt: as installed, no mode") << lxqt << QByteArray("[Desktop]\nWallpaper=/usr/share/w.png\n")
                                           << "/usr/share/w.png" << "";
    QTest::newRow("pcmanfm-qt: another group's key") << lxqt << QByteArray("[Other]\nWallpaper=/x.png\n") << "" << "";
    QTest::newRow("pcmanfm-qt: empty") << lxqt << QByteArray() << "" << "";
    // The length is passed because the data begins with a zero byte, where QByteArray would
    // otherwise stop and make this row the same as the empty one.
    QTest::newRow("pcmanfm-qt: not text") << lxqt << QByteArray("\0\xff\xfe[Desktop\n=\n", 12) << "" << "";
    QTest::newRow("pcmanfm: as pcmanfm 1.3 writes it") << lxde
        << QByteArray("[*]\nwallpaper_mode=stretch\nwallpaper_common=1\nwallpaper=/home/u/a b.png\n"
                      "desktop_bg=#000000\n\n[file.txt]\nx=10\n")
        << "/home/u/a b.png" << "stretch";
    // The file holds \s, which becomes the leading blank of " /tmp/и.png". The letter itself
    // stands as raw UTF-8 bytes, unlike the \x codes in the pcmanfm-qt row.
    QTest::newRow("pcmanfm: not ASCII, a leading blank escaped") << lxde
        << QByteArray("[*]\nwallpaper=\\s/tmp/\xd0\xb8.png\nwallpaper_mode=fit\n") << QString::fromUtf8(" /tmp/и.png")
        << "fit";
    QTest::newRow("pcmanfm: icons only") << lxde << QByteArray("[*]\nshow_trash=0\n") << "" << "";
    // The key comes before any group, so it does not count, although its name and value look
    // right.
    QTest::newRow("pcmanfm: not a key file") << lxde << QByteArray("wallpaper=/x.png\n") << "" << "";
}

void TestFileManagerSettings::namedPicture()
{
    QFETCH(Parser, parse);
    QFETCH(QByteArray, contents);
    QFETCH(QString, file);
    QFETCH(QString, mode);
    // Contents that cannot be used are reported by empty fields alone, so callers must look at
    // File before relying on it.
    const FileManagerWallpaper read = parse(contents);
    QCOMPARE(read.File, file);
    QCOMPARE(read.Mode, mode);
}

// pcmanfm-qt stretches one picture over all monitors unless told to keep
// one for each; pcmanfm keeps one for each.
void TestFileManagerSettings::spansMonitors_data()
{
    QTest::addColumn<Parser>("parse");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("spanned");
    const Parser lxqt = &ParseLxqtSettings;
    QTest::newRow("pcmanfm-qt: as it writes it") << lxqt
        << QByteArray("[Desktop]\nPerScreenWallpaper=false\nWallpaper=/w.png\nWallpaperMode=stretch\n") << true;
    // The key says the opposite of Spanned: true here gives false, and false in the row above
    // gives true.
    QTest::newRow("pcmanfm-qt: a picture for each monitor") << lxqt
        << QByteArray("[Desktop]\nPerScreenWallpaper=true\nWallpaper=/w.png\n") << false;
    QTest::newRow("pcmanfm-qt: as installed, no such key") << lxqt << QByteArray("[Desktop]\nWallpaper=/w.png\n")
                                                           << true;
    // Spanned is true even when no picture is named, so it does not tell whether there is one.
    QTest::newRow("pcmanfm-qt: no settings yet") << lxqt << QByteArray() << true;
    QTest::newRow("pcmanfm: a window for each monitor") << Parser(&ParseLxdeSettings)
        << QByteArray("[*]\nwallpaper_mode=screen\nwallpaper=/w.png\n") << false;
}

void TestFileManagerSettings::spansMonitors()
{
    QFETCH(Parser, parse);
    QFETCH(QByteArray, contents);
    QFETCH(bool, spanned);
    QCOMPARE(parse(contents).Spanned, spanned);
}

// Creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFileManagerSettings)
#include "tst_filemanagersettings.moc"
