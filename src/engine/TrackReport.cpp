/*
 * Helpers behind track reports. TTrackTimeline stores frame durations as runs of equal values, so
 * TakeFront can sum the length of a track's first frames as they are cut off the buffer. The free
 * functions classify cut kinds, summarise a run's cuts against its policy, format times, and scale
 * a level by a gain.
 */
#include "engine/TrackReport.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "metadata/SourceTags.h"

namespace {

constexpr std::uint64_t kUnitsPerSecond = 10'000'000;
// Five minutes in 100 ns units: 3,000,000,000.
constexpr std::uint64_t kLeastNoPauseExcess = 5 * 60 * kUnitsPerSecond;

} // namespace

void TTrackTimeline::Append(std::uint32_t duration)
{
    // A new run starts only when the duration changes. Durations A, A, B give runs {A,2} and
    // {B,1}.
    if (runs.empty() || runs.back().duration != duration) {
        runs.push_back(TRun{duration, 0});
    }
    ++runs.back().frames;
    ++frameCount;
}

std::uint64_t TTrackTimeline::TakeFront(std::uint64_t frames, std::uint64_t& length)
{
    length = 0;
    std::uint64_t taken = 0;
    // Stops when the runs are used up, so asking for more frames than are buffered takes what is
    // there. Runs {260,3},{240,2} with frames 4 give length 3×260 + 240 = 1020, return 4 and leave
    // {240,1}.
    while (taken < frames && !runs.empty()) {
        TRun& run = runs.front();
        const std::uint64_t n = std::min(run.frames, frames - taken);
        length += n * run.duration;
        taken += n;
        run.frames -= n;
        if (run.frames == 0) {
            runs.pop_front();
        }
    }
    // bufferStart and buffered are left for the caller to adjust.
    frameCount -= taken;
    return taken;
}

void TTrackTimeline::ClearFrames()
{
    runs.clear();
    frameCount = 0;
}

bool IsMuchLongerThanWanted(std::uint64_t length, std::uint32_t trackLengthSeconds, bool pausesSought)
{
    if (!pausesSought) {
        return false;
    }
    // The uint32 is promoted to 64 bits, so the product does not overflow. For 600 s: wanted 6e9,
    // half 3e9, margin 3e9, so only tracks over 20 minutes count. For 300 s the five-minute floor
    // sets the limit at 10 minutes.
    const std::uint64_t wanted = trackLengthSeconds * kUnitsPerSecond;
    const std::uint64_t margin = std::max(wanted / 2, kLeastNoPauseExcess);
    return length > wanted + margin;
}

bool IsChapterCut(int cutKind)
{
    // Depends on the chapter kinds being the consecutive values 3 to 6.
    return cutKind >= ECutChapter && cutKind <= ECutHandMark;
}

int CutKindOfMark(int markOrigin)
{
    switch (static_cast<EMarkOrigin>(markOrigin)) {
    case EMarkFromTag:
        return ECutChapter;
    case EMarkFromCueSheet:
        return ECutCueMark;
    case EMarkFoundInSpeech:
        return ECutFoundMark;
    case EMarkPlacedByHand:
        return ECutHandMark;
    }
    // An origin outside the enumeration falls through to the tag-chapter kind.
    return ECutChapter;
}

TCutSummary SummarizeCuts(const std::vector<TTrackReport>& tracks, const TCutPolicy& policy)
{
    TCutSummary summary;
    summary.tracks = static_cast<int>(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TTrackReport& t = tracks[i];
        // The first track sets shortest, so the default 0 cannot remain the minimum.
        summary.shortest = i == 0 ? t.length : std::min(summary.shortest, t.length);
        summary.longest = std::max(summary.longest, t.length);
        summary.cutsInPauses += t.cutKind == ECutPause ? 1 : 0;
        summary.cutsAtTrackLength += t.cutKind == ECutTrackLength ? 1 : 0;
        summary.cutsAtChapters += IsChapterCut(t.cutKind) ? 1 : 0;
        if (t.cutKind == ECutTrackLength) {
            continue;
        }
        if (IsMuchLongerThanWanted(t.length, policy.trackLengthSeconds, policy.pausesSought)) {
            summary.noPause.push_back(i);
        } else if (policy.chaptersOnly && IsMuchLongerThanWanted(t.length, policy.trackLengthSeconds, true)) {
            summary.longChapters.push_back(i);
        }
    }
    return summary;
}

std::wstring FormatTrackTime(std::uint64_t units)
{
    // Truncates: 37,230,000,000 units is 3723 s, which gives "1:02:03"; 123 s gives "2:03".
    const std::uint64_t seconds = units / kUnitsPerSecond;
    if (seconds >= 3600) {
        return fmt::format(L"{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return fmt::format(L"{}:{:02}", seconds / 60, seconds % 60);
}

std::uint32_t LevelAfterGain(std::uint32_t level, int steps)
{
    if (steps == 0) {
        return level;
    }
    // Two steps double the level and −2 halve it. Level 5000 with 4 steps gives 20000, capped at
    // 16384; the double is truncated on conversion.
    return static_cast<std::uint32_t>(std::min(16384.0, level * std::exp2(steps / 2.0)));
}
