#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chapters/ChapterFinder.h"
#include "engine/SplitTask.h"

// The chapters found in the speech of a run's files (src/chapters), as the
// chapter marks of each file's split. The files are searched one by one and
// read as one book, merged or split each on its own, so what a file's
// search found is judged with what the files before it gave.

// The heading as the recogniser heard it ("chapter seven") from how a
// chapter was found (DescribeFoundBy, TTrackReport::chapterFoundBy); empty
// for a chapter found by the structure alone, or any other text.
std::wstring HeardHeadingOf(const std::wstring& foundBy);

// With chapters found in the speech, each file's share of the run is first
// its search (every frame decoded for its levels, and the headings
// recognised: most of the work) and then its split. The file's percent at
// the search's percent, and at the split's.
int SearchPercentOfFile(int searchPercent);
int SplitPercentAfterSearch(int splitPercent);

// What the files searched before pass on to the next one of the run.
struct TFoundChapterCarry {
    // The silence the last file searched ended in, ms.
    std::uint32_t trailingSilenceMs = 0;
    // Chapters found in the files before: numbers by place count on.
    int chaptersBefore = 0;
};

// The marks of one file's search, in order, each with how it was found
// (DescribeFoundBy). `continuing`: the file carries on the book of the
// files before it (not the first of the run; merged or split on its own).
// There a chapter at the file's very start (its heading opens the file)
// stands only when the silence across the join, the end of the file before
// and the start of this one, is a long pause of the book: else the first
// sentence of the file would cut the chapter running on into it and take
// its place. Chapters numbered by their place (no heading recognised) count
// on from carry.chaptersBefore. Updates `carry` for the next file.
std::vector<CSplitTask::TFoundMark> MarksOfFoundChapters(const TChapterSearch& search, bool continuing,
                                                         const std::wstring& placeTitle, TFoundChapterCarry& carry);
