/*
 * Tests the sliding window of frame levels: percentiles read as ranks among the kept levels, and
 * which frames leave as the window moves. Levels above 16,384 count as 16,384. Frames leave once
 * newer ones cover the span on their own, a frame longer than the span stays alone, and a ring of
 * fixed size drops its oldest frame even when the span has room.
 */
#include "detection/LevelWindow.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// 25 ms and one second in the 100 ns units of frame durations.
constexpr std::uint32_t k25MsFrame = 250'000;
constexpr std::uint64_t kSecond = 10'000'000;

TEST(LevelWindowTest, PercentileIsTheFloorOfQTimesNPlusOneThSmallest)
{
    struct TCase {
        const char* name;
        std::vector<std::uint32_t> levels;
        std::uint32_t percent;
        std::uint32_t expected;
    };
    // The rank taken is floor(percent/100 × n) + 1, at most n, and an empty window gives 0. For n
    // = 10 at the 10th percentile, floor(1) + 1 = 2 picks the 2nd smallest. For n = 19, floor(1.9)
    // + 1 = 2 picks a 0, while for n = 20 the rank is 3, a 5.
    const std::vector<TCase> cases = {
        {"empty window", {}, 10, 0},
        {"one level", {42}, 10, 42},
        {"one level, 90th", {42}, 90, 42},
        {"n = 10, 10th: the 2nd smallest", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 2},
        {"n = 10, 90th: the 10th smallest", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 90, 10},
        {"n = 9, 10th: the 1st smallest", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 1},
        {"n = 9, 90th: the 9th smallest", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 90, 9},
        {"n = 20, 10th: the 3rd smallest", {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 10, 5},
        {"n = 19, 10th: the 2nd smallest", {0, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 10, 0},
        {"across histogram blocks", {127, 128, 255, 256, 16'384}, 90, 16'384},
        {"block edge 127/128", {127, 128, 255, 256, 16'384}, 20, 128},
        {"block edge 255/256", {127, 128, 255, 256, 16'384}, 60, 256},
        {"levels above 16,384 count as 16,384", {70'000, 1}, 90, 16'384},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLevelWindow window;
        for (std::uint32_t level : c.levels) {
            // At most twenty frames of 25 ms, half a second, lie far inside the default span, so
            // every level stays.
            window.Add(k25MsFrame, level);
        }
        EXPECT_EQ(window.GetPercentile(c.percent), c.expected);
    }
}

// Loud frames for 60 s, then quiet ones: the loud ones leave exactly when the
// quiet ones cover 60 s alone, whatever the frame duration.
TEST(LevelWindowTest, ForgetsLevelsOlderThanItsSpanAtAnyFrameDuration)
{
    struct TCase {
        const char* name;
        std::uint32_t frameDuration;
    };
    const std::vector<TCase> cases = {
        {"Layer I at 48 kHz, 8 ms", 80'000},
        {"Layer III at 44.1 kHz, 26.12 ms", 261'224},
        {"MPEG-2.5 Layer III at 8 kHz, 72 ms", 720'000},
    };
    const std::uint64_t span = 60 * kSecond;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLevelWindow window;
        std::uint64_t loud = 0;
        // At least 60 s of loud frames: 7500 of 8 ms, 2297 of 26.12 ms or 834 of 72 ms.
        while (loud < span) {
            window.Add(c.frameDuration, 400);
            loud += c.frameDuration;
        }
        std::uint64_t quiet = 0;
        while (quiet + c.frameDuration <= span - kSecond) {
            window.Add(c.frameDuration, 2);
            quiet += c.frameDuration;
        }
        // 59 s of quiet: more than 1 % of the window is still loud.
        EXPECT_EQ(window.GetPercentile(99), 400u);
        while (quiet < span) {
            window.Add(c.frameDuration, 2);
            quiet += c.frameDuration;
        }
        // Once the quiet reaches 60 s every loud frame has left, and the duration is the quiet
        // alone, less than one frame past 60 s.
        EXPECT_EQ(window.GetPercentile(99), 2u);
        EXPECT_GE(window.GetDuration(), span);
        EXPECT_LT(window.GetDuration(), span + c.frameDuration);
    }
}

TEST(LevelWindowTest, KeepsTheFramesThatOverlapTheSpan)
{
    // A one-second span with 100 ms frames: ten frames fill it.
    CLevelWindow window(kSecond);
    const std::uint32_t frame = 1'000'000;  // 100 ms
    for (int i = 0; i < 3; ++i) {
        window.Add(frame, 400);
    }
    EXPECT_EQ(window.GetCount(), 3u) << "at the start, every frame seen so far";
    for (int i = 3; i < 10; ++i) {
        window.Add(frame, 400);
    }
    for (int i = 0; i < 9; ++i) {
        window.Add(frame, 2);
    }
    // Nineteen frames were added but only ten are kept, because older frames leave as long as the
    // rest still cover the second.
    EXPECT_EQ(window.GetCount(), 10u);
    EXPECT_EQ(window.GetPercentile(90), 400u) << "one loud frame of ten is left";
    // The tenth quiet frame completes the second alone. It pushes out the last loud frame, so rank
    // floor(0.9 × 10) + 1 = 10 now finds a 2.
    window.Add(frame, 2);
    EXPECT_EQ(window.GetCount(), 10u);
    EXPECT_EQ(window.GetDuration(), kSecond);
    EXPECT_EQ(window.GetPercentile(90), 2u);

    // A frame longer than the span is kept alone.
    window.Add(3 * kSecond, 77);
    EXPECT_EQ(window.GetCount(), 1u);
    EXPECT_EQ(window.GetPercentile(10), 77u);
}

TEST(LevelWindowTest, AFullRingDropsItsOldestFrame)
{
    CLevelWindow window(60 * kSecond, 4);
    const std::vector<std::uint32_t> levels = {900, 800, 1, 2, 3, 4};
    for (std::uint32_t level : levels) {
        // Six one-unit frames span far less than 60 s, yet only four fit. So 900 and 800 go, and
        // the 90th percentile, rank floor(3.6) + 1 = 4, is 4.
        window.Add(1, level);
    }
    EXPECT_EQ(window.GetCount(), 4u);
    EXPECT_EQ(window.GetDuration(), 4u);
    EXPECT_EQ(window.GetPercentile(90), 4u);
}

}  // namespace
