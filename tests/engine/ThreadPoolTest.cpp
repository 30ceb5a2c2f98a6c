/*
 * Tests the thread pool through Schedule and its destructor. A default pool runs tasks one at a
 * time, in the order they were given, on a single thread other than the caller's. Destruction
 * waits for every queued task, including tasks scheduled by running tasks. An empty task is
 * refused, and a throwing task is logged while later tasks still run. Each test turns off log echo
 * and clears the log, so log lines can be compared exactly.
 */
#include "engine/ThreadPool.h"

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace {

class ThreadPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

TEST_F(ThreadPoolTest, OneWorkerRunsTasksInOrderOnOneOtherThread)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        CThreadPool pool;
        for (int i = 0; i < 200; ++i) {
            // The vectors are filled without a lock; this relies on the default pool having one
            // worker, as the test's name states.
            ASSERT_TRUE(pool.Schedule([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            }));
        }
    }
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[i], i);
    }
    for (const std::thread::id& id : threads) {
        EXPECT_EQ(id, threads.front());
    }
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST_F(ThreadPoolTest, DestructionRunsEveryQueuedTaskFirst)
{
    struct TCase {
        const char* name;
        std::size_t workers;
    };
    for (const TCase& c : std::vector<TCase>{{"one worker", 1}, {"three workers", 3}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> done = 0;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto pool = std::make_unique<CThreadPool>(c.workers);
        // Every worker is held, so all later tasks are still queued when the
        // pool is destroyed.
        for (std::size_t w = 0; w < c.workers; ++w) {
            // Each blocking task holds a copy of the same shared_future, so one set_value releases
            // every worker at once.
            ASSERT_TRUE(pool->Schedule([released, &done] {
                released.wait();
                ++done;
            }));
        }
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(pool->Schedule([&done] { ++done; }));
        }
        // The promise is set from another thread while reset() runs, so the destructor starts with
        // every plain task still queued; one worker gives done = 1 + 50 = 51, three give 53.
        std::thread releaser([&] { release.set_value(); });
        pool.reset();
        releaser.join();
        EXPECT_EQ(done, static_cast<int>(c.workers) + 50);
    }
}

TEST_F(ThreadPoolTest, TasksScheduledByATaskDuringDestructionStillRun)
{
    // As when the run handler starts the next file's task from the worker.
    std::vector<int> order;
    // chain is declared outside the pool's scope so it outlives every task that calls it,
    // including those queued during destruction.
    std::function<void(int)> chain;
    {
        CThreadPool pool;
        chain = [&](int n) {
            order.push_back(n);
            if (n < 5) {
                EXPECT_TRUE(pool.Schedule([&chain, n] { chain(n + 1); }));
            }
        };
        ASSERT_TRUE(pool.Schedule([&chain] { chain(1); }));
        // The destructor runs while the chain may still be growing.
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ThreadPoolTest, RefusesAnEmptyTaskAndSurvivesAThrowingOne)
{
    std::vector<int> order;
    {
        CThreadPool pool;
        EXPECT_FALSE(pool.Schedule(std::function<void()>()));
        ASSERT_TRUE(pool.Schedule([&] { order.push_back(1); }));
        ASSERT_TRUE(pool.Schedule([] { throw std::runtime_error("disk on fire"); }));
        ASSERT_TRUE(pool.Schedule([&] { order.push_back(2); }));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(GetLogLines(), std::vector<std::wstring>{
                                 L"ERROR: ThreadPool: Task ended with an exception: disk on fire\n"});
}

} // namespace
