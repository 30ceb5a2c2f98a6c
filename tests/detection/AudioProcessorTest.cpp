/*
 * Tests CAudioProcessor, which chooses where one track ends. It ignores levels until the summed
 * frame durations pass the track length. It then either cuts at once (minimum silence 0) or
 * analyses levels for a silence longer than the minimum and cuts at a set fraction of it. Frames
 * are fed by hand, choosing ProcessFrameIgnoringSignal or ProcessFrameAnalysingSignal by GetState
 * as the engine does, or through Drive over a CScript. Tests compare cut indexes, returned states
 * and log lines. LeadFrames gives the frames that take a stream just past the track length, so
 * cases count cuts from the switch to analysis.
 */
#include "detection/AudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "detection/DetectorDriver.h"

namespace {

// 1152 samples at 44.1 kHz, in 100 ns units (26.12 ms).
constexpr std::uint32_t k44100Frame = 261'224;
// Frame lengths in the same 100 ns units, 20 ms and 26 ms, so silence durations are easy sums.
constexpr std::uint32_t k20MsFrame = 200'000;
constexpr std::uint32_t k26MsFrame = 260'000;
// With threshold 50, 0 is silent and 500 is signal.
constexpr std::uint32_t kSilent = 0;
constexpr std::uint32_t kLoud = 500;

using TSegments = std::vector<std::pair<std::size_t, std::uint32_t>>;  // frames, level

// Both hooks clear the log, so CountLogged sees only the running test's lines.
class AudioProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

// Counts log lines starting with the prefix; passing a whole line with its newline counts only
// exact matches.
std::size_t CountLogged(const std::wstring& prefix)
{
    const std::vector<std::wstring> lines = GetLogLines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::wstring& l) { return l.starts_with(prefix); }));
}

// Frames that take the track just past its length: the last one switches the
// detector to analysis.
std::size_t LeadFrames(std::uint32_t trackLength, std::uint32_t frameMs)
{
    // Integer division plus one frame: 60,000 / 26 = 2307, plus 1 gives 2308 frames (60,008 ms);
    // with 20 ms frames, 3001 frames (60,020 ms).
    return trackLength / frameMs + 1;
}

TEST_F(AudioProcessorTest, CutsByTimeRightAfterTheFrameThatPassesTheTrackLength)
{
    CAudioProcessor detector;  // defaults: 60,000 ms, time-based cutting
    std::uint32_t index = 0;
    // Frames 0 to 2295 sum to about 59,977 ms, not yet past 60,000, and index reports each frame's
    // own number.
    for (std::uint32_t i = 0; i <= 2295; ++i) {
        ASSERT_EQ(detector.ProcessFrameIgnoringSignal(k44100Frame, index), ESearchAndIgnoreSignal)
            << "frame " << i;
        ASSERT_EQ(index, i);
    }
    // 2297 frames last 60,003 ms.
    EXPECT_EQ(detector.ProcessFrameIgnoringSignal(k44100Frame, index), ESplitPointFound);
    EXPECT_EQ(index, 2296u);

    std::uint32_t cut = 0;
    std::uint32_t count = 0;
    EXPECT_EQ(detector.GetSplitPoint(cut), ESplitPointFound);
    // The split point is the index of the next track's first frame, one past the frame that
    // triggered the cut.
    EXPECT_EQ(cut, 2297u);
    EXPECT_EQ(detector.GetFrameCount(count), ESplitPointFound);
    EXPECT_EQ(count, 2297u);
    // Reset returns to searching and zeroes the frame count.
    EXPECT_EQ(detector.Reset(), ESearchAndIgnoreSignal);
    EXPECT_EQ(detector.GetFrameCount(count), ESearchAndIgnoreSignal);
    EXPECT_EQ(count, 0u);
}

TEST_F(AudioProcessorTest, TimeCutsRepeatAfterEachReset)
{
    CAudioProcessor detector;
    const CScript script = CScript(k44100Frame).Add(3 * 2297, kLoud);
    // Each reset restarts the time sum, so cuts fall every 2297 frames.
    EXPECT_EQ(Drive(detector, script.Frames()), (std::vector<std::size_t>{2297, 4594, 6891}));
}

TEST_F(AudioProcessorTest, SwitchesOnlyOnceTheTrackLengthIsExceeded)
{
    struct TCase {
        const char* name;
        std::uint32_t minimumSilence;
        int afterExceeding;
    };
    const std::vector<TCase> cases = {
        {"time-based cut", 0, ESplitPointFound},
        {"silence detection", 500, ESearchAndAnalyseSignal},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioProcessor detector;
        detector.SetMinimumSilenceDuration(c.minimumSilence);
        std::uint32_t index = 0;
        // 3000 frames of 20 ms reach exactly 60,000 ms: not beyond.
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(detector.ProcessFrameIgnoringSignal(k20MsFrame, index),
                      ESearchAndIgnoreSignal);
        }
        // The track length must be exceeded, not just reached, so only the 3001st frame changes
        // the state.
        EXPECT_EQ(detector.ProcessFrameIgnoringSignal(k20MsFrame, index), c.afterExceeding);
    }
}

// Ten frames of 26 ms (260 ms) cut in the middle: the sums after five frames
// reach 130 ms, so the next track starts with the silence's sixth frame.
TEST_F(AudioProcessorTest, CutsA260MsSilenceAtItsSixthFrame)
{
    CAudioProcessor detector;
    detector.SetSilenceThreshold(50);
    detector.SetMinimumSilenceDuration(200);
    detector.SetSplitPosition(0.5f);
    const std::size_t lead = LeadFrames(60'000, 26);
    const CScript script = CScript(k26MsFrame).Add(lead, kLoud).Add(10, kSilent).Add(3, kLoud);

    std::uint32_t index = 0;
    int state = 0;
    // Each frame goes to the call that matches the current state, as the engine feeds them.
    for (const TFrame& f : script.Frames()) {
        state = detector.GetState() == ESearchAndIgnoreSignal
            ? detector.ProcessFrameIgnoringSignal(f.duration, index)
            : detector.ProcessFrameAnalysingSignal(f.duration, f.level, index);
    }
    ASSERT_EQ(state, ESplitPointFound);
    std::uint32_t cut = 0;
    EXPECT_EQ(detector.GetSplitPoint(cut), ESplitPointFound);
    // Half of 260 ms is 130; five frames sum to exactly 130, which is enough, so the cut is at
    // lead + 5.
    EXPECT_EQ(cut, lead + 5);
    EXPECT_EQ(CountLogged(L"INFO: Split point found after 260 ms\n"), 1u);
}

TEST_F(AudioProcessorTest, FindsQualifyingSilences)
{
    struct TCase {
        const char* name;
        std::uint32_t trackLength;
        float splitPosition;
        TSegments segments;
        // Indexes counted from the first frame after the switch to analysis.
        std::vector<std::size_t> cuts;
    };
    const std::uint32_t s = kSilent;
    const std::uint32_t l = kLoud;
    // Threshold 50, minimum silence 200 ms, frames of 20 ms.
    const std::vector<TCase> cases = {
        {"a silence as long as the minimum does not qualify, one frame more does", 60'000, 0.5f,
         {{10, s}, {4, l}, {11, s}, {4, l}}, {14 + 6}},
        {"a signal run of 60 ms joins the silence", 60'000, 0.5f,
         {{6, s}, {3, l}, {6, s}, {4, l}}, {8}},
        {"a signal run of 80 ms ends the silence", 60'000, 0.5f,
         {{6, s}, {4, l}, {6, s}, {4, l}}, {}},
        {"a silence does not end before more than 60 ms of signal", 60'000, 0.5f,
         {{15, s}, {3, l}}, {}},
        {"a level equal to the threshold is signal", 60'000, 0.5f, {{15, 50}, {4, l}}, {}},
        {"a level just below the threshold is silent", 60'000, 0.5f, {{15, 49}, {4, l}}, {8}},
        {"signal before any silence ends nothing", 60'000, 0.5f,
         {{100, l}, {15, s}, {4, l}}, {100 + 8}},
        {"split position 0 starts the track with the silence", 60'000, 0.0f,
         {{3, l}, {15, s}, {4, l}}, {3}},
        {"split position 1 starts it with the signal that ended the silence", 60'000, 1.0f,
         {{3, l}, {6, s}, {3, l}, {6, s}, {4, l}}, {3 + 15}},
        {"track length 59,000 ms skips the first silence", 59'000, 0.5f,
         {{15, s}, {4, l}, {15, s}, {4, l}}, {19 + 8}},
        {"track length 59,000 ms skips even a short first silence", 59'000, 0.5f,
         {{15, s}, {4, l}, {2, s}, {4, l}, {15, s}, {4, l}}, {25 + 8}},
        {"track length 59,001 ms takes the first silence", 59'001, 0.5f,
         {{15, s}, {4, l}, {15, s}, {4, l}}, {8}},
        {"track length 60,000 ms takes the first silence", 60'000, 0.5f,
         {{15, s}, {4, l}, {15, s}, {4, l}}, {8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioProcessor detector;
        detector.SetSilenceThreshold(50);
        detector.SetMinimumSilenceDuration(200);
        detector.SetTrackLength(c.trackLength);
        detector.SetSplitPosition(c.splitPosition);
        // For both 59,000 and 59,001 ms this is 2951 frames, so the differing results of those
        // cases come from the track length alone.
        const std::size_t lead = LeadFrames(c.trackLength, 20);
        CScript script(k20MsFrame);
        script.Add(lead, kLoud);
        for (const auto& [frames, level] : c.segments) {
            script.Add(frames, level);
        }
        std::vector<std::size_t> cuts = Drive(detector, script.Frames());
        for (std::size_t& cut : cuts) {
            // Cuts are rebased to the first analysed frame, so cases read from their own segments.
            cut -= lead;
        }
        EXPECT_EQ(cuts, c.cuts);
    }
}

TEST_F(AudioProcessorTest, IgnoresSplitPositionsOutsideZeroToOne)
{
    struct TCase {
        const char* name;
        float position;
        std::size_t cut;  // from the silence's first frame
    };
    const std::vector<TCase> cases = {
        {"1.5", 1.5f, 5},
        {"-0.1", -0.1f, 5},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 5},
        {"infinity", std::numeric_limits<float>::infinity(), 5},
        {"0", 0.0f, 0},
        {"0.25", 0.25f, 3},
        {"1", 1.0f, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioProcessor detector;
        detector.SetMinimumSilenceDuration(100);
        detector.SetSplitPosition(0.5f);
        // The valid 0.5 set first stays in force when the second value is out of range, NaN or
        // infinite, so those cases cut 5 frames (100 of 200 ms) into the silence; 0.25 needs 50
        // ms, reached after 3 frames.
        detector.SetSplitPosition(c.position);
        const std::size_t lead = LeadFrames(60'000, 20);
        const CScript script = CScript(k20MsFrame).Add(lead, kLoud).Add(10, kSilent).Add(4, kLoud);
        EXPECT_EQ(Drive(detector, script.Frames()), std::vector<std::size_t>{lead + c.cut});
    }
}

TEST_F(AudioProcessorTest, RefusesOperationsOutsideTheirStateAndChangesNothing)
{
    struct TCase {
        const char* name;
        std::uint32_t minimumSilence;
        std::size_t frames;  // 20 ms each, fed as the engine does
        int state;
    };
    // 3001 frames of 20 ms pass 60 s on the last one, which switches to analysis with minimum 100
    // or cuts at once with minimum 0.
    const std::vector<TCase> cases = {
        {"searching", 100, 10, ESearchAndIgnoreSignal},
        {"analysing", 100, 3001, ESearchAndAnalyseSignal},
        {"found", 0, 3001, ESplitPointFound},
    };
    constexpr std::uint32_t kUntouched = 12'345;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioProcessor detector;
        detector.SetMinimumSilenceDuration(c.minimumSilence);
        std::uint32_t index = 0;
        for (std::size_t i = 0; i < c.frames; ++i) {
            if (detector.GetState() == ESearchAndIgnoreSignal) {
                detector.ProcessFrameIgnoringSignal(k20MsFrame, index);
            } else {
                detector.ProcessFrameAnalysingSignal(k20MsFrame, kLoud, index);
            }
        }
        ASSERT_EQ(detector.GetState(), c.state);

        // A sentinel: any refused call that wrote to index would change it.
        index = kUntouched;
        // Only calls that do not belong to the current state are tried, and each must return 0.
        if (c.state != ESearchAndIgnoreSignal) {
            EXPECT_EQ(detector.ProcessFrameIgnoringSignal(k20MsFrame, index), 0);
        }
        if (c.state != ESearchAndAnalyseSignal) {
            EXPECT_EQ(detector.ProcessFrameAnalysingSignal(k20MsFrame, kSilent, index), 0);
        }
        if (c.state != ESplitPointFound) {
            EXPECT_EQ(detector.GetSplitPoint(index), 0);
        }
        EXPECT_EQ(index, kUntouched);
        std::uint32_t count = 0;
        // GetFrameCount answers in every state and counts only the frames that were accepted.
        EXPECT_EQ(detector.GetFrameCount(count), c.state);
        EXPECT_EQ(count, c.frames);
        EXPECT_EQ(detector.Reset(), ESearchAndIgnoreSignal);
    }
}

TEST_F(AudioProcessorTest, LogsTheLevelOfEveryTwentyFifthAnalysedFrame)
{
    CAudioProcessor detector;
    detector.SetMinimumSilenceDuration(100);
    // Frames 0 to 3000 take the track past 60 s; 3025 is the first multiple
    // of 25 analysed.
    const CScript script = CScript(k20MsFrame).Add(3001, kLoud).Add(30, 77);
    Drive(detector, script.Frames());
    EXPECT_EQ(CountLogged(L"INFO: Analysis: "), 1u);
    // The line carries the stream index of the frame and its level.
    EXPECT_EQ(CountLogged(L"INFO: Analysis: chu 3025  sig 77\n"), 1u);
}

}  // namespace

TEST_F(AudioProcessorTest, TheLongestPauseOfTheWindowTakesTheCut)
{
    // Track length 60 s, window 10 s (about 385 frames of 26 ms); pauses of
    // 10 frames (a sentence) and 40 frames (a paragraph).
    const std::size_t lead = LeadFrames(60'000, 26);
    struct TCase {
        const char* name;
        std::uint32_t windowMs;
        TSegments segments;  // after the lead
        std::size_t cut;     // stream index of the next track's first frame
        std::uint32_t pauseMs;
    };
    // A 10-frame pause lasts 260 ms and is cut 5 frames in; a 40-frame pause lasts 1040 ms and is
    // cut 20 frames (520 ms) in. In the fourth case 400 loud frames (10.4 s) push the longer pause
    // out of the window. In the fifth, 450 loud frames leave the window without any pause, so the
    // first pause after it wins.
    const std::vector<TCase> cases = {
        {"without a window the first pause", 0,
         {{50, kLoud}, {10, kSilent}, {50, kLoud}, {40, kSilent}, {400, kLoud}}, lead + 50 + 5, 260},
        {"the longest pause in the window", 10'000,
         {{50, kLoud}, {10, kSilent}, {50, kLoud}, {40, kSilent}, {400, kLoud}}, lead + 110 + 20, 1040},
        {"a shorter pause after the longest does not take it", 10'000,
         {{50, kLoud}, {40, kSilent}, {50, kLoud}, {10, kSilent}, {400, kLoud}}, lead + 50 + 20, 1040},
        {"a longer pause after the window does not count", 10'000,
         {{50, kLoud}, {10, kSilent}, {400, kLoud}, {40, kSilent}, {50, kLoud}}, lead + 50 + 5, 260},
        {"no pause in the window: the first one after it", 10'000,
         {{450, kLoud}, {10, kSilent}, {50, kLoud}, {40, kSilent}, {50, kLoud}}, lead + 450 + 5, 260},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioProcessor detector;
        detector.SetSilenceThreshold(50);
        detector.SetMinimumSilenceDuration(200);
        detector.SetSplitPosition(0.5f);
        detector.SetTrackLength(60'000);
        detector.SetBestPauseWindow(c.windowMs);
        CScript script(k26MsFrame);
        script.Add(lead, kLoud);
        for (const auto& [frames, level] : c.segments) {
            script.Add(frames, level);
        }
        std::uint32_t index = 0;
        int state = 0;
        for (const TFrame& f : script.Frames()) {
            state = detector.GetState() == ESearchAndIgnoreSignal
                ? detector.ProcessFrameIgnoringSignal(f.duration, index)
                : detector.ProcessFrameAnalysingSignal(f.duration, f.level, index);
            // Stops at the first cut; only that track's split is checked, and Reset is never
            // called.
            if (state == ESplitPointFound) {
                break;
            }
        }
        ASSERT_EQ(state, ESplitPointFound);
        std::uint32_t cut = 0;
        std::uint32_t pause = 0;
        EXPECT_EQ(detector.GetSplitPoint(cut), ESplitPointFound);
        // The reported pause is the sum of its frame durations, for example 10 x 26 = 260 ms.
        EXPECT_EQ(detector.GetPauseDuration(pause), ESplitPointFound);
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(pause, c.pauseMs);
    }
}
