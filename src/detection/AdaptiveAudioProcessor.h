#pragma once

#include <cstdint>

#include "detection/AudioProcessor.h"
#include "detection/AudioProcessorConfig.h"
#include "detection/LevelWindow.h"
#include "detection/SplitPointDetectorFsm.h"

// The detector of the "automatic" noise level. Every decision (silences, the
// 60 ms rule, the minimum duration, the cut position, states and results) is
// the inner CAudioProcessor's; only the silence threshold differs: it follows
// the recording instead of being fixed.
//
// Threshold source: the levels of the last 60 s of observed frames (see
// ObserveLevel; every frame, also while the track is still growing, across
// the files of a run and across Reset). About once a second of audio it reads
// the floor F (10th percentile) and the speech level S (90th percentile) and
// places the threshold a fraction a of the way from F to S on a dB scale:
// T = F'^(1-a) * S'^a with F' = max(F, 1/2), S' = max(S, 1/2) (a level of 0
// only means "below the 8-bit resolution"); a = 1/4 for a minimum silence
// duration under 1000 ms, 1/3 from 1000 ms up, where pauses are longer and a
// higher threshold is safe. A frame is silent when its level is below T.
// Fixed thresholds cannot serve quiet and noisy recordings alike: the usable
// threshold follows the noise floor at its low end and the speech at its high
// end. Until a level has been observed the threshold is 1 (only level 0 is
// silent).
//
// Per frame: constant work and no allocation; a percentile query walks at most
// a few hundred histogram counts and runs once a second of audio.
class CAdaptiveAudioProcessor : public ISplitPointDetectorFsm, public IAudioProcessorConfig {
public:
    // 1 s in 100 ns units.
    static constexpr std::uint64_t kUpdatePeriod = 10'000'000;
    static constexpr std::uint32_t kFloorPercent = 10;
    static constexpr std::uint32_t kSpeechPercent = 90;

    CAdaptiveAudioProcessor();

    int ProcessFrameIgnoringSignal(std::uint32_t duration, std::uint32_t& frameIndex) override;
    int ProcessFrameAnalysingSignal(std::uint32_t duration, std::uint32_t level,
                                    std::uint32_t& frameIndex) override;
    int GetSplitPoint(std::uint32_t& frameIndex) const override;
    // Resets the inner machine only: the level window and the threshold run on.
    int Reset() override;
    int GetState() const override;
    int GetFrameCount(std::uint32_t& frameCount) const override;
    void ObserveLevel(std::uint32_t duration, std::uint32_t level) override;
    int GetPauseDuration(std::uint32_t& milliseconds) const override;
    std::uint32_t GetSilenceThreshold() const override { return inner_.GetSilenceThreshold(); }
    // While a silence is looked for, and from kLevelLead before the track
    // length on: the threshold in force when the search begins comes from an
    // update at most a second earlier, over the 60 s of levels before that.
    // Levels older than that have left the window before they could count.
    bool NeedsLevel() const override;
    // The inner detector's: the threshold moves only the cuts still to come.
    std::uint32_t GetEarliestSplitPoint() const override { return inner_.GetEarliestSplitPoint(); }
    // The window span, one update period and two seconds for the frames that
    // straddle those limits (no MPEG frame lasts longer than 144 ms).
    static constexpr std::uint64_t kLevelLead = CLevelWindow::kDefaultSpan + kUpdatePeriod + 20'000'000;

    void SetTrackLength(std::uint32_t milliseconds) override;
    // Also chooses the fraction a and recomputes the threshold.
    void SetMinimumSilenceDuration(std::uint32_t milliseconds) override;
    void SetSplitPosition(float fraction) override;
    void SetBestPauseWindow(std::uint32_t milliseconds) override { inner_.SetBestPauseWindow(milliseconds); }

    // The threshold in integers, the same on every machine: with
    // f = max(2F, 1) and s = max(2S, 1), for a = 1/4 the smallest t with
    // 16 t^4 >= f^3 s, for a = 1/3 the smallest t with 8 t^3 >= f^2 s.
    // Levels above 16,384 count as 16,384; the result lies in 1..16,384.
    static std::uint32_t ComputeThreshold(std::uint32_t floorLevel, std::uint32_t speechLevel,
                                          std::uint32_t minimumSilenceDuration);

    std::uint32_t GetFloorLevel() const { return floorLevel_; }
    std::uint32_t GetSpeechLevel() const { return speechLevel_; }
    const CLevelWindow& GetLevelWindow() const { return window_; }

private:
    void UpdateThreshold();

    CAudioProcessor inner_;
    CLevelWindow window_;
    bool observed_ = false;
    // Audio observed since the last threshold update, 100 ns units.
    std::uint64_t sinceUpdate_ = 0;
    std::uint32_t floorLevel_ = 0;
    std::uint32_t speechLevel_ = 0;
};
