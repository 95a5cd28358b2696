#pragma once

#include "wallpaper/Wallpaper.h"

#include <QList>
#include <QObject>

#include <exception>

class QThread;

// The desktop background requests of the window, each on a thread of its
// own: a desktop may take its time (its portal waits for the user's answer
// in a dialog of its own), and the window goes on meanwhile, a request made
// then running beside the first.
class WallpaperRequests : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Abandons the requests still waiting for the desktop, without waiting
    // for a desktop that does not answer: each closes its request and
    // removes its picture, and none reports.
    ~WallpaperRequests() override;

    // Starts making the job's fill the desktop background; `ended` tells
    // how it went.
    void start(const TWallpaperJob &job);
    bool waiting() const { return !m_threads.isEmpty(); }

signals:
    // A request ended: `failure` holds what kept the background from being
    // set (an EWallpaperError, or any other error), else it is null and
    // `result` says whether it was set or cancelled by the user.
    void ended(TWallpaperResult result, std::exception_ptr failure);

private:
    QList<QThread *> m_threads;
};
