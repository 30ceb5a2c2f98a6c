/*
 * Checks three small pieces of the split engine's records: how a split's numeric result code
 * becomes a task status, how a track number is padded and joined with a title, and what a
 * default-constructed tag options, split status and progress info hold. Each test walks a table of
 * cases under SCOPED_TRACE, so a failing row names itself in the output.
 */
#include "engine/Id3TagOptions.h"
#include "engine/ProgressInfo.h"
#include "engine/SplitStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitRecordsTest, MapsSplitCodesToTaskStatus)
{
    struct TCase {
        int code;
        int status;
    };
    // Codes 8, 12 and -1 lie outside the named split codes; a negative code and codes past the
    // last named one must both land on ETaskUnexpectedError, like any other unknown code.
    const std::vector<TCase> cases = {
        {ESplitOk, ETaskOk},
        {ESplitCancelled, ETaskCancelled},
        {ESplitReadError, ETaskReadError},
        {ESplitWriteError, ETaskWriteError},
        {ESplitCorruptInput, ETaskCorruptInput},
        {ESplitEngineError, ETaskEngineError},
        {ESplitDecoderError, ETaskDecoderError},
        {ESplitNoSilenceFound, ETaskSilenceDetectionFailed},
        {8, ETaskUnexpectedError},
        {12, ETaskUnexpectedError},
        {-1, ETaskUnexpectedError},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TaskStatusFromSplitCode(c.code), c.status);
    }
}

TEST(SplitRecordsTest, ComposesTrackNumbersAndTitles)
{
    struct TCase {
        const char* name;
        unsigned number;
        int digits;
        std::wstring title;
        int position;
        std::wstring numberText;
        std::wstring composed;
    };
    // The number is zero-padded to `digits` but never cut short (300 with 2 digits stays "300"),
    // and a digit count below one acts as one. Position 0 puts the number before the title, 1
    // after it, joined by one space; an empty title gives the number alone, without a separator.
    const std::vector<TCase> cases = {
        {"three digits, number last", 7, 3, L"Book", 1, L"007", L"Book 007"},
        {"number first", 1, 1, L"Book", 0, L"1", L"1 Book"},
        {"empty title is the number alone", 7, 3, L"", 0, L"007", L"007"},
        {"wider than the digits", 300, 2, L"Дорога", 1, L"300", L"Дорога 300"},
        {"four digits", 12, 4, L"T", 1, L"0012", L"T 0012"},
        {"digits below one count as one", 5, 0, L"T", 1, L"5", L"T 5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring numberText = FormatTrackNumber(c.number, c.digits);
        EXPECT_EQ(numberText, c.numberText);
        EXPECT_EQ(ComposeTrackTitle(c.title, numberText, c.position), c.composed);
    }
}

// A default run writes no tags and pads to three digits with the number last; a fresh status is
// unfinished with the ok code.
TEST(SplitRecordsTest, DefaultsWriteNoTagsAndPutTheNumberLast)
{
    const TId3TagOptions options;
    EXPECT_FALSE(options.createTags);
    EXPECT_EQ(options.trackNumberDigits, 3);
    EXPECT_EQ(options.trackNumberPosition, 1);
    const TStatus status;
    EXPECT_FALSE(status.finished);
    EXPECT_EQ(status.code, ESplitOk);
    const TProgressInfo info;
    EXPECT_EQ(info.fileName, nullptr);
}

} // namespace
