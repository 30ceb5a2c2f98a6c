/*
 * Tests the detector that derives its silence threshold from observed frame levels. A static
 * ComputeThreshold is checked against a table. CAdaptiveAudioProcessor is driven either frame by
 * frame, through ObserveLevel and the Process calls, or through Drive over a CScript of (duration,
 * level) frames. The fixture switches log echo off and clears the log around each test, so exact
 * log lines can be compared. Durations are in 100 ns units, so k25MsFrame is 25 ms, and forty of
 * them make the one second after which the threshold is recomputed.
 */
#include "detection/AdaptiveAudioProcessor.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "detection/AudioProcessor.h"
#include "detection/DetectorDriver.h"

namespace {

// The same frame length used in the threshold detector's tests, 26.12 ms in 100 ns units; 2297 of
// them first pass the 60 s track length.
constexpr std::uint32_t k44100Frame = 261'224;
// Exactly 25 ms, which keeps time sums round: 40 frames are 1 s, 2400 are 60 s and 12,000 are 300
// s.
constexpr std::uint32_t k25MsFrame = 250'000;

// SetUp and TearDown both clear the log, so lines from one test never reach another test's
// LinesStartingWith checks.
class AdaptiveAudioProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

// Returns every log line that starts with the prefix, in log order, with its trailing newline, so
// a test can compare whole lines.
std::vector<std::wstring> LinesStartingWith(const std::wstring& prefix)
{
    std::vector<std::wstring> found;
    for (const std::wstring& line : GetLogLines()) {
        if (line.starts_with(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(AdaptiveThresholdTest, LiesBetweenFloorAndSpeechOnALogScale)
{
    struct TCase {
        const char* name;
        std::uint32_t floor;
        std::uint32_t speech;
        std::uint32_t minimumSilence;
        std::uint32_t threshold;
    };
    // The exponent a follows the minimum silence: 800 and 999 ms give 1/4, while 1000 and 1400 ms
    // give 1/3, and 0 (time-based cutting) counts as short. Results are at least 1, levels above
    // 16,384 count as 16,384, and equal floor and speech give that level. Speech below a floor of
    // 16,384 still lands between the two: 1218 for a = 1/4 and 512 for a = 1/3.
    const std::vector<TCase> cases = {
        {"digital silence, a = 1/4", 0, 0, 800, 1},
        {"digital silence, a = 1/3", 0, 0, 1400, 1},
        {"clean speech, a = 1/4", 0, 1000, 800, 4},
        {"clean speech, a = 1/3", 0, 1000, 1400, 7},
        {"noisy floor, a = 1/4: 7^4 = 2401 >= 2400", 2, 300, 800, 7},
        {"noisy floor, a = 1/3", 2, 300, 1400, 11},
        {"floor equals speech", 5, 5, 800, 5},
        {"floor equals speech, a = 1/3", 5, 5, 1400, 5},
        {"loud noise, a = 1/4", 3, 2000, 800, 16},
        {"loud noise, a = 1/3", 40, 3000, 1400, 169},
        {"largest levels, a = 1/4", 16'384, 16'384, 800, 16'384},
        {"largest levels, a = 1/3", 16'384, 16'384, 1400, 16'384},
        {"speech at the top, 999 ms: a = 1/4", 0, 16'384, 999, 7},
        {"speech at the top, 1000 ms: a = 1/3, 8 * 16^3 = 32768 exactly", 0, 16'384, 1000, 16},
        {"speech 0 under a loud floor, a = 1/4", 16'384, 0, 800, 1218},
        {"speech 0 under a loud floor, a = 1/3", 16'384, 0, 1400, 512},
        {"levels beyond the scale count as 16,384", 70'000, 70'000, 800, 16'384},
        {"time-based cutting counts as short pauses", 1, 1, 0, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ComputeThreshold is static, so the table needs no detector instance.
        EXPECT_EQ(CAdaptiveAudioProcessor::ComputeThreshold(c.floor, c.speech, c.minimumSilence),
                  c.threshold);
    }
}

// Without observed levels every answer equals that of the threshold detector
// with its default threshold 1: only level 0 is silent.
TEST_F(AdaptiveAudioProcessorTest, WithoutObservedLevelsBehavesLikeThresholdOne)
{
    CScript script(k44100Frame);
    script.Add(2300, 500).Add(40, 0).Add(5, 1).Add(30, 0).Add(10, 300).Add(2400, 700).Add(60, 0)
        .Add(10, 200);
    // Both time-based cutting (0) and silence detection (500 ms) run, so the equality covers both
    // ways of cutting.
    for (std::uint32_t minimumSilence : {0u, 500u}) {
        SCOPED_TRACE(minimumSilence);
        CAdaptiveAudioProcessor adaptive;
        CAudioProcessor standard;
        // Each setter goes through IAudioProcessorConfig, so both detectors receive the same
        // values in the same order.
        for (IAudioProcessorConfig* config : {static_cast<IAudioProcessorConfig*>(&adaptive),
                                              static_cast<IAudioProcessorConfig*>(&standard)}) {
            config->SetSplitPosition(0.5f);
            config->SetMinimumSilenceDuration(minimumSilence);
            config->SetTrackLength(60'000);
        }
        // With false no levels reach the adaptive detector, which is why its threshold is still 1
        // afterwards and the five frames of level 1 count as signal for both.
        const std::vector<std::size_t> cuts = Drive(adaptive, script.Frames(), false);
        // A non-empty result keeps the equality from passing trivially when neither detector cuts.
        EXPECT_FALSE(cuts.empty());
        EXPECT_EQ(cuts, Drive(standard, script.Frames(), false));
        EXPECT_EQ(adaptive.GetSilenceThreshold(), 1u);
    }
}

TEST_F(AdaptiveAudioProcessorTest, UpdatesTheThresholdOnceASecondOfAudio)
{
    CAdaptiveAudioProcessor detector;
    detector.SetMinimumSilenceDuration(800);
    EXPECT_EQ(detector.GetSilenceThreshold(), 1u) << "nothing observed yet";

    // The first observation computes a threshold at once; later ones only after another second of
    // audio.
    detector.ObserveLevel(k25MsFrame, 9);
    EXPECT_EQ(detector.GetSilenceThreshold(), 9u) << "the first frame sets it";
    // 39 more frames bring the time since the first frame to 975 ms, one frame short of the second
    // that triggers the next update.
    for (int i = 0; i < 39; ++i) {
        detector.ObserveLevel(k25MsFrame, 400);
    }
    EXPECT_EQ(detector.GetSilenceThreshold(), 9u) << "975 ms later: not yet";
    // The 40th frame after the first completes 1000 ms and recomputes from all 41 stored levels.
    detector.ObserveLevel(k25MsFrame, 400);
    // One 9 and forty 400s: the 5th smallest of 41 is 400 already.
    EXPECT_EQ(detector.GetFloorLevel(), 400u);
    EXPECT_EQ(detector.GetSpeechLevel(), 400u);
    EXPECT_EQ(detector.GetSilenceThreshold(), 400u);
}

TEST_F(AdaptiveAudioProcessorTest, ANewMinimumSilenceDurationChoosesTheFractionAtOnce)
{
    CAdaptiveAudioProcessor detector;
    detector.SetMinimumSilenceDuration(800);
    CScript script(k25MsFrame);
    // 41 frames of 25 ms pass one second, so the levels Drive feeds trigger a recomputation; floor
    // 0 and speech 1000 match the table rows that give 4 and 7.
    script.Add(20, 0).Add(21, 1000);
    Drive(detector, script.Frames());
    ASSERT_EQ(detector.GetFloorLevel(), 0u);
    ASSERT_EQ(detector.GetSpeechLevel(), 1000u);
    EXPECT_EQ(detector.GetSilenceThreshold(), 4u);
    // Changing the minimum recomputes from the stored floor and speech without any new frame: 1400
    // switches to a = 1/3, and 999 switches back to 1/4.
    detector.SetMinimumSilenceDuration(1400);
    EXPECT_EQ(detector.GetSilenceThreshold(), 7u);
    detector.SetMinimumSilenceDuration(999);
    EXPECT_EQ(detector.GetSilenceThreshold(), 4u);
}

TEST_F(AdaptiveAudioProcessorTest, TheLevelWindowForgetsAfterSixtySecondsButSurvivesReset)
{
    CAdaptiveAudioProcessor detector;
    detector.SetMinimumSilenceDuration(800);
    // 2400 frames of 25 ms fill exactly 60 s.
    for (int i = 0; i < 2400; ++i) {
        detector.ObserveLevel(k25MsFrame, 400);
    }
    EXPECT_EQ(detector.GetSilenceThreshold(), 400u);

    // A cut resets the machine; the window and the threshold run on.
    std::uint32_t index = 0;
    detector.ProcessFrameIgnoringSignal(k25MsFrame, index);
    EXPECT_EQ(detector.Reset(), ESearchAndIgnoreSignal);
    // Reset keeps all 2400 observed levels in the window.
    EXPECT_EQ(detector.GetLevelWindow().GetCount(), 2400u);
    EXPECT_EQ(detector.GetSilenceThreshold(), 400u);

    // 2440 frames are 61 s: the whole minute of 400s ages out, and the extra second lets the last
    // update see only 2s.
    for (int i = 0; i < 2400 + 40; ++i) {
        detector.ObserveLevel(k25MsFrame, 2);
    }
    EXPECT_EQ(detector.GetFloorLevel(), 2u);
    EXPECT_EQ(detector.GetSpeechLevel(), 2u);
    EXPECT_EQ(detector.GetSilenceThreshold(), 2u);
}

// Speech with hiss in its pauses (levels 2-3): threshold 1 hears no pause at
// all, the adaptive detector cuts in the middle of the first long one.
TEST_F(AdaptiveAudioProcessorTest, FindsPausesAboveANoisyFloor)
{
    // Speech levels all lie far above the hiss levels of 2 and 3.
    const std::vector<std::uint32_t> speech = {300, 450, 800, 1200, 350, 620, 900, 310};
    const std::vector<std::uint32_t> hiss = {2, 3, 2, 2, 3};
    CScript script(k25MsFrame);
    // 77 s of 2 s phrases and 500 ms breaths, too short for the minimum.
    for (int i = 0; i < 30; ++i) {
        // Each cycle is 80 frames (2 s) of speech and 20 frames (500 ms) of hiss, a pause below
        // the 800 ms minimum.
        script.AddCycle(80, speech).AddCycle(20, hiss);
    }
    script.AddCycle(80, speech);
    // Index of the first hiss frame of the long pause, the base of the expected cut.
    const std::size_t pauseStart = script.Size();
    script.AddCycle(48, hiss).AddCycle(200, speech);  // a 1.2 s pause

    // Both runs use the same detector type; only whether levels are observed differs.
    for (bool adaptive : {true, false}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "threshold 1");
        // Cleared per run, so the log checks see only this run's lines.
        ClearLog();
        CAdaptiveAudioProcessor detector;
        detector.SetSplitPosition(0.5f);
        detector.SetMinimumSilenceDuration(800);
        detector.SetTrackLength(60'000);
        // Without observed levels the threshold stays 1, as a fixed "automatic" level of 1 would.
        const std::vector<std::size_t> cuts = Drive(detector, script.Frames(), adaptive);
        // At threshold 1 the hiss is signal, so no pause exists and nothing is cut.
        if (!adaptive) {
            EXPECT_TRUE(cuts.empty());
            continue;
        }
        // The pause lasts 1200 ms; half of it is 600 ms = 24 frames.
        EXPECT_EQ(cuts, std::vector<std::size_t>{pauseStart + 24});
        // Floor 2 (hiss), speech 900: 16 t^4 >= 4^3 * 1800 gives 10.
        EXPECT_EQ(LinesStartingWith(L"INFO: Automatic silence threshold "),
                  std::vector<std::wstring>{
                      L"INFO: Automatic silence threshold 10 (floor 2, speech 900)\n"});
        // Exactly one split is logged, matching the single cut checked above.
        EXPECT_EQ(LinesStartingWith(L"INFO: Split point found after ").size(), 1u);
    }
}

TEST_F(AdaptiveAudioProcessorTest, PassesTheConfigurationToItsInnerDetector)
{
    CAdaptiveAudioProcessor detector;
    detector.SetTrackLength(300'000);
    detector.SetMinimumSilenceDuration(500);
    std::uint32_t index = 0;
    // 12,000 frames of 25 ms reach 300 s exactly; the next one passes it.
    for (int i = 0; i < 12'000; ++i) {
        ASSERT_EQ(detector.ProcessFrameIgnoringSignal(k25MsFrame, index), ESearchAndIgnoreSignal);
    }
    // The 12,001st frame passes 300 s; with a nonzero minimum silence the detector switches to
    // analysis instead of cutting.
    EXPECT_EQ(detector.ProcessFrameIgnoringSignal(k25MsFrame, index), ESearchAndAnalyseSignal);
    // Once analysing, the ignoring call is refused with 0 and the frame is not counted, so the
    // count stays 12,001.
    EXPECT_EQ(detector.ProcessFrameIgnoringSignal(k25MsFrame, index), 0);
    std::uint32_t count = 0;
    EXPECT_EQ(detector.GetFrameCount(count), ESearchAndAnalyseSignal);
    EXPECT_EQ(count, 12'001u);
}

}  // namespace
