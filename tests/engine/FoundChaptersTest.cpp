#include "engine/FoundChapters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TFoundChapter Heading(std::uint32_t startMs, const wchar_t* title, const char* heard)
{
    TFoundChapter c;
    c.startMs = startMs;
    c.title = title;
    c.foundBy = EFoundByHeading;
    c.heard = heard;
    return c;
}

TFoundChapter ByPlace(std::uint32_t startMs, int place)
{
    TFoundChapter c;
    c.startMs = startMs;
    c.title = L"Kapitel " + std::to_wstring(place);
    return c;
}

} // namespace

// A file's search as the marks of its split: a heading at the start of a
// file that carries on the book stands only with a long pause across
// the join, and numbers by place count on from the files before.
TEST(FoundChaptersTest, MarksOfAFileJudgedWithTheFilesBefore)
{
    struct TCase {
        const char* name;
        bool continuing;
        TFoundChapterCarry carry;
        std::uint32_t leadingSilenceMs;
        std::vector<TFoundChapter> found;
        std::vector<std::wstring> titles;
        int chaptersAfter;
    };
    const std::vector<TCase> cases = {
        {"the heading that opens the book", false, {}, 0,
         {Heading(0, L"Prologue", "prologue"), Heading(60'000, L"Chapter 56", "chapter fifty six")},
         {L"Prologue", L"Chapter 56"}, 2},
        {"a file starting inside a chapter: its first sentence is no heading", true, {300, 2}, 200,
         {Heading(0, L"Part 108", "part a hundred and eight"), Heading(35'000, L"Chapter 57", "chapter fifty seven")},
         {L"Chapter 57"}, 3},
        {"a file starting in the pause before a heading", true, {1'700, 2}, 1'800,
         {Heading(0, L"Chapter 57", "chapter fifty seven")}, {L"Chapter 57"}, 3},
        {"the silence of one side of the join alone is enough", true, {1'500, 0}, 0,
         {ByPlace(0, 1)}, {L"Kapitel 1"}, 1},
        {"numbers by place count on, the left-out start takes none", true, {0, 2}, 300,
         {ByPlace(0, 1), ByPlace(5'000, 2), Heading(9'000, L"Chapter 9", "chapter nine"), ByPlace(20'000, 4)},
         {L"Kapitel 3", L"Chapter 9", L"Kapitel 5"}, 5},
        {"the first file counts from one", false, {}, 0,
         {ByPlace(0, 1), ByPlace(5'000, 2)}, {L"Kapitel 1", L"Kapitel 2"}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TChapterSearch search;
        search.chapters = c.found;
        search.leadingSilenceMs = c.leadingSilenceMs;
        search.trailingSilenceMs = 2'345;
        search.longPauseMs = 1'500;
        TFoundChapterCarry carry = c.carry;
        const std::vector<CSplitTask::TFoundMark> marks = MarksOfFoundChapters(search, c.continuing, L"Kapitel", carry);
        std::vector<std::wstring> titles;
        for (const CSplitTask::TFoundMark& m : marks) {
            titles.push_back(m.mark.title);
            EXPECT_EQ(m.mark.origin, EMarkFoundInSpeech);
            EXPECT_FALSE(m.foundBy.empty());
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(carry.chaptersBefore, c.chaptersAfter);
        EXPECT_EQ(carry.trailingSilenceMs, 2'345u);
    }
}

// The preview tells how a chapter was found in the user's language: the
// words heard come back out of the description the tracks carry.
TEST(FoundChaptersTest, TheHeadingHeardComesBackFromTheDescription)
{
    EXPECT_EQ(HeardHeadingOf(DescribeFoundBy(Heading(0, L"Chapter 7", "chapter seven"))), L"chapter seven");
    EXPECT_EQ(HeardHeadingOf(DescribeFoundBy(ByPlace(0, 1))), L"");
    EXPECT_EQ(HeardHeadingOf(L""), L"");
}

// The search, then the split, fill each file's share in that order.
TEST(FoundChaptersTest, SearchThenSplitFillTheFilesPercent)
{
    EXPECT_EQ(SearchPercentOfFile(0), 0);
    EXPECT_LT(SearchPercentOfFile(50), SearchPercentOfFile(100));
    EXPECT_EQ(SearchPercentOfFile(100), SplitPercentAfterSearch(0));
    EXPECT_LT(SplitPercentAfterSearch(0), SplitPercentAfterSearch(50));
    EXPECT_EQ(SplitPercentAfterSearch(100), 100);
    EXPECT_EQ(SplitPercentAfterSearch(250), 100);
}
