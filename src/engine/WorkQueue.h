#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// A first-in-first-out queue of work for one owner thread: other threads
// Post, the owner runs the work. The headless command and the tests use it
// as a split run's dispatcher (see SplitRun.h), the way the desktop program
// uses its event loop.
class CWorkQueue {
public:
    // Any thread; never blocks beyond taking the lock.
    void Post(std::function<void()> work);

    // Owner thread: runs the oldest piece of work, waiting up to `timeout`
    // for one to arrive. False when none came.
    bool RunOne(std::chrono::milliseconds timeout);

private:
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;  // guarded by mutex
};
