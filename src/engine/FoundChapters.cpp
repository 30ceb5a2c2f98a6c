/*
 * Turns each file's chapter search into split marks and maps search and split progress onto one
 * file percent. MarksOfFoundChapters reads and updates a carry handed from file to file, so it
 * must be called in search order with the same carry object.
 */
#include "engine/FoundChapters.h"

#include <algorithm>

#include "base/Log.h"

namespace {

// The search's part of a file's percent.
constexpr int kSearchShare = 70;

} // namespace

std::wstring HeardHeadingOf(const std::wstring& foundBy)
{
    TFoundChapter heard;
    heard.foundBy = EFoundByHeading;
    const std::wstring prefix = DescribeFoundBy(heard);
    // The prefix is DescribeFoundBy of a default heading-found chapter. Only text strictly longer
    // than it and starting with it yields the rest.
    return foundBy.size() > prefix.size() && foundBy.compare(0, prefix.size(), prefix) == 0
               ? foundBy.substr(prefix.size())
               : std::wstring();
}

int SearchPercentOfFile(int searchPercent)
{
    // A search at 50 % gives 50 * 70 / 100 = 35.
    return std::clamp(searchPercent, 0, 100) * kSearchShare / 100;
}

int SplitPercentAfterSearch(int splitPercent)
{
    // A split at 0 % resumes at 70, where the search ended. A split at 50 % gives 70 + 50 * 30 /
    // 100 = 85.
    return kSearchShare + std::clamp(splitPercent, 0, 100) * (100 - kSearchShare) / 100;
}

std::vector<CSplitTask::TFoundMark> MarksOfFoundChapters(const TChapterSearch& search, bool continuing,
                                                         const std::wstring& placeTitle, TFoundChapterCarry& carry)
{
    std::vector<CSplitTask::TFoundMark> marks;
    for (const TFoundChapter& found : search.chapters) {
        if (continuing && found.startMs == 0 &&
            carry.trailingSilenceMs + search.leadingSilenceMs < search.longPauseMs) {
            LogInfo(L"Chapters: \"{}\" at the start of a file that carries on the book is left out: {} ms of silence across the join, "
                    L"a chapter needs {} ms",
                    found.title, carry.trailingSilenceMs + search.leadingSilenceMs, search.longPauseMs);
            continue;
        }
        TChapter mark{found.startMs, found.title, EMarkFoundInSpeech};
        if (found.foundBy == EFoundByStructure) {
            // Only kept marks count, so a dropped chapter leaves no gap. With 2 chapters before
            // and one mark kept here, the place is 4.
            const int place = carry.chaptersBefore + static_cast<int>(marks.size()) + 1;
            mark.title = placeTitle + L" " + std::to_wstring(place);
        }
        marks.push_back({std::move(mark), DescribeFoundBy(found)});
    }
    // The carry is updated even when nothing was kept, so the next join uses this file's trailing
    // silence.
    carry.trailingSilenceMs = search.trailingSilenceMs;
    carry.chaptersBefore += static_cast<int>(marks.size());
    return marks;
}
