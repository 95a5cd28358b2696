/*
 * Runs the built program as a child process and checks how it ends and what it prints. Each row of
 * withoutWindow_data gives an environment, arguments and the expected results; withoutWindow
 * prepares a dead X display and an abandoned Wayland socket, fills their names into the row's
 * texts, and starts the program. The session's own display variables are taken out first, so a row
 * meets only the displays it names itself.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// The program's start before any window: --help and --version print and end
// without a display; a display that is missing or does not answer ends the
// program with one line and status 1, not with Qt's abort.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: the _data slot fills the table, then withoutWindow runs once
    // for each row.
    void withoutWindow_data();
    void withoutWindow();
};

namespace {

// A display number no X server of this machine has.
QString deadXDisplay()
{
    // Tries 65432 down to 65001 and takes the first number with neither a socket nor a lock file,
    // the two traces a local X server leaves. An empty result makes the test fail rather than run
    // against a live display.
    for (int number = 65432; number > 65000; --number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
    return QString();
}

// A socket bound at path and never listened on, as a compositor that ended
// leaves it; -1 when it cannot be made.
int leftWaylandSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // Equal length is refused too: the path needs one byte more for its closing zero, which the
    // zeroed address supplies.
    if (std::size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind() creates the socket file, but without a listen() any connection to it is refused.
    if (socket >= 0 && bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        close(socket);
        return -1;
    }
    // The caller owns the descriptor and closes it. A failed socket() also comes through here, as
    // -1.
    return socket;
}

const char *const NoDisplay = "corvel: there is no display to show the window on (DISPLAY and WAYLAND_DISPLAY are "
                              "not set); start Corvel from a desktop session, or set DISPLAY or WAYLAND_DISPLAY to "
                              "the display to use\n";

} // namespace

void TestStartup::withoutWindow_data()
{
    QTest::addColumn<QStringList>("environment"); // {x}: a dead X display, {dir}: a runtime folder of its own
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // the start of standard output
    QTest::addColumn<QString>("errors");

    // As an expected text, this means that nothing at all may be printed on that stream.
    const QString none;
    QTest::newRow("--version with no display") << QStringList() << QStringList{"--version"} << 0
                                               << QStringLiteral("corvel 1.0.0\n") << none;
    // The display is named but dead, and the version must still come out with status 0 and no
    // complaint.
    QTest::newRow("-v with a dead display") << QStringList{"DISPLAY={x}"} << QStringList{"-v"} << 0
                                            << QStringLiteral("corvel 1.0.0\n") << none;
    QTest::newRow("--help with no display") << QStringList() << QStringList{"--help"} << 0
                                            << QStringLiteral("Usage: ") << none;
    QTest::newRow("no display at all") << QStringList() << QStringList() << 1 << none << QString::fromUtf8(NoDisplay);
    // Options meant for Qt must not change the message or the status.
    QTest::newRow("no display, with Qt's own options") << QStringList() << QStringList{"-style", "fusion"} << 1
                                                       << none << QString::fromUtf8(NoDisplay);
    QTest::newRow("a dead X display") << QStringList{"DISPLAY={x}"} << QStringList() << 1 << none
        << QStringLiteral("corvel: cannot open the X display {x} (DISPLAY): no X server answers there; start "
                          "Corvel from a running desktop session, or set DISPLAY to a display that runs\n");
    QTest::newRow("dead X and Wayland displays")
        << QStringList{"DISPLAY={x}", "WAYLAND_DISPLAY=wayland-none", "XDG_RUNTIME_DIR={dir}"} << QStringList() << 1
        << none
        << QStringLiteral("corvel: neither the X display {x} (DISPLAY) nor the Wayland display wayland-none "
                          "(WAYLAND_DISPLAY) answers; start Corvel from a running desktop session, or set DISPLAY "
                          "to a display that runs\n");
    // XDG_RUNTIME_DIR is left unset here, so the plain name wayland-0 has no folder to be looked
    // up in.
    QTest::newRow("Wayland chosen, with no runtime folder")
        << QStringList{"DISPLAY={x}", "WAYLAND_DISPLAY=wayland-0", "QT_QPA_PLATFORM=wayland"} << QStringList() << 1
        << none
        << QStringLiteral("corvel: cannot open the Wayland display wayland-0 (WAYLAND_DISPLAY): no compositor "
                          "answers there; start Corvel from a running desktop session, or set WAYLAND_DISPLAY to a "
                          "display that runs\n");
    // {dir}/wayland-left is a socket bound by a compositor that no longer
    // listens, as one that ended leaves it.
    QTest::newRow("a Wayland socket no compositor listens on")
        << QStringList{"WAYLAND_DISPLAY=wayland-left", "XDG_RUNTIME_DIR={dir}", "QT_QPA_PLATFORM=wayland"}
        << QStringList() << 1 << none
        << QStringLiteral("corvel: cannot open the Wayland display wayland-left (WAYLAND_DISPLAY): no compositor "
                          "answers there; start Corvel from a running desktop session, or set WAYLAND_DISPLAY to a "
                          "display that runs\n");
    // A Wayland display given as an absolute path needs no runtime folder, so none is set. {dir}
    // is filled in both the variable and the expected message.
    QTest::newRow("a Wayland display named by a path where there is none")
        << QStringList{"WAYLAND_DISPLAY={dir}/wayland-none", "QT_QPA_PLATFORM=wayland"} << QStringList() << 1 << none
        << QStringLiteral("corvel: cannot open the Wayland display {dir}/wayland-none (WAYLAND_DISPLAY): no "
                          "compositor answers there; start Corvel from a running desktop session, or set "
                          "WAYLAND_DISPLAY to a display that runs\n");
    QTest::newRow("in the user's language")
        << QStringList{"LANG=ru_RU.UTF-8", "DISPLAY={x}", "QT_QPA_PLATFORM=xcb"} << QStringList() << 1 << none
        << QStringLiteral("corvel: не удаётся открыть дисплей X {x} (DISPLAY): там не отвечает ни один X-сервер; "
                          "запустите Corvel из работающего сеанса рабочего стола или укажите в DISPLAY работающий "
                          "дисплей\n");
}

void TestStartup::withoutWindow()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Made for every row, though only one names it.
    const int leftSocket = leftWaylandSocket(runtime.filePath(QStringLiteral("wayland-left")));
    QVERIFY(leftSocket >= 0);
    // The checks below return from the function when they fail; the guard closes the socket on
    // those ways out too.
    const auto closeLeft = qScopeGuard([leftSocket] { close(leftSocket); });
    const QString dead = deadXDisplay();
    QVERIFY(!dead.isEmpty());
    // Takes its text by value because replace() changes the string in place.
    const auto filled = [&](QString text) {
        return text.replace(QLatin1String("{x}"), dead).replace(QLatin1String("{dir}"), runtime.path());
    };

    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // WAYLAND_SOCKET matters as well: it hands a Wayland client an already open connection, which
    // would be used ahead of WAYLAND_DISPLAY.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        variables.remove(QString::fromLatin1(name));
    for (const QString &assignment : environment) {
        // Splits at the first '=', so a value may itself contain one.
        const qsizetype equals = assignment.indexOf(u'=');
        variables.insert(assignment.left(equals), filled(assignment.mid(equals + 1)));
    }
    QProcess program;
    program.setProcessEnvironment(variables);
    program.start(QStringLiteral(CORVEL_PATH), arguments);
    // A program that went on to show a window would not end by itself, and fails here after 30
    // seconds.
    QVERIFY(program.waitForFinished(30000));
    // An abort counts as a crash, not a normal exit, so it is caught before its code is looked at.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Compared whole, so even one extra warning line fails the row.
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), filled(errors));
    // QTEST fetches the expected value from the exitCode column itself, which is why it is not
    // fetched above.
    QTEST(program.exitCode(), "exitCode");
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    // Every text starts with an empty one, so the second condition is what catches unexpected
    // output: with output empty and "x" printed, it compares true with false and fails.
    QVERIFY2(printed.startsWith(output) && (output.isEmpty() == printed.isEmpty()), qPrintable(printed));
    if (arguments.contains(QLatin1String("--help"))) {
        for (const char *option : {"-h, --help", "-v, --version", "Shift+F10"})
            QVERIFY2(printed.contains(QLatin1String(option)), option);
    }
}

// Uses no GUI application, so the test itself runs without a display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
