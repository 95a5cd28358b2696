#include "painter/Picture.h"
#include "store/WallpaperFile.h"
#include "store/WallpaperHeadStart.h"
#include "testutil/Sandbox.h"
#include "testutil/ScopedVariable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

// The background's file begun before the desktop says what it wants: the
// size it guesses, the file a desktop takes, and what a file nobody takes
// leaves behind.
class TestWallpaperHeadStart : public QObject {
    Q_OBJECT

private slots:
    void guessesTheNewestPicturesSize_data();
    void guessesTheNewestPicturesSize();
    void takenFileIsTheScreensPicture();
    void beginsNothingWithoutTheStoresFolder();
};

namespace {

// A corner kind, so that a picture painted at another size or outer size
// differs.
PictureDescription cornerPicture()
{
    PictureDescription picture;
    picture.Fill.Orientation = fkTopLeft;
    return picture;
}

QString storeFolder(const Sandbox &sandbox)
{
    return sandbox.path(QStringLiteral("data/corvel/"));
}

QStringList storeFiles(const Sandbox &sandbox)
{
    return QDir(storeFolder(sandbox)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

void TestWallpaperHeadStart::guessesTheNewestPicturesSize_data()
{
    QTest::addColumn<QStringList>("names");
    // An empty size: a file that is no PNG picture.
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<bool>("sizeChosen");
    QTest::addColumn<QSize>("guess");
    QTest::newRow("the highest number, not the last name") << QStringList{"wallpaper-10.png", "wallpaper-9.png"}
                                                           << QList<QSize>{{20, 12}, {10, 10}} << false << QSize(20, 12);
    QTest::newRow("an empty store") << QStringList{} << QList<QSize>{} << false << QSize();
    QTest::newRow("the user's own file") << QStringList{"wallpaper-mine.png"} << QList<QSize>{{30, 30}} << false
                                         << QSize();
    QTest::newRow("the newest is no picture") << QStringList{"wallpaper-5.png", "wallpaper-4.png"}
                                              << QList<QSize>{{}, {10, 10}} << false << QSize();
    QTest::newRow("the user's size, whatever the store") << QStringList{"wallpaper-2.png"} << QList<QSize>{{10, 10}}
                                                          << true << QSize(1920, 1080);
}

// The guess is the user's size, else the newest picture's, else none; a
// head start that nobody takes leaves the store as it found it.
void TestWallpaperHeadStart::guessesTheNewestPicturesSize()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QSize>, sizes);
    QFETCH(bool, sizeChosen);
    QFETCH(QSize, guess);
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ScopedVariable data("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")));
    QVERIFY(QDir().mkpath(storeFolder(sandbox)));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = storeFolder(sandbox) + names[i];
        if (sizes[i].isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no picture");
        } else {
            QImage image(sizes[i], QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(path));
        }
    }
    const QStringList before = storeFiles(sandbox);
    {
        WallpaperHeadStart headStart(cornerPicture(), sizeChosen);
        QCOMPARE(headStart.size().value_or(QSize()), guess);
    }
    QCOMPARE(storeFiles(sandbox), before);
}

// The file taken is the store's next one, holding the picture the screen of
// that size shows, pixel for pixel as a file written after the desktop
// answered.
void TestWallpaperHeadStart::takenFileIsTheScreensPicture()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ScopedVariable data("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")));
    const QSize screen(64, 36);
    {
        WallpaperFile earlier(screen, PictureRowSource(ScreenPicture(cornerPicture(), screen)));
        earlier.keep({});
    }
    const QImage expected(storeFolder(sandbox) + QStringLiteral("wallpaper-1.png"));
    QCOMPARE(expected.size(), screen);

    WallpaperHeadStart headStart(cornerPicture(), false);
    QCOMPARE(headStart.size(), std::optional(screen));
    std::unique_ptr<WallpaperFile> file = headStart.take();
    QVERIFY(file);
    QCOMPARE(file->path(), storeFolder(sandbox) + QStringLiteral("wallpaper-2.png"));
    QCOMPARE(QImage(file->path()), expected);
    file->keep({});
    QCOMPARE(storeFiles(sandbox), QStringList{"wallpaper-2.png"});
}

// A set that finds no desktop writes nothing, so a head start makes no
// folder.
void TestWallpaperHeadStart::beginsNothingWithoutTheStoresFolder()
{
    const Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ScopedVariable data("XDG_DATA_HOME", sandbox.path(QStringLiteral("data")));
    {
        WallpaperHeadStart headStart(cornerPicture(), true);
        QVERIFY(!headStart.size());
        QVERIFY(!headStart.take());
    }
    QVERIFY(!QFileInfo::exists(sandbox.path(QStringLiteral("data"))));
}

QTEST_GUILESS_MAIN(TestWallpaperHeadStart)
#include "tst_wallpaperheadstart.moc"
