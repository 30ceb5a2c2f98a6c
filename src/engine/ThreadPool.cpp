#include "engine/ThreadPool.h"

#include <exception>
#include <new>
#include <utility>

#include "base/Log.h"
#include "base/Utf8.h"

CThreadPool::CThreadPool(std::size_t workers)
{
    threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        threads.emplace_back(&CThreadPool::Run, this);
    }
}

CThreadPool::~CThreadPool()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

bool CThreadPool::Schedule(std::function<void()> task)
{
    if (!task) {
        return false;
    }
    try {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    } catch (const std::bad_alloc&) {
        return false;
    }
    wake.notify_one();
    return true;
}

void CThreadPool::Run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            // Stopping still drains the queue: a worker leaves only when
            // nothing is left to run.
            if (queue.empty()) {
                return;
            }
            task = std::move(queue.front());
            queue.pop_front();
        }
        // A task is expected to catch its own failures; one that escapes must
        // not end the process nor the worker that later tasks rely on.
        try {
            task();
        } catch (const std::exception& e) {
            LogError(L"ThreadPool: Task ended with an exception: {}", FromUtf8(e.what()));
        } catch (...) {
            LogError(L"ThreadPool: Task ended with an unknown exception");
        }
    }
}
