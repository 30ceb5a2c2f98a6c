/*
 * Checks the log's line format, its on/off switch, the trimming bound and concurrent use. The
 * fixture turns the echo off and clears the log, so every test starts from an empty buffer.
 */
#include "base/Log.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

TEST_F(LogTest, FormatsEachLevelAsOneLine)
{
    LogError(L"disk {}", L"full");
    LogWarn(L"careful");
    LogInfo(L"Decoded {} frames", 12);
    LogInfo("Persistent settings loaded");
    // Neither debug line appears in the expected list, so at these settings LogDebug records
    // nothing.
    LogDebug(L"never {}", 1);
    LogDebug(L"never");

    const std::vector<std::wstring> expected = {
        L"ERROR: disk full\n",
        L"WARN: careful\n",
        L"INFO: Decoded 12 frames\n",
        L"INFO: Persistent settings loaded\n",
    };
    EXPECT_EQ(GetLogLines(), expected);
}

TEST_F(LogTest, SwitchedOffLogsNothingAnywhere)
{
    SetLogEcho(true);
    SetLogEnabled(false);
    testing::internal::CaptureStderr();
    LogError(L"disk {}", L"full");
    LogWarn(L"careful");
    LogInfo(L"Decoded {} frames", 12);
    LogInfo("Persistent settings loaded");
    const std::string echoed = testing::internal::GetCapturedStderr();
    // Switched back before the checks, so the later line and the following tests log again.
    SetLogEnabled(true);
    SetLogEcho(false);
    EXPECT_EQ(echoed, "");
    EXPECT_TRUE(GetLogLines().empty());

    LogWarn(L"back {}", 1);
    EXPECT_EQ(GetLogLines(), std::vector<std::wstring>{L"WARN: back 1\n"});
}

TEST_F(LogTest, KeepsLineFeedsInsideOneLine)
{
    LogInfo(L"a\nb");
    ASSERT_EQ(GetLogLines().size(), 1u);
    EXPECT_EQ(GetLogLines()[0], L"INFO: a\nb\n");
}

TEST_F(LogTest, TrimsTheOldestHundredPastTwoHundred)
{
    struct TCase {
        const char* name;
        int lines;
        std::size_t kept;
        int firstKept;
    };
    // A trim happens when a line would go past 200, and it drops the oldest 100. So 201 lines keep
    // 101 lines starting at 100, 300 lines keep 200 from 100, and 301 lines trim a second time,
    // keeping 101 from 200.
    const std::vector<TCase> cases = {
        {"200 lines", 200, 200, 0},
        {"201 lines", 201, 101, 100},
        {"300 lines", 300, 200, 100},
        {"301 lines", 301, 101, 200},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        for (int i = 0; i < c.lines; ++i) {
            LogInfo(L"{}", i);
        }
        const auto lines = GetLogLines();
        ASSERT_EQ(lines.size(), c.kept);
        EXPECT_EQ(lines.front(), fmt::format(L"INFO: {}\n", c.firstKept));
        EXPECT_EQ(lines.back(), fmt::format(L"INFO: {}\n", c.lines - 1));
    }
}

TEST_F(LogTest, TwoThreadsLogAndReadWithoutLosingTheBound)
{
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        while (!stop) {
            const auto lines = GetLogLines();
            // The bound must hold at every moment while both threads write. An ASSERT here leaves
            // only the lambda.
            ASSERT_LE(lines.size(), 200u);
        }
    });
    std::thread writer([] {
        for (int i = 0; i < 5000; ++i) {
            LogWarn(L"worker {}", i);
        }
    });
    for (int i = 0; i < 5000; ++i) {
        LogInfo(L"gui {}", i);
    }
    writer.join();
    stop = true;
    reader.join();
    const auto lines = GetLogLines();
    // Ten thousand lines end just after some trim, so between 101 and 200 lines remain.
    EXPECT_GE(lines.size(), 101u);
    EXPECT_LE(lines.size(), 200u);
}

} // namespace
