/*
 * Tests error reports: the log's lines are written as UTF-16 little endian with a byte order mark
 * and CR LF endings. Saving the log as a report empties it only when the save succeeds. A file
 * name is proposed from a local time. Failures are provoked with a directory, a path under a
 * missing directory and, where the system has it, /dev/full.
 */
#include "engine/ErrorReportWriter.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"

namespace {

// The byte order mark and a CR LF pair, both in UTF-16 little endian.
const TBytes kBom = {0xFF, 0xFE};
const TBytes kCrLf = {0x0D, 0x00, 0x0A, 0x00};

class ErrorReportWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }

    // gtest builds the fixture anew for each test, so every test gets its own directory.
    CTempDir dir;
};

TEST_F(ErrorReportWriterTest, WritesUtf16LeLinesWithCrLf)
{
    struct TCase {
        const char* name;
        std::vector<std::wstring> lines;
        TBytes expected;
    };
    // A line's final line feed becomes CR LF, and one is added where it is missing, while a line
    // feed inside the text stays a bare LF. Lines of zero or one character are dropped: a lone "x"
    // vanishes, but "x\n" keeps its "x". A lone surrogate turns into U+FFFD.
    const std::vector<TCase> cases = {
        {"an INFO and an ERROR line", {L"INFO: a\n", L"ERROR: b\n"},
         Concat({kBom,
                 Utf16Le(u"INFO: a"), kCrLf,
                 Utf16Le(u"ERROR: b"), kCrLf})},
        {"empty buffer: the byte order mark alone", {}, kBom},
        {"lines of at most one character are left out", {L"\n", L"", L"x", L"WARN: c\n", L"\n"},
         Concat({kBom, Utf16Le(u"WARN: c"), kCrLf})},
        {"two characters: the first stays", {L"x\n"}, Concat({kBom, Utf16Le(u"x"), kCrLf})},
        {"characters above U+FFFF as surrogate pairs", {L"INFO: \U0001F3A7 Kapitel 3 \u2013 \u00DCberfahrt\n"},
         Concat({kBom,
                 {0x49, 0x00, 0x4E, 0x00, 0x46, 0x00, 0x4F, 0x00, 0x3A, 0x00, 0x20, 0x00},  // "INFO: "
                 {0x3C, 0xD8, 0xA7, 0xDF},                                                  // U+1F3A7
                 Utf16Le(u" Kapitel 3 \u2013 \u00DCberfahrt"), kCrLf})},
        {"a line feed inside a message stays", {L"ERROR: a\nb\n"},
         Concat({kBom, Utf16Le(u"ERROR: a\nb"), kCrLf})},
        {"a line without its line feed loses nothing", {L"INFO: a"},
         Concat({kBom, Utf16Le(u"INFO: a"), kCrLf})},
        {"no Unicode character: U+FFFD", {std::wstring(L"INFO: ") + static_cast<wchar_t>(0xD800) + L"\n"},
         Concat({kBom, Utf16Le(u"INFO: \uFFFD"), kCrLf})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same path, so each write replaces the file of the case before.
        const auto path = dir.Path() / "report.log";
        ASSERT_TRUE(WriteErrorReport(path, c.lines));
        EXPECT_EQ(ReadFileBytes(path), c.expected);
    }
}

TEST_F(ErrorReportWriterTest, ReplacesAnExistingLongerFile)
{
    const auto path = dir.Path() / "report.log";
    {
        std::ofstream old(path, std::ios::binary);
        // A thousand bytes is longer than the new report, so the check below needs the file to end
        // where the report ends.
        old << std::string(1000, 'x');
    }
    ASSERT_TRUE(WriteErrorReport(path, {L"INFO: a\n"}));
    EXPECT_EQ(ReadFileBytes(path), Concat({kBom, Utf16Le(u"INFO: a"), kCrLf}));
}

// The places a report cannot be written to; /dev/full opens but every write
// fails with "no space left", as on a full disk.
std::vector<std::pair<const char*, std::filesystem::path>> UnwritablePaths(const std::filesystem::path& dir)
{
    std::vector<std::pair<const char*, std::filesystem::path>> paths = {
        {"a directory", dir},
        {"in a missing directory", dir / "missing" / "report.log"},
    };
    // /dev/full exists only on some systems, and elsewhere this case is left out.
    if (std::filesystem::exists("/dev/full")) {
        paths.emplace_back("a full disk", "/dev/full");
    }
    return paths;
}

TEST_F(ErrorReportWriterTest, ReportsFailureWhenTheFileCannotBeWritten)
{
    for (const auto& [name, path] : UnwritablePaths(dir.Path())) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteErrorReport(path, {L"INFO: a\n", L"ERROR: b\n"}));
    }
    // A failed write does not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

TEST_F(ErrorReportWriterTest, SavedReportEmptiesTheLogAndTheNextHoldsOnlyNewLines)
{
    LogInfo(L"a");
    // A debug message does not reach the report.
    LogDebug(L"never in a report");
    LogError(L"b");
    const auto first = dir.Path() / "first.log";
    ASSERT_TRUE(SaveLogAsErrorReport(first));
    EXPECT_EQ(ReadFileBytes(first), Concat({kBom, Utf16Le(u"INFO: a"), kCrLf, Utf16Le(u"ERROR: b"), kCrLf}));
    // A successful save empties the log, so the second report holds only the warning logged after
    // it.
    EXPECT_TRUE(GetLogLines().empty());

    LogWarn(L"c");
    const auto second = dir.Path() / "second.log";
    ASSERT_TRUE(SaveLogAsErrorReport(second));
    EXPECT_EQ(ReadFileBytes(second), Concat({kBom, Utf16Le(u"WARN: c"), kCrLf}));
}

TEST_F(ErrorReportWriterTest, FailedReportKeepsTheLog)
{
    LogInfo(L"a");
    LogError(L"b");
    const std::vector<std::wstring> before = GetLogLines();
    for (const auto& [name, path] : UnwritablePaths(dir.Path())) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SaveLogAsErrorReport(path));
        // Each failed save leaves the log as it was.
        EXPECT_EQ(GetLogLines(), before);
    }
    // Still there for a report that works.
    const auto path = dir.Path() / "later.log";
    ASSERT_TRUE(SaveLogAsErrorReport(path));
    EXPECT_EQ(ReadFileBytes(path), Concat({kBom, Utf16Le(u"INFO: a"), kCrLf, Utf16Le(u"ERROR: b"), kCrLf}));
}

TEST(ErrorReportNameTest, TwoDigitsForEveryFieldOfTheLocalTime)
{
    struct TCase {
        const char* name;
        int year, month, day, hour, minute, second;
        std::wstring expected;
    };
    // Each field is zero-padded to two digits after a fixed prefix: 5 March 2024, 14:07:09 gives
    // 24 03 05 14 07 09.
    const std::vector<TCase> cases = {
        {"5 March 2024, 14:07:09", 2024, 3, 5, 14, 7, 9, L"Korvane_240305140709.log"},
        {"last second of 1999", 1999, 12, 31, 23, 59, 59, L"Korvane_991231235959.log"},
        {"midnight, year 2000", 2000, 1, 1, 0, 0, 0, L"Korvane_000101000000.log"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // std::tm counts years from 1900 and months from 0, hence the subtractions. The name keeps
        // the year's last two digits, so 1999 gives 99 and 2000 gives 00.
        std::tm time{};
        time.tm_year = c.year - 1900;
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(ProposeErrorReportName(time), c.expected);
    }
}

} // namespace
