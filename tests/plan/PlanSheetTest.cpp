/*
 * Tests the plan's cue-sheet code in three ways: formatting a sheet from tracks, source paths and
 * per-source start times; matching a parsed sheet's FILE entries to the sources; and parsing a
 * sheet with several FILE entries. All start times are in 100 ns units, and the Track helper turns
 * milliseconds into them.
 */
#include "plan/PlanSheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Multiplies milliseconds into 100 ns units, so 61,006 ms becomes 610,060,000.
constexpr std::uint64_t kMs = 10'000;  // 100 ns units

// Only the start and title are set; the other fields keep their defaults.
TTrackReport Track(std::uint64_t startMs, std::wstring title)
{
    TTrackReport t;
    t.start = startMs * kMs;
    t.title = std::move(title);
    return t;
}

} // namespace

TEST(PlanSheetTest, WritesOneFilePerSourceAndEachTrackFromItsFilesStart)
{
    // Three sources; the second is empty (starts where the third does), so
    // the track starting there belongs to the third.
    const std::vector<std::wstring> sources = {L"/b/part 1.mp3", L"/b/empty.mp3", L"/b/part 3.mp3"};
    // These are the sources' absolute start times in the book. The second and third are equal, so
    // the middle source has zero length, and the track at 90,013 ms lies 13 ms into part 3.
    const std::vector<std::uint64_t> fileStarts = {0, 90'000 * kMs, 90'000 * kMs};
    const std::vector<TTrackReport> tracks = {
        Track(0, L"Eins"),
        // 61.006 s: 4575.45 CD frames, rounded to 4575 = 01:01:00.
        Track(61'006, L"Say \"hi\""),
        // 13.34 ms into the third file: one CD frame (13.33 ms).
        Track(90'013, L"Drei"),
    };
    // The expected sheet has CRLF line ends and FILE names without their directory. Track numbers
    // run on across files, double quotes in titles become single quotes, and the empty source gets
    // no FILE entry.
    const std::string expected = "REM COMMENT \"Korvane plan\"\r\n"
                                 "TITLE \"Das Buch\"\r\n"
                                 "FILE \"part 1.mp3\" MP3\r\n"
                                 "  TRACK 01 AUDIO\r\n"
                                 "    TITLE \"Eins\"\r\n"
                                 "    INDEX 01 00:00:00\r\n"
                                 "  TRACK 02 AUDIO\r\n"
                                 "    TITLE \"Say 'hi'\"\r\n"
                                 "    INDEX 01 01:01:00\r\n"
                                 "FILE \"part 3.mp3\" MP3\r\n"
                                 "  TRACK 03 AUDIO\r\n"
                                 "    TITLE \"Drei\"\r\n"
                                 "    INDEX 01 00:00:01\r\n";
    // The last argument becomes the sheet's TITLE line.
    EXPECT_EQ(FormatPlanCueSheet(tracks, sources, fileStarts, L"Das Buch"), expected);
}

TEST(PlanSheetTest, MatchesTheSheetsFilesToTheSources)
{
    // Builds a sheet file holding a single untitled cue-sheet mark at ms milliseconds.
    auto file = [](std::wstring name, std::uint32_t ms) {
        return TCueSheet::TFile{std::move(name), {TChapter{ms, L"", EMarkFromCueSheet}}};
    };
    // The error is empty when every file matched, and otherwise holds the file name that fits no
    // source.
    struct TCase {
        const char* name;
        std::vector<TCueSheet::TFile> files;
        std::vector<std::wstring> sources;
        std::vector<std::vector<std::uint32_t>> marks;  // per source
        std::wstring error;
    };
    // In the last case a.mp3 does name the source, but the expected marks are still empty once
    // another file fails to match.
    const std::vector<TCase> cases = {
        {"by name, in another order", {file(L"b.mp3", 2), file(L"a.mp3", 1)}, {L"/x/a.mp3", L"/x/b.mp3"},
         {{1}, {2}}, L""},
        {"a Windows path names the bare file", {file(L"C:\\Books\\b.mp3", 5)}, {L"/x/a.mp3", L"/x/b.mp3"},
         {{}, {5}}, L""},
        {"renamed sources, as many files: by order", {file(L"old 1.mp3", 1), file(L"old 2.mp3", 2)},
         {L"/x/a.mp3", L"/x/b.mp3"}, {{1}, {2}}, L""},
        {"one file for one source", {file(L"other.mp3", 7)}, {L"/x/a.mp3"}, {{7}}, L""},
        {"a file that fits no source", {file(L"a.mp3", 1), file(L"zzz.mp3", 2)}, {L"/x/a.mp3"}, {{}}, L"zzz.mp3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCueSheet sheet;
        sheet.files = c.files;
        // The ASSERT below checks that there is one mark list per source before the loop indexes
        // it.
        const TPlanMarks result = MarksOfCueSheet(sheet, c.sources);
        EXPECT_EQ(result.error, c.error);
        ASSERT_EQ(result.marks.size(), c.sources.size());
        for (std::size_t s = 0; s < c.sources.size(); ++s) {
            std::vector<std::uint32_t> starts;
            for (const TChapter& mark : result.marks[s]) {
                starts.push_back(mark.startMs);
                EXPECT_EQ(mark.origin, EMarkFromCueSheet);
            }
            EXPECT_EQ(starts, c.marks[s]) << s;
        }
    }
}

TEST(PlanSheetTest, ReadsEveryFileOfASheet)
{
    // INDEX times are mm:ss:ff, so 01:00:00 is one minute, or 60,000 ms.
    const TCueSheet sheet = ParseCueSheet("FILE \"a.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    TITLE \"B\"\n    INDEX 01 00:02:00\n"
                                          "FILE \"b.mp3\" MP3\n  TRACK 03 AUDIO\n    TITLE \"C\"\n    INDEX 01 01:00:00\n");
    ASSERT_EQ(sheet.files.size(), 2u);
    EXPECT_EQ(sheet.files[0].name, L"a.mp3");
    EXPECT_EQ(sheet.files[0].chapters.size(), 2u);
    EXPECT_EQ(sheet.files[1].name, L"b.mp3");
    ASSERT_EQ(sheet.files[1].chapters.size(), 1u);
    EXPECT_EQ(sheet.files[1].chapters[0].startMs, 60'000u);
    EXPECT_EQ(sheet.files[1].chapters[0].title, L"C");
    // Beside a book, only the first file's marks are the book's.
    EXPECT_EQ(sheet.chapters.size(), 2u);
}
