// Reading hand-edited settings files, and writing one key into them without
// disturbing anything else.
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "testutil/Sandbox.h"
#include "testutil/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Passed as the default when reading, so a missing key can be told from one whose value is empty.
const QString Absent = QStringLiteral("<absent>");
const QString Written = QStringLiteral("new");

// A byte literal that may hold NUL bytes.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the literal's closing NUL, which is dropped. Giving the length matters because
    // QByteArray would otherwise stop at the first NUL: "cl\0Red" has N = 7 and yields all 6
    // bytes.
    return QByteArray(literal, N - 1);
}

} // namespace

// The tests come at the settings file in two ways: through TIniFile with an explicit path, and
// through helpers such as ReadIniString and WriteIniInteger, which take no path and here reach the
// sandbox's Corvel.ini.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void editedFile_data();
    void editedFile();
    void lineBreakInValueIsRefused_data();
    void lineBreakInValueIsRefused();
    void notARegularFile_data();
    void notARegularFile();
    void unreadableFile();
    void oversizedFile_data();
    void oversizedFile();
    void otherProgramChangesFileBetweenAccesses();
};

// Each row: a settings file as a person or another program left it, what
// reading one key of [WALL] gives, and the whole file after writing "new" to
// that key: only that key's line changes, or one line (or the section) is
// added; every other byte stays.
void TestIniFile::editedFile_data()
{
    QTest::addColumn<QByteArray>("file"); // a null array: no file at all
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QByteArray>("written");

    const QByteArray longValue(3000, 'A');

    QTest::newRow("no file") << QByteArray() << "TopColor" << Absent << QByteArray("[WALL]\nTopColor=new\n");
    QTest::newRow("empty file") << QByteArray("") << "TopColor" << Absent << QByteArray("[WALL]\nTopColor=new\n");
    QTest::newRow("CRLF line ends")
        << QByteArray("[WALL]\r\nTopColor=clRed\r\nOrientation=3\r\n") << "TopColor" << "clRed"
        << QByteArray("[WALL]\r\nTopColor=new\r\nOrientation=3\r\n");
    // An added line takes the CRLF ending the file already uses, so line ends are not mixed.
    QTest::newRow("CRLF line ends, key added with CRLF")
        << QByteArray("[WALL]\r\nTopColor=clRed\r\n") << "Orientation" << Absent
        << QByteArray("[WALL]\r\nTopColor=clRed\r\nOrientation=new\r\n");
    // The mark stands directly before the bracket; it must not hide the section, or a second
    // [WALL] would be added.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[WALL]\nTopColor=clRed\n") << "TopColor" << "clRed"
        << QByteArray("\xEF\xBB\xBF[WALL]\nTopColor=new\n");
    // The mark counts as an unfinished line, so a newline comes first and the section header
    // starts a line of its own.
    QTest::newRow("byte-order mark only, section added")
        << QByteArray("\xEF\xBB\xBF") << "TopColor" << Absent << QByteArray("\xEF\xBB\xBF\n[WALL]\nTopColor=new\n");
    // Replacing a value leaves the missing newline missing; in the next row the last line has to
    // be ended before another can follow it.
    QTest::newRow("no newline at the end") << QByteArray("[WALL]\nTopColor=clRed") << "TopColor" << "clRed"
                                           << QByteArray("[WALL]\nTopColor=new");
    QTest::newRow("no newline at the end, key added")
        << QByteArray("[WALL]\nTopColor=clRed") << "Orientation" << Absent
        << QByteArray("[WALL]\nTopColor=clRed\nOrientation=new\n");
    QTest::newRow("no newline at the end, section added")
        << QByteArray("[Other]\na=1") << "TopColor" << Absent << QByteArray("[Other]\na=1\n[WALL]\nTopColor=new\n");
    // The final CR is taken as half of a line end: one LF completes it to CRLF, where adding a
    // whole CRLF would leave a stray CR.
    QTest::newRow("CR ending the file ends the line, key added")
        << QByteArray("\xEF\xBB\xBF[WALL]\r\nTopColor=$00208040\r") << "Orientation" << Absent
        << QByteArray("\xEF\xBB\xBF[WALL]\r\nTopColor=$00208040\r\nOrientation=new\r\n");
    QTest::newRow("CR ending the file, section added")
        << QByteArray("[Other]\r\na=1\r") << "TopColor" << Absent
        << QByteArray("[Other]\r\na=1\r\n[WALL]\r\nTopColor=new\r\n");
    // With no LF in the file, all of it is one line. That line still opens [WALL], since no second
    // header is added, but the Orientation inside it is not a key. The new line ends in a plain LF
    // because the file held no CRLF.
    QTest::newRow("lone CR does not end a line")
        << QByteArray("[WALL]\rOrientation=1\r") << "Orientation" << Absent
        << QByteArray("[WALL]\rOrientation=1\r\nOrientation=new\n");
    // Blanks before the value belong to the line's layout and stay; those after the value go with
    // it when it is replaced.
    QTest::newRow("blanks and tabs around key, equals sign and value")
        << QByteArray("[WALL]\n \tTopColor \t= \t clRed \t\nOrientation=3\n") << "TopColor" << "clRed"
        << QByteArray("[WALL]\n \tTopColor \t= \t new\nOrientation=3\n");
    QTest::newRow("blanks around the section name")
        << QByteArray("  [ WALL ]  \nTopColor=clRed\n") << "TopColor" << "clRed"
        << QByteArray("  [ WALL ]  \nTopColor=new\n");
    QTest::newRow("blank inside a value stays") << QByteArray("[WALL]\nNameFBMP_WALL=a  b.bmp\n") << "NameFBMP_WALL"
                                                << "a  b.bmp" << QByteArray("[WALL]\nNameFBMP_WALL=new\n");
    QTest::newRow("comment lines")
        << QByteArray("; TopColor=clBlue\n# TopColor=clBlue\n[WALL]\n;TopColor=clBlue\n  # TopColor=clBlue\n"
                      "TopColor=clRed\n; end\n")
        << "TopColor" << "clRed"
        << QByteArray("; TopColor=clBlue\n# TopColor=clBlue\n[WALL]\n;TopColor=clBlue\n  # TopColor=clBlue\n"
                      "TopColor=new\n; end\n");
    // A commented-out key is neither read nor revived: the new line goes below it and the comment
    // stays.
    QTest::newRow("commented-out key, key added after the comment")
        << QByteArray("[WALL]\n;TopColor=clBlue\n") << "TopColor" << Absent
        << QByteArray("[WALL]\n;TopColor=clBlue\nTopColor=new\n");
    // A bare "TopColor" without an equals sign is no key, so the search goes on to the real one
    // further down.
    QTest::newRow("lines without an equals sign")
        << QByteArray("[WALL]\nTopColor\njunk line\nTopColor=clRed\n") << "TopColor" << "clRed"
        << QByteArray("[WALL]\nTopColor\njunk line\nTopColor=new\n");
    // An empty value is a value: reading gives the empty string and not the default.
    QTest::newRow("empty value") << QByteArray("[WALL]\nTopColor=\nOrientation=3\n") << "TopColor" << ""
                                 << QByteArray("[WALL]\nTopColor=new\nOrientation=3\n");
    // Reading and writing must choose the same line. If a write changed the second one, the next
    // read would still give the old value.
    QTest::newRow("duplicate keys, the first wins")
        << QByteArray("[WALL]\nTopColor=clRed\nTopColor=clBlue\n") << "TopColor" << "clRed"
        << QByteArray("[WALL]\nTopColor=new\nTopColor=clBlue\n");
    // The second [WALL] is ignored for writing as well: the key goes into the first, although the
    // second already holds an Orientation.
    QTest::newRow("duplicate sections, only the first is read")
        << QByteArray("[WALL]\nTopColor=clRed\n\n[Other]\na=1\n[WALL]\nOrientation=4\n") << "Orientation" << Absent
        << QByteArray("[WALL]\nTopColor=clRed\nOrientation=new\n\n[Other]\na=1\n[WALL]\nOrientation=4\n");
    QTest::newRow("key only in another section")
        << QByteArray("[Other]\nTopColor=clRed\n[WALL]\nOrientation=1\n") << "TopColor" << Absent
        << QByteArray("[Other]\nTopColor=clRed\n[WALL]\nOrientation=1\nTopColor=new\n");
    QTest::newRow("names in another case, their spelling kept")
        << QByteArray("[wall]\ntopCOLOR=clRed\n") << "TopColor" << "clRed" << QByteArray("[wall]\ntopCOLOR=new\n");
    // Reading stops at 2047 of the 3000 characters, but a write replaces the whole line, leaving
    // no tail of the old value behind.
    QTest::newRow("value over 2047 characters is cut on reading")
        << QByteArray("[WALL]\nTopColor=" + longValue + "\nOrientation=3\n") << "TopColor"
        << QString(longValue.left(2047)) << QByteArray("[WALL]\nTopColor=new\nOrientation=3\n");
    QTest::newRow("NUL byte inside a value is an ordinary character")
        << bytes("[WALL]\nTopColor=cl\0Red\nOrientation=3\n") << "TopColor"
        << QString::fromUtf8("cl\0Red", 6) << QByteArray("[WALL]\nTopColor=new\nOrientation=3\n");
    // The expected text comes from Qt's own decoder, so the reader must replace bad bytes just as
    // QString::fromUtf8 does.
    QTest::newRow("invalid UTF-8 reads as replacement characters")
        << QByteArray("[WALL]\nTopColor=\xFF\xC0\x80x\n") << "TopColor" << QString::fromUtf8("\xFF\xC0\x80x")
        << QByteArray("[WALL]\nTopColor=new\n");
    // Passing the whole file through QString and back would turn these bytes into replacement
    // characters; lines that are not written must be kept as raw bytes.
    QTest::newRow("invalid UTF-8 and NUL elsewhere kept byte for byte")
        << bytes("[WALL]\nNameFBMP_WALL=\xFF\xFE\0.bmp\nTopColor=clRed\n") << "TopColor" << "clRed"
        << bytes("[WALL]\nNameFBMP_WALL=\xFF\xFE\0.bmp\nTopColor=new\n");
    // The section's end is its last line that is not blank, so the gap before the next section
    // keeps its size.
    QTest::newRow("key added after the section's last line, before blank lines")
        << QByteArray("[WALL]\nTopColor=clRed\n\n\n[Other]\na=1\n") << "Orientation" << Absent
        << QByteArray("[WALL]\nTopColor=clRed\nOrientation=new\n\n\n[Other]\na=1\n");
}

void TestIniFile::editedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, read);
    QFETCH(QByteArray, written);

    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // QByteArray() is null and QByteArray("") is not, which separates the row with no file from
    // the row with an empty one.
    if (!file.isNull())
        sandbox.writeFile(QStringLiteral("Corvel.ini"), file);
    TIniFile ini(sandbox.settingsPath());

    QCOMPARE(ini.ReadString(QStringLiteral("WALL"), key, Absent), read);
    ini.WriteString(QStringLiteral("WALL"), key, Written);
    QCOMPARE(sandbox.settings(), written);
    // The same object reads again after its own write and must give the new value, not what it
    // read before.
    QCOMPARE(ini.ReadString(QStringLiteral("WALL"), key, Absent), Written);
    // No temporary or backup file may stay beside the settings file after the write.
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

// The first value, written as it is, would add a line that sets TopColor. The last shows that a
// break at the very end is refused too, not trimmed away.
void TestIniFile::lineBreakInValueIsRefused_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("line feed") << QStringLiteral("a\nTopColor=clRed");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
    QTest::newRow("CRLF at the end") << QStringLiteral("a.bmp\r\n");
}

// A file name may hold a line break; written as it is, it would become two
// lines and could set another key. The write is refused and the file kept.
void TestIniFile::lineBreakInValueIsRefused()
{
    QFETCH(QString, value);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray before("[WALL]\nNameFBMP_WALL=old.bmp\nTopColor=clBlue\n");
    sandbox.writeFile(QStringLiteral("Corvel.ini"), before);

    try {
        RecordBmpFileName(value);
        QFAIL("the write was not refused");
    } catch (const EIniFileException &e) {
        // This message adds a reason and the key's name to the plain "Unable to write to" text
        // that the other refusals below give.
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1: the value of \"NameFBMP_WALL\" holds a line break")
                                  .arg(sandbox.settingsPath()));
    }
    QCOMPARE(sandbox.settings(), before);
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

void TestIniFile::notARegularFile_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a directory") << false;
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that waited would hang the test.
    QTest::newRow("a named pipe, never waited on") << true;
}

// Something else stands where the settings file belongs: it reads as empty,
// a write is refused, and the thing stays as it was.
void TestIniFile::notARegularFile()
{
    QFETCH(bool, pipe);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray path = QFile::encodeName(sandbox.settingsPath());
    // Both calls return 0 on success, so one comparison covers whichever was made.
    QCOMPARE(pipe ? mkfifo(path.constData(), 0600) : mkdir(path.constData(), 0700), 0);

    QCOMPARE(ReadIniString(QStringLiteral("WALL"), QStringLiteral("TopColor")), QString());
    // An integer that cannot be read comes back as -1, just as a text comes back empty.
    QCOMPARE(ReadIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation")), -1);
    try {
        WriteIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation"), 3);
        QFAIL("the write was reported as done");
    } catch (const EIniFileException &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1").arg(sandbox.settingsPath()));
    }
    QCOMPARE(QFileInfo(sandbox.settingsPath()).isDir(), !pipe);
    // QDir counts pipes as system files and leaves them out of the list unless QDir::System is
    // given.
    QCOMPARE(QDir(sandbox.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Corvel.ini")});
}

// A file that exists but cannot be read reads as empty, and is not replaced
// by a write that could not see what it held.
void TestIniFile::unreadableFile()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray before("[WALL]\nTopColor=clRed\n");
    sandbox.writeFile(QStringLiteral("Corvel.ini"), before);
    // The check below may run as another user, so the folder is opened to others as well. Files in
    // it can then be created and replaced freely, and the refusal has to come from the failed
    // read, not from the folder.
    QVERIFY(QFile::setPermissions(sandbox.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    // The file may be written but not read, which is the case where a careless write would go
    // through and lose the old contents.
    QVERIFY(QFile::setPermissions(sandbox.settingsPath(), QFile::WriteOwner | QFile::WriteOther));

    const QString fileName = sandbox.settingsPath();
    // Permission bits do not hold back root, so the attempt is made without privileges. The
    // outcome comes back as a bool: true needs both the default from the read and the expected
    // message from the write.
    QVERIFY(RunUnprivileged([&fileName] {
        TIniFile ini(fileName);
        if (ini.ReadString(QStringLiteral("WALL"), QStringLiteral("TopColor"), Absent) != Absent)
            return false;
        try {
            ini.WriteString(QStringLiteral("WALL"), QStringLiteral("Orientation"), QStringLiteral("3"));
            return false;
        } catch (const EIniFileException &e) {
            return e.Message() == QStringLiteral("Unable to write to %1").arg(fileName);
        }
    }));
    // Reading is allowed again first, since the next line has to see the file's contents.
    QVERIFY(QFile::setPermissions(sandbox.settingsPath(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(sandbox.settings(), before);
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

void TestIniFile::oversizedFile_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<char>("filler");
    QTest::addColumn<bool>("readable");
    // The key comes first, so that a reader that went on would find it.
    QTest::newRow("at the bound, blank lines") << TIniFile::MaxFileBytes << '\n' << true;
    // Together with the row above this pins the bound: a file of exactly MaxFileBytes is still
    // read, one byte more is not.
    QTest::newRow("a byte past the bound, blank lines") << TIniFile::MaxFileBytes + 1 << '\n' << false;
    QTest::newRow("50 MB of blank lines") << qint64(50'000'000) << '\n' << false;
    // The NUL filler is the sign for the test to stretch the file rather than fill it, so hardly
    // any disk space is used.
    QTest::newRow("1 TiB, sparse") << (qint64(1) << 40) << '\0' << false;
}

// A file larger than any settings file reads as empty, in bounded time and
// memory, and is not replaced by a write that could not see it whole.
void TestIniFile::oversizedFile()
{
    QFETCH(qint64, size);
    QFETCH(char, filler);
    QFETCH(bool, readable);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray start("[WALL]\nTopColor=clRed\n");
    {
        // The inner block closes the file, which flushes Qt's write buffer before the size is
        // checked below.
        QFile file(sandbox.settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(start), start.size());
        if (filler == '\0') {
            // Growing a file this way sets its length and leaves a hole that reads as zero bytes.
            QVERIFY(file.resize(size));
        } else {
            const QByteArray block(1 << 20, filler);
            // Writes blocks of 1 MiB, the last cut to what is left. For 50,000,000 bytes,
            // 49,999,978 remain after the 22-byte start: 47 full blocks and one of 716,906 bytes.
            // left then drops below zero, which ends the loop.
            for (qint64 left = size - start.size(); left > 0; left -= block.size())
                QCOMPARE(file.write(block.constData(), std::min<qint64>(left, block.size())),
                         std::min<qint64>(left, block.size()));
        }
    }
    QCOMPARE(QFileInfo(sandbox.settingsPath()).size(), size);

    // The key stands at the very front, so a reader that took the first part of an oversized file
    // and ignored the rest would give clRed here.
    QCOMPARE(ReadIniString(QStringLiteral("WALL"), QStringLiteral("TopColor")),
             readable ? QStringLiteral("clRed") : QString());
    // At the bound the read is all that is checked; the rest concerns files that a write must
    // refuse.
    if (readable)
        return;
    try {
        WriteIniInteger(QStringLiteral("WALL"), QStringLiteral("Orientation"), 3);
        QFAIL("the write was reported as done");
    } catch (const EIniFileException &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1").arg(sandbox.settingsPath()));
    }
    // The size stands in for the contents, as reading back 1 TiB is out of the question. A
    // replacement file would be far smaller.
    QCOMPARE(QFileInfo(sandbox.settingsPath()).size(), size);
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("Corvel.ini")});
}

// Nothing is cached: each read sees the file as another program left it, and
// a write keeps what the other program wrote in the meantime.
void TestIniFile::otherProgramChangesFileBetweenAccesses()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString wall = QStringLiteral("WALL");
    // writeSettings is given just the keys; the [WALL] line is its own addition, as the final
    // comparison shows.
    sandbox.writeSettings("TopColor=clRed\n");
    QCOMPARE(ReadIniString(wall, QStringLiteral("TopColor")), QStringLiteral("clRed"));

    sandbox.writeSettings("TopColor=clLime\nOrientation=4\n");
    QCOMPARE(ReadIniString(wall, QStringLiteral("TopColor")), QStringLiteral("clLime"));
    QCOMPARE(ReadIniInteger(wall, QStringLiteral("Orientation")), 4);

    WriteIniString(wall, QStringLiteral("BottomColor"), QStringLiteral("clBlue"));
    // Plays the other program between two writes: Orientation goes from 4 to 1 behind the helpers'
    // back. Had the second write used what the first one saw, it would bring the 4 back.
    sandbox.writeFile(QStringLiteral("Corvel.ini"), sandbox.settings().replace("Orientation=4", "Orientation=1"));
    WriteIniString(wall, QStringLiteral("TopColor"), QStringLiteral("clNavy"));
    // TopColor keeps its place because its line was changed there, while BottomColor, which was
    // new, stands last.
    QCOMPARE(sandbox.settings(), QByteArray("[WALL]\nTopColor=clNavy\nOrientation=1\nBottomColor=clBlue\n"));

    // With the file gone the values are gone too: the reads fall back to empty and -1, not to the
    // last ones seen.
    QVERIFY(QFile::remove(sandbox.settingsPath()));
    QCOMPARE(ReadIniString(wall, QStringLiteral("TopColor")), QString());
    QCOMPARE(ReadIniInteger(wall, QStringLiteral("Orientation")), -1);
}

// The guiless form creates no GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
