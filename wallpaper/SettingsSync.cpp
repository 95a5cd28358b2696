// GIO before Qt: its headers use names that Qt defines as keywords.
#include <gio/gio.h>

#include "wallpaper/SettingsSync.h"


#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// How often the wait looks whether the thread is told to end.
constexpr std::chrono::milliseconds AbandonCheck(100);

struct Sync {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
};

} // namespace

PeerWaitEnd SyncSettingsWithin(QDeadlineTimer deadline)
{
    const auto sync = std::make_shared<Sync>();
    std::thread([sync] {
        g_settings_sync();
        const std::lock_guard<std::mutex> locker(sync->lock);
        sync->done = true;
        sync->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> locker(sync->lock);
    for (;;) {
        if (sync->done)
            return PeerWaitEnd::Done;
        if (RequestAbandoned())
            return PeerWaitEnd::Abandoned;
        if (deadline.hasExpired())
            return PeerWaitEnd::Late;
        sync->ended.wait_for(locker, std::min(AbandonCheck, std::chrono::milliseconds(deadline.remainingTime())));
    }
}
