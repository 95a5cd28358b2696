// The screens as the desktop sees them: sway's outputs from its answer, and
// the X server's RandR monitors on an X server of the test's own.
#include "LayoutText.h"
#include "screens/ScreenLayout.h"
#include "screens/SwayOutputs.h"
#include "screens/XScreens.h"
#include "testutil/VirtualScreen.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<ScreenLayout>)

namespace {

// One output of sway's GET_OUTPUTS answer, as sway 1.7 writes it (the
// fields read, and one that is not).
QByteArray swayOutput(const char *name, int x, int y, int width, int height, bool active = true,
                      bool focused = false, const char *transform = "normal")
{
    // The first arg() call fills %1 to %4 at once and the numbers then take %5 to %8 in order. As
    // %7 and %8 occur twice, rect and current_mode get the same size, whatever the transform.
    return QStringLiteral(R"({"name": "%1", "make": "headless", "active": %2, "focused": %3, "transform": "%4",
        "scale": 1.0, "rect": {"x": %5, "y": %6, "width": %7, "height": %8},
        "current_mode": {"width": %7, "height": %8, "refresh": 60000}})")
        .arg(QLatin1String(name), active ? QStringLiteral("true") : QStringLiteral("false"),
             focused ? QStringLiteral("true") : QStringLiteral("false"), QLatin1String(transform))
        .arg(x)
        .arg(y)
        .arg(width)
        .arg(height)
        .toUtf8();
}

QByteArray outputList(const QList<QByteArray> &outputs)
{
    return '[' + outputs.join(',') + ']';
}

} // namespace

// Qt Test fills a table from each _data slot and runs the slot of the same name once per row. The
// sway rows need only bytes; the RandR rows need an X server and the xrandr program.
class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void swayOutputs_data();
    void swayOutputs();
    void randrMonitors_data();
    void randrMonitors();
};

void TestScreens::swayOutputs_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("layout");

    QTest::newRow("one output") << outputList({swayOutput("HEADLESS-1", 0, 0, 1280, 800, true, true)})
                                << "1280x800 *HEADLESS-1=1280x800+0+0";
    // The root is the box around both outputs: 1920 + 1280 = 3200 wide, and the taller one's 1080
    // high.
    QTest::newRow("two of different sizes, the first focused")
        << outputList({swayOutput("HEADLESS-1", 0, 0, 1920, 1080, true, true),
                        swayOutput("HEADLESS-2", 1920, 0, 1280, 1024)})
        << "3200x1080 *HEADLESS-1=1920x1080+0+0 HEADLESS-2=1280x1024+1920+0";
    // The star follows the focus while the monitors keep the order of the answer.
    QTest::newRow("the focused one is primary wherever it is")
        << outputList({swayOutput("HEADLESS-1", 0, 0, 1920, 1080), swayOutput("HEADLESS-2", 1920, 0, 1280, 1024, true, true)})
        << "3200x1080 HEADLESS-1=1920x1080+0+0 *HEADLESS-2=1280x1024+1920+0";
    // The inactive output is dropped before the primary is chosen, and its 800x600 adds nothing to
    // the root: 1024 + 640 = 1664 wide, 768 high.
    QTest::newRow("none focused: the first active one")
        << outputList({swayOutput("HEADLESS-1", 0, 0, 800, 600, false), swayOutput("HEADLESS-2", 0, 0, 1024, 768),
                        swayOutput("HEADLESS-3", 1024, 0, 640, 480)})
        << "1664x768 *HEADLESS-2=1024x768+0+0 HEADLESS-3=640x480+1024+0";
    // The box runs from x 100 to 1300 and from y 0 to 650, so the root is 1200x650. Positions
    // count from its corner (100, 0): DP-1 moves from 100,50 to 0,50 and DP-2 from 900,0 to 800,0.
    QTest::newRow("a layout that does not start at the origin")
        << outputList({swayOutput("DP-1", 100, 50, 800, 600, true, true), swayOutput("DP-2", 900, 0, 400, 300)})
        << "1200x650 *DP-1=800x600+0+50 DP-2=400x300+800+0";
    // The payload says 1920x1080 in both rect and mode, so the expected 1080x1920 can only come
    // from applying the transform.
    QTest::newRow("an output turned a quarter shows its mode turned")
        << outputList({swayOutput("HEADLESS-1", 0, 0, 1920, 1080, true, true, "90")})
        << "1080x1920 *HEADLESS-1=1080x1920+0+0";
    QTest::newRow("turned and flipped") << outputList({swayOutput("HEADLESS-1", 0, 0, 1920, 1080, true, true, "flipped-270")})
                                        << "1080x1920 *HEADLESS-1=1080x1920+0+0";
    QTest::newRow("upside down is not turned") << outputList({swayOutput("HEADLESS-1", 0, 0, 1920, 1080, true, true, "180")})
                                               << "1920x1080 *HEADLESS-1=1920x1080+0+0";
    // The right edge, 2147483000 + 1280, is 633 past the largest 32-bit int. Only that output
    // goes; the other still makes a layout.
    QTest::newRow("an output placed absurdly far is left out")
        << outputList({swayOutput("HEADLESS-1", 0, 0, 1280, 800, true, true), swayOutput("HEADLESS-2", 2147483000, 0, 1280, 800)})
        << "1280x800 *HEADLESS-1=1280x800+0+0";
    // With nothing usable the result has to be an empty optional, not a layout of zero size.
    QTest::newRow("no active output") << outputList({swayOutput("HEADLESS-1", 0, 0, 1280, 800, false)}) << "none";
    QTest::newRow("an active output without a mode") << outputList({swayOutput("HEADLESS-1", 0, 0, 0, 0)}) << "none";
    QTest::newRow("no outputs") << QByteArray("[]") << "none";
    QTest::newRow("not JSON") << QByteArray("{\"name\"") << "none";
}

void TestScreens::swayOutputs()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, layout);
    QCOMPARE(LayoutText(SwayOutputLayout(payload)), layout);
}

void TestScreens::randrMonitors_data()
{
    // xrandr's arguments, one call each.
    QTest::addColumn<QList<QStringList>>("monitors");
    QTest::addColumn<QString>("layout");

    // With no xrandr calls the server's default monitor is read, so the size here must match the
    // one randrMonitors() gives VirtualScreen.
    QTest::newRow("Xvfb's own one") << QList<QStringList>{} << "1600x1024 *screen=1600x1024+0+0";
    // Xvfb marks none of the monitors set so primary: the first counts.
    // (e2e_screens_x has a primary one on Xorg.)
    QTest::newRow("two of different sizes side by side")
        << QList<QStringList>{{"--setmonitor", "left", "1000/0x1024/0+0+0", "screen"},
                              {"--setmonitor", "right", "600/0x500/0+1000+0", "none"}}
        << "1600x1024 *left=1000x1024+0+0 right=600x500+1000+0";
}

void TestScreens::randrMonitors()
{
    QFETCH(QList<QStringList>, monitors);
    QFETCH(QString, layout);

    // Declared before the connection, so the connection is closed first when the test ends or a
    // check returns early.
    const VirtualScreen screen(QSize(1600, 1024));
    QVERIFY2(screen.isValid(), qPrintable(screen.error()));
    // Open before the monitors are set: the server forgets them once its
    // last client has gone.
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(qPrintable(screen.display()), &screenNumber), xcb_disconnect);
    // xcb_connect() doesn't return null on failure, so the error has to be asked for; such a
    // connection still needs xcb_disconnect().
    QVERIFY(!xcb_connection_has_error(connection.get()));
    for (const QStringList &arguments : monitors) {
        QProcess xrandr;
        // DISPLAY is changed in a copy of the environment, so only xrandr is pointed at the test's
        // server.
        xrandr.setProcessEnvironment([&screen] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), screen.display());
            return environment;
        }());
        xrandr.start(QStringLiteral("xrandr"), arguments);
        // The wait fails if xrandr can't start or takes over 20 seconds. Waiting here also keeps
        // the calls in order and finished before the layout is read.
        QVERIFY2(xrandr.waitForFinished(20000) && xrandr.exitCode() == 0,
                 qPrintable(arguments.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(xrandr.readAllStandardError())));
    }
    // The screen data belongs to the connection and stays valid only while that is open.
    const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    QCOMPARE(LayoutText(XScreenLayout(connection.get(), *root)), layout);
}

// Creates a QCoreApplication, so the test program needs no display of its own.
QTEST_GUILESS_MAIN(TestScreens)
#include "tst_screens.moc"
