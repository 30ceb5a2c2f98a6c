/*
 * Turns frame loudness into one-byte codes, keeps frame durations as runs of equal values so start
 * times can be rebuilt, and finds pauses from the codes. Add and AddUnheard append a code and grow
 * the runs together; Set later overwrites an unheard code in place. ThresholdOf picks the line
 * from a histogram of codes, and FindPauses walks runs and codes in step, so the runs' frame
 * counts must add up to the number of codes.
 */
#include "chapters/LevelTrack.h"

#include <algorithm>
#include <cmath>

namespace {

// Six codes a decibel: 10 log10(1 + 16,384) * 6 is 252.9.
constexpr double kCodesPerDb = 6.0;
// Kept below kUnheard (255), so no heard level can be taken for an unheard frame.
constexpr long kMaxCode = 253;
// Voices less than twice this far (6 dB) above the background: a
// recording without pauses, which has none to find.
constexpr int kMinThresholdRise = 18;

} // namespace

std::uint8_t CLevelTrack::CodeOf(float level)
{
    // The 1 + keeps silence at 0 dB instead of minus infinity, and negative levels count as 0;
    // e.g. level 99 gives 10 log10(100) = 20 dB, code 120.
    const double db = 10.0 * std::log10(1.0 + std::max(0.0f, level));
    return static_cast<std::uint8_t>(std::clamp(std::lround(db * kCodesPerDb), 0L, kMaxCode));
}

std::uint8_t CLevelTrack::ThresholdOf(const THistogram& histogram)
{
    std::uint64_t count = 0;
    // Only codes 0 to 253 are summed, so unheard frames (255) stay out of both percentiles.
    for (int c = 0; c <= kMaxCode; ++c) {
        count += histogram[static_cast<std::size_t>(c)];
    }
    if (count == 0) {
        return 0;
    }
    auto percentile = [&](std::uint64_t share) {
        // Returns the smallest code whose running count exceeds share % of the frames; e.g. 200
        // frames and share 5: wanted is 10, and the code holding the 11th frame is returned.
        const std::uint64_t wanted = count * share / 100;
        std::uint64_t seen = 0;
        for (int c = 0; c <= kMaxCode; ++c) {
            seen += histogram[static_cast<std::size_t>(c)];
            if (seen > wanted) {
                return c;
            }
        }
        return static_cast<int>(kMaxCode);
    };
    const int floor = percentile(5);
    const int voice = percentile(50);
    if (voice - floor < 2 * kMinThresholdRise) {
        return 0;  // no contrast between quiet and voice: no pause at all
    }
    // E.g. background 30 and voices 90: the line is 30 + 60 / 3 = 50, so codes below 50 are quiet.
    return static_cast<std::uint8_t>(floor + (voice - floor) / 3);
}

void CLevelTrack::Add(std::uint32_t duration, float level)
{
    AddUnheard(duration);
    codes.back() = CodeOf(level);
}

void CLevelTrack::AddUnheard(std::uint32_t duration)
{
    codes.push_back(kUnheard);
    // A new run starts only when the duration differs from the last one, so a file whose frames
    // all last the same keeps a single run.
    if (runs.empty() || runs.back().duration != duration) {
        runs.push_back(TRun{duration, 0});
    }
    ++runs.back().frames;
    time += duration;
}

std::uint32_t CLevelTrack::StartMs(std::size_t index) const
{
    std::uint64_t at = 0;
    for (const TRun& run : runs) {
        // An index equal to the run's frame count gives the run's end, so StartMs(Frames())
        // returns the whole length.
        if (index <= run.frames) {
            return static_cast<std::uint32_t>((at + std::uint64_t{run.duration} * index) / 10'000);
        }
        at += std::uint64_t{run.duration} * run.frames;
        index -= run.frames;
    }
    return static_cast<std::uint32_t>(at / 10'000);
}

std::vector<TSpeechPause> CLevelTrack::FindPauses(std::uint32_t minimumMs) const
{
    THistogram histogram{};
    for (const std::uint8_t c : codes) {
        ++histogram[c];
    }
    return FindPauses(minimumMs, ThresholdOf(histogram));
}

std::vector<TSpeechPause> CLevelTrack::FindPauses(std::uint32_t minimumMs, std::uint8_t threshold) const
{
    std::vector<TSpeechPause> pauses;
    std::uint64_t at = 0;
    std::uint64_t quietSince = 0;
    bool quiet = false;
    bool afterUnheard = false;  // the quiet stretch follows an unheard frame
    std::size_t frame = 0;
    auto close = [&](std::uint64_t end) {
        // A stretch is kept only when it began after a loud frame or at the file's start, never
        // after an unheard frame, and lasted at least minimumMs; durations are in 100 ns, hence
        // the factor 10,000.
        if (quiet && !afterUnheard && end - quietSince >= std::uint64_t{minimumMs} * 10'000) {
            pauses.push_back(TSpeechPause{static_cast<std::uint32_t>(quietSince / 10'000),
                                          static_cast<std::uint32_t>(end / 10'000)});
        }
        quiet = false;
    };
    for (const TRun& run : runs) {
        for (std::uint32_t i = 0; i < run.frames; ++i, ++frame) {
            const std::uint8_t code = codes[frame];
            if (code == kUnheard) {
                quiet = false;  // an open stretch: not known to be a pause
                afterUnheard = true;
            } else if (code < threshold) {
                if (!quiet) {
                    quiet = true;
                    quietSince = at;
                }
            } else {
                close(at);
                afterUnheard = false;
            }
            at += run.duration;
        }
    }
    // Closes a quiet stretch that runs to the end of the file, ending it at the full length.
    close(at);
    return pauses;
}
