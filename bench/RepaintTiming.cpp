#include "bench/RepaintTiming.h"

#include "bench/Median.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Ends an event loop once the window has handled an update request: the
// repaint of its dirty parts and the flush of its backing store.
class UpdateWatch : public QObject {
    Q_OBJECT

public:
    explicit UpdateWatch(QEventLoop &loop) : m_loop(loop) {}

    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            seen = true;
            // The loop returns once this event has been handled.
            m_loop.quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
};

// A request with a reply on the window's own connection to the X server:
// when it returns, the server has handled everything sent before it.
void roundTrip(QWidget &window)
{
    window.screen()->grabWindow(0, 0, 0, 1, 1);
}


} // namespace

RepaintTiming::RepaintTiming(QWidget &window) : m_window(window) {}

RepaintTiming::Sample RepaintTiming::time(const std::function<void()> &command)
{
    QEventLoop loop;
    UpdateWatch watch(loop);
    m_window.installEventFilter(&watch);
    if (QWindow *handle = m_window.windowHandle())
        handle->installEventFilter(&watch);

    QElapsedTimer wall;
    const double cpuStart = cpuMs();
    wall.start();
    command();
    // Only an update handled after the command returns shows its result.
    watch.seen = false;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double programMs = double(wall.nsecsElapsed()) / 1e6;
    roundTrip(m_window);
    const Sample sample{double(wall.nsecsElapsed()) / 1e6, programMs, cpuMs() - cpuStart};
    if (!watch.seen)
        std::fprintf(stderr, "the window did not repaint within 10 s\n");
    return sample;
}

void RepaintTiming::report(const std::function<void()> &command, int count)
{
    std::vector<double> screen;
    std::vector<double> program;
    std::vector<double> cpu;
    Sample first;
    for (int i = 0; i < count; ++i) {
        settle(50);
        const Sample sample = time(command);
        if (i == 0) {
            first = sample;
            continue;
        }
        screen.push_back(sample.screenMs);
        program.push_back(sample.programMs);
        cpu.push_back(sample.cpuMs);
    }
    std::printf("%.2f %.2f %.2f %.2f %.2f %.2f\n", first.screenMs, first.programMs, first.cpuMs, Median(screen),
                Median(program), Median(cpu));
    std::fflush(stdout);
}

void RepaintTiming::settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void WaitForFirstPicture(QWidget &window, const std::function<bool()> &shown)
{
    const QDeadlineTimer deadline(30000);
    while (!shown() && !deadline.hasExpired())
        RepaintTiming::settle(5);
    // Lets the picture's repaint and whatever start-up left queued run.
    RepaintTiming::settle(500);
    roundTrip(window);
}

int RefreshCount(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--refresh"));
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;
}

#include "RepaintTiming.moc"
