#include "chapters/LevelTrack.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Six codes a decibel: 10 log10(1 + 16,384) * 6 is 252.
constexpr double kCodesPerDb = 6.0;
// Voices less than twice this far (6 dB) above the background: a
// recording without pauses, which has none to find.
constexpr int kMinThresholdRise = 18;

} // namespace

void CLevelTrack::Add(std::uint32_t duration, float level)
{
    const double db = 10.0 * std::log10(1.0 + std::max(0.0f, level));
    codes.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(db * kCodesPerDb), 0L, 255L)));
    if (runs.empty() || runs.back().duration != duration) {
        runs.push_back(TRun{duration, 0});
    }
    ++runs.back().frames;
    time += duration;
}

std::uint8_t CLevelTrack::Threshold() const
{
    if (codes.empty()) {
        return 0;
    }
    std::array<std::uint64_t, 256> histogram{};
    for (const std::uint8_t c : codes) {
        ++histogram[c];
    }
    auto percentile = [&](std::uint64_t share) {
        const std::uint64_t wanted = codes.size() * share / 100;
        std::uint64_t seen = 0;
        for (int c = 0; c < 256; ++c) {
            seen += histogram[static_cast<std::size_t>(c)];
            if (seen > wanted) {
                return c;
            }
        }
        return 255;
    };
    const int floor = percentile(5);
    const int voice = percentile(50);
    if (voice - floor < 2 * kMinThresholdRise) {
        return 0;  // no contrast between quiet and voice: no pause at all
    }
    return static_cast<std::uint8_t>(floor + (voice - floor) / 3);
}

std::vector<TSpeechPause> CLevelTrack::FindPauses(std::uint32_t minimumMs) const
{
    const std::uint8_t threshold = Threshold();
    std::vector<TSpeechPause> pauses;
    std::uint64_t at = 0;
    std::uint64_t quietSince = 0;
    bool quiet = false;
    std::size_t frame = 0;
    auto close = [&](std::uint64_t end) {
        if (quiet && end - quietSince >= std::uint64_t{minimumMs} * 10'000) {
            pauses.push_back(TSpeechPause{static_cast<std::uint32_t>(quietSince / 10'000),
                                    static_cast<std::uint32_t>(end / 10'000)});
        }
        quiet = false;
    };
    for (const TRun& run : runs) {
        for (std::uint32_t i = 0; i < run.frames; ++i, ++frame) {
            if (codes[frame] < threshold) {
                if (!quiet) {
                    quiet = true;
                    quietSince = at;
                }
            } else {
                close(at);
            }
            at += run.duration;
        }
    }
    close(at);
    return pauses;
}
