#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of worker threads taking tasks from one first-in-first-out
// queue. The program uses one worker, so the split tasks of a run execute
// strictly one after another, in the order they were scheduled.
class CThreadPool {
public:
    explicit CThreadPool(std::size_t workers = 1);
    // Waits until every queued task has run (tasks scheduled by a running
    // task included), then ends the threads.
    ~CThreadPool();

    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // Queues a task; true when it was queued (false for an empty callable or
    // when the queue cannot grow). Any thread, including a worker, may call it.
    bool Schedule(std::function<void()> task);

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue; // guarded by mutex
    bool stopping = false;                   // guarded by mutex
    std::vector<std::thread> threads;
};
