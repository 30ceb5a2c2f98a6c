/*
 * Decides whether two split run settings would plan the same tracks. A fixed set of fields is
 * compared as one tuple, and the optional per-source chapter marks are compared field by field, so
 * any setting outside these leaves plans alike.
 */
#include "plan/PlanSettings.h"

#include <tuple>

namespace {

// Equal only with the same count and, at each index, the same start, title and origin. Order
// counts, so the same marks in another order differ.
bool SameMarks(const std::vector<TChapter>& a, const std::vector<TChapter>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].startMs != b[i].startMs || a[i].title != b[i].title || a[i].origin != b[i].origin) {
            return false;
        }
    }
    return true;
}

bool SameMarkLists(const std::optional<std::vector<std::vector<TChapter>>>& a,
                   const std::optional<std::vector<std::vector<TChapter>>>& b)
{
    // Marks present on one side and absent on the other differ, while both absent count as alike.
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a.has_value()) {
        return true;
    }
    if (a->size() != b->size()) {
        return false;
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
        if (!SameMarks((*a)[i], (*b)[i])) {
            return false;
        }
    }
    return true;
}

// The fields that decide the cuts and the tracks' names, in one tuple.
auto CutFields(const TSplitRunSettings& s)
{
    return std::tie(s.sourcePaths, s.destinationDir, s.trackPrefix, s.trackLengthSeconds, s.noiseLevelIndex,
                    s.minimumSilenceMs, s.splitPosition, s.bestPauseWindowSeconds, s.mergeBeforeSplit,
                    s.insertSilence, s.snapMarksMs, s.splitAtChapters, s.splitLongChapters, s.findChapters, s.recognizeHeadings,
                    s.gainDb, s.evenLoudness, s.tagOptions.trackNumberDigits);
}

} // namespace

bool PlanAlike(const TSplitRunSettings& a, const TSplitRunSettings& b)
{
    return CutFields(a) == CutFields(b) && SameMarkLists(a.chapterMarks, b.chapterMarks);
}
