// A file that we may write, in a folder where we may not create files, or
// one of another user, whom a new file could not be given to: the settings
// write and the picture saves write it in place, as any other program would,
// since the all-or-nothing replace cannot be had there. A file we may not
// write is refused, whatever its folder allows, and so is every other file in
// a locked folder; our own file in a folder we may write keeps the
// all-or-nothing replace. The writes run as nobody when the test runs as
// root, who may create files in any folder; root's replace of another user's
// file leaves it theirs.
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "platform/PngFile.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "testutil/Sandbox.h"
#include "testutil/Unprivileged.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTest>

#include <sys/stat.h>

namespace {

enum class Writer { Settings, Bmp, Png };
enum class Outcome { InPlace, Replaced, Refused };
// Whose the existing file is: the writer's, or another user's.
enum class Owner { Writer, Other };

constexpr QFile::Permissions WritableFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
constexpr QFile::Permissions ReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions LockedFolder = ReadOnlyFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
constexpr QFile::Permissions WritableFolder = WritableFile | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

const QByteArray OldSettings("; kept as it is\n[WALL]\nTopColor=clRed\nOrientation=3\n");
const TFillSettings NewFill{clLime, clNavy, fkBottomRight};
constexpr int PictureWidth = 7;
constexpr int PictureHeight = 5;

QString targetName(Writer writer)
{
    switch (writer) {
    case Writer::Settings:
        return QStringLiteral("Corvel.ini");
    case Writer::Bmp:
        return QStringLiteral("picture.bmp");
    case Writer::Png:
        return QStringLiteral("picture.png");
    }
    return QString();
}

// A picture whose every row and column differs.
Rgb32 pixelAt(int x, int y)
{
    return 0xFF000000u | Rgb32(x * 30) << 16 | Rgb32(y * 50) << 8 | 0x40u;
}

void pictureRow(int y, Rgb32 *row)
{
    for (int x = 0; x < PictureWidth; ++x)
        row[x] = pixelAt(x, y);
}

// Writes as the program does; the message of the failure, or an empty string.
QString write(Writer writer, const QString &fileName)
{
    try {
        switch (writer) {
        case Writer::Settings:
            SaveFillSettings(NewFill);
            break;
        case Writer::Bmp:
            SaveBmpFile(fileName, PictureWidth, PictureHeight, pictureRow);
            break;
        case Writer::Png:
            SavePngFile(fileName, PictureWidth, PictureHeight, pictureRow);
            break;
        }
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

QString refusal(Writer writer, const QString &fileName)
{
    return writer == Writer::Settings ? QStringLiteral("Unable to write to %1").arg(fileName)
                                      : QStringLiteral("Cannot create file %1").arg(fileName);
}

// Whether fileName holds what the writer wrote.
bool holdsNewContent(Writer writer, const QString &fileName)
{
    if (writer == Writer::Settings) {
        TFillSettings loaded;
        LoadFillSettings(loaded, fileName);
        QFile file(fileName);
        return loaded == NewFill && file.open(QIODevice::ReadOnly) && file.readAll().startsWith("; kept as it is\n");
    }
    const QImage image(fileName);
    if (image.size() != QSize(PictureWidth, PictureHeight))
        return false;
    for (int y = 0; y < PictureHeight; ++y) {
        for (int x = 0; x < PictureWidth; ++x) {
            if (image.pixel(x, y) != pixelAt(x, y))
                return false;
        }
    }
    return true;
}

ino_t inodeOf(const QString &fileName)
{
    struct stat info;
    return stat(QFile::encodeName(fileName).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestInPlaceWrite : public QObject {
    Q_OBJECT

private slots:
    void writeByFolderAndFile_data();
    void writeByFolderAndFile();
    void rootKeepsTheOwner_data();
    void rootKeepsTheOwner();
};

void TestInPlaceWrite::writeByFolderAndFile_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<Outcome>("outcome");

    QTest::newRow("settings: writable file, locked folder") << Writer::Settings << false << true << true
                                                            << Owner::Writer << Outcome::InPlace;
    QTest::newRow("BMP: writable file, locked folder") << Writer::Bmp << false << true << true << Owner::Writer
                                                       << Outcome::InPlace;
    QTest::newRow("PNG: writable file, locked folder") << Writer::Png << false << true << true << Owner::Writer
                                                       << Outcome::InPlace;
    QTest::newRow("settings: read-only file, locked folder") << Writer::Settings << false << true << false
                                                             << Owner::Writer << Outcome::Refused;
    QTest::newRow("BMP: read-only file, locked folder") << Writer::Bmp << false << true << false << Owner::Writer
                                                        << Outcome::Refused;
    QTest::newRow("settings: no file, locked folder") << Writer::Settings << false << false << false
                                                      << Owner::Writer << Outcome::Refused;
    QTest::newRow("PNG: no file, locked folder") << Writer::Png << false << false << false << Owner::Writer
                                                 << Outcome::Refused;
    QTest::newRow("settings: writable file, writable folder") << Writer::Settings << true << true << true
                                                              << Owner::Writer << Outcome::Replaced;
    QTest::newRow("BMP: writable file, writable folder") << Writer::Bmp << true << true << true << Owner::Writer
                                                         << Outcome::Replaced;
    QTest::newRow("settings: read-only file, writable folder") << Writer::Settings << true << true << false
                                                               << Owner::Writer << Outcome::Refused;
    QTest::newRow("BMP: read-only file, writable folder") << Writer::Bmp << true << true << false << Owner::Writer
                                                          << Outcome::Refused;
    QTest::newRow("PNG: read-only file, writable folder") << Writer::Png << true << true << false << Owner::Writer
                                                          << Outcome::Refused;
    QTest::newRow("settings: another user's writable file, writable folder")
        << Writer::Settings << true << true << true << Owner::Other << Outcome::InPlace;
    QTest::newRow("PNG: another user's writable file, writable folder")
        << Writer::Png << true << true << true << Owner::Other << Outcome::InPlace;
}

void TestInPlaceWrite::writeByFolderAndFile()
{
    QFETCH(Writer, writer);
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileExists);
    QFETCH(bool, fileWritable);
    QFETCH(Owner, owner);
    QFETCH(Outcome, outcome);
    if (owner == Owner::Other && geteuid() != 0)
        QSKIP("another user's file needs the test to run as root");
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString fileName = sandbox.path(targetName(writer));
    const QByteArray old = writer == Writer::Settings ? OldSettings : QByteArray("an older picture");
    if (fileExists) {
        sandbox.writeFile(targetName(writer), old);
        QVERIFY(QFile::setPermissions(fileName, fileWritable ? WritableFile : ReadOnlyFile));
        if (owner == Owner::Writer)
            QVERIFY(GiveToUnprivileged(fileName));
    }
    const QStringList entriesBefore = sandbox.entries();
    const ino_t inodeBefore = inodeOf(fileName);
    // Held open, the old file keeps its inode number from going to one of the
    // new files (a settings save replaces the file three times).
    QFile oldFile(fileName);
    if (fileExists)
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QVERIFY(QFile::setPermissions(sandbox.path(), folderWritable ? WritableFolder : LockedFolder));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(sandbox.path(), WritableFolder); });

    const QString expected = outcome == Outcome::Refused ? refusal(writer, fileName) : QString();
    QVERIFY(RunUnprivileged([&] {
        const QString message = write(writer, fileName);
        if (message != expected)
            qWarning("wrote as an unprivileged user: \"%s\", expected \"%s\"", qPrintable(message),
                     qPrintable(expected));
        return message == expected;
    }));

    QCOMPARE(sandbox.entries(), entriesBefore);
    switch (outcome) {
    case Outcome::InPlace:
        QVERIFY(holdsNewContent(writer, fileName));
        QCOMPARE(inodeOf(fileName), inodeBefore);
        break;
    case Outcome::Replaced:
        QVERIFY(holdsNewContent(writer, fileName));
        QVERIFY(inodeOf(fileName) != inodeBefore);
        break;
    case Outcome::Refused:
        QCOMPARE(sandbox.readFile(targetName(writer)), fileExists ? old : QByteArray());
        break;
    }
}

void TestInPlaceWrite::rootKeepsTheOwner_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("settings") << Writer::Settings;
    QTest::newRow("BMP") << Writer::Bmp;
    QTest::newRow("PNG") << Writer::Png;
}

// Root replaces a user's file whole, and the new file is the user's, with
// the old one's permissions.
void TestInPlaceWrite::rootKeepsTheOwner()
{
    QFETCH(Writer, writer);
    if (geteuid() != 0)
        QSKIP("only root may give a file to another user");
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString fileName = sandbox.path(targetName(writer));
    sandbox.writeFile(targetName(writer), writer == Writer::Settings ? OldSettings : QByteArray("an older picture"));
    QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(GiveToUnprivileged(fileName));
    struct stat before;
    QCOMPARE(stat(QFile::encodeName(fileName).constData(), &before), 0);
    QFile oldFile(fileName);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));

    QCOMPARE(write(writer, fileName), QString());
    QVERIFY(holdsNewContent(writer, fileName));
    struct stat after;
    QCOMPARE(stat(QFile::encodeName(fileName).constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(sandbox.entries(), QStringList{targetName(writer)});
}

QTEST_GUILESS_MAIN(TestInPlaceWrite)
#include "tst_inplacewrite.moc"
