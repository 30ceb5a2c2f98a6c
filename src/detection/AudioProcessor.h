#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "detection/AudioProcessorConfig.h"
#include "detection/SplitPointDetectorFsm.h"

// The threshold detector. It lets the track grow to the track length while
// ignoring the signal, then looks for a silence: a run of frames whose level is
// strictly below the silence threshold, ended by more than 60 ms of signal and
// longer than the minimum silence duration. Signal runs of 60 ms or less that
// are followed by another silent frame join the silence. The next track starts
// at the frame where the accumulated silence reaches the split position's
// fraction of it. With a minimum silence duration of 0 it cuts by time, right
// after the frame that takes the track past its length.
//
// Every process call is constant work apart from appending one 32-bit entry;
// the per-frame milliseconds (4 bytes a frame) grow block by block, so a
// long track never holds them twice while they grow.
class CAudioProcessor : public ISplitPointDetectorFsm, public IAudioProcessorConfig {
public:
    CAudioProcessor();

    int ProcessFrameIgnoringSignal(std::uint32_t duration, std::uint32_t& frameIndex) override;
    int ProcessFrameAnalysingSignal(std::uint32_t duration, std::uint32_t level,
                                    std::uint32_t& frameIndex) override;
    int GetSplitPoint(std::uint32_t& frameIndex) const override;
    int Reset() override;
    int GetState() const override;
    int GetFrameCount(std::uint32_t& frameCount) const override;
    // The fixed threshold needs no history of levels.
    void ObserveLevel(std::uint32_t duration, std::uint32_t level) override;
    int GetPauseDuration(std::uint32_t& milliseconds) const override;
    std::uint32_t GetSilenceThreshold() const override { return silenceThreshold_; }
    // Only while a silence is looked for: the frames before the track length
    // is reached, and every frame of a cut by time, are taken as they come.
    bool NeedsLevel() const override;
    // The first frame of the silence being counted, or of the best pause
    // kept, if earlier; with neither, the next frame.
    std::uint32_t GetEarliestSplitPoint() const override;
    // Audio processed since the last Reset, 100 ns units.
    std::uint64_t GetElapsed() const { return elapsed_; }
    std::uint32_t GetTrackLength() const { return trackLength_; }

    void SetTrackLength(std::uint32_t milliseconds) override;
    void SetMinimumSilenceDuration(std::uint32_t milliseconds) override;
    void SetSplitPosition(float fraction) override;
    void SetBestPauseWindow(std::uint32_t milliseconds) override { bestPauseWindow_ = milliseconds; }

    // A frame is silent when its level is strictly below this (default 1).
    void SetSilenceThreshold(std::uint32_t level);
    std::uint32_t GetMinimumSilenceDuration() const { return minimumSilenceDuration_; }

private:
    std::uint64_t ElapsedMs() const { return elapsed_ / 10'000; }
    void ClearCounters();
    // The frame index a cut in the current silence goes to.
    std::uint32_t CutIndex() const;

    int state_ = ESearchAndIgnoreSignal;
    std::uint32_t trackLength_ = 60'000;          // ms
    std::uint32_t minimumSilenceDuration_ = 0;    // ms; 0 = time-based cutting
    float splitPosition_ = 0.8f;
    std::uint32_t silenceThreshold_ = 1;
    bool ignoreFirstSilence_ = true;
    // Frames processed since the last Reset.
    std::uint32_t frameCount_ = 0;
    // Milliseconds (truncated) of the latest frames, oldest first: at least
    // the silenceFrames_ + signalFrames_ that GetSplitPoint places the cut
    // in, and at most one more. Not one entry per frame of the track, so a
    // track of any length costs no memory here.
    std::deque<std::uint32_t> runDurations_;
    std::uint64_t elapsed_ = 0;                   // 100 ns units since the last Reset
    std::uint32_t silenceMs_ = 0;
    std::uint32_t silenceFrames_ = 0;
    // The run of signal frames after the silence so far.
    std::uint32_t signalMs_ = 0;
    std::uint32_t signalFrames_ = 0;
    // The best pause window (ms, 0: none) and the longest pause seen in it
    // so far: its cut's frame index and its length (0: none yet).
    std::uint32_t bestPauseWindow_ = 0;
    std::uint32_t bestCutIndex_ = 0;
    std::uint32_t bestPauseMs_ = 0;
};
