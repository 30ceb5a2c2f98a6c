/*
 * Checks that ParseCueSheet turns a CUE sheet into chapter marks (start in milliseconds and
 * title), the album title and performer, and notes for the entries it leaves out. It also checks
 * that NormalizeChapters sorts marks and drops repeated starts. Marks reduces chapters to start
 * and title so that whole lists compare at once.
 */
#include "metadata/CueSheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TMark {
    std::uint32_t startMs;
    std::wstring title;
    // The defaulted == lets EXPECT_EQ compare whole vectors of marks.
    bool operator==(const TMark&) const = default;
};

std::vector<TMark> Marks(const std::vector<TChapter>& chapters)
{
    std::vector<TMark> marks;
    for (const TChapter& c : chapters) {
        marks.push_back(TMark{c.startMs, c.title});
    }
    return marks;
}

} // namespace

TEST(CueSheetTest, ReadsTracksAsChapterMarks)
{
    struct TCase {
        const char* name;
        std::string text;
        std::vector<TMark> marks;
        std::vector<std::wstring> problems;
        std::wstring title, performer;
    };
    // Times are mm:ss:ff at 75 frames a second, with milliseconds truncated: 02:00:37 is 120 s
    // plus 493.3 ms, giving 120493; 123:04:74 is 7384 s plus 986.7 ms, giving 7384986. Keywords
    // match in any case, only INDEX 01 sets the start, and a track without TITLE gets an empty
    // title.
    const std::vector<TCase> cases = {
        {"sheet with byte order mark, CRLF and a time over 99 minutes",
         "\xEF\xBB\xBFPERFORMER \"Die Autorin\"\r\nTITLE \"Das Buch\"\r\nFILE \"book.mp3\" MP3\r\n"
         "  TRACK 01 AUDIO\r\n    TITLE \"Erstes Kapitel\"\r\n    INDEX 01 00:00:00\r\n"
         "  TRACK 02 AUDIO\r\n    TITLE \"Zweites Kapitel\"\r\n    INDEX 00 01:59:00\r\n    INDEX 01 02:00:37\r\n"
         "  track 03 audio\r\n    title \"Drittes – Ende\"\r\n    index 01 123:04:74\r\n",
         {{0, L"Erstes Kapitel"}, {120'493, L"Zweites Kapitel"}, {7'384'986, L"Drittes – Ende"}},
         {},
         L"Das Buch",
         L"Die Autorin"},
        {"bad times and a track without INDEX 01 are left out, each named by its line",
         "FILE book.mp3 MP3\n"
         "TRACK 01 AUDIO\nTITLE A\nINDEX 01 00:61:00\n"
         "TRACK 02 AUDIO\nTITLE B\nINDEX 01 00:10:75\n"
         "TRACK 03 AUDIO\nTITLE C\nINDEX 01 1:x:00\n"
         "TRACK 04 AUDIO\nTITLE D\nINDEX 00 00:20:00\n"
         "TRACK 05 AUDIO\nTITLE E\nINDEX 01 99999999:00:00\n"
         "TRACK 06 AUDIO\nTITLE F\nINDEX 01 00:30:00\n",
         {{30'000, L"F"}},
         {L"CUE sheet line 2: track \"A\" has no valid INDEX 01 time (mm:ss:ff); left out",
          L"CUE sheet line 5: track \"B\" has no valid INDEX 01 time (mm:ss:ff); left out",
          L"CUE sheet line 8: track \"C\" has no valid INDEX 01 time (mm:ss:ff); left out",
          L"CUE sheet line 11: track \"D\" has no INDEX 01; left out",
          L"CUE sheet line 14: track \"E\" has no valid INDEX 01 time (mm:ss:ff); left out"},
         L"",
         L""},
        {"only the first FILE's tracks count",
         "FILE a.mp3 MP3\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE b.mp3 MP3\nTRACK 02 AUDIO\nINDEX 01 00:05:00\n",
         {{0, L""}},
         {L"CUE sheet line 4: a second FILE; only the tracks of the first one are used"},
         L"",
         L""},
        {"ISO-8859-1 text where it is no UTF-8",
         "TITLE \"H\xF6rbuch\"\nTRACK 1 AUDIO\nTITLE \"\xC4rger\"\nINDEX 01 00:01:00\n",
         {{1'000, L"\u00C4rger"}},
         {},
         L"H\u00F6rbuch",
         L""},
        {"no tracks at all", "REM nothing here\n\n", {}, {}, L"", L""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Besides the marks, each case checks the notes and the sheet's title and performer.
        const TCueSheet sheet = ParseCueSheet(c.text);
        EXPECT_EQ(Marks(sheet.chapters), c.marks);
        EXPECT_EQ(sheet.problems, c.problems);
        EXPECT_EQ(sheet.title, c.title);
        EXPECT_EQ(sheet.performer, c.performer);
    }
}

TEST(CueSheetTest, NormalizingOrdersMarksAndDropsRepeatedStarts)
{
    // B comes before B2 in the input; both start at 5000 ms.
    std::vector<TChapter> chapters = {{5'000, L"B"}, {0, L"A"}, {5'000, L"B2"}, {9'000, L"C"}};
    std::vector<std::wstring> problems;
    NormalizeChapters(chapters, problems);
    // After sorting, of two marks with the same start the one given first, B, stays.
    EXPECT_EQ(Marks(chapters), (std::vector<TMark>{{0, L"A"}, {5'000, L"B"}, {9'000, L"C"}}));
    EXPECT_EQ(problems, (std::vector<std::wstring>{L"Chapter marks were out of order; sorted by their start times",
                                                   L"Chapter \"B2\" starts at 5000 ms like \"B\"; left out"}));

    // Starts 1 ms apart are distinct, so both marks stay and nothing is noted.
    std::vector<TChapter> clean = {{0, L"A"}, {1, L"B"}};
    problems.clear();
    NormalizeChapters(clean, problems);
    EXPECT_EQ(clean.size(), 2u);
    EXPECT_TRUE(problems.empty());
}
