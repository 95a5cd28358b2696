#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run the tasks given to them, first come first served.
// Where the system starts fewer threads than asked for (under a limit of
// processes or of memory), fewer run them; where it starts none, each task
// runs at once on the thread that gives it.
class TaskThreads {
public:
    explicit TaskThreads(int count);
    // Runs the tasks still waiting, then ends the threads.
    ~TaskThreads();
    TaskThreads(const TaskThreads &) = delete;
    TaskThreads &operator=(const TaskThreads &) = delete;

    void run(std::function<void()> task);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_ending = false;
    std::vector<std::thread> m_threads;
};
