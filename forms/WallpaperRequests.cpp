#include "forms/WallpaperRequests.h"

#include "module/WallpaperModule.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

namespace {

// How long the window's close waits for its requests to end.
constexpr int AbandonWaitMs = 3000;

struct Outcome {
    TWallpaperResult Result = TWallpaperResult::Cancelled;
    std::exception_ptr Failure;
};

} // namespace

WallpaperRequests::~WallpaperRequests()
{
    // Each request's waits end when its thread is told to end: it closes its
    // request, removes its picture and ends, all within moments.
    for (QThread *thread : std::as_const(m_threads)) {
        thread->requestInterruption();
        thread->quit();
    }
    const QDeadlineTimer deadline(AbandonWaitMs);
    for (QThread *thread : std::as_const(m_threads)) {
        // One stuck where nothing can reach it (a library call of the
        // desktop's own that does not return) is left to the end of the
        // process rather than waited for.
        if (thread->wait(deadline))
            delete thread;
    }
}

void WallpaperRequests::start(const TWallpaperJob &job)
{
    const auto outcome = std::make_shared<Outcome>();
    QThread *thread = QThread::create([job, outcome] {
        try {
            outcome->Result = WallpaperModule().SetWallpaper(job);
        } catch (...) {
            outcome->Failure = std::current_exception();
        }
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        m_threads.removeOne(thread);
        thread->wait();
        delete thread;
        emit ended(outcome->Result, outcome->Failure);
    });
    thread->start();
}
