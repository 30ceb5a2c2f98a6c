#include "chapters/LevelTrack.h"

#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kFrame = 261'224;  // 576 samples at 22,050 Hz, 100 ns

TEST(LevelTrackTest, PausesBetweenTheBackgroundAndTheVoices)
{
    // Hiss at level 20, speech around 2000 with soft frames at 300: the
    // line lies between hiss and voice, so soft speech is no pause.
    CLevelTrack track;
    auto add = [&](int frames, float level) {
        for (int i = 0; i < frames; ++i) track.Add(kFrame, level);
    };
    for (int i = 0; i < 30; ++i) {
        add(100, 2000.0f);
        add(5, 300.0f);
        add(100, 2000.0f);
        add(i == 10 ? 150 : 30, 20.0f);  // one long pause of 3.9 s
    }
    const auto pauses = track.FindPauses(250);
    ASSERT_EQ(pauses.size(), 30u);
    EXPECT_EQ(pauses[10].Length() / 100, 39u);
    EXPECT_EQ(pauses[0].startMs, 205 * kFrame / 10'000);
    EXPECT_EQ(track.LengthMs(), static_cast<std::uint32_t>((30ull * 235 + 120) * kFrame / 10'000));
    // Shorter stretches are left out.
    EXPECT_EQ(track.FindPauses(1000).size(), 1u);
}

TEST(LevelTrackTest, NoPausesInSteadySound)
{
    CLevelTrack track;
    for (int i = 0; i < 1000; ++i) track.Add(kFrame, 1500.0f + static_cast<float>(i % 7) * 10.0f);
    EXPECT_TRUE(track.FindPauses(250).empty());
}

// A sparse pass leaves frames unheard: a quiet stretch is a pause only
// when heard whole, from a voiced frame (or the file's start) to a voiced
// frame (or its end). The line comes from the caller.
TEST(LevelTrackTest, QuietStretchesNextToUnheardFramesAreNoPauses)
{
    struct TCase {
        const char* name;
        const char* frames;  // one a frame: v voice, q quiet, ? unheard
        std::vector<std::pair<std::size_t, std::size_t>> pauses;  // frame ranges
    };
    const std::vector<TCase> cases = {
        {"heard whole", "vvqqqqqqqqqqqqvv", {{2, 14}}},
        {"at the file's start and end", "qqqqqqqqqqqqvvqqqqqqqqqqqq", {{0, 12}, {14, 26}}},
        {"unheard before", "v?qqqqqqqqqqqqvv", {}},
        {"unheard after", "vvqqqqqqqqqqqq?v", {}},
        {"unheard inside", "vvqqqqqq?qqqqqqqqqqqqvv", {}},
        {"heard again after unheard voice", "?vqqqqqqqqqqqqv?", {{2, 14}}},
        {"too short", "vvqqqqqqqvv", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLevelTrack track;
        for (const char* f = c.frames; *f != 0; ++f) {
            if (*f == '?') {
                track.AddUnheard(kFrame);
            } else {
                track.Add(kFrame, *f == 'v' ? 2000.0f : 1.0f);
            }
        }
        const auto pauses = track.FindPauses(250, CLevelTrack::CodeOf(100.0f));
        ASSERT_EQ(pauses.size(), c.pauses.size());
        for (std::size_t i = 0; i < pauses.size(); ++i) {
            EXPECT_EQ(pauses[i].startMs, track.StartMs(c.pauses[i].first)) << i;
            EXPECT_EQ(pauses[i].endMs, track.StartMs(c.pauses[i].second)) << i;
        }
    }
}

// Frames heard later count as if heard at once; the line of a sample
// (a histogram of some frames) is the line of the whole when the sample
// holds the same mix.
TEST(LevelTrackTest, HearingLaterAndTheLineOfASample)
{
    CLevelTrack whole;
    CLevelTrack sparse;
    CLevelTrack::THistogram sample{};
    for (int i = 0; i < 600; ++i) {
        const float level = i % 6 < 2 ? 0.5f : 1500.0f + static_cast<float>(i % 11) * 40.0f;
        whole.Add(kFrame, level);
        sparse.AddUnheard(kFrame);
        if (i % 2 == 0) {
            ++sample[CLevelTrack::CodeOf(level)];
        }
    }
    for (int i = 0; i < 600; ++i) {
        const float level = i % 6 < 2 ? 0.5f : 1500.0f + static_cast<float>(i % 11) * 40.0f;
        sparse.Set(static_cast<std::size_t>(i), level);
    }
    EXPECT_GT(CLevelTrack::ThresholdOf(sample), CLevelTrack::CodeOf(0.5f));
    EXPECT_LT(CLevelTrack::ThresholdOf(sample), CLevelTrack::CodeOf(1500.0f));
    const auto a = whole.FindPauses(1);
    const auto b = sparse.FindPauses(1, CLevelTrack::ThresholdOf(sample));
    ASSERT_EQ(a.size(), 100u);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].startMs, b[i].startMs);
        EXPECT_EQ(a[i].endMs, b[i].endMs);
    }
    EXPECT_EQ(CLevelTrack::ThresholdOf(CLevelTrack::THistogram{}), 0);
}

} // namespace
