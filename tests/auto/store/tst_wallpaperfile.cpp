#include "platform/FolderLock.h"
#include "wallpaper/WallpaperError.h"
#include "store/WallpaperFile.h"
#include "testutil/Sandbox.h"
#include "testutil/ScopedVariable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <algorithm>

// The background's files in the data folder that every process of the user
// shares: which a new file is named, and which a kept one removes.
class TestWallpaperFile : public QObject {
    Q_OBJECT

private slots:
    void keepRemovesOnlyTheStoresEarlierFiles_data();
    void keepRemovesOnlyTheStoresEarlierFiles();
    void stillNamedFilesStay();
    void overlappingRequestsKeepEachOthersFiles();
    void anotherProcessesRequest_data();
    void anotherProcessesRequest();
    void folderLockedTooLongFailsTheSave();
};

namespace {

const QSize PictureSize(8, 4);

void paintRow(int, Rgb32 *row)
{
    std::fill(row, row + PictureSize.width(), Rgb32(0x336699));
}

// The sandbox's data folder as the user's, for the store.
struct Store {
    explicit Store(const Sandbox &sandbox)
        : data("XDG_DATA_HOME", sandbox.path(QStringLiteral("data"))), folder(sandbox.path(QStringLiteral("data/corvel/")))
    {
        QDir().mkpath(folder);
    }
    void put(const QString &name) const
    {
        QFile file(folder + name);
        file.open(QIODevice::WriteOnly);
        file.write("a picture");
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString path(const QString &name) const { return folder + name; }

    ScopedVariable data;
    QString folder;
};

// A process holding the lock on path (a file or a folder) until it is
// ended: a shell that opens path, has flock(1) lock it, and becomes
// sleep(1), the only holder of what it opened.
bool startHolder(QProcess &holder, const QString &path)
{
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("exec 9<\"$0\"; flock -n 9 && echo held && exec sleep 120"),
                                        path});
    return holder.waitForReadyRead(20000) && holder.readLine() == "held\n";
}

} // namespace

void TestWallpaperFile::keepRemovesOnlyTheStoresEarlierFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("made");
    QTest::newRow("an earlier background") << "wallpaper-3.png" << true << "wallpaper-4.png";
    QTest::newRow("the user's wallpaper-mine.png") << "wallpaper-mine.png" << false << "wallpaper-1.png";
    QTest::newRow("a leading zero") << "wallpaper-03.png" << false << "wallpaper-1.png";
    QTest::newRow("no number") << "wallpaper-.png" << false << "wallpaper-1.png";
    QTest::newRow("another case") << "Wallpaper-3.png" << false << "wallpaper-1.png";
    QTest::newRow("another extension") << "wallpaper-3.jpg" << false << "wallpaper-1.png";
    QTest::newRow("a copy") << "wallpaper-3.png.bak" << false << "wallpaper-1.png";
    QTest::newRow("beyond 64 bits") << "wallpaper-1234567890123456789.png" << false << "wallpaper-1.png";
    QTest::newRow("a sign") << "wallpaper-+3.png" << false << "wallpaper-1.png";
    QTest::newRow("a digit of another script") << "wallpaper-\u0663.png" << false << "wallpaper-1.png";
}

// A kept file removes the earlier files of the store's own naming and no
// other file; a new file is numbered above every file of that naming.
void TestWallpaperFile::keepRemovesOnlyTheStoresEarlierFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QFETCH(QString, made);
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const Store store(sandbox);
    store.put(name);
    {
        WallpaperFile file(PictureSize, paintRow);
        QCOMPARE(file.path(), store.path(made));
        QVERIFY(store.files().contains(u'.' + made + QStringLiteral(".lock")));
        file.keep({});
    }
    QCOMPARE(QFileInfo::exists(store.path(name)), !removed);
    QCOMPARE(QImage(store.path(made)).size(), PictureSize);
    QCOMPARE(store.files().size(), removed ? 1 : 2);
}

// A file that a desktop setting still names stays, whatever its age.
void TestWallpaperFile::stillNamedFilesStay()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const Store store(sandbox);
    store.put(QStringLiteral("wallpaper-1.png"));
    store.put(QStringLiteral("wallpaper-2.png"));
    WallpaperFile file(PictureSize, paintRow);
    file.keep({store.path(QStringLiteral("wallpaper-1.png"))});
    QCOMPARE(store.files(), (QStringList{"wallpaper-1.png", "wallpaper-3.png"}));
}

// Requests that overlap never remove each other's files, whichever is kept
// first: either may be what the desktop shows. The next request removes
// both, but for the one still named.
void TestWallpaperFile::overlappingRequestsKeepEachOthersFiles()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const Store store(sandbox);
    store.put(QStringLiteral("wallpaper-1.png"));
    {
        WallpaperFile first(PictureSize, paintRow);
        WallpaperFile second(PictureSize, paintRow);
        QCOMPARE(second.path(), store.path(QStringLiteral("wallpaper-3.png")));
        second.keep({});
        QCOMPARE(store.files(), (QStringList{".wallpaper-2.png.lock", "wallpaper-2.png", "wallpaper-3.png"}));
        first.keep({});
        QCOMPARE(store.files(), (QStringList{"wallpaper-2.png", "wallpaper-3.png"}));
    }
    WallpaperFile next(PictureSize, paintRow);
    next.keep({store.path(QStringLiteral("wallpaper-2.png"))});
    QCOMPARE(store.files(), (QStringList{"wallpaper-2.png", "wallpaper-4.png"}));
}

void TestWallpaperFile::anotherProcessesRequest_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::newRow("still waiting") << true;
    QTest::newRow("ended without removing its lock") << false;
}

// The file of a request that another process still waits on stays; that of
// a request ended before it could remove its lock file goes, with the lock.
void TestWallpaperFile::anotherProcessesRequest()
{
    QFETCH(bool, waiting);
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const Store store(sandbox);
    store.put(QStringLiteral("wallpaper-1.png"));
    store.put(QStringLiteral(".wallpaper-1.png.lock"));
    QProcess holder;
    if (waiting)
        QVERIFY(startHolder(holder, store.path(QStringLiteral(".wallpaper-1.png.lock"))));
    {
        WallpaperFile file(PictureSize, paintRow);
        QCOMPARE(file.path(), store.path(QStringLiteral("wallpaper-2.png")));
        file.keep({});
    }
    const QStringList left = waiting ? QStringList{".wallpaper-1.png.lock", "wallpaper-1.png", "wallpaper-2.png"}
                                     : QStringList{"wallpaper-2.png"};
    QCOMPARE(store.files(), left);
    holder.kill();
    holder.waitForFinished(20000);
}

// Another process that keeps the store's folder locked for longer than a
// request waits makes the save fail, saying so, with nothing left behind.
void TestWallpaperFile::folderLockedTooLongFailsTheSave()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const Store store(sandbox);
    store.put(QStringLiteral("wallpaper-1.png"));
    QProcess holder;
    QVERIFY(startHolder(holder, store.folder));
    QElapsedTimer waited;
    waited.start();
    try {
        WallpaperFile file(PictureSize, paintRow);
        QFAIL("the picture was saved");
    } catch (const EWallpaperError &error) {
        QCOMPARE(error.Message(),
                 QStringLiteral("the picture could not be saved: its folder %1 is locked by another program")
                     .arg(store.folder));
    }
    QVERIFY2(waited.elapsed() >= FolderLock::MaxWaitMs - 100, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(store.files(), QStringList{"wallpaper-1.png"});
    holder.kill();
    QVERIFY(holder.waitForFinished(20000));
    WallpaperFile file(PictureSize, paintRow);
    QCOMPARE(file.path(), store.path(QStringLiteral("wallpaper-2.png")));
}

QTEST_GUILESS_MAIN(TestWallpaperFile)
#include "tst_wallpaperfile.moc"
