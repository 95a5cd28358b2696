/*
 * Checks which pictures are asked for, given the monitors, a size the user may have chosen and a
 * primary size the caller may have measured. PicturePerMonitor gives several monitors one picture
 * each, and SpannedPicture gives them one over their bounding box; both settle for a single plain
 * picture when there is one monitor or the size was chosen. The layouts are made by hand and the
 * requests turned into short texts, so a row compares lists of strings and needs no real screen.
 */
#include "wallpaper/desktops/DesktopBackend.h"

#include <QTest>

// The pictures a desktop that keeps one per monitor asks for, and one that
// spans one picture over them.
class TestMonitorPictures : public QObject {
    Q_OBJECT

private slots:
    void onePerMonitorUnlessOneWillDo_data();
    void onePerMonitorUnlessOneWillDo();
    void spannedUnlessOneWillDo_data();
    void spannedUnlessOneWillDo();
};

namespace {

// The primary is an index into the list as given, so reordering the monitors means changing it
// too.
ScreenLayout layoutOf(const QList<ScreenMonitor> &monitors, qsizetype primary)
{
    return ScreenLayout::OfMonitors(monitors, primary);
}

// Each request as "OUTPUT=WxH", "*" for every output, " spanned" after one
// over several monitors.
QStringList described(const QList<PictureRequest> &requests)
{
    // The order of the requests is kept, so comparing the lists checks it as well. An empty Output
    // with 3200 by 1080 and Span set becomes "*=3200x1080 spanned".
    QStringList shown;
    for (const PictureRequest &request : requests) {
        shown << QStringLiteral("%1=%2x%3%4")
                     .arg(request.Output.isEmpty() ? QStringLiteral("*") : request.Output)
                     .arg(request.Size.width())
                     .arg(request.Size.height())
                     .arg(request.Span ? QStringLiteral(" spanned") : QString());
    }
    return shown;
}

// A job at the size the user chose, if any, measured by the caller as
// callerPrimary, if at all.
TWallpaperJob jobOf(std::optional<QSize> chosenSize, std::optional<QSize> callerPrimary)
{
    TWallpaperJob job;
    job.SizeChosen = chosenSize.has_value();
    // With no size chosen this is 640x480, which no row expects: code that used it without looking
    // at SizeChosen would fail the test.
    job.Picture.Size = chosenSize.value_or(QSize(640, 480));
    job.PrimaryScreen = callerPrimary;
    return job;
}

} // namespace

void TestMonitorPictures::onePerMonitorUnlessOneWillDo_data()
{
    QTest::addColumn<ScreenLayout>("layout");
    QTest::addColumn<std::optional<QSize>>("chosenSize");
    QTest::addColumn<std::optional<QSize>>("callerPrimary");
    QTest::addColumn<QStringList>("expected");

    const ScreenMonitor wide{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080)};
    const ScreenMonitor square{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024)};
    const ScreenLayout one = layoutOf({wide}, 0);
    // The primary is listed second on purpose. The row that expects DP-1 first would otherwise
    // pass even if the list's order were merely kept.
    const ScreenLayout two = layoutOf({square, wide}, 1);

    QTest::newRow("one monitor: one picture for every output, as before")
        << one << std::optional<QSize>() << std::optional<QSize>() << QStringList{"*=1920x1080"};
    // The caller's measurement wins over the layout: 1280x800 is expected although the monitor is
    // 1920x1080.
    QTest::newRow("one monitor: the caller's primary size, as before")
        << one << std::optional<QSize>() << std::optional(QSize(1280, 800)) << QStringList{"*=1280x800"};
    QTest::newRow("two monitors: each its own, the primary first")
        << two << std::optional<QSize>() << std::optional<QSize>() << QStringList{"DP-1=1920x1080", "HDMI-1=1280x1024"};
    // One nameless monitor is enough to give up separate pictures, and the single one takes the
    // primary's size, 1920x1080.
    QTest::newRow("two monitors, one without a name: one picture for all")
        << layoutOf({wide, ScreenMonitor{QString(), square.Area}}, 0) << std::optional<QSize>()
        << std::optional<QSize>() << QStringList{"*=1920x1080"};
    // A chosen size wins over both monitors' own sizes, so one request is left.
    QTest::newRow("two monitors, the size chosen: one picture for all")
        << two << std::optional(QSize(800, 600)) << std::optional<QSize>() << QStringList{"*=800x600"};
}

void TestMonitorPictures::onePerMonitorUnlessOneWillDo()
{
    QFETCH(ScreenLayout, layout);
    QFETCH(std::optional<QSize>, chosenSize);
    QFETCH(std::optional<QSize>, callerPrimary);
    QFETCH(QStringList, expected);

    QCOMPARE(described(PicturePerMonitor(jobOf(chosenSize, callerPrimary), [&layout] { return layout; })), expected);
}

void TestMonitorPictures::spannedUnlessOneWillDo_data()
{
    // The layout is optional here, unlike in the table above, so that a row can say that no
    // monitors are known.
    QTest::addColumn<std::optional<ScreenLayout>>("layout");
    QTest::addColumn<std::optional<QSize>>("chosenSize");
    QTest::addColumn<std::optional<QSize>>("callerPrimary");
    QTest::addColumn<QStringList>("expected");

    const ScreenMonitor wide{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1080)};
    const ScreenMonitor square{QStringLiteral("HDMI-1"), QRect(1920, 0, 1280, 1024)};
    // An empty value of the column's own type, since a bare std::nullopt would have another type
    // than the column.
    const std::optional<QSize> none;

    QTest::newRow("one monitor: one picture at its size, as before")
        << std::optional(layoutOf({wide}, 0)) << none << none << QStringList{"*=1920x1080"};
    QTest::newRow("one monitor: the caller's primary size, as before")
        << std::optional(layoutOf({wide}, 0)) << none << std::optional(QSize(1280, 800)) << QStringList{"*=1280x800"};
    // The monitors stand side by side: the box is 1920 + 1280 = 3200 wide and as high as the
    // taller one, 1080.
    QTest::newRow("two monitors: their bounding box, spanned")
        << std::optional(layoutOf({square, wide}, 1)) << none << none << QStringList{"*=3200x1080 spanned"};
    // The lower monitor ends at 100 + 1280 = 1380 across, within the upper one's 1920, and at 1200
    // + 1024 = 2224 down. The gap between 1080 and 1200 is part of the picture.
    QTest::newRow("two monitors, one above the other, apart: their bounding box")
        << std::optional(layoutOf({wide, ScreenMonitor{square.Name, QRect(100, 1200, 1280, 1024)}}, 0)) << none
        << none << QStringList{"*=1920x2224 spanned"};
    // A chosen size also turns spanning off: the text has no " spanned" after it.
    QTest::newRow("two monitors, the size chosen: one picture for all")
        << std::optional(layoutOf({square, wide}, 1)) << std::optional(QSize(800, 600)) << none
        << QStringList{"*=800x600"};
    // Without a layout the size comes from the function passed last, and the request is a plain
    // one for every output.
    QTest::newRow("no monitors known: the primary screen's size")
        << std::optional<ScreenLayout>() << none << none << QStringList{"*=1366x768"};
}

void TestMonitorPictures::spannedUnlessOneWillDo()
{
    QFETCH(std::optional<ScreenLayout>, layout);
    QFETCH(std::optional<QSize>, chosenSize);
    QFETCH(std::optional<QSize>, callerPrimary);
    QFETCH(QStringList, expected);

    // No monitor, chosen size or caller's size in the table is 1366x768, so a result with it can
    // only have come from here.
    const auto primary = [] { return QSize(1366, 768); };
    QCOMPARE(described(SpannedPicture(jobOf(chosenSize, callerPrimary), [&layout] { return layout; }, primary)),
             expected);
}

QTEST_GUILESS_MAIN(TestMonitorPictures)
#include "tst_monitorpictures.moc"
