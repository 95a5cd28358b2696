/*
 * Checks the bitmap files that SaveBitmapToFile writes: header bytes against the BMP layout,
 * pixels against Qt's reader and ImageMagick's, and the folder's contents after saves that succeed
 * or fail. The tests work in Sandbox folders and save pictures built by sampleImage, whose colours
 * depend on the position. The leftover tests build file names around process ids: one process has
 * ended, another is kept running in m_running from the data function until cleanupTestCase. The
 * last test moves the whole process into a deep folder and moves it back when it ends.
 */
#include "platform/BmpFile.h"
#include "platform/Exceptions.h"
#include "widgets/ImageCanvas.h"
#include "testutil/Sandbox.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <QScopeGuard>

#include <climits>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The three channels follow different formulas, so flipped rows, swapped axes or swapped channels
// change the picture: pixel (1,0) is (37,0,7), pixel (0,1) is (0,53,7).
QImage sampleImage(int width, int height)
{
    // QImage leaves the pixels of a new image uninitialised; the loops below give each one a
    // value.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y + 7) % 256));
    return image;
}

// The offset need not be aligned (2 is used below), but four bytes must exist from there on, since
// nothing checks the length.
quint32 le32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The pixels as ImageMagick reads them, one "x,y: (r,g,b)" line each.
QImage readWithImageMagick(const QString &fileName)
{
    // A null image is the answer when the program is not found, and the caller tests for just
    // that.
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return QImage();
    QProcess process;
    // The "BMP:" prefix makes the program read the file as BMP whatever its extension, and depth 8
    // keeps the channel values within 0 to 255.
    process.start(convert, {QStringLiteral("BMP:") + fileName, QStringLiteral("-depth"), QStringLiteral("8"),
                            QStringLiteral("txt:-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QImage();
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // Header: "# ImageMagick pixel enumeration: W,H,max,colourspace"
    const QList<QByteArray> header = lines.value(0).split(':').value(1).trimmed().split(',');
    // A header ending in ": 13,6,255,srgb" gives 13 by 6. QList::value yields an empty array for a
    // missing field, which toInt turns into 0, so output without a proper header ends as a null
    // image.
    QImage image(header.value(0).toInt(), header.value(1).toInt(), QImage::Format_RGB32);
    for (const QByteArray &line : lines.mid(1)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> where = line.left(line.indexOf(':')).split(',');
        // The first pair of brackets holds the channels: "3,2: (111,106,13) #6F6A0D ..." sets
        // pixel (3,2) to (111,106,13). Whatever follows the closing bracket is ignored.
        const QByteArray rgb = line.mid(line.indexOf('(') + 1, line.indexOf(')') - line.indexOf('(') - 1);
        const QList<QByteArray> channels = rgb.split(',');
        image.setPixel(where[0].toInt(), where[1].toInt(),
                       qRgb(channels[0].toInt(), channels[1].toInt(), channels[2].toInt()));
    }
    return image;
}

// The name a writer with process id `pid` gives its temporary file for
// target: ".<target>.corvel-<pid>-<letters>", the target's name cut short
// where the temporary folder's name limit demands.
QString leftoverName(const QString &target, qint64 pid, const QString &letters)
{
    // For picture.bmp, process 123 and aB3xYz the result is ".picture.bmp.corvel-123-aB3xYz". Just
    // the target part is ever shortened, so the process id and the letters stay readable.
    const QString suffix = QStringLiteral(".corvel-%1-%2").arg(pid).arg(letters);
    // With a limit of 255 and a five-digit process id the suffix takes 20 characters and the dot
    // one, leaving 234 for the target. The limit counts bytes and left() counts characters, which
    // agree for the ASCII names used here.
    const long limit = pathconf(QFile::encodeName(QDir::tempPath()).constData(), _PC_NAME_MAX);
    return u'.' + target.left(limit - 1 - suffix.size()) + suffix;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the rows for
// its namesake just before that runs, and cleanupTestCase comes after the last test.
class TestBmpFile : public QObject {
    Q_OBJECT

private slots:
    void headerAndRows_data();
    void headerAndRows();
    void independentReaderAgrees();
    void cannotCreateLeavesNothing();
    void deadWritersLeftoversRemoved_data();
    void deadWritersLeftoversRemoved();
    void relativeNameUnderLongCurrentFolder();
    void cleanupTestCase();

private:
    QProcess m_running; // a writer still at work, for the leftover tests
};

// The widths cover different row paddings: 7 pixels are 21 bytes padded to 24, 8 are 24 with no
// padding, 1 is 3 padded to 4, 5 are 15 padded to 16. The last row shows that a .png name does not
// change the format.
void TestBmpFile::headerAndRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::newRow("rows need padding") << QSize(7, 5) << "a.BMP";
    QTest::newRow("rows need no padding") << QSize(8, 3) << "b.bmp";
    QTest::newRow("one pixel") << QSize(1, 1) << "c.bmp";
    QTest::newRow("other extension still BMP") << QSize(5, 4) << "picture.png";
}

void TestBmpFile::headerAndRows()
{
    QFETCH(QSize, size);
    QFETCH(QString, name);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QImage image = sampleImage(size.width(), size.height());
    SaveBitmapToFile(image, sandbox.path(name));
    const QByteArray bytes = sandbox.readFile(name);

    // Rows are rounded up to a multiple of four bytes. For width 7, (21 + 3) / 4 * 4 is 24, so the
    // 7 by 5 file must have 54 + 24 * 5 = 174 bytes.
    const int rowBytes = (size.width() * 3 + 3) / 4 * 4;
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(bytes.size(), 54 + rowBytes * size.height());
    QCOMPARE(le32(bytes, 2), quint32(bytes.size()));
    // Pixel data begins after the 14-byte file header and the 40-byte info header, whose own size
    // stands at offset 14.
    QCOMPARE(le32(bytes, 10), 54u);
    QCOMPARE(le32(bytes, 14), 40u);
    QCOMPARE(qint32(le32(bytes, 18)), size.width());
    QCOMPARE(qint32(le32(bytes, 22)), size.height()); // positive: bottom row first
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
    // The first stored row is the bottom one, blue-green-red.
    const QRgb bottomLeft = image.pixel(0, size.height() - 1);
    // Both sides become uchar because char may be signed: a channel above 127 would otherwise
    // compare as a negative number.
    QCOMPARE(uchar(bytes[54]), uchar(qBlue(bottomLeft)));
    QCOMPARE(uchar(bytes[55]), uchar(qGreen(bottomLeft)));
    QCOMPARE(uchar(bytes[56]), uchar(qRed(bottomLeft)));
    // The format is named because one row saves under a .png name. Image equality also compares
    // the pixel format, hence the conversion first.
    QCOMPARE(QImage(sandbox.path(name), "BMP").convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(sandbox.entries(), QStringList{name});
}

void TestBmpFile::independentReaderAgrees()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QImage image = sampleImage(13, 6);
    SaveBitmapToFile(image, sandbox.path(QStringLiteral("check.bmp")));
    const QImage read = readWithImageMagick(sandbox.path(QStringLiteral("check.bmp")));
    // Where the CI variable is set to something, a missing program is no excuse: the null image
    // goes on to the size comparison and fails there.
    if (read.isNull() && qEnvironmentVariableIsEmpty("CI"))
        QSKIP("ImageMagick's convert is not installed");
    QCOMPARE(read.size(), image.size());
    QCOMPARE(read, image);
}

void TestBmpFile::cannotCreateLeavesNothing()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // A regular file stands where the target path needs a folder, so nothing can be created below
    // it.
    sandbox.writeFile(QStringLiteral("folder"), "a regular file");
    const QString target = sandbox.path(QStringLiteral("folder/picture.bmp"));
    try {
        SaveBitmapToFile(sampleImage(4, 4), target);
        QFAIL("no exception");
    } catch (const EFCreateError &e) {
        QCOMPARE(e.Message(), QStringLiteral("Cannot create file %1").arg(target));
    }
    QCOMPARE(sandbox.entries(), QStringList{QStringLiteral("folder")});
}

void TestBmpFile::deadWritersLeftoversRemoved_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<bool>("removed");

    QProcess ended;
    ended.start(QStringLiteral("true"));
    QVERIFY(ended.waitForStarted());
    // The id must be taken while QProcess still counts the process as running, since afterwards it
    // reports 0. Waiting for the end also reaps the child; an unreaped one would still hold its
    // id.
    const qint64 dead = ended.processId();
    QVERIFY(ended.waitForFinished());
    // The process is a member because the rows are used after this function has returned, and a
    // local QProcess would kill its child on leaving.
    if (m_running.state() == QProcess::NotRunning) {
        m_running.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(m_running.waitForStarted());
    }
    const qint64 running = m_running.processId();
    const QString picture = QStringLiteral("picture.bmp");
    const QString longName = QString(250, u'l') + QStringLiteral(".bmp");

    QTest::newRow("dead writer's") << picture << leftoverName(picture, dead, "aB3xYz") << true;
    QTest::newRow("dead writer's, name cut at the folder's limit") << longName << leftoverName(longName, dead, "Qq0Zz9")
                                                                   << true;
    // These two rows differ from the first just in the process id: a writer that still runs, this
    // test included, may yet need its file.
    QTest::newRow("running process's") << picture << leftoverName(picture, running, "aB3xYz") << false;
    QTest::newRow("this process's own") << picture << leftoverName(picture, getpid(), "aB3xYz") << false;
    QTest::newRow("dead writer's, of another target") << picture << leftoverName(QStringLiteral("other.bmp"), dead, "aB3xYz")
                                                      << false;
    // ".pic.corvel-..." and ".picture.bmp.corvel-..." share their first letters, so matching by a
    // bare prefix would confuse the two targets.
    QTest::newRow("dead writer's, of a target this name starts with")
        << picture << leftoverName(QStringLiteral("pic"), dead, "aB3xYz") << false;
    QTest::newRow("look-alike with five letters") << picture << leftoverName(picture, dead, "aB3xY") << false;
    QTest::newRow("look-alike without the leading dot") << picture << leftoverName(picture, dead, "aB3xYz").mid(1)
                                                        << false;
}

// A writer killed between naming its temporary file and putting it in place
// leaves the file behind; the next save of the same target removes it once
// its writer is no longer running, and leaves every other file alone.
void TestBmpFile::deadWritersLeftoversRemoved()
{
    QFETCH(QString, target);
    QFETCH(QString, leftover);
    QFETCH(bool, removed);
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    sandbox.writeFile(leftover, "half a picture");

    SaveBitmapToFile(sampleImage(4, 4), sandbox.path(target));

    QStringList expected{target};
    if (!removed)
        expected << leftover;
    // The leftover's place depends on its name: ".picture.bmp.corvel-..." sorts before the target,
    // the look-alike without the dot after it.
    expected.sort();
    QCOMPARE(sandbox.entries(), expected);
    QCOMPARE(QImage(sandbox.path(target), "BMP").convertToFormat(QImage::Format_RGB32), sampleImage(4, 4));
}

// The current folder's path is longer than the system's limit for a path,
// so it cannot be asked for: a picture saved under a relative name still
// goes into it whole, its temporary file beside it, and nothing elsewhere.
void TestBmpFile::relativeNameUnderLongCurrentFolder()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QByteArray part(200, 'd');
    // folders[0] is the sandbox and each later entry is a folder inside the one before it, held
    // open by descriptor.
    std::vector<int> folders{open(QFile::encodeName(sandbox.path()).constData(), O_RDONLY | O_DIRECTORY)};
    QVERIFY(folders.back() >= 0);
    // Set up before the tree is built, so a check that fails halfway still cleans up. It works
    // from the deepest folder outwards, as a folder must be empty to be removed, and leaves
    // folders[0] to the sandbox.
    const auto removeAll = qScopeGuard([&] {
        for (std::size_t i = folders.size() - 1; i > 0; --i) {
            unlinkat(folders[i], "picture.bmp", 0);
            unlinkat(folders[i - 1], part.constData(), AT_REMOVEDIR);
        }
        for (const int fd : folders)
            close(fd);
    });
    while (qsizetype(folders.size()) * (part.size() + 1) <= PATH_MAX) {
        QCOMPARE(mkdirat(folders.back(), part.constData(), 0700), 0);
        // Making and opening relative to the parent's descriptor keeps the names passed to the
        // system short at any depth.
        folders.push_back(openat(folders.back(), part.constData(), O_RDONLY | O_DIRECTORY));
        QVERIFY(folders.back() >= 0);
    }
    const int previous = open(".", O_RDONLY | O_DIRECTORY);
    QVERIFY(previous >= 0);
    QCOMPARE(fchdir(folders.back()), 0);
    // Declared after removeAll, so it runs first: the process leaves the deep folder before that
    // is deleted.
    const auto back = qScopeGuard([previous] {
        QCOMPARE(fchdir(previous), 0);
        close(previous);
    });
    // Noted beforehand so that a file already standing in the root folder is not mistaken for one
    // this save put there.
    const bool rootHadOne = access("/picture.bmp", F_OK) == 0;

    SaveBitmapToFile(sampleImage(4, 4), QStringLiteral("picture.bmp"));

    struct stat info;
    QCOMPARE(fstatat(folders.back(), "picture.bmp", &info, 0), 0);
    // Four pixels make rows of 12 bytes with no padding: 54 + 48 = 102.
    QCOMPARE(qint64(info.st_size), qint64(54 + 4 * 4 * 3));
    QCOMPARE(access("/picture.bmp", F_OK) == 0, rootHadOne);
    // closedir closes the descriptor it was given, so the folder is listed through a duplicate and
    // removeAll can still close its own.
    DIR *dir = fdopendir(dup(folders.back()));
    QVERIFY(dir);
    QStringList names;
    while (const dirent *entry = readdir(dir))
        names << QString::fromLocal8Bit(entry->d_name);
    closedir(dir);
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("picture.bmp")}));
}

void TestBmpFile::cleanupTestCase()
{
    // Without this the sleeping process could outlast the tests. If the leftover rows were not
    // run, nothing was started and both calls do nothing.
    m_running.kill();
    m_running.waitForFinished();
}

QTEST_GUILESS_MAIN(TestBmpFile)
#include "tst_bmpfile.moc"
