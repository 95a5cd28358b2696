/*
 * Runs each job on its own thread and brings its result or exception back to this object's thread
 * in a shared Outcome, read once the worker has finished.
 */
#include "forms/WallpaperRequests.h"

#include <QThread>

#include <memory>

namespace {

struct Outcome {
    TWallpaperResult Result = TWallpaperResult::Cancelled;
    std::exception_ptr Failure;
};

} // namespace

WallpaperRequests::~WallpaperRequests()
{
    // Quitting a thread ends every event loop it runs, the wait for the
    // desktop's answer among them.
    for (QThread *thread : std::as_const(m_threads))
        thread->quit();
    // Every thread has been told to quit before the first wait, so they wind down side by side.
    for (QThread *thread : std::as_const(m_threads)) {
        thread->wait();
        delete thread;
    }
}

void WallpaperRequests::start(const TWallpaperJob &job)
{
    const auto outcome = std::make_shared<Outcome>();
    QThread *thread = QThread::create([job, outcome] {
        try {
            outcome->Result = SetWallpaper(job);
        } catch (...) {
            // An exception must not leave the thread's function, so it is kept for the finished
            // handler.
            outcome->Failure = std::current_exception();
        }
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        // Removed before ended is emitted, so a slot asking waiting() no longer counts this
        // request.
        m_threads.removeOne(thread);
        thread->wait();
        delete thread;
        emit ended(outcome->Result, outcome->Failure);
    });
    thread->start();
}
