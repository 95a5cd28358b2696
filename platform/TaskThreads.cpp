/*
 * Workers share one queue under m_mutex: run() appends a task and wakes one of them, and work()
 * takes tasks from the front until the destructor sets m_ending.
 */
#include "platform/TaskThreads.h"

#include <system_error>

TaskThreads::TaskThreads(int count)
{
    try {
        while (int(m_threads.size()) < count)
            m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
        // Those that started are enough.
    }
}

TaskThreads::~TaskThreads()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void TaskThreads::run(std::function<void()> task)
{
    if (m_threads.empty()) {
        task();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_one();
}

void TaskThreads::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending || !m_tasks.empty(); });
        // An empty queue here means m_ending woke the thread; tasks still queued at that point are
        // run first.
        if (m_tasks.empty())
            return;
        const std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Unlocked while the task runs, so that other workers can take tasks and run() can add
        // them.
        lock.unlock();
        task();
        lock.lock();
    }
}
