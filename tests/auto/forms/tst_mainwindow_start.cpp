/*
 * Takes the main window from loading its stored fill to closing and checks which picture it holds
 * at each stage. FormUnderTest::create() builds the form and loads the settings, show() brings up
 * the window, and start() goes on to the first picture, so a test can stop in between to look or
 * to interfere. Pixels are compared with ExpectedPicture for the form's fill and size, while an
 * unchanged cacheKey() shows that the very same picture was kept. N5 is the Refresh action, which
 * fits the picture to the window's present size.
 */
#include "FormUnderTest.h"
#include "widgets/Application.h"
#include "widgets/Image.h"
#include "settings/ProgramDir.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ModalAnswer.h"
#include "testutil/ScopedVariable.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>

// Start-up of the main window, its first picture, Refresh, resizing and
// closing.
class TestMainWindowStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void freshStartPaintsVerticalAquaToBlue();
    void installedProgramUsesUserFolders();
    void firstPaintShowsThePicture();
    void startWithStoredKind_data();
    void startWithStoredKind();
    void badStoredColourStopsStartUp_data();
    void badStoredColourStopsStartUp();
    void firstPictureWaitsForTheSizeGivenLate_data();
    void firstPictureWaitsForTheSizeGivenLate();
    void refreshFitsPictureToResizedWindow();
    void zeroHighClientAreaFails();
    void closingIsNeverRefused();
    void loadsNoLibraryOfTheDesktopBackground();
};

void TestMainWindowStart::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
}

void TestMainWindowStart::freshStartPaintsVerticalAquaToBlue()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    // create() alone comes first so that the folders, the title and the absence of a picture can
    // be checked before the window is shown.
    form.create();
    QCOMPARE(AppDir, form.sandbox.path());
    QCOMPARE(form->SD1.InitialDir, AppDir);
    QVERIFY(!form->Image1->HasPicture());
    QCOMPARE(form->windowTitle(), QStringLiteral("Создание BMP-файлов с градиентной заливкой"));

    form.start();
    QVERIFY(form->isMaximized());
    const QImage &picture = form->Image1->Picture();
    QCOMPARE(form->Image1->geometry(), form->rect());
    QCOMPARE(picture.size(), form->size());
    QCOMPARE(FillOf(*form), (TFillSettings{clAqua, clBlue, fkVertical}));
    QCOMPARE(picture, ExpectedPicture(FillOf(*form), *form));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // Starting with no stored settings does not write the defaults out: the sandbox stays empty.
    QVERIFY(form.sandbox.entries().isEmpty());

    // Shown again, the window keeps its first picture.
    const qint64 painted = picture.cacheKey();
    // The key was taken as a number beforehand because picture is a reference to the form's own
    // image. A repaint with equal pixels would still change the key.
    form->hide();
    form.show();
    // Gives a repaint that should not happen the time to happen.
    QTest::qWait(50);
    QCOMPARE(form->Image1->Picture().cacheKey(), painted);
}

// An installed program loads the fill from the user's configuration folder
// and saves pictures from the Pictures folder.
void TestMainWindowStart::installedProgramUsesUserFolders()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    // Both variables have to be in place before create(), which looks up the folders.
    // XDG_CONFIG_HOME is unset because a value from the tester's session would take precedence
    // over the .config folder under HOME.
    const ScopedVariable home("HOME", form.sandbox.path(QStringLiteral("home")));
    const ScopedVariable config("XDG_CONFIG_HOME", ScopedVariable::Unset);
    QVERIFY(QDir().mkpath(form.sandbox.path(QStringLiteral("home/.config/corvel"))));
    QVERIFY(QDir().mkpath(form.sandbox.path(QStringLiteral("home/Pictures"))));
    // BottomColor is left out on purpose: the fill below must combine the stored red and
    // horizontal kind with the default blue.
    form.sandbox.writeFile(QStringLiteral("home/.config/corvel/Corvel.ini"), "[WALL]\nTopColor=clRed\nOrientation=1\n");
    const QString bin = form.sandbox.installedProgramFolder();
    form.sandbox.setProgramFolder(bin);

    form.create();
    QCOMPARE(AppDir, bin);
    QCOMPARE(form->SD1.InitialDir, form.sandbox.path(QStringLiteral("home/Pictures/")));
    QCOMPARE(FillOf(*form), (TFillSettings{clRed, clBlue, fkHorizontal}));
}

namespace {

// Notes, for each time a picture control paints, whether it had a picture.
class PaintWatch : public QObject {
    Q_OBJECT

public:
    explicit PaintWatch(TImage &image) : m_image(image) { image.installEventFilter(this); }

    // In order of painting, so first() tells about the very first paint.
    QList<bool> hadPicture;

protected:
    // A filter sees the event before the control does, so the note is of the state in which the
    // paint begins. The base class returns false, which lets the paint go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_image && event->type() == QEvent::Paint)
            hadPicture << m_image.HasPicture();
        return QObject::eventFilter(watched, event);
    }

private:
    TImage &m_image;
};

} // namespace

void TestMainWindowStart::firstPaintShowsThePicture()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.create();
    // Installed after create(), when the control exists, and before show(), or the first paint
    // could be missed. Declared after the form, it is also destroyed before the control it refers
    // to.
    const PaintWatch watch(*form->Image1);
    form.show();
    QTRY_VERIFY(!watch.hadPicture.isEmpty());
    // A first paint without a picture would be seen as a flash of empty window, even if the
    // picture followed at once.
    QCOMPARE(watch.hadPicture.first(), true);
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
}

void TestMainWindowStart::startWithStoredKind_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<TFillKind>("kind");
    QTest::newRow("vertical") << QByteArray("0") << fkVertical;
    QTest::newRow("horizontal") << QByteArray("1") << fkHorizontal;
    QTest::newRow("top left") << QByteArray("2") << fkTopLeft;
    QTest::newRow("top right") << QByteArray("3") << fkTopRight;
    QTest::newRow("bottom left") << QByteArray("4") << fkBottomLeft;
    QTest::newRow("bottom right") << QByteArray("5") << fkBottomRight;
    // Kinds run from 0 to 5; a larger number is taken as the last one and not refused.
    QTest::newRow("above the kinds paints as bottom right") << QByteArray("9") << fkBottomRight;
}

void TestMainWindowStart::startWithStoredKind()
{
    QFETCH(QByteArray, stored);
    QFETCH(TFillKind, kind);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    // One colour is stored by name and one as a number. The number has its bytes in the order
    // blue, green, red, so $00808000 is blue 80, green 80, red 00, the same as clTeal.
    form.sandbox.writeSettings("TopColor=clRed\nBottomColor=$00808000\nOrientation=" + stored + "\n");
    form.start();
    const TFillSettings expected{clRed, clTeal, kind};
    QCOMPARE(FillOf(*form), expected);
    QCOMPARE(form->Image1->Picture().size(), form->size());
    // The corner kinds spread their ramp over the outer size, frame included.
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(expected, form->Image1->size(), form->frameGeometry().size()));
}

// Loading goes top colour, bottom colour, kind, and stops at the first bad value. What was read
// before it stays, what follows is not read: Orientation=1 is stored in each row, yet the kind is
// still fkTopLeft, the one the form has before loading. With no Orientation key at all a start
// ends up with fkVertical instead.
void TestMainWindowStart::badStoredColourStopsStartUp_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<TFillSettings>("kept");
    QTest::newRow("bad top colour") << QByteArray("TopColor=clNoSuch\nBottomColor=clRed\nOrientation=1\n")
                                    << QStringLiteral("'clNoSuch' is not a valid integer value.")
                                    << TFillSettings{clAqua, clBlue, fkTopLeft};
    // The top colour was read before the error, so its red is kept while the bottom colour stays
    // at the default.
    QTest::newRow("bad bottom colour") << QByteArray("TopColor=clRed\nBottomColor=12ab\nOrientation=1\n")
                                       << QStringLiteral("'12ab' is not a valid integer value.")
                                       << TFillSettings{clRed, clBlue, fkTopLeft};
    // A message ending in a closing bracket gets no full stop: the bracket's
    // code is below the full stop's.
    const QByteArray longText = QByteArray("0123456789abcdef").repeated(6) + "-and-more";
    // The text is 16 * 6 = 96 characters plus the 9 of "-and-more", 105 in all, of which the
    // message shows the first 64.
    QTest::newRow("colour text too long to show whole")
        << "TopColor=" + longText + "\nOrientation=1\n"
        << QStringLiteral("'%1…' is not a valid integer value (cut to the first 64 of 105 characters)")
               .arg(QString::fromLatin1(longText.left(64)))
        << TFillSettings{clAqua, clBlue, fkTopLeft};
}

void TestMainWindowStart::badStoredColourStopsStartUp()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    QFETCH(TFillSettings, kept);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.sandbox.writeSettings(stored);
    SeenMessage error;
    // The box comes up during create(), so its answer has to be waiting already.
    AnswerMessageBox(error);
    form.create();
    QVERIFY(error.shown);
    QCOMPARE(error.title, QStringLiteral("Corvel"));
    QCOMPARE(error.text, message);
    QCOMPARE(error.icon, int(QMessageBox::Critical));
    QCOMPARE(error.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(FillOf(*form), kept);

    // The form survives the error and can be shown, but start-up paints no picture by itself.
    form.show();
    QTest::qWait(100);
    QVERIFY(!form->Image1->HasPicture());

    // Refresh still works after the failed start and paints with whatever fill was kept.
    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().size(), form->size());
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(kept, *form));
}

void TestMainWindowStart::firstPictureWaitsForTheSizeGivenLate_data()
{
    QTest::addColumn<bool>("sizeComes");
    QTest::newRow("tiled after it shows") << true;
    // As without a window manager: the picture comes after the wait.
    QTest::newRow("no size ever comes") << false;
}

// A tiling window manager shows the window at the size it was built with, and
// gives it its size after that.
void TestMainWindowStart::firstPictureWaitsForTheSizeGivenLate()
{
    QFETCH(bool, sizeComes);
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.create();
    // Undoes the maximized state the form would start in, so that the window comes up at its
    // designed size.
    form->setWindowState(Qt::WindowNoState);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.operator->()));
    QCOMPARE(form->size(), TForm1::DesignClientSize);
    // Has to be shorter than the time the form waits for a size; otherwise the picture would
    // already be there in the row where no size comes.
    QTest::qWait(50);
    QVERIFY(!form->Image1->HasPicture());

    const QSize given = sizeComes ? QSize(700, 520) : TForm1::DesignClientSize;
    if (sizeComes)
        form->resize(given);
    // In the row without a resize this waits until the form gives up waiting and paints at the
    // designed size.
    QTRY_VERIFY(form->Image1->HasPicture());
    const qint64 first = form->Image1->Picture().cacheKey();
    QCOMPARE(form->Image1->Picture().size(), given);
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));

    // Once started, a resize keeps the picture until Refresh.
    form->resize(600, 400);
    QTRY_COMPARE(form->size(), QSize(600, 400));
    QTest::qWait(50);
    QCOMPARE(form->Image1->Picture().cacheKey(), first);
}

void TestMainWindowStart::refreshFitsPictureToResizedWindow()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    const QImage first = form->Image1->Picture();

    // The window starts maximized and has to leave that state before it can be given a size of its
    // own.
    form->showNormal();
    form->resize(420, 300);
    QTRY_COMPARE(form->size(), QSize(420, 300));
    // A resize alone leaves the picture as it was; the control still covers
    // the client area.
    QCOMPARE(form->Image1->Picture(), first);
    QCOMPARE(form->Image1->geometry(), form->rect());

    form->N5->trigger();
    QCOMPARE(form->Image1->Picture().size(), QSize(420, 300));
    QCOMPARE(form->Image1->Picture(), ExpectedPicture(FillOf(*form), *form));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
}

void TestMainWindowStart::zeroHighClientAreaFails()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    // Orientation 0 is the vertical kind, whose colours change down the rows, so a height of 0
    // leaves it nothing to divide by.
    form.sandbox.writeSettings("TopColor=clRed\nOrientation=0\n");
    form.start();
    form->showNormal();
    form->resize(400, 0);
    QTRY_COMPARE(form->size(), QSize(400, 0));
    // Kept as a number, since Refresh replaces the picture even though it fails.
    const qint64 before = form->Image1->Picture().cacheKey();

    SeenMessage error;
    AnswerMessageBox(error);
    form->N5->trigger();
    QVERIFY(error.shown);
    QCOMPARE(error.text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(error.icon, int(QMessageBox::Critical));
    // The wait cursor must not be left behind when Refresh ends in an error.
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // The old picture is gone; the new one has no rows to paint.
    QVERIFY(form->Image1->Picture().cacheKey() != before);
    // The new picture takes the window's size before the ramp is computed, so it is the empty one
    // that stays after the error.
    QCOMPARE(form->Image1->Picture().height(), 0);
}

void TestMainWindowStart::closingIsNeverRefused()
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    // Starts out false, so the check passes only if the handler sets it.
    bool canClose = false;
    form->FormCloseQuery(canClose);
    QVERIFY(canClose);
    // After the direct call of the handler, this goes the way a user's close does, through the
    // window's close event.
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
}

// The desktop background's code and the libraries it needs come with its
// module, loaded at the first background set: starting the program loads
// none of them, nor the Wayland client library and RandR's, which only
// measuring the screens needs.
void TestMainWindowStart::loadsNoLibraryOfTheDesktopBackground()
{
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The dynamic loader lists every library the program loads, then stops.
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    // With the variable set, the loader resolves the libraries and exits before the program's own
    // code runs, so no window opens and no display is needed.
    loader.start(QStringLiteral(CORVEL_PROGRAM_PATH));
    QVERIFY(loader.waitForFinished(30000));
    const QByteArray libraries = loader.readAllStandardOutput();
    // Shows that the list is a real one: from a program that failed to start it would be empty,
    // and the checks below would pass for nothing.
    QVERIFY2(libraries.contains("libQt6Widgets.so"), libraries.constData());
    // The names carry no version suffix, so any version of a library is found.
    for (const char *library : {"corvel-wallpaper", "libQt6Network", "libgio-2.0", "libwayland-client",
                                "libxcb-randr", "libxcb-res"})
        QVERIFY2(!libraries.contains(library), library);
}

QTEST_MAIN(TestMainWindowStart)
#include "tst_mainwindow_start.moc"
