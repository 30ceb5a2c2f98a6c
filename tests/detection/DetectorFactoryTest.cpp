/*
 * Checks that CreateDetector picks a standard or adaptive detector and its silence threshold from
 * the noise-level index, and that the split position, minimum silence in milliseconds and track
 * length in seconds it receives reach the detector. Each detector is played through Drive, whose
 * result lists the first frame of every track after the first.
 */
#include "detection/DetectorFactory.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "detection/AdaptiveAudioProcessor.h"
#include "detection/AudioProcessor.h"
#include "detection/DetectorDriver.h"

namespace {

// 20 ms in the 100 ns units frames carry, so 50 frames make a second.
constexpr std::uint32_t k20MsFrame = 200'000;

class DetectorFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With echo off and an empty log, each test sees only the log lines it caused.
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

TEST_F(DetectorFactoryTest, ChoosesTheKindAndThresholdByNoiseLevel)
{
    struct TCase {
        const char* name;
        int index;
        bool adaptive;
        std::uint32_t threshold;
        std::wstring log;
    };
    // Indices 0 to 2 give thresholds 8, 50 and 150, and index 3 gives the adaptive kind with
    // threshold 1. Any other index falls back to the medium threshold 50, yet the log still names
    // the index given.
    const std::vector<TCase> cases = {
        {"low", 0, false, 8, L"INFO: Using standard audio processor with threshold 0\n"},
        {"medium", 1, false, 50, L"INFO: Using standard audio processor with threshold 1\n"},
        {"high", 2, false, 150, L"INFO: Using standard audio processor with threshold 2\n"},
        {"automatic", 3, true, 1, L"INFO: Using adaptive audio processor\n"},
        {"unknown index 4", 4, false, 50, L"INFO: Using standard audio processor with threshold 4\n"},
        {"unknown index -1", -1, false, 50, L"INFO: Using standard audio processor with threshold -1\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the log holds just this creation's single line.
        ClearLog();
        const TDetector detector = CreateDetector({c.index, 0.5f, 800, 300});
        ASSERT_TRUE(detector.fsm);
        ASSERT_TRUE(detector.config);
        EXPECT_EQ(GetLogLines(), std::vector<std::wstring>{c.log});
        if (c.adaptive) {
            auto* adaptive = dynamic_cast<CAdaptiveAudioProcessor*>(detector.fsm.get());
            ASSERT_NE(adaptive, nullptr);
            EXPECT_EQ(adaptive->GetSilenceThreshold(), c.threshold);
            // The configuration interface and the state machine are one object, so casting either
            // gives the same pointer.
            EXPECT_EQ(dynamic_cast<CAdaptiveAudioProcessor*>(detector.config.get()), adaptive);
        } else {
            auto* standard = dynamic_cast<CAudioProcessor*>(detector.fsm.get());
            ASSERT_NE(standard, nullptr);
            EXPECT_EQ(standard->GetSilenceThreshold(), c.threshold);
            EXPECT_EQ(dynamic_cast<CAudioProcessor*>(detector.config.get()), standard);
        }
    }
}

// Track length in seconds, minimum silence and split position all arrive: a
// 61 s track switches to analysis after 3051 frames of 20 ms, and a 200 ms
// silence (> 100 ms) is cut a quarter of the way in (50 ms: three frames).
TEST_F(DetectorFactoryTest, AppliesTheConfiguration)
{
    for (int index : {0, 3}) {
        SCOPED_TRACE(index);
        const TDetector detector = CreateDetector({index, 0.25f, 100, 61});
        CScript script(k20MsFrame);
        script.Add(3050, 500);
        Drive(*detector.fsm, script.Frames());
        EXPECT_EQ(detector.fsm->GetState(), ESearchAndIgnoreSignal);
        script.Add(1, 500);
        const std::size_t silenceStart = script.Size();
        script.Add(10, 0).Add(4, 500);

        // The first detector has already consumed those frames, so a fresh one with the same
        // settings plays the whole script.
        const TDetector fresh = CreateDetector({index, 0.25f, 100, 61});
        // silenceStart is 3051, so the cut is expected at 3054, three frames into the ten silent
        // ones.
        EXPECT_EQ(Drive(*fresh.fsm, script.Frames()), std::vector<std::size_t>{silenceStart + 3});
    }
}

TEST_F(DetectorFactoryTest, CutsByTimeWithoutSilenceDetection)
{
    // Minimum silence 0 and a 2 s track of 100 twenty-millisecond frames: on loud frames alone
    // each track ends after 101 frames, so the cuts fall at 101 and 202 and the last track holds
    // the 48 frames left.
    const TDetector detector = CreateDetector({1, 0.5f, 0, 2});
    const CScript script = CScript(k20MsFrame).Add(250, 500);
    EXPECT_EQ(Drive(*detector.fsm, script.Frames()), (std::vector<std::size_t>{101, 202}));
}

}  // namespace
