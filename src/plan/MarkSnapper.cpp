/*
 * Moves chapter marks into pauses. FindPauses turns runs of silent frames into pauses, each with a
 * cut frame placed by the split position. SnapMarks then moves each source's marks onto the
 * nearest such cut within reach. SnapMarksIntoPauses gets the frames from a dry-run preview and
 * chains the two. SnapChapterMarks writes the snapped marks back into the settings only when that
 * analysis succeeded.
 */
#include "plan/MarkSnapper.h"

#include <algorithm>
#include <set>

#include "base/Log.h"

namespace {

constexpr std::uint64_t kUnitsPerMs = 10'000;
// A run of signal up to this long between silent frames joins the pause
// (the threshold detector's rule).
constexpr std::uint64_t kJoinedSignal = 60 * kUnitsPerMs;

std::uint64_t Distance(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

// Expects the frames in time order. A pause opens at a silent frame and closes once the signal
// since its last silent frame passes kJoinedSignal, so trailing signal never belongs to it.
std::vector<TPause> FindPauses(std::span<const CSplitPreview::TFrame> frames, std::uint32_t minimumSilenceMs,
                               float splitPosition)
{
    std::vector<TPause> pauses;
    const std::uint64_t least = std::uint64_t{minimumSilenceMs} * kUnitsPerMs;
    std::size_t first = 0;      // the pause's first frame
    std::size_t last = 0;       // its last silent frame
    bool open = false;
    std::uint64_t signal = 0;   // signal since the last silent frame
    // Only pauses strictly longer than the minimum are kept. Example: a pause from 0 to 2,000 ms
    // with split position 0.5 has a share of 1,000 ms. The cut is the first frame that starts at
    // least that far in, or the last silent frame's start when no frame does.
    auto close = [&] {
        const std::uint64_t start = frames[first].start;
        const std::uint64_t end = frames[last].start + frames[last].duration;
        if (end - start > least) {
            // The frame where the split position's share of the pause is
            // reached starts the next track.
            const auto share = static_cast<std::uint64_t>(static_cast<double>(end - start) * splitPosition);
            std::uint64_t cut = frames[last].start;
            for (std::size_t i = first; i <= last; ++i) {
                if (frames[i].start - start >= share) {
                    cut = frames[i].start;
                    break;
                }
            }
            pauses.push_back(TPause{start, end - start, cut});
        }
        open = false;
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CSplitPreview::TFrame& frame = frames[i];
        // Strictly below: a level equal to the frame's threshold counts as signal.
        if (frame.level < frame.threshold) {
            if (!open) {
                open = true;
                first = i;
            }
            last = i;
            signal = 0;
        } else if (open) {
            // With 26 ms frames, two signal frames (52 ms) join the pause and a third (78 ms)
            // closes it.
            signal += frame.duration;
            if (signal > kJoinedSignal) {
                close();
            }
        }
    }
    if (open) {
        close();
    }
    return pauses;
}

// Goes source by source, as far as both marks and fileStarts have entries, and a pause counts only
// if its cut lies in that source. Example: with distanceMs 3,000, a mark at 10,000 ms and a pause
// from 11,000 to 12,500 ms are 1,000 ms apart, so that pause qualifies.
std::vector<TSnappedMark> SnapMarks(std::vector<std::vector<TChapter>>& marks, const std::vector<TPause>& pauses,
                                    const std::vector<std::uint64_t>& fileStarts, std::uint64_t bookEnd,
                                    std::uint32_t distanceMs)
{
    std::vector<TSnappedMark> report;
    const std::uint64_t reach = std::uint64_t{distanceMs} * kUnitsPerMs;
    for (std::size_t s = 0; s < marks.size() && s < fileStarts.size(); ++s) {
        const std::uint64_t fileStart = fileStarts[s];
        const std::uint64_t fileEnd = s + 1 < fileStarts.size() ? fileStarts[s + 1] : bookEnd;
        // Book times held by this source's marks. A cut already held is refused, so no two marks
        // share a frame.
        std::set<std::uint64_t> taken;
        for (const TChapter& mark : marks[s]) {
            taken.insert(fileStart + std::uint64_t{mark.startMs} * kUnitsPerMs);
        }
        for (TChapter& mark : marks[s]) {
            TSnappedMark record{s, mark.title, mark.startMs, mark.startMs, false, 0};
            const std::uint64_t at = fileStart + std::uint64_t{mark.startMs} * kUnitsPerMs;
            const TPause* best = nullptr;
            std::uint64_t bestDistance = 0;
            for (const TPause& pause : pauses) {
                if (pause.cut < fileStart || pause.cut >= fileEnd || pause.cut == 0) {
                    continue;
                }
                // Distance to the pause itself: a mark inside it is at 0.
                const std::uint64_t end = pause.start + pause.length;
                const std::uint64_t distance = at < pause.start ? pause.start - at : (at > end ? at - end : 0);
                // Among the pauses within reach the nearest wins; on an equal distance, the one
                // whose cut lies nearer the mark wins.
                if (distance <= reach && (best == nullptr || distance < bestDistance ||
                                          (distance == bestDistance && Distance(pause.cut, at) <
                                                                           Distance(best->cut, at)))) {
                    best = &pause;
                    bestDistance = distance;
                }
            }
            // A mark at book time 0 never moves. The new ms value is truncated, so a cut less than
            // 1 ms away records moved as false.
            if (at > 0 && best != nullptr && best->cut != at && !taken.contains(best->cut)) {
                taken.erase(at);
                taken.insert(best->cut);
                mark.startMs = static_cast<std::uint32_t>((best->cut - fileStart) / kUnitsPerMs);
                record.toMs = mark.startMs;
                record.moved = record.toMs != record.fromMs;
                record.pauseMs = static_cast<std::uint32_t>(best->length / kUnitsPerMs);
            }
            report.push_back(std::move(record));
        }
        // Snapping can carry a mark past its neighbours; the stable sort restores time order.
        std::stable_sort(marks[s].begin(), marks[s].end(),
                         [](const TChapter& a, const TChapter& b) { return a.startMs < b.startMs; });
    }
    return report;
}

TSnapResult SnapMarksIntoPauses(const TSplitRunSettings& settings, std::vector<std::vector<TChapter>>& marks,
                                std::uint32_t distanceMs, const std::atomic<bool>* cancel)
{
    TSplitRunSettings analysis = settings;
    analysis.splitAtChapters = false;
    analysis.chapterMarks.reset();
    analysis.dryRun = true;
    // With a minimum silence of 0 any pause at all would be kept, so kLeastSnapPauseMs is used
    // instead.
    if (analysis.minimumSilenceMs == 0) {
        analysis.minimumSilenceMs = kLeastSnapPauseMs;
    }
    TSplitPreviewResult plan = PlanSplitPreview(analysis, cancel);
    TSnapResult result;
    result.run = plan.run;
    if (plan.run.status != ETaskOk) {
        return result;
    }
    const std::vector<TPause> pauses =
        FindPauses(plan.preview.GetFrames(), analysis.minimumSilenceMs, analysis.splitPosition);
    LogInfo(L"Snapping chapter marks: {} pauses over {} ms in the book", pauses.size(), analysis.minimumSilenceMs);
    result.marks = SnapMarks(marks, pauses, plan.run.fileStarts, plan.preview.GetDuration(), distanceMs);
    return result;
}

bool SnapsChapterMarks(const TSplitRunSettings& settings)
{
    return settings.snapMarksMs != 0 && settings.splitAtChapters && !settings.findChapters;
}

TSnapResult SnapChapterMarks(TSplitRunSettings& settings, std::uint32_t distanceMs, const std::atomic<bool>* cancel)
{
    // The marks are a copy, so the settings change only after a successful analysis. Without
    // chapterMarks, each source path gives one list, in source order.
    std::vector<std::vector<TChapter>> marks;
    if (settings.chapterMarks) {
        marks = *settings.chapterMarks;
    } else {
        for (const std::wstring& source : settings.sourcePaths) {
            marks.push_back(ReadSourceTags(source).chapters);
        }
    }
    TSnapResult result = SnapMarksIntoPauses(settings, marks, distanceMs, cancel);
    if (result.run.status == ETaskOk) {
        settings.chapterMarks = std::move(marks);
        // Cleared so that SnapsChapterMarks is then false and the marks are not snapped a second
        // time.
        settings.snapMarksMs = 0;
    }
    return result;
}
