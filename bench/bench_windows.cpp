// Start-up and Refresh of the program beside a bare maximized window that
// paints one colour, on the X display it runs on; bench/windows.sh runs it on
// Xvfb with openbox at each screen size.
//   bench_windows CORVEL CORVEL_BENCH_REFRESH BARE_WINDOW [LAUNCHES] [REFRESHES]
//
// Launch to first picture: from just before the process is started until the
// screen's centre pixel shows the picture's colour, read from the X server
// every millisecond; the programs are the real ones. Both paint one colour
// (the program from a Corvel.ini whose two colours are the same), and they
// take turns, so drift on the machine falls on both alike.
// Refresh: measured inside the process (RepaintTiming), the first one after
// start-up and the median of the rest, in corvel-bench-refresh, the program's
// own windows, and in the bare window repainting itself: until on screen,
// the program's own part (until its window has been handed to the X server)
// and the CPU time it took. Then the program's Refresh of a ramp between two
// close colours in OKLab, dithered (its smoothest picture, and its dearest),
// against one 60 Hz frame.
#include "bench/Median.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The picture's colour: red 0x20, green 0xA0, blue 0x60.
constexpr QRgb PictureColour = 0x20A060;
const char *const PictureColourArgument = "20A060";
const char *const PictureSettings = "[WALL]\nTopColor=$0060A020\nBottomColor=$0060A020\nOrientation=0\n";
// A top-left corner ramp between close colours, in OKLab and dithered.
const char *const SmoothSettings =
    "[WALL]\nTopColor=$00403020\nBottomColor=$00483828\nOrientation=2\nBlend=oklab\nDither=1\n";
constexpr double FrameAt60HzMs = 1000.0 / 60;

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "bench_windows: %s\n", qPrintable(message));
    std::exit(1);
}

bool centreShowsPicture()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen->geometry().center();
    const QImage pixel = screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage();
    return !pixel.isNull() && (pixel.pixel(0, 0) & 0xFFFFFF) == PictureColour;
}


void startIn(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// Milliseconds from start to the picture on screen.
double launch(const QString &program, const QStringList &arguments)
{
    const QDeadlineTimer cleared(10000);
    while (centreShowsPicture()) {
        if (cleared.hasExpired())
            fail(QStringLiteral("the last window's picture stayed on screen"));
        QThread::msleep(10);
    }
    QThread::msleep(300);

    QProcess process;
    QElapsedTimer clock;
    clock.start();
    startIn(process, program, arguments);
    while (!centreShowsPicture()) {
        if (clock.elapsed() > 30000 || process.state() == QProcess::NotRunning)
            fail(program + QStringLiteral(" showed no picture"));
        QThread::msleep(1);
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    stop(process);
    return ms;
}

// One kind of Refresh time (RepaintTiming::Sample) of each run.
struct RefreshTimes {
    std::vector<double> screen, program, cpu;
};

void refresh(const QString &program, const QStringList &arguments, RefreshTimes &first, RefreshTimes &steady)
{
    QProcess process;
    startIn(process, program, arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        fail(program + QStringLiteral(" did not finish its Refreshes"));
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 6)
        fail(program + QStringLiteral(" printed no times"));
    for (RefreshTimes *times : {&first, &steady}) {
        const int at = times == &first ? 0 : 3;
        times->screen.push_back(fields[at].toDouble());
        times->program.push_back(fields[at + 1].toDouble());
        times->cpu.push_back(fields[at + 2].toDouble());
    }
}

void printRow(const char *what, const std::vector<double> &bare, const std::vector<double> &corvel)
{
    std::printf("  %-30s %11.1f %9.1f %7.2f\n", what, Median(bare), Median(corvel), Median(corvel) / Median(bare));
}

// A copy of program in folder with a Corvel.ini of settings beside it.
QString copyWithSettings(const QString &program, const QString &folder, const char *settings)
{
    const QString copy = folder + u'/' + QFileInfo(program).fileName();
    QFile file(folder + QStringLiteral("/Corvel.ini"));
    if (!QDir().mkpath(folder) || !QFile::copy(program, copy) || !file.open(QIODevice::WriteOnly)
        || file.write(settings) < 0)
        fail(QStringLiteral("cannot set up ") + folder);
    return copy;
}

void printRefresh(const char *which, const RefreshTimes &bare, const RefreshTimes &corvel)
{
    std::printf("  %s Refresh\n", which);
    printRow("  on screen", bare.screen, corvel.screen);
    printRow("  program's own part", bare.program, corvel.program);
    printRow("  CPU", bare.cpu, corvel.cpu);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4)
        fail(QStringLiteral("usage: bench_windows CORVEL CORVEL_BENCH_REFRESH BARE_WINDOW [LAUNCHES] [REFRESHES]"));
    const int launches = arguments.value(4, QStringLiteral("9")).toInt();
    const int refreshes = arguments.value(5, QStringLiteral("40")).toInt();

    // Both copies of the program read the Corvel.ini beside them.
    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString corvel = copyWithSettings(arguments[1], work.filePath(QStringLiteral("flat")), PictureSettings);
    const QString corvelRefresh =
        copyWithSettings(arguments[2], work.filePath(QStringLiteral("flat")), PictureSettings);
    const QString smoothRefresh =
        copyWithSettings(arguments[2], work.filePath(QStringLiteral("smooth")), SmoothSettings);
    const QString bare = QFileInfo(arguments[3]).absoluteFilePath();
    const QStringList bareArguments{QString::fromLatin1(PictureColourArgument)};
    const QStringList refreshArguments{QStringLiteral("--refresh"), QString::number(refreshes)};

    std::vector<double> bareLaunch, corvelLaunch;
    RefreshTimes bareFirst, bareSteady, corvelFirst, corvelSteady, smoothFirst, smoothSteady;
    for (int i = 0; i < launches; ++i) {
        bareLaunch.push_back(launch(bare, bareArguments));
        corvelLaunch.push_back(launch(corvel, {}));
    }
    for (int i = 0; i < launches; ++i) {
        refresh(bare, bareArguments + refreshArguments, bareFirst, bareSteady);
        refresh(corvelRefresh, refreshArguments, corvelFirst, corvelSteady);
        refresh(smoothRefresh, refreshArguments, smoothFirst, smoothSteady);
    }

    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("%dx%d: medians of %d launches, %d Refreshes each (ms)\n", screen.width(), screen.height(), launches,
                refreshes);
    std::printf("  %-30s %11s %9s %7s\n", "", "bare window", "Corvel", "ratio");
    printRow("launch to first picture", bareLaunch, corvelLaunch);
    printRefresh("first", bareFirst, corvelFirst);
    printRefresh("steady", bareSteady, corvelSteady);
    std::printf("  OKLab, dithered: CPU of a Refresh %.1f ms (first), %.1f ms (steady); a 60 Hz frame is %.1f ms\n",
                Median(smoothFirst.cpu), Median(smoothSteady.cpu), FrameAt60HzMs);
    std::fflush(stdout);
    return 0;
}
