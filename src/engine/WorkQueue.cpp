/*
 * Other threads append work under the mutex and wake the owner. RunOne waits on the same
 * condition, pops the oldest item and runs it with the lock released.
 */
#include "engine/WorkQueue.h"

#include <utility>

void CWorkQueue::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    posted.notify_one();
}

bool CWorkQueue::RunOne(std::chrono::milliseconds timeout)
{
    std::function<void()> work;
    {
        std::unique_lock lock(mutex);
        // The predicate protects against spurious wakeups. If the timeout passes while the queue
        // is still empty, RunOne returns false.
        if (!posted.wait_for(lock, timeout, [this] { return !queue.empty(); })) {
            return false;
        }
        work = std::move(queue.front());
        queue.pop_front();
    }
    // Run outside the lock: the work may post more.
    if (work) {
        work();
    }
    return true;
}
