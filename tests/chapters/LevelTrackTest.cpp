#include "chapters/LevelTrack.h"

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

} // namespace
