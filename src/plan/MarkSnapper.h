#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/SplitPreview.h"
#include "metadata/SourceTags.h"

// Chapter marks snapped into pauses. Marks from shops and rippers are often
// a few seconds off: a mark that falls inside a sentence cuts a word. Each
// mark moves to the nearest pause within a given distance, to the frame
// where a pause cut would go (the split position's share of the pause), so
// the track ends and starts in silence.

// A pause as the threshold detector sees one (detection/AudioProcessor.h):
// frames strictly below the silence threshold in force, runs of 60 ms of
// signal or less between silent frames joining it, longer than the
// minimum silence. 100 ns units on the book's time line.
struct TPause {
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    // The start of the frame where the pause's split position is reached.
    std::uint64_t cut = 0;
};

std::vector<TPause> FindPauses(std::span<const CSplitPreview::TFrame> frames, std::uint32_t minimumSilenceMs,
                               float splitPosition);

// What happened to one mark.
struct TSnappedMark {
    std::size_t source = 0;
    std::wstring title;
    // ms from the source's start, before and after.
    std::uint32_t fromMs = 0;
    std::uint32_t toMs = 0;
    bool moved = false;
    // The pause it moved into, ms (0 when not moved).
    std::uint32_t pauseMs = 0;
};

// Moves each mark (one list per source, ms from its start) to the cut of
// the nearest pause that lies within distanceMs of it, inside its own
// source (fileStarts: where each source starts on the book's time line;
// bookEnd: where the last one ends). A mark at the very start of the book
// starts no cut and stays. Two marks never move onto the same frame: the
// second keeps its place. Returns one record per mark, in order.
std::vector<TSnappedMark> SnapMarks(std::vector<std::vector<TChapter>>& marks, const std::vector<TPause>& pauses,
                                    const std::vector<std::uint64_t>& fileStarts, std::uint64_t bookEnd,
                                    std::uint32_t distanceMs);

// The least pause a mark is snapped into when the run cuts by time
// (minimum silence 0), ms.
constexpr std::uint32_t kLeastSnapPauseMs = 1000;

struct TSnapResult {
    // The analysis run's outcome: status ETaskOk, or why it failed.
    TSplitRunResult run;
    std::vector<TSnappedMark> marks;
};

// Analyses the book of `settings` as a split that looks for pauses would
// (a dry run without chapter marks; the minimum silence of the settings, or
// kLeastSnapPauseMs when they cut by time) and snaps `marks` into its
// pauses. The calling thread waits; `cancel` may stop it.
TSnapResult SnapMarksIntoPauses(const TSplitRunSettings& settings, std::vector<std::vector<TChapter>>& marks,
                                std::uint32_t distanceMs, const std::atomic<bool>* cancel = nullptr);

// Whether `settings` ask for their chapter marks to be snapped: marks cut
// (not chapters found in the speech, which lie in pauses already) and
// snapMarksMs is set.
bool SnapsChapterMarks(const TSplitRunSettings& settings);

// The chapter marks of a split moved into pauses: the marks of `settings`
// (chapterMarks, or each source's own chapter marks when it has none) are
// snapped as SnapMarksIntoPauses does and set as its chapterMarks, so the
// split cuts at the snapped marks. When the analysis fails or is cancelled
// the settings stay as they were; else snapMarksMs is cleared, the marks
// being where they go.
TSnapResult SnapChapterMarks(TSplitRunSettings& settings, std::uint32_t distanceMs,
                             const std::atomic<bool>* cancel = nullptr);
