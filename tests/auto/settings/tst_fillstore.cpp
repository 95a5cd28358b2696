/*
 * Checks how fill settings are trimmed, loaded and saved, using a settings file in a sandbox
 * folder. A typical test makes a Sandbox, puts text in its file or saves through the store, then
 * compares raw bytes and loaded values. The _data slots hold the rows for the tests they are named
 * after. The tests of competing writers start ini_writer processes on the sandbox's folder, wait
 * for them and read the shared file back. The Sandbox has to come before the settings calls,
 * because they work on its folder.
 */
#include "platform/Exceptions.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/TrimSpaces.h"
#include "testutil/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// Starts the settings writer of this folder (see ini_writer.cpp) on the
// sandbox's settings file.
void startWriter(QProcess &writer, const Sandbox &sandbox, const QStringList &arguments)
{
    // The folder goes first, as ini_writer reads it from its first argument. start() does not wait
    // for the process to finish, so several writers can overlap.
    writer.start(QStringLiteral(CORVEL_INI_WRITER_PATH), QStringList{sandbox.path()} + arguments);
}

// The ini_writer arguments that write `keys` keys tagged `tag`, then fill.
QStringList writerArguments(const char *tag, int keys, const TFillSettings &fill)
{
    // The order must match what ini_writer reads by position. With the folder that startWriter()
    // puts in front this makes seven arguments, the exact number its write command accepts.
    return QStringList{QStringLiteral("write"), QString::fromLatin1(tag), QString::number(keys),
                       ColorToString(fill.TopColor), ColorToString(fill.BottomColor),
                       QString::number(fill.Orientation)};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot's _data partner
// first to fill its table. Tests that touch settings make their own Sandbox, so no file carries
// over from one to the next.
class TestFillStore : public QObject {
    Q_OBJECT

private slots:
    void trimming_data();
    void trimming();
    void noSettingsFile();
    void orientation_data();
    void orientation();
    void topColor_data();
    void topColor();
    void badTopColorStopsTheLoad();
    void badBottomColorKeepsTheTopColor();
    void longColourTextIsShownByItsStart_data();
    void longColourTextIsShownByItsStart();
    void saveWritesNamesAndHex();
    void writeIniStringTrimsBlanks();
    void recordBmpFileName();
    void integerAccessors();
    void writtenValueIsReadBack();
    void twoWritersLoseNothing();
    void writersThroughSymlinkLoseNothing();
    void lockHeldTooLongFailsTheWrite();
};

void TestFillStore::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("both");
    QTest::newRow("empty") << "" << "" << "" << "";
    QTest::newRow("blanks only") << "   " << "" << "" << "";
    QTest::newRow("both ends, one inside") << "  a b  " << "  a b" << "a b  " << "a b";
    // Only blanks are trimmed, not other white space, so a tab at an end shields what lies behind
    // it.
    QTest::newRow("tabs stay") << "\ta\t" << "\ta\t" << "\ta\t" << "\ta\t";
    // The outer blanks go and trimming stops at the tabs; the blanks between the tabs and x stay.
    QTest::newRow("blank inside tab") << " \t x \t " << " \t x \t" << "\t x \t " << "\t x \t";
}

// The trimming functions change their argument in place, so s is set back to the original text
// before each call.
void TestFillStore::trimming()
{
    QFETCH(QString, text);
    QString s = text;
    TrimRightSpaces(s);
    QTEST(s, "right");
    s = text;
    TrimLeftSpaces(s);
    QTEST(s, "left");
    s = text;
    TrimSpaces(s);
    QTEST(s, "both");
}

void TestFillStore::noSettingsFile()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    TFillSettings fill;
    // -1 is the result for an Orientation that is not there; it is clamped to 0, fkVertical, in
    // the fill.
    QCOMPARE(LoadFillSettings(fill), -1);
    QCOMPARE(fill, (TFillSettings{clAqua, clBlue, fkVertical}));
    // Loading must not create the settings file as a side effect.
    QCOMPARE(sandbox.entries(), QStringList());
}

// The raw column is what LoadFillSettings() returns, and kind is what it stores: raw clamped to
// 0..5. Text that is no number counts as -1, and so ends up as kind 0.
void TestFillStore::orientation_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("kind");
    QTest::newRow("3") << QByteArray("Orientation=3\n") << 3 << 3;
    QTest::newRow("0") << QByteArray("Orientation=0\n") << 0 << 0;
    QTest::newRow("7 clamps to 5") << QByteArray("Orientation=7\n") << 7 << 5;
    QTest::newRow("-3 clamps to 0") << QByteArray("Orientation=-3\n") << -3 << 0;
    QTest::newRow("not a number") << QByteArray("Orientation=diagonal\n") << -1 << 0;
    QTest::newRow("hex 0x") << QByteArray("Orientation=0x4\n") << 4 << 4;
    QTest::newRow("hex x") << QByteArray("Orientation=x4\n") << 4 << 4;
    QTest::newRow("hex dollar") << QByteArray("Orientation=$4\n") << 4 << 4;
    QTest::newRow("plus sign") << QByteArray("Orientation=+3\n") << 3 << 3;
    QTest::newRow("empty") << QByteArray("Orientation=\n") << -1 << 0;
    QTest::newRow("missing key") << QByteArray("TopColor=clRed\n") << -1 << 0;
    QTest::newRow("huge") << QByteArray("Orientation=2147483647\n") << 2147483647 << 5;
    // One more than the largest 32-bit int does not wrap round to a negative number; it is treated
    // as no number and gives -1. The row before still fits, so it is returned as it is and clamped
    // to 5.
    QTest::newRow("overflow") << QByteArray("Orientation=2147483648\n") << -1 << 0;
}

void TestFillStore::orientation()
{
    QFETCH(QByteArray, line);
    QFETCH(int, raw);
    QFETCH(int, kind);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // writeSettings() puts these lines under a [WALL] heading and replaces the whole file.
    sandbox.writeSettings(line);
    TFillSettings fill;
    QCOMPARE(LoadFillSettings(fill), raw);
    QCOMPARE(int(fill.Orientation), kind);
}

void TestFillStore::topColor_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<TColor>("color");
    QTest::newRow("lower-case name") << QByteArray("clred") << clRed;
    // Red is the lowest byte of a TColor, so $000000FF, 0x000000FF and 255 are all clRed.
    QTest::newRow("dollar hex") << QByteArray("$000000FF") << clRed;
    QTest::newRow("0x hex") << QByteArray("0x000000FF") << clRed;
    QTest::newRow("decimal") << QByteArray("255") << clRed;
    QTest::newRow("name with blanks around it") << QByteArray("   clNavy   ") << clNavy;
    QTest::newRow("empty keeps the default") << QByteArray("") << clAqua;
    QTest::newRow("system colour") << QByteArray("clBtnFace") << clBtnFace;
}

void TestFillStore::topColor()
{
    QFETCH(QByteArray, value);
    QFETCH(TColor, color);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeSettings("TopColor=" + value + "\n");
    TFillSettings fill;
    LoadFillSettings(fill);
    QCOMPARE(fill.TopColor, color);
}

void TestFillStore::badTopColorStopsTheLoad()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // The BottomColor after the bad value is valid and differs from the one in fill, so the last
    // comparison would show it if the load went on.
    sandbox.writeSettings("TopColor=-$FF\nBottomColor=clRed\nOrientation=1\n");
    TFillSettings fill{clAqua, clBlue, fkTopLeft};
    try {
        LoadFillSettings(fill);
        // Reached only when the load returns without throwing; QFAIL then records the failure and
        // leaves the test.
        QFAIL("no exception");
    } catch (const EConvertError &e) {
        QCOMPARE(e.Message(), QStringLiteral("'-$FF' is not a valid integer value"));
    }
    QCOMPARE(fill, (TFillSettings{clAqua, clBlue, fkTopLeft}));
}

// A load stores each colour as it goes, so a failure part way leaves fill half changed: the new
// clRed on top, the old bottom colour and kind below. Callers that need all or nothing must load
// into a copy.
void TestFillStore::badBottomColorKeepsTheTopColor()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeSettings("TopColor=clRed\nBottomColor=reddish\nOrientation=1\n");
    TFillSettings fill{clAqua, clBlue, fkTopLeft};
    QVERIFY_THROWS_EXCEPTION(EConvertError, LoadFillSettings(fill));
    QCOMPARE(fill, (TFillSettings{clRed, clBlue, fkTopLeft}));
}

void TestFillStore::longColourTextIsShownByItsStart_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");

    // The phrase has 14 characters; five of them make 70, cut to the 64 that a message shows. The
    // cut falls after "not a co", so the value does not end in a blank that trimming would take
    // off and change the counts.
    const QByteArray start = QByteArray("not a colour, ").repeated(5).left(EConvertError::MaxShownText);
    QTest::newRow("64 characters, shown whole") << start
        << QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(start));
    QTest::newRow("65 characters") << start + 'x'
        << QStringLiteral("'%1…' is not a valid integer value (cut to the first 64 of 65 characters)")
               .arg(QString::fromLatin1(start));
    // A character of two UTF-16 units across the cut is left out whole.
    const QByteArray emoji("\xF0\x9F\x8C\x88");
    // The four UTF-8 bytes become two UTF-16 units, so the length is 63 + 2 + 4 = 69. The pair
    // takes units 64 and 65, so only 63 are shown, though the message still speaks of the first
    // 64.
    QTest::newRow("two-unit character across the cut") << start.left(63) + emoji + "tail"
        << QStringLiteral("'%1…' is not a valid integer value (cut to the first 64 of 69 characters)")
               .arg(QString::fromLatin1(start.left(63)));
    // The settings file gives a value of at most 2047 characters to begin
    // with (from a file within the size a settings file may have).
    QTest::newRow("1 MB") << start + QByteArray(1'000'000, 'x')
        << QStringLiteral("'%1…' is not a valid integer value (cut to the first 64 of 2047 characters)")
               .arg(QString::fromLatin1(start));
}

void TestFillStore::longColourTextIsShownByItsStart()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeSettings("TopColor=" + value + "\nOrientation=1\n");
    TFillSettings fill;
    try {
        LoadFillSettings(fill);
        QFAIL("no exception");
    } catch (const EConvertError &e) {
        QCOMPARE(e.Message(), message);
    }
}

void TestFillStore::saveWritesNamesAndHex()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    SaveFillSettings({clAqua, RGBColor(0x40, 0x80, 0x20), fkBottomRight});
    // A colour with a name is saved by name, another as hex with blue first and red last: red 40,
    // green 80, blue 20 give $00208040.
    QCOMPARE(sandbox.settings(), QByteArray("[WALL]\nTopColor=clAqua\nBottomColor=$00208040\nOrientation=5\n"));
    TFillSettings fill;
    QCOMPARE(LoadFillSettings(fill), 5);
    QCOMPARE(fill, (TFillSettings{clAqua, RGBColor(0x40, 0x80, 0x20), fkBottomRight}));
}

void TestFillStore::writeIniStringTrimsBlanks()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    WriteIniString(QStringLiteral("WALL"), QStringLiteral("Note"), QStringLiteral("  a b  "));
    // The raw bytes show that the blanks are dropped before writing, not just when the value is
    // read back.
    QCOMPARE(sandbox.settings(), QByteArray("[WALL]\nNote=a b\n"));
    QCOMPARE(ReadIniString(QStringLiteral("WALL"), QStringLiteral("Note")), QStringLiteral("a b"));
}

void TestFillStore::recordBmpFileName()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeSettings("TopColor=clRed\n");
    RecordBmpFileName(QStringLiteral("/tmp/Картинка 1.BMP  "));
    // The new key joins the existing section without disturbing TopColor. Trailing blanks go, the
    // blank inside the name stays, and the text is stored as UTF-8.
    QCOMPARE(sandbox.settings(), QStringLiteral("[WALL]\nTopColor=clRed\nNameFBMP_WALL=/tmp/Картинка 1.BMP\n").toUtf8());
}

void TestFillStore::integerAccessors()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // A key that is not there reads as -1, so a stored -1 could not be told from it. The -7 below
    // can, and shows that this accessor does not clamp.
    QCOMPARE(ReadIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation")), -1);
    WriteIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation"), -7);
    QCOMPARE(ReadIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation")), -7);
    QCOMPARE(ReadIniString(QStringLiteral("WALL"), QStringLiteral("Orientation")), QStringLiteral("-7"));
}

void TestFillStore::writtenValueIsReadBack()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    SaveFillSettings({clRed, clLime, fkHorizontal});
    // The file is replaced behind the store's back. The next load must take clNavy from it and
    // fall back to defaults for the two keys now gone, so nothing saved earlier may be remembered
    // in memory.
    sandbox.writeSettings("TopColor=clNavy\n");
    TFillSettings fill;
    LoadFillSettings(fill);
    QCOMPARE(fill, (TFillSettings{clNavy, clBlue, fkVertical}));
}

// Two copies of the program write the same settings file at once, each many
// keys of its own and its own fill: no key of either is lost, and the fill
// left is one of the two whole, never mixed.
void TestFillStore::twoWritersLoseNothing()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    constexpr int Keys = 150;
    // The two fills differ in all three fields, so a mixture of them equals neither and fails the
    // check below.
    const TFillSettings first{clRed, clLime, fkTopRight}, second{clNavy, clYellow, fkBottomLeft};
    const auto arguments = [](const char *tag, const TFillSettings &fill) { return writerArguments(tag, Keys, fill); };
    QProcess a, b;
    // Both are started before either is waited for, so their 2 x 150 rounds of one key and one
    // fill compete for the file.
    startWriter(a, sandbox, arguments("a", first));
    startWriter(b, sandbox, arguments("b", second));
    for (QProcess *writer : {&a, &b}) {
        QVERIFY(writer->waitForFinished(120000));
        // Checked before the exit code, so that a failing writer's own error text appears in the
        // test's output.
        QCOMPARE(QString::fromLocal8Bit(writer->readAllStandardError()), QString());
        QCOMPARE(writer->exitCode(), 0);
    }

    // Lost keys are collected instead of stopping at the first, so a failure shows the whole
    // pattern of the loss.
    QStringList missing;
    for (const char *tag : {"a", "b"}) {
        for (int i = 0; i < Keys; ++i) {
            const QString key = QStringLiteral("%1-%2").arg(QLatin1String(tag)).arg(i);
            if (ReadIniString(QStringLiteral("Keys"), key) != QString::number(i))
                missing << key;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("lost: ") + missing.join(u' ')));
    TFillSettings fill;
    LoadFillSettings(fill);
    QVERIFY2(fill == first || fill == second, sandbox.settings().constData());
    // The writers must leave no temporary or lock file beside the settings file.
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

// Four copies of the program write one settings file at once, two of them
// through a symlink to it from another folder (a settings file kept in a
// dotfiles folder): no key of any is lost.
void TestFillStore::writersThroughSymlinkLoseNothing()
{
    Sandbox real, linked;
    QVERIFY(real.isValid() && linked.isValid());
    real.writeSettings("TopColor=clRed\n");
    // Both folders now lead to one file. The writers must agree on one lock for it, whichever path
    // they were given.
    QVERIFY(QFile::link(real.settingsPath(), linked.settingsPath()));
    constexpr int Keys = 50;
    const char *const tags[] = {"real-a", "link-a", "real-b", "link-b"};
    QProcess writers[4];
    // Odd indexes go through the link, which matches the "link-" names in tags.
    for (int i = 0; i < 4; ++i)
        startWriter(writers[i], i % 2 ? linked : real, writerArguments(tags[i], Keys, {clNavy, clLime, fkVertical}));
    for (QProcess &writer : writers) {
        QVERIFY(writer.waitForFinished(120000));
        QCOMPARE(QString::fromLocal8Bit(writer.readAllStandardError()), QString());
        QCOMPARE(writer.exitCode(), 0);
    }

    QStringList missing;
    for (const char *tag : tags) {
        for (int i = 0; i < Keys; ++i) {
            const QString key = QStringLiteral("%1-%2").arg(QLatin1String(tag)).arg(i);
            // The path is passed explicitly because two sandboxes exist at once.
            if (ReadIniString(real.settingsPath(), QStringLiteral("Keys"), key) != QString::number(i))
                missing << key;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("lost: ") + missing.join(u' ')));
    // A save that replaced the link itself by a new file would split the settings in two; the link
    // has to survive and its target take the changes.
    QVERIFY(QFileInfo(linked.settingsPath()).isSymLink());
    QCOMPARE(real.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

// Another program that keeps the write lock for longer than a writer waits
// makes the write fail, saying so and where the lock is, without touching
// the file, and the given-up wait leaves no thread and no open file behind;
// once it lets go, writes go in again.
void TestFillStore::lockHeldTooLongFailsTheWrite()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeSettings("TopColor=clRed\n");
    QProcess holder;
    startWriter(holder, sandbox, {QStringLiteral("hold")});
    // The holder prints its line only after it has the lock, so once the line is here the write
    // below is sure to meet a held lock.
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine(), QByteArray("held\n"));

    // On Linux these folders have one entry for each thread and each open descriptor of this
    // process. Listing one opens a descriptor too, but it does so in both counts, so comparing
    // them still works. The holder's pipes are open in both as well.
    const auto entriesOf = [](const char *folder) {
        return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
    };
    const qsizetype threads = entriesOf("/proc/self/task");
    const qsizetype files = entriesOf("/proc/self/fd");
    try {
        SaveFillSettings({clNavy, clLime, fkHorizontal});
        QFAIL("the write was reported as done");
    } catch (const EIniFileException &e) {
        // The folder is given with symlinks resolved, so the message may name a different path for
        // the lock than for the file.
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1: the settings file is locked by another "
                                             "program (its lock is on the folder %2)")
                                  .arg(sandbox.settingsPath(), QFileInfo(sandbox.settingsPath()).canonicalPath()));
    }
    QCOMPARE(sandbox.settings(), QByteArray("[WALL]\nTopColor=clRed\n"));
    QCOMPARE(entriesOf("/proc/self/task"), threads);
    QCOMPARE(entriesOf("/proc/self/fd"), files);

    // The holder sleeps in an endless loop, so it has to be killed. Its end must be awaited before
    // the next write, or the lock could still be held.
    holder.kill();
    QVERIFY(holder.waitForFinished(30000));
    WriteIniString(QStringLiteral("WALL"), QStringLiteral("TopColor"), QStringLiteral("clNavy"));
    QCOMPARE(sandbox.settings(), QByteArray("[WALL]\nTopColor=clNavy\n"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFillStore)
#include "tst_fillstore.moc"
