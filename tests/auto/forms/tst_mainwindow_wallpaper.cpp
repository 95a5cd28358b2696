#include "FormUnderTest.h"
#include "widgets/Application.h"
#include "widgets/Image.h"
#include "testutil/ExpectedPicture.h"
#include "testutil/ModalAnswer.h"
#include "testutil/ScopedVariable.h"
#include "testutil/SessionBus.h"
#include "testutil/VirtualScreen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <optional>

// "Сделать обоями рабочего стола": the picture at the screen's size handed to
// a stand-in desktop portal on a session bus of the test's own, and what the
// window tells the user after each of the portal's answers.
class TestMainWindowWallpaper : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after each test row, also after one that failed and returned early.
    void cleanup();

    void portalAnswers_data();
    void portalAnswers();
    void nothingToTakeThePicture_data();
    void nothingToTakeThePicture();
    void unansweredRequestsEndAndKeepTheirFiles();
    void closingTheWindowEndsAWaitingRequest();
    void closingOnAFrozenBusEndsTheProgram_data();
    void closingOnAFrozenBusEndsTheProgram();
    void quickSetsOnTheRootWindowLeaveOnePixmap();
};

namespace {

const QByteArray PreviousWallpaper = "the previous background's file";

// The test's own session, reaching no real desktop: the given bus, whose
// stand-in portal is the desktop's own, no X display, no Wayland, and data
// and runtime folders in the sandbox.
struct PrivateSession {
    PrivateSession(const Sandbox &sandbox, const PrivateSessionBus &privateBus)
        : data("XDG_DATA_HOME", sandbox.path(QStringLiteral("data"))),
          runtime("XDG_RUNTIME_DIR", sandbox.path(QStringLiteral("runtime"))),
          bus("DBUS_SESSION_BUS_ADDRESS", privateBus.address()),
          portals("XDG_DESKTOP_PORTAL_DIR", privateBus.portalFiles())
    {
    }
    QString dataDir(const Sandbox &sandbox) const { return sandbox.path(QStringLiteral("data/corvel")); }

    ScopedVariable data;
    ScopedVariable runtime;
    ScopedVariable bus;
    ScopedVariable portals;
    ScopedVariable desktop{"XDG_CURRENT_DESKTOP", PrivateSessionBus::StandInDesktop};
    ScopedVariable sway{"SWAYSOCK", ScopedVariable::Unset};
    // Qt connected to its display when the application object was built, so the test's own windows
    // still show with the display variables unset.
    ScopedVariable display{"DISPLAY", ScopedVariable::Unset};
    ScopedVariable wayland{"WAYLAND_DISPLAY", ScopedVariable::Unset};
    ScopedVariable sessionType{"XDG_SESSION_TYPE", ScopedVariable::Unset};
};

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover temporary file would be noticed. A folder that
    // does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QSize primaryScreenInDevicePixels()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The product is taken in floating point and rounded at the end: 853 x 533 units at a ratio of
    // 1.5 give 1279.5 x 799.5, hence 1280 x 800.
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

} // namespace

void TestMainWindowWallpaper::initTestCase()
{
    TApplication::SetTitle(QStringLiteral("Corvel"));
}

void TestMainWindowWallpaper::cleanup()
{
    // The answers write into lists local to the tests; one left pending would reach a list that no
    // longer exists.
    CancelPendingAnswers();
}

void TestMainWindowWallpaper::portalAnswers_data()
{
    // A row with set false and an empty error is the user's own cancelling, after which no message
    // may appear.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("error");
    QTest::newRow("0: set, and Готово") << "0" << true << QString();
    QTest::newRow("1: cancelled, quietly") << "1" << false << QString();
    QTest::newRow("2: failed") << "2" << false
        << "Не удалось сделать рисунок обоями рабочего стола: the desktop portal answered that it could not set the "
           "picture (response 2)";
    QTest::newRow("the call refused") << "refuse" << false
        << "Не удалось сделать рисунок обоями рабочего стола: the desktop portal refused the picture: Wallpaper "
           "changes are not allowed.";
}

void TestMainWindowWallpaper::portalAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, set);
    QFETCH(QString, error);
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    QVERIFY(bus.startPortal(answer));
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    const PrivateSession session(form.sandbox, bus);
    const QString dataDir = session.dataDir(form.sandbox);
    QVERIFY(QDir().mkpath(dataDir));
    // A file numbered 1 is already there, so the new picture has to be saved as number 2.
    QFile previous(dataDir + QStringLiteral("/wallpaper-1.png"));
    QVERIFY(previous.open(QIODevice::WriteOnly) && previous.write(PreviousWallpaper) > 0);
    previous.close();
    form.sandbox.writeSettings("TopColor=clYellow\nBottomColor=clPurple\nOrientation=5\n");
    form.start();
    // The picture for the screen is made apart from the one in the window, whose cache key must
    // not change.
    const qint64 picture = form->Image1->Picture().cacheKey();

    QList<SeenMessage> shown;
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    form->N10->trigger();
    // The window goes on while the desktop answers: the request has ended
    // when the cursor is back, and it tells its answer on the way.
    QCOMPARE(form->cursor().shape(), Qt::WaitCursor);
    QTRY_COMPARE(form->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(shown.size(), set || !error.isEmpty() ? 1 : 0);
    if (set) {
        QCOMPARE(shown[0].text, QStringLiteral("Готово ..."));
        QCOMPARE(shown[0].icon, int(QMessageBox::NoIcon));
    } else if (!error.isEmpty()) {
        QCOMPARE(shown[0].text, error);
        QCOMPARE(shown[0].icon, int(QMessageBox::Critical));
    }
    QCOMPARE(form->Image1->Picture().cacheKey(), picture);

    // The portal got the picture at the primary screen's size, to be the
    // background, whatever it answered.
    const QDir record(bus.portalRecord());
    QCOMPARE(filesIn(record.path()), (QStringList{"picture-1.png", "request-1.txt"}));
    QFile request(record.filePath(QStringLiteral("request-1.txt")));
    QVERIFY(request.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = request.readAll().split('\n');
    QVERIFY2(lines.contains("set-on=background"), lines.join('|').constData());
    QVERIFY2(lines.contains("show-preview=false"), lines.join('|').constData());
    QImageReader reader(record.filePath(QStringLiteral("picture-1.png")));
    QCOMPARE(reader.format(), QByteArray("png"));
    // QImage treats images of different pixel formats as unequal, and a PNG may be read in another
    // format than the one expected.
    const QImage sent = reader.read().convertToFormat(QImage::Format_RGB32);
    const QSize screen = primaryScreenInDevicePixels();
    QCOMPARE(sent.size(), screen);
    // The screen serves as both picture size and outer size: unlike in the window, no frame adds
    // to the ramp of a corner kind.
    QCOMPARE(sent, ExpectedPicture(FillOf(*form), screen, screen));

    // The background's file replaces the previous one only once it is set.
    if (set) {
        QCOMPARE(filesIn(dataDir), QStringList{"wallpaper-2.png"});
        QImage kept(dataDir + QStringLiteral("/wallpaper-2.png"));
        QCOMPARE(kept.convertToFormat(QImage::Format_RGB32), sent);
    } else {
        QCOMPARE(filesIn(dataDir), QStringList{"wallpaper-1.png"});
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), PreviousWallpaper);
    }
}

namespace {

// PortalAndX11 leaves the session without a taker, AllButWayland adds a Wayland display to that,
// and DataFolder has a working portal but no place to save the picture.
enum class Missing { PortalAndX11, AllButWayland, DataFolder };

} // namespace

void TestMainWindowWallpaper::nothingToTakeThePicture_data()
{
    QTest::addColumn<Missing>("missing");
    QTest::addColumn<QString>("error");
    const QString unknown = QStringLiteral("Программа не умеет менять обои на рабочем столе corvel-test. "
                                           "Испробовано: its desktop portal: no backend made for it offers the "
                                           "wallpaper interface; the X root window: %1");
    QTest::newRow("no portal, no X display") << Missing::PortalAndX11
        << unknown.arg("there is no X display (DISPLAY is not set)");
    QTest::newRow("no portal on Wayland") << Missing::AllButWayland << unknown.arg("the session runs on Wayland.");
    QTest::newRow("the data folder cannot be made") << Missing::DataFolder
        << "Не удалось сделать рисунок обоями рабочего стола: the picture could not be saved: Cannot create file "
           "{sandbox}data/corvel/wallpaper-1.png.";
}

void TestMainWindowWallpaper::nothingToTakeThePicture()
{
    QFETCH(Missing, missing);
    QFETCH(QString, error);
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    // The portal would accept the picture, so the failure expected in this row has to come from
    // saving it.
    if (missing == Missing::DataFolder)
        QVERIFY(bus.startPortal(QStringLiteral("0")));
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    const PrivateSession session(form.sandbox, bus);
    // Optional because one row alone needs it. It is destroyed before session, so the variable
    // goes back to unset first and then to its value before the test.
    std::optional<ScopedVariable> wayland;
    if (missing == Missing::AllButWayland)
        wayland.emplace("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    // A file where the data folder belongs.
    if (missing == Missing::DataFolder)
        form.sandbox.writeFile(QStringLiteral("data"), "in the way");
    form.start();
    // Taken after the start, so that files made while starting would not count as left behind.
    const QStringList before = form.sandbox.entries();

    QList<SeenMessage> shown;
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    form->N10->trigger();
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QString(error).replace(QStringLiteral("{sandbox}"), form.sandbox.path()));
    QCOMPARE(shown[0].icon, int(QMessageBox::Critical));
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // Nothing left behind.
    QCOMPARE(form.sandbox.entries(), before);
    // The portal must not have been asked: saving comes first, and its failure ends the request.
    QVERIFY(filesIn(bus.portalRecord()).isEmpty());
}

void TestMainWindowWallpaper::unansweredRequestsEndAndKeepTheirFiles()
{
    // A portal that never answers, as the frontend never does once its access
    // dialog is left open; a second request made from the menu meanwhile.
    const ScopedVariable wait("CORVEL_PORTAL_WAIT", QStringLiteral("5"));
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    QVERIFY(bus.startPortal(QStringLiteral("never")));
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    const PrivateSession session(form.sandbox, bus);
    const QString dataDir = session.dataDir(form.sandbox);
    form.start();
    const QDir record(bus.portalRecord());

    QList<SeenMessage> shown;
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    form->N10->trigger();
    QTRY_VERIFY(QFileInfo::exists(record.filePath(QStringLiteral("picture-1.png"))));
    // The window goes on while the first request waits.
    form->N5->trigger();
    const bool refreshedMeanwhile = shown.isEmpty();
    form->N10->trigger();
    QTRY_VERIFY(QFileInfo::exists(record.filePath(QStringLiteral("picture-2.png"))));
    const QStringList whileBothWait = filesIn(dataDir);
    QByteArray firstFileWhileSecondWaits;
    QFile first(dataDir + QStringLiteral("/wallpaper-1.png"));
    if (first.open(QIODevice::ReadOnly))
        firstFileWhileSecondWaits = first.readAll();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 20000);
    QVERIFY(refreshedMeanwhile);
    // Each request has a file of its own, untouched by the other, and says
    // that it waits by the lock file beside it.
    QCOMPARE(whileBothWait, (QStringList{".wallpaper-1.png.lock", ".wallpaper-2.png.lock", "wallpaper-1.png",
                                         "wallpaper-2.png"}));
    QFile sent(record.filePath(QStringLiteral("picture-1.png")));
    QVERIFY(sent.open(QIODevice::ReadOnly));
    QCOMPARE(firstFileWhileSecondWaits, sent.readAll());
    const QString noAnswer = QStringLiteral("Рабочий стол не ответил за 5 с, обои не изменены. Если его окно с "
                                            "вопросом ещё открыто, ответ в нём уже ничего не изменит.");
    for (const SeenMessage &message : shown) {
        QCOMPARE(message.text, noAnswer);
        QCOMPARE(message.icon, int(QMessageBox::Critical));
    }
    QCOMPARE(form->cursor().shape(), Qt::ArrowCursor);
    // Nothing left behind.
    QCOMPARE(filesIn(dataDir), QStringList());
}

namespace {

// A portal that never answers, on a bus of the test's own, and a data folder
// that outlives the window's own sandbox.
struct UnansweredPortal {
    bool start()
    {
        if (!bus.isValid() || !bus.startPortal(QStringLiteral("never")) || !home.isValid())
            return false;
        session.emplace(home, bus);
        dataDir = session->dataDir(home);
        return true;
    }

    PrivateSessionBus bus;
    const Sandbox home;
    std::optional<PrivateSession> session;
    QString dataDir;
};

} // namespace

void TestMainWindowWallpaper::closingTheWindowEndsAWaitingRequest()
{
    // The whole 30 seconds to wait, unless the window ends the request.
    UnansweredPortal portal;
    QVERIFY2(portal.start(), qPrintable(portal.bus.error()));
    const PrivateSessionBus &bus = portal.bus;
    const QString &dataDir = portal.dataDir;
    QList<SeenMessage> shown;
    QElapsedTimer closing;
    {
        FormUnderTest form;
        QVERIFY(form.sandbox.isValid());
        form.start();
        AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
        form->N10->trigger();
        QTRY_VERIFY(QFileInfo::exists(QDir(bus.portalRecord()).filePath(QStringLiteral("picture-1.png"))));
        QCOMPARE(filesIn(dataDir), (QStringList{".wallpaper-1.png.lock", "wallpaper-1.png"}));
        closing.start();
    }
    QVERIFY2(closing.elapsed() < 10000, qPrintable(QString::number(closing.elapsed())));
    QCOMPARE(filesIn(dataDir), QStringList());
    QTest::qWait(100);
    QVERIFY(shown.isEmpty());
}

namespace {

enum class Frozen { WhileTheAnswerIsAwaited, BeforeTheRequest };

// Where the program of closingOnAFrozenBusEndsTheProgram, run as a process of
// its own, and the test that runs it tell each other how far they are.
const char *const ChildFolderVariable = "CORVEL_TEST_FROZEN_BUS_CHILD";
const QString Requested = QStringLiteral("requested");
const QString CloseNow = QStringLiteral("close");

// The program's side: a request made from the menu, then, once told,
// "Закрыть программу", and the process ends as the program's does.
void runTheProgram(const QDir &folder)
{
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    form.start();
    form->N10->trigger();
    QVERIFY(QFile(folder.filePath(Requested)).open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.filePath(CloseNow)), 60000);
    form->N3->trigger();
    // The abandoned request tells nothing.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget *window) { return qobject_cast<const QMessageBox *>(window); }));
}

} // namespace

void TestMainWindowWallpaper::closingOnAFrozenBusEndsTheProgram_data()
{
    QTest::addColumn<Frozen>("frozen");
    QTest::newRow("the bus frozen while the portal's answer is awaited") << Frozen::WhileTheAnswerIsAwaited;
    QTest::newRow("the bus frozen before the request") << Frozen::BeforeTheRequest;
}

void TestMainWindowWallpaper::closingOnAFrozenBusEndsTheProgram()
{
    // A real dbus-daemon stopped with SIGSTOP: it takes connections and
    // answers nothing. The program, closed then, ends within 10 s, statics
    // and all, and leaves no picture behind.
    if (qEnvironmentVariableIsSet(ChildFolderVariable)) {
        runTheProgram(QDir(qEnvironmentVariable(ChildFolderVariable)));
        return;
    }
    QFETCH(Frozen, frozen);
    UnansweredPortal portal;
    QVERIFY2(portal.start(), qPrintable(portal.bus.error()));
    PrivateSessionBus &bus = portal.bus;
    const QDir folder(portal.home.path());
    const ScopedVariable child(ChildFolderVariable, folder.path());
    if (frozen == Frozen::BeforeTheRequest)
        QVERIFY(bus.setFrozen(true));

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("closingOnAFrozenBusEndsTheProgram:") + QString::fromLatin1(QTest::currentDataTag())});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.filePath(Requested)), 60000);
    if (frozen == Frozen::WhileTheAnswerIsAwaited) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(bus.portalRecord()).filePath(QStringLiteral("picture-1.png"))),
                                 20000);
        QVERIFY(bus.setFrozen(true));
    } else {
        // Well into the request's first exchange with the bus.
        QTest::qWait(1000);
    }
    QElapsedTimer closing;
    closing.start();
    QVERIFY(QFile(folder.filePath(CloseNow)).open(QIODevice::WriteOnly));
    const bool ended = program.waitForFinished(30000);
    const qint64 took = closing.elapsed();
    if (!ended)
        program.kill();
    QVERIFY2(ended && took < 10000, qPrintable(QStringLiteral("ended: %1, after %2 ms").arg(ended).arg(took)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(filesIn(portal.dataDir), QStringList());
}

namespace {

// How many clients the X server on display keeps after they ended, holding
// pixmaps: the keepers of published backgrounds, as xrestop lists them (no
// name, some pixmaps); -1 when xrestop cannot say.
int keptClients(const QString &display)
{
    QProcess xrestop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xrestop.setProcessEnvironment(environment);
    xrestop.start(QStringLiteral("xrestop"), {QStringLiteral("-b"), QStringLiteral("-m"), QStringLiteral("1")});
    if (!xrestop.waitForFinished(30000) || xrestop.exitCode() != 0)
        return -1;
    int kept = 0;
    bool unnamed = false;
    for (const QByteArray &line : xrestop.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty() && std::isdigit(static_cast<unsigned char>(line[0])))
            unnamed = line.contains("<unknown>");
        const QList<QByteArray> words = line.simplified().split(' ');
        if (unnamed && words.size() == 3 && words[0] == "pixmaps" && words[2].toInt() > 0)
            ++kept;
    }
    return kept;
}

} // namespace

// Twenty sets from the menu in a row on the root window of an X server of
// the test's own, with no desktop: each request runs beside the others and
// says "Готово ...", and the server keeps one background's pixmaps, not one
// for each. The next set leaves one picture in the data folder.
void TestMainWindowWallpaper::quickSetsOnTheRootWindowLeaveOnePixmap()
{
    constexpr int Sets = 20;
    const VirtualScreen screen(QSize(1920, 1200));
    QVERIFY2(screen.isValid(), qPrintable(screen.error()));
    FormUnderTest form;
    QVERIFY(form.sandbox.isValid());
    const QString dataDir = form.sandbox.path(QStringLiteral("data/corvel"));
    const ScopedVariable data("XDG_DATA_HOME", form.sandbox.path(QStringLiteral("data")));
    const ScopedVariable runtime("XDG_RUNTIME_DIR", form.sandbox.path(QStringLiteral("runtime")));
    const ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + form.sandbox.path(QStringLiteral("no-bus")));
    const ScopedVariable display("DISPLAY", screen.display());
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", ScopedVariable::Unset);
    const ScopedVariable sway("SWAYSOCK", ScopedVariable::Unset);
    const ScopedVariable wayland("WAYLAND_DISPLAY", ScopedVariable::Unset);
    const ScopedVariable sessionType("XDG_SESSION_TYPE", ScopedVariable::Unset);
    // A client that stays, as a window manager does: the server resets, and
    // forgets every background, when its last client ends.
    QProcess bystander;
    bystander.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-spy")});
    QVERIFY(bystander.waitForStarted(20000));
    form.sandbox.writeSettings("TopColor=clYellow\nBottomColor=clNavy\nOrientation=3\n");
    form.start();

    QList<SeenMessage> shown;
    AnswerEveryMessageBox(shown, QStringLiteral("Corvel"));
    for (int i = 0; i < Sets; ++i)
        form->N10->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), Sets, 120000);
    for (const SeenMessage &message : std::as_const(shown))
        QCOMPARE(message.text, QStringLiteral("Готово ..."));
    QCOMPARE(keptClients(screen.display()), 1);

    form->N10->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), Sets + 1, 60000);
    QCOMPARE(shown.last().text, QStringLiteral("Готово ..."));
    QCOMPARE(keptClients(screen.display()), 1);
    const QStringList left = filesIn(dataDir);
    QCOMPARE(left.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^wallpaper-[0-9]+\\.png$")).match(left[0]).hasMatch(),
             qPrintable(left[0]));
    bystander.kill();
    bystander.waitForFinished(5000);
}

QTEST_MAIN(TestMainWindowWallpaper)
#include "tst_mainwindow_wallpaper.moc"
