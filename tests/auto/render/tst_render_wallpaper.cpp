#include "testutil/ExpectedPicture.h"
#include "testutil/Sandbox.h"
#include "testutil/SessionBus.h"
#include "testutil/VirtualScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTest>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>

#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// corvel-render --set-wallpaper and --size screen, run as a user would, on a
// session bus and an X server of the test's own, with a stand-in desktop
// portal where a test needs one.
class TestRenderWallpaper : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot without the ending once per row that its _data partner adds, so every
    // row starts with new local objects.
    void portalAnswers_data();
    void portalAnswers();
    void chosenSizeNeedsNoDisplay();
    void failsWithNothingToTakeThePicture_data();
    void failsWithNothingToTakeThePicture();
    void misuse_data();
    void misuse();
    void sizeScreen_data();
    void sizeScreen();
    void missingModuleIsSaid_data();
    void missingModuleIsSaid();
    void hostilePeersEndInTime_data();
    void hostilePeersEndInTime();
};

namespace {

// Serves both as the size of the virtual screen and as the size of the picture expected from it.
// Width and height differ, so a picture with the two swapped fails.
const QSize Screen(640, 400);
// Has to agree with the text in writeStoredFill, where Orientation=3 stands for fkTopRight; change
// one and the other must follow.
const TFillSettings StoredFill{clRed, clLime, fkTopRight};

// The outcome of one run. A program that did not start, or was killed after the time limit, leaves
// all three at these defaults.
struct ToolRun {
    // A normal exit cannot give -1 on Unix, so a crash or a timeout never passes for a status that
    // a table expects.
    int exitCode = -1;
    QByteArray output;
    QString errors;
};

// Where the program may reach: no display, no bus and no Wayland unless
// given; the user's data folder in the sandbox. A session whose desktop has
// the stand-in as its own portal names the stand-in's folder in portals.
struct Reach {
    // Empty means that DISPLAY is left out of the environment altogether, which the program's
    // messages tell as "not set".
    QString display;
    QString bus = {};
    // Gives the sign of a Wayland session but no compositor: WAYLAND_DISPLAY is set while
    // XDG_RUNTIME_DIR, needed to find its socket, stays removed.
    bool wayland = false;
    QString portals = {};
    // Further variables as NAME=value. They are applied after portals and so can replace what it
    // set; of two entries for one name the later wins.
    QStringList more = {};
};

// An empty display gives a session that has a portal but no X server.
Reach portalSession(const QString &display, const PrivateSessionBus &bus)
{
    return Reach{display, bus.address(), false, bus.portalFiles()};
}

// The file name alone, since the module is copied under the same name beside the program and the
// messages about a missing module end with it.
const QString ModuleFile = QFileInfo(QStringLiteral(CORVEL_WALLPAPER_MODULE_PATH)).fileName();

// Runs a copy of corvel-render placed in the sandbox beside its Corvel.ini,
// with its desktop background module beside it.
ToolRun runTool(const Sandbox &sandbox, const QStringList &arguments, const Reach &reach)
{
    // The copies are made when the program is not there yet, whatever became of the module. A
    // second run in the same sandbox therefore does not bring back a module that
    // missingModuleIsSaid removed.
    const QString program = sandbox.path(QStringLiteral("corvel-render"));
    if (!QFile::exists(program)) {
        QFile::copy(QStringLiteral(CORVEL_RENDER_PATH), program);
        QFile::copy(QStringLiteral(CORVEL_WALLPAPER_MODULE_PATH), sandbox.path(ModuleFile));
    }
    // Starts from the tester's own environment, so that things like library paths keep working,
    // and then takes out what leads to a desktop.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this the program could reach the tester's real session and change its background,
    // and the rows that expect a variable to be "not set" would depend on where they run.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR",
                             "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "SWAYSOCK", "XDG_DESKTOP_PORTAL_DIR"})
        environment.remove(QString::fromLatin1(name));
    if (!reach.portals.isEmpty()) {
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), PrivateSessionBus::StandInDesktop);
        environment.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), reach.portals);
    }
    for (const QString &setting : reach.more)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    // Set after the extra variables, so none of them can move the data folder away from where
    // wallpaperFiles looks.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), sandbox.path(QStringLiteral("data")));
    if (!reach.display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), reach.display);
    if (!reach.bus.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), reach.bus);
    if (reach.wayland)
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative names on the command line, such as out.png, land in the sandbox.
    process.setWorkingDirectory(sandbox.path());
    process.start(program, arguments);
    ToolRun run;
    // The limit is well above the 20 seconds that the program grants a silent peer, so it ends a
    // hanging run without cutting off a slow one. After the kill, the second wait reaps the
    // process before the object goes.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() has no meaning, so the status is replaced by -1; the error text is
    // still read and shown by the comparison.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Must come before runTool. Tests that leave it out run without these stored colours.
void writeStoredFill(const Sandbox &sandbox)
{
    sandbox.writeSettings("TopColor=clRed\nBottomColor=clLime\nOrientation=3\n");
}

// Sorted by name, and empty when the folder was never made, so "no folder" and "no picture"
// compare alike.
QStringList wallpaperFiles(const Sandbox &sandbox)
{
    return QDir(sandbox.path(QStringLiteral("data/corvel"))).entryList(QDir::Files, QDir::Name);
}

// The first picture the portal recorded, or a null image when there is none or its content is not
// PNG. The conversion is needed because comparing two QImages takes in their pixel format as well
// as their pixels.
QImage received(const PrivateSessionBus &bus)
{
    QImageReader reader(QDir(bus.portalRecord()).filePath(QStringLiteral("picture-1.png")));
    if (reader.format() != "png")
        return QImage();
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The lines of the first request recorded. An empty list means that there is no such file to read:
// even an empty file would split into one empty line, so isEmpty() tells whether the portal was
// asked.
QList<QByteArray> request(const PrivateSessionBus &bus)
{
    QFile file(QDir(bus.portalRecord()).filePath(QStringLiteral("request-1.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

} // namespace

void TestRenderWallpaper::portalAnswers_data()
{
    // The answer goes to startPortal as it stands; the other two columns are what the program must
    // make of it.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    QTest::newRow("0: set") << "0" << 0 << QString();
    // Cancelling is the user's choice, so it prints nothing, yet has a status of its own by which
    // a script can tell it from success.
    QTest::newRow("1: cancelled, quietly, status 3") << "1" << 3 << QString();
    QTest::newRow("2: failed") << "2" << 1
        << "corvel-render: Cannot set the desktop background: the desktop portal answered that it could not set "
           "the picture (response 2)\n";
    // Here the method call itself fails, and the portal's own words follow the program's; in the
    // rows above the call is accepted and a response number comes later.
    QTest::newRow("the call refused") << "refuse" << 1
        << "corvel-render: Cannot set the desktop background: the desktop portal refused the picture: Wallpaper "
           "changes are not allowed\n";
}

// The picture and the request are checked in every row, since the portal records them even when it
// then refuses, fails or is cancelled.
void TestRenderWallpaper::portalAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    VirtualScreen screen(Screen);
    QVERIFY2(screen.isValid(), qPrintable(screen.error()));
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    QVERIFY(bus.startPortal(answer));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    writeStoredFill(sandbox);

    // Errors are compared before the status, so that a failing row shows the program's own words
    // first.
    const ToolRun run = runTool(sandbox, {QStringLiteral("--set-wallpaper")}, portalSession(screen.display(), bus));
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.output, QByteArray());
    // The stored fill at the screen's size, to be the background.
    const QImage sent = received(bus);
    // Checked ahead of the pixels so that a wrong size is reported as two sizes rather than as two
    // unequal images.
    QCOMPARE(sent.size(), Screen);
    QCOMPARE(sent, ExpectedPicture(StoredFill, Screen, Screen));
    const QList<QByteArray> lines = request(bus);
    // contains() compares whole lines, so "parent_window=" matches only when the parent is empty,
    // as it is for a program without a window.
    QVERIFY2(lines.contains("set-on=background"), lines.join('|').constData());
    QVERIFY2(lines.contains("parent_window="), lines.join('|').constData());
    // The background's file is kept only when it was set.
    QCOMPARE(wallpaperFiles(sandbox), exitCode == 0 ? QStringList{"wallpaper-1.png"} : QStringList());
    // The file kept in the data folder must hold the same pixels as the picture sent.
    if (exitCode == 0)
        QCOMPARE(QImage(sandbox.path(QStringLiteral("data/corvel/wallpaper-1.png"))).convertToFormat(QImage::Format_RGB32),
                 sent);
}

void TestRenderWallpaper::chosenSizeNeedsNoDisplay()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    QVERIFY(bus.startPortal(QStringLiteral("0")));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    writeStoredFill(sandbox);

    // With --size given, no display has to be asked. The options override the stored fill one by
    // one: bottom-left replaces top-right and clNavy replaces clRed, while clLime still comes from
    // the settings. The last argument of the expected picture, false, matches --no-frame.
    const ToolRun run =
        runTool(sandbox, {"--set-wallpaper", "--size", "300x200", "--kind", "bottom-left", "--top", "clNavy", "--no-frame"},
                portalSession(QString(), bus));
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(received(bus), ExpectedPicture(TFillSettings{clNavy, clLime, fkBottomLeft}, QSize(300, 200),
                                            QSize(300, 200), false));
}

namespace {

// The surroundings of one row; failsWithNothingToTakeThePicture turns each value into a Reach. The
// names ending in NotRunning set the desktop's name while nothing on the bus answers to it.
enum class Session {
    NoBus,
    BusWithoutPortal,
    BusWithoutPortalOnWayland,
    BusWithoutPortalBadDisplay,
    PortalNoDisplay,
    PortalUnanswered,
    PortalOfASecondName,
    PlasmaNamedNotRunning,
    GnomeNamedNotRunning,
    SwaySocketGone,
};

} // namespace

void TestRenderWallpaper::failsWithNothingToTakeThePicture_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errors");
    const QStringList set{QStringLiteral("--set-wallpaper")};
    // Only what the session gives a sign of is tried: the portal and the X
    // root window always, a desktop's own way once it is named or found.
    const QString unknown = QStringLiteral("corvel-render: Cannot set the desktop background: the desktop %1 offers "
                                           "no way that Corvel knows (tried: its desktop portal%2)\n");
    // Fills the place of the desktop's name when there is none.
    const QString unset = QStringLiteral("(XDG_CURRENT_DESKTOP is not set)");
    // Begins with a colon because it continues "its desktop portal", and ends with a semicolon so
    // that the next way tried can follow. The first row, having no bus, continues with " and bus:"
    // instead.
    const QString noBackend = QStringLiteral(": no backend made for it offers the wallpaper interface; ");
    const QString noDisplay = QStringLiteral("the X root window: there is no X display (DISPLAY is not set)");
    const QString onWayland = QStringLiteral("the X root window: the session runs on Wayland");
    QTest::newRow("no session bus, no X display") << Session::NoBus << set
        << unknown.arg(unset, " and bus: there is no session bus (DBUS_SESSION_BUS_ADDRESS is not set); " + noDisplay);
    QTest::newRow("no portal, no X display") << Session::BusWithoutPortal << set
                                             << unknown.arg(unset, noBackend + noDisplay);
    // The same bus as the row before, but on Wayland the X root window is ruled out for that
    // reason, not for want of DISPLAY.
    QTest::newRow("no portal, Wayland") << Session::BusWithoutPortalOnWayland << set
                                        << unknown.arg(unset, noBackend + onWayland);
    QTest::newRow("Plasma named but its shell not running, Wayland") << Session::PlasmaNamedNotRunning << set
        << unknown.arg("KDE", noBackend + "Plasma's shell: org.kde.plasmashell is not on the session bus; " + onWayland);
    QTest::newRow("GNOME named but neither its shell nor a session on the bus, Wayland")
        << Session::GnomeNamedNotRunning << set
        << unknown.arg("GNOME", noBackend + "GNOME's settings: none of org.gnome.Shell, org.gnome.SessionManager is "
                                            "on the session bus; " + onWayland);
    QTest::newRow("SWAYSOCK naming no socket, Wayland") << Session::SwaySocketGone << set
        << unknown.arg(unset, noBackend + "sway's IPC: SWAYSOCK names no running sway; " + onWayland);
    // A display that is named but cannot be opened is reported by itself, without the list of ways
    // tried.
    QTest::newRow("no portal, an X display that cannot be opened") << Session::BusWithoutPortalBadDisplay << set
        << "corvel-render: Cannot set the desktop background: the X display :9999 cannot be opened: it cannot be "
           "reached, or it refused the connection\n";
    // The portal would take a picture, but its size is unknown, so the run fails before anything
    // is sent.
    QTest::newRow("a portal, but no display for the screen's size") << Session::PortalNoDisplay << set
        << "corvel-render: Cannot set the desktop background: no X display, sway or Wayland compositor tells the "
           "screen's size here; give it with --size WxH\n";
    QTest::newRow("--size screen without a display") << Session::PortalNoDisplay
        << QStringList{"--size", "screen", "out.png"}
        << "corvel-render: the screen's size cannot be found out: no X display, sway or Wayland compositor tells the "
           "screen's size here; give it with --size WxH\n";
    QTest::newRow("a portal backend made for the desktop's second name only (Budgie:GNOME)")
        << Session::PortalOfASecondName << set
        << unknown.arg("Budgie:corvel-test", noBackend + "GNOME's settings: none of org.gnome.Shell, "
                                                         "org.gnome.SessionManager is on the session bus; " + noDisplay);
    // The size is given so that the run gets past the missing display and as far as waiting for
    // the portal.
    QTest::newRow("the portal leaves the request unanswered: a bounded wait") << Session::PortalUnanswered
        << QStringList{"--set-wallpaper", "--size", "40x30"}
        << "corvel-render: Cannot set the desktop background: the desktop gave no answer within 2 seconds; its "
           "dialog, if still open, no longer counts: an answer given there now changes nothing\n";
}

void TestRenderWallpaper::failsWithNothingToTakeThePicture()
{
    QFETCH(Session, session);
    QFETCH(QStringList, arguments);
    QFETCH(QString, errors);
    // Runs in every row, even for NoBus, which just leaves the address out of the Reach; the check
    // of request(bus) at the end needs it.
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    const bool portal = session == Session::PortalNoDisplay || session == Session::PortalUnanswered
                        || session == Session::PortalOfASecondName;
    if (portal)
        QVERIFY(bus.startPortal(session == Session::PortalUnanswered ? QStringLiteral("never") : QStringLiteral("0")));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    writeStoredFill(sandbox);
    Reach reach;
    if (session != Session::NoBus)
        reach.bus = bus.address();
    if (portal)
        reach.portals = bus.portalFiles();
    reach.wayland = session == Session::BusWithoutPortalOnWayland || session == Session::PlasmaNamedNotRunning
                    || session == Session::GnomeNamedNotRunning || session == Session::SwaySocketGone;
    // A display number at which no server is expected to listen.
    if (session == Session::BusWithoutPortalBadDisplay)
        reach.display = QStringLiteral(":9999");
    if (session == Session::PlasmaNamedNotRunning)
        reach.more << QStringLiteral("XDG_CURRENT_DESKTOP=KDE");
    // GNOME's portal backend may be installed: its folder is not looked in.
    if (session == Session::GnomeNamedNotRunning)
        reach.more << QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")
                   << QStringLiteral("XDG_DESKTOP_PORTAL_DIR=") + sandbox.path(QStringLiteral("no-portals"));
    // Nothing creates this path, so the variable is set but leads to no socket.
    if (session == Session::SwaySocketGone)
        reach.more << QStringLiteral("SWAYSOCK=") + sandbox.path(QStringLiteral("no-sway.sock"));
    if (session == Session::PortalOfASecondName)
        reach.more << QStringLiteral("XDG_CURRENT_DESKTOP=Budgie:") + PrivateSessionBus::StandInDesktop;
    // Shortens the program's wait; the expected message names the same 2 seconds.
    if (session == Session::PortalUnanswered)
        reach.more << QStringLiteral("CORVEL_PORTAL_WAIT=2");

    const ToolRun run = runTool(sandbox, arguments, reach);
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, 1);
    // Nothing left behind: no OUTPUT, no picture in the data folder, and
    // nothing sent unless the portal was asked.
    QCOMPARE(wallpaperFiles(sandbox), QStringList());
    QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out.png"))));
    // Compares two truths: the request must be missing in every row but PortalUnanswered. For
    // PortalNoDisplay this shows that a portal within reach was not asked.
    QCOMPARE(request(bus).isEmpty(), session != Session::PortalUnanswered);
}

void TestRenderWallpaper::misuse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errors");
    QTest::newRow("--set-wallpaper with OUTPUT") << QStringList{"--set-wallpaper", "out.png"}
        << "corvel-render: --set-wallpaper writes no OUTPUT, but out.png was given\n";
    QTest::newRow("--set-wallpaper with --outer") << QStringList{"--set-wallpaper", "--outer", "100x100"}
        << "corvel-render: --outer cannot be used with --set-wallpaper: the corner kinds spread over the screen\n";
    // The word screen is case-sensitive: with a capital letter it is read as a size and refused.
    QTest::newRow("--size neither WxH nor screen") << QStringList{"--set-wallpaper", "--size", "Screen"}
        << "corvel-render: --size: 'Screen' is not a size; write it as WIDTHxHEIGHT, for example 1920x1080\n";
}

void TestRenderWallpaper::misuse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errors);
    // The portal would answer with success, so a wrong command line that got through would show up
    // as a recorded request.
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    QVERIFY(bus.startPortal(QStringLiteral("0")));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    const ToolRun run = runTool(sandbox, arguments, portalSession(QString(), bus));
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.exitCode, 2);
    // No settings were written, so the two copied files are all that may be there: neither a
    // picture nor a data folder has been made.
    QCOMPARE(sandbox.entries(), (QStringList{"corvel-render", ModuleFile}));
    QVERIFY(request(bus).isEmpty());
}

void TestRenderWallpaper::sizeScreen_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The area over which the corner kinds spread; the picture itself has the screen's size in
    // both rows.
    QTest::addColumn<QSize>("outer");
    QTest::newRow("the corner kinds spread over the screen") << QStringList{"--size", "screen", "out.png"} << Screen;
    QTest::newRow("--outer still its own") << QStringList{"--outer", "900x700", "--size", "screen", "out.png"}
                                           << QSize(900, 700);
}

void TestRenderWallpaper::sizeScreen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, outer);
    VirtualScreen screen(Screen);
    QVERIFY2(screen.isValid(), qPrintable(screen.error()));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    writeStoredFill(sandbox);
    // No bus is given: finding the screen's size works with the X display alone.
    const ToolRun run = runTool(sandbox, arguments, Reach{screen.display(), QString()});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    const QImage picture = QImage(sandbox.path(QStringLiteral("out.png"))).convertToFormat(QImage::Format_RGB32);
    // In the --outer row this is a 640x400 picture whose fill is worked out over 900x700.
    QCOMPARE(picture, ExpectedPicture(StoredFill, Screen, outer));
    QVERIFY(wallpaperFiles(sandbox).isEmpty());
}

void TestRenderWallpaper::missingModuleIsSaid_data()
{
    // Both ways of needing the screen must end in the same message.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--set-wallpaper") << QStringList{QStringLiteral("--set-wallpaper")};
    QTest::newRow("--size screen") << QStringList{"--size", "screen", "out.png"};
}

void TestRenderWallpaper::missingModuleIsSaid()
{
    // A copy of the program without its module still writes pictures, and
    // says what is missing for the screen.
    QFETCH(QStringList, arguments);
    VirtualScreen screen(Screen);
    QVERIFY2(screen.isValid(), qPrintable(screen.error()));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    // This run puts the program and its module into the sandbox; the module has to be there before
    // it can be removed.
    QCOMPARE(runTool(sandbox, {"--size", "4x4", "picture.bmp"}, Reach{screen.display()}).exitCode, 0);
    QVERIFY(QFile::remove(sandbox.path(ModuleFile)));

    const ToolRun run = runTool(sandbox, arguments, Reach{screen.display()});
    QCOMPARE(run.exitCode, 1);
    // The first place is known exactly, beside the program. The second depends on the build, so
    // its folder is left open and just the file name at the end is checked.
    const QString expected = QStringLiteral("corvel-render: Cannot load the desktop background's module: it is "
                                            "neither at %1 nor at ");
    QVERIFY2(run.errors.startsWith(expected.arg(sandbox.path(ModuleFile))) && run.errors.endsWith(ModuleFile + u'\n'),
             qPrintable(run.errors));
    QVERIFY(!QFile::exists(sandbox.path(QStringLiteral("out.png"))));
    QCOMPARE(wallpaperFiles(sandbox), QStringList());
}

namespace {

// How the other side misbehaves in a row; PromptSway is the well-behaved counterpart, there to
// show that the limits do not turn away a good answer.
enum class Hostile {
    SilentBus,
    SilentPlasma,
    SilentXfconf,
    TricklingSway,
    OversizedSway,
    CutSway,
    PromptSway,
    ZeroPortalFile,
    PipePortalFile,
    HugePortalFile,
};

// Owns names on a bus and takes every call to them without ever answering,
// as a desktop's service that hangs.
class SilentService : public QDBusVirtualObject {
public:
    // Uses a connection of its own under a fixed name, so one object can exist at a time.
    SilentService(const QString &address, const QStringList &names)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("silent service")))
    {
        // With SubPath at the root, calls to any object path arrive here. This is done before the
        // names are taken, so that no caller finds a name with nothing behind it.
        m_ready = m_bus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
        for (const QString &name : names)
            m_ready = m_ready && m_bus.registerService(name);
    }
    // Frees the connection's name. Otherwise the next object would be given this old connection,
    // which leads to an earlier row's bus.
    ~SilentService() override { QDBusConnection::disconnectFromBus(m_bus.name()); }
    bool ready() const { return m_ready; }

    QString introspect(const QString &) const override { return QString(); }
    // True tells Qt that the message was dealt with, so Qt sends no error reply and the caller is
    // left waiting; false would answer it at once.
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }

private:
    QDBusConnection m_bus;
    bool m_ready = false;
};

// Runs a peer of hostile_peer's at socket, until the object ends.
class HostilePeer {
public:
    HostilePeer(const QString &mode, const QString &socket)
    {
        m_process.start(QStringLiteral(CORVEL_HOSTILE_PEER_PATH), {mode, socket});
        // Waits until the peer reports itself, for up to 10 seconds. Without this the program
        // could look for the socket before it exists and fail for another reason than the row is
        // about.
        m_process.waitForReadyRead(10000);
        m_ready = m_process.readLine().trimmed() == "ready";
    }
    ~HostilePeer()
    {
        // The peer does not have to end by itself, so it is killed, then waited for, so that it is
        // gone before the sandbox with its socket is removed.
        m_process.kill();
        m_process.waitForFinished();
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

// The largest resident size of any child this test has waited for, in bytes.
qint64 childrenPeakBytes()
{
    // Linux gives ru_maxrss in kilobytes, hence the factor: 204800 becomes 209715200 bytes, which
    // is 200 MiB. The figure is a maximum over the whole test process and is not reset between
    // rows, so one greedy child also fails the rows after it.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

void TestRenderWallpaper::hostilePeersEndInTime_data()
{
    QTest::addColumn<Hostile>("peer");
    QTest::addColumn<QString>("errors");
    const QString start = QStringLiteral("corvel-render: Cannot set the desktop background: ");
    const QString noPortal = start + QStringLiteral("the desktop corvel-test offers no way that Corvel knows (tried: "
                                                    "its desktop portal: no backend made for it offers the wallpaper "
                                                    "interface; the X root window: there is no X display (DISPLAY "
                                                    "is not set))\n");
    // The {socket} in these texts is replaced in the test, as the sandbox's path is not known
    // until then.
    QTest::newRow("a session bus that accepts and never answers") << Hostile::SilentBus
        << start + QStringLiteral("the desktop (XDG_CURRENT_DESKTOP is not set) offers no way that Corvel knows "
                                  "(tried: its desktop portal and bus: the session bus at unix:path={socket} gave "
                                  "no answer within 20 seconds; the X root window: there is no X display (DISPLAY is "
                                  "not set))\n");
    QTest::newRow("Plasma's shell taking its script and never answering") << Hostile::SilentPlasma
        << start + QStringLiteral("Plasma's shell did not take the wallpaper script: org.kde.plasmashell gave no "
                                  "answer within 20 seconds\n");
    QTest::newRow("xfconf taking every call and never answering") << Hostile::SilentXfconf
        << start + QStringLiteral("xfconf did not do GetAllProperties: org.xfce.Xfconf gave no answer within 20 "
                                  "seconds\n");
    // Bytes keep coming, so a limit that began anew with each byte would not run out; the 20
    // seconds have to cover the whole answer.
    QTest::newRow("sway's socket answering a byte every 5 s") << Hostile::TricklingSway
        << start + QStringLiteral("sway's IPC socket {socket} gave no answer within 20 seconds\n");
    // The announced length is 16 short of 2 to the power of 32, against a limit of 4 MiB (4 x 1024
    // x 1024), and is turned down on the announcement alone.
    QTest::newRow("sway's answer announcing 4 GiB") << Hostile::OversizedSway
        << start + QStringLiteral("sway's IPC socket {socket} announced an answer of 4294967280 bytes; more than "
                                  "4194304 is not read\n");
    QTest::newRow("sway's answer cut off by a closed connection") << Hostile::CutSway
        << start + QStringLiteral("sway's IPC socket {socket} gave no whole answer: the connection was closed\n");
    QTest::newRow("sway's answer at once, in one piece: set") << Hostile::PromptSway << QString();
    // The three file rows expect the same text as a folder without a usable backend: the file is
    // passed over instead of being read to its end or waited for.
    QTest::newRow("a .portal file that is /dev/zero") << Hostile::ZeroPortalFile << noPortal;
    QTest::newRow("a .portal file that is a pipe nobody writes") << Hostile::PipePortalFile << noPortal;
    QTest::newRow("a .portal file of 1 GiB") << Hostile::HugePortalFile << noPortal;
}

void TestRenderWallpaper::hostilePeersEndInTime()
{
    // Each ends within 30 s, having read little, and says which peer failed;
    // a peer that answers at once is heard.
    QFETCH(Hostile, peer);
    QFETCH(QString, errors);
    PrivateSessionBus bus;
    QVERIFY2(bus.isValid(), qPrintable(bus.error()));
    Sandbox sandbox;
    QVERIFY(sandbox.isValid());
    writeStoredFill(sandbox);
    const QString socket = sandbox.path(QStringLiteral("peer.socket"));
    // Filled in by the rows that need them. Declared after the bus and the sandbox, they are
    // destroyed before them, so no peer outlives the bus or folder it uses.
    std::optional<HostilePeer> hostile;
    std::optional<SilentService> silent;
    Reach reach;
    reach.more << QStringLiteral("XDG_CURRENT_DESKTOP=") + PrivateSessionBus::StandInDesktop;
    switch (peer) {
    case Hostile::SilentBus:
        hostile.emplace(QStringLiteral("silent"), socket);
        reach.bus = QStringLiteral("unix:path=") + socket;
        // Drops the desktop's name set above, since this row expects XDG_CURRENT_DESKTOP to be not
        // set.
        reach.more.clear();
        break;
    case Hostile::SilentPlasma:
    case Hostile::SilentXfconf:
        reach.bus = bus.address();
        reach.more << (peer == Hostile::SilentPlasma ? QStringLiteral("XDG_CURRENT_DESKTOP=KDE")
                                                     : QStringLiteral("XDG_CURRENT_DESKTOP=XFCE"));
        // Xfce needs two names: xfdesktop on the bus and Xfconf to take the calls, which is the
        // one the expected message blames.
        silent.emplace(bus.address(), peer == Hostile::SilentPlasma
                                          ? QStringList{"org.kde.plasmashell"}
                                          : QStringList{"org.xfce.xfdesktop", "org.xfce.Xfconf"});
        QVERIFY(silent->ready());
        break;
    case Hostile::TricklingSway:
    case Hostile::OversizedSway:
    case Hostile::CutSway:
    case Hostile::PromptSway:
        // The second argument is the socket's path, which SWAYSOCK then names. No bus is given in
        // these rows.
        hostile.emplace(peer == Hostile::TricklingSway   ? QStringLiteral("trickle")
                        : peer == Hostile::OversizedSway ? QStringLiteral("oversized")
                        : peer == Hostile::CutSway       ? QStringLiteral("cut")
                                                         : QStringLiteral("prompt"),
                        socket);
        reach.more << QStringLiteral("SWAYSOCK=") + socket;
        break;
    case Hostile::ZeroPortalFile:
    case Hostile::PipePortalFile:
    case Hostile::HugePortalFile: {
        reach.bus = bus.address();
        const QString portals = sandbox.path(QStringLiteral("portals"));
        QVERIFY(QDir().mkpath(portals));
        const QString file = portals + QStringLiteral("/hostile.portal");
        // The link never reaches an end, and opening the pipe for reading would block as long as
        // nobody writes. The large file is first created by opening it and then stretched to 2 to
        // the power of 30 bytes, without that much data being written.
        if (peer == Hostile::ZeroPortalFile)
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        else if (peer == Hostile::PipePortalFile)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QFile(file).open(QIODevice::WriteOnly) && QFile(file).resize(qint64(1) << 30));
        reach.more << QStringLiteral("XDG_DESKTOP_PORTAL_DIR=") + portals;
        break;
    }
    }
    if (hostile)
        QVERIFY(hostile->ready());

    // Started once the peer is ready, so its start-up does not count against the program.
    QElapsedTimer elapsed;
    elapsed.start();
    const ToolRun run = runTool(sandbox, {QStringLiteral("--set-wallpaper"), QStringLiteral("--size"),
                                          QStringLiteral("40x30")},
                                reach);
    // Leaves 10 seconds above the program's own limit of 20; two such waits one after the other
    // would already be too long.
    QVERIFY2(elapsed.elapsed() < 30000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(run.errors, QString(errors).replace(QStringLiteral("{socket}"), socket));
    QCOMPARE(run.exitCode, errors.isEmpty() ? 0 : 1);
    // Reading the 1 GiB file whole into memory, or making room for the announced 4 GiB, would go
    // far beyond these 200 MiB.
    QVERIFY2(childrenPeakBytes() < qint64(200) << 20, qPrintable(QString::number(childrenPeakBytes())));
    // sway tells nothing of what it shows: a picture handed to it stays,
    // since it may show it.
    const bool handedToSway =
        peer == Hostile::TricklingSway || peer == Hostile::OversizedSway || peer == Hostile::CutSway;
    // One picture is expected after success and after the three failures in which sway was already
    // reached; the other failures must leave the folder empty.
    QCOMPARE(wallpaperFiles(sandbox),
             errors.isEmpty() || handedToSway ? QStringList{"wallpaper-1.png"} : QStringList());
}

// The guiless main creates a QCoreApplication, so the test process itself needs no display. The
// moc file is included because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestRenderWallpaper)
#include "tst_render_wallpaper.moc"
