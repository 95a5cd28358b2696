// Writes that the disk or the folder makes impossible: the settings write and
// the picture save each fail with their message, leave the file they would
// have replaced whole, leave no temporary file and never report success. And
// the picture saved into a special file: into a pipe or a character device
// directly, refused by anything else.
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "widgets/ImageCanvas.h"
#include "settings/FillStore.h"
#include "settings/IniAccess.h"
#include "settings/ProgramDir.h"
#include "testutil/FullDisk.h"
#include "testutil/Sandbox.h"
#include "testutil/SpecialTarget.h"

#include <QDir>
#include <QTest>

namespace {

enum class Failure { FullDisk, FolderGone, FolderIsAFile, NameTooLong, NameIsAFolder };

const QString Folder = QStringLiteral("target");
const QByteArray OldSettings("; kept as it is\n[WALL]\nTopColor=clRed\nOrientation=3\n");

QImage picture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Where the write goes for each failure, prepared in the sandbox. The old
// file, if one can exist there, is written first.
struct Target {
    QString folder; // with a trailing '/'
    std::unique_ptr<FullDisk> disk;
};

void prepare(Target &target, const Sandbox &sandbox, Failure failure, const QString &oldName,
             const std::function<void(const QString &)> &writeOld)
{
    switch (failure) {
    case Failure::FullDisk:
        target.folder = sandbox.path(Folder) + u'/';
        target.disk = std::make_unique<FullDisk>(target.folder);
        writeOld(target.folder + oldName);
        break;
    case Failure::FolderGone: // chosen earlier, deleted since
        target.folder = sandbox.path(Folder) + u'/';
        break;
    case Failure::FolderIsAFile:
        sandbox.writeFile(Folder, "a regular file");
        target.folder = sandbox.path(Folder) + u'/';
        break;
    case Failure::NameTooLong:
        target.folder = sandbox.path(QString(300, u'n')) + u'/';
        break;
    case Failure::NameIsAFolder:
        target.folder = sandbox.path();
        QVERIFY(QDir().mkpath(target.folder + oldName));
        break;
    }
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TestFailingDisk : public QObject {
    Q_OBJECT

private slots:
    void settingsWriteFails_data();
    void settingsWriteFails();
    void pictureSaveFails_data();
    void pictureSaveFails();
    void pictureFolderDeletedWhileWriting();
    void pictureSaveIntoSpecialFile_data();
    void pictureSaveIntoSpecialFile();
};

void TestFailingDisk::settingsWriteFails_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("full disk") << Failure::FullDisk;
    QTest::newRow("folder gone") << Failure::FolderGone;
    QTest::newRow("folder is a regular file") << Failure::FolderIsAFile;
    QTest::newRow("folder name too long") << Failure::NameTooLong;
}

void TestFailingDisk::settingsWriteFails()
{
    QFETCH(Failure, failure);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QStringList sandboxBefore = sandbox.entries();
    Target target;
    prepare(target, sandbox, failure, QStringLiteral("Corvel.ini"), [](const QString &fileName) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(OldSettings), OldSettings.size());
    });
    if (QTest::currentTestFailed())
        return;
    sandbox.setProgramFolder(target.folder);
    if (target.disk) {
        QVERIFY2(target.disk->fill(0), "neither a tmpfs nor a file-size limit is available");
        qInfo("full disk by %s", target.disk->isMounted() ? "a small tmpfs" : "a file-size limit");
    }
    const QStringList before = entries(target.folder);

    try {
        TFillSettings fill;
        fill.TopColor = clLime;
        SaveFillSettings(fill);
        QFAIL("the write was reported as done");
    } catch (const EIniFileException &e) {
        QCOMPARE(e.Message(), QStringLiteral("Unable to write to %1").arg(target.folder + QStringLiteral("Corvel.ini")));
    }

    QCOMPARE(entries(target.folder), before);
    if (failure == Failure::FullDisk) {
        QCOMPARE(readAll(target.folder + QStringLiteral("Corvel.ini")), OldSettings);
        TFillSettings fill;
        QCOMPARE(LoadFillSettings(fill), 3);
        QCOMPARE(fill.TopColor, clRed);
    } else {
        QCOMPARE(sandbox.entries(), sandboxBefore + (failure == Failure::FolderIsAFile ? QStringList{Folder} : QStringList{}));
    }
}

void TestFailingDisk::pictureSaveFails_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::newRow("full disk part way") << Failure::FullDisk;
    QTest::newRow("folder gone") << Failure::FolderGone;
    QTest::newRow("folder is a regular file") << Failure::FolderIsAFile;
    QTest::newRow("name too long") << Failure::NameTooLong;
    QTest::newRow("name is a folder's") << Failure::NameIsAFolder;
}

void TestFailingDisk::pictureSaveFails()
{
    QFETCH(Failure, failure);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString name =
        failure == Failure::NameTooLong ? QString(300, u'p') + QStringLiteral(".bmp") : QStringLiteral("picture.bmp");
    Target target;
    prepare(target, sandbox, failure, name, [](const QString &fileName) {
        SaveBitmapToFile(picture(10, 10, qRgb(1, 2, 3)), fileName);
    });
    if (QTest::currentTestFailed())
        return;
    if (failure == Failure::NameTooLong) // here the file's own name is the long one
        target.folder = sandbox.path();
    const QString fileName = target.folder + name;
    const QByteArray old = readAll(fileName);
    if (target.disk)
        QVERIFY2(target.disk->fill(8192), "neither a tmpfs nor a file-size limit is available");
    if (target.disk)
        qInfo("full disk by %s", target.disk->isMounted() ? "a small tmpfs" : "a file-size limit");
    const QStringList before = entries(target.folder);

    try {
        // 100 x 100 pixels make a file of 30054 bytes: more than the disk takes.
        SaveBitmapToFile(picture(100, 100, qRgb(200, 100, 50)), fileName);
        QFAIL("the save was reported as done");
    } catch (const EWriteError &e) {
        QCOMPARE(failure, Failure::FullDisk);
        QCOMPARE(e.Message(), QStringLiteral("Stream write error"));
    } catch (const EFCreateError &e) {
        QVERIFY(failure != Failure::FullDisk);
        QCOMPARE(e.Message(), QStringLiteral("Cannot create file %1").arg(fileName));
    }

    QCOMPARE(entries(target.folder), before);
    QCOMPARE(readAll(fileName), old);
    if (failure == Failure::FullDisk)
        QCOMPARE(QImage(fileName, "BMP"), picture(10, 10, qRgb(1, 2, 3)));
}

// Another program deletes the folder while the picture is being written: the
// save cannot put the file in place and must say so.
void TestFailingDisk::pictureFolderDeletedWhileWriting()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString folder = sandbox.path(Folder);
    QVERIFY(QDir().mkpath(folder));
    const QString fileName = folder + QStringLiteral("/picture.bmp");
    QVERIFY_THROWS_EXCEPTION(EWriteError, SaveBmpFile(fileName, 2000, 1000, [&folder](int y, QRgb *row) {
        std::fill(row, row + 2000, qRgb(9, 8, 7));
        if (y == 500)
            QDir(folder).removeRecursively();
    }));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(sandbox.entries(), QStringList{});
}

void TestFailingDisk::pictureSaveIntoSpecialFile_data()
{
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("outcome");

    const QString saved = QStringLiteral("saved");
    const QString refused = QStringLiteral("EFCreateError: Cannot create file {file}");
    QTest::newRow("named pipe with a reader") << SpecialFile::NamedPipe << saved;
    QTest::newRow("symlink to a named pipe with a reader") << SpecialFile::NamedPipeLink << saved;
    QTest::newRow("null device") << SpecialFile::NullDevice << saved;
    QTest::newRow("symlink to the null device") << SpecialFile::NullDeviceLink << saved;
    QTest::newRow("full device") << SpecialFile::FullDevice << QStringLiteral("EWriteError: Stream write error");
    QTest::newRow("Unix socket") << SpecialFile::Socket << refused;
    QTest::newRow("block device") << SpecialFile::BlockDevice << refused;
}

// A pipe or a character device takes the bytes as they are written, exactly
// those of the file the same save makes; a socket or a block device is
// refused. Either way the special file stays what it was, and nothing is
// added beside it.
void TestFailingDisk::pictureSaveIntoSpecialFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, outcome);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // More than a pipe holds, so the reader must take it while it is written.
    const QImage image = picture(200, 120, qRgb(30, 60, 90));
    const QString fileName = sandbox.path(QStringLiteral("picture.bmp"));
    SaveBitmapToFile(image, sandbox.path(QStringLiteral("expected.bmp")));
    SpecialTarget target(kind, fileName);
    if (!target.skipReason().isEmpty())
        QSKIP(qPrintable(target.skipReason()));
    QVERIFY2(target.error().isEmpty(), qPrintable(target.error()));
    const QStringList before = TypedEntries(sandbox.path());

    QString result = QStringLiteral("saved");
    try {
        SaveBitmapToFile(image, fileName);
    } catch (const EFCreateError &e) {
        result = QStringLiteral("EFCreateError: ") + e.Message();
    } catch (const EWriteError &e) {
        result = QStringLiteral("EWriteError: ") + e.Message();
    }

    QCOMPARE(result, outcome.replace(QLatin1String("{file}"), fileName));
    QCOMPARE(TypedEntries(sandbox.path()), before);
    if (kind == SpecialFile::NamedPipe || kind == SpecialFile::NamedPipeLink) {
        const QByteArray received = target.received();
        const QByteArray expected = sandbox.readFile(QStringLiteral("expected.bmp"));
        QCOMPARE(received.size(), expected.size());
        QVERIFY(received == expected);
    }
}

QTEST_GUILESS_MAIN(TestFailingDisk)
#include "tst_failingdisk.moc"
