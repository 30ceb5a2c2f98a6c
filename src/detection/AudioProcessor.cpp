#include "detection/AudioProcessor.h"

#include <algorithm>

#include "base/Log.h"

namespace {

constexpr std::uint32_t kUnitsPerMs = 10'000;
// A signal run must last longer than this to end a silence.
constexpr std::uint32_t kSignalEndsSilenceMs = 60;
// With a track length up to this, the first silence of each track is skipped.
constexpr std::uint32_t kShortTrackLengthMs = 59'000;
constexpr std::uint32_t kAnalysisLogInterval = 25;

}  // namespace

CAudioProcessor::CAudioProcessor()
{
    Reset();
}

int CAudioProcessor::ProcessFrameIgnoringSignal(std::uint32_t duration, std::uint32_t& frameIndex)
{
    if (state_ != ESearchAndIgnoreSignal) {
        return 0;
    }
    // The counters are 0 while signal is ignored: no duration is kept.
    frameIndex = frameCount_++;
    elapsed_ += duration;

    if (ElapsedMs() > trackLength_) {
        if (minimumSilenceDuration_ == 0) {
            LogDebug(L"Split point found (time based cutting)");
            state_ = ESplitPointFound;
            return state_;
        }
        ClearCounters();
        LogDebug(L"Switch from ESearchAndIgnoreSignal to ESearchAndAnalyseSignal");
        state_ = ESearchAndAnalyseSignal;
        if (trackLength_ > kShortTrackLengthMs) {
            ignoreFirstSilence_ = false;
        }
    }
    return state_;
}

int CAudioProcessor::ProcessFrameAnalysingSignal(std::uint32_t duration, std::uint32_t level,
                                                 std::uint32_t& frameIndex)
{
    if (state_ != ESearchAndAnalyseSignal) {
        return 0;
    }
    const bool wasPast = ElapsedMs() > trackLength_;

    const std::uint32_t index = frameCount_++;
    const std::uint32_t ms = duration / kUnitsPerMs;
    frameIndex = index;
    // The counters grow by this frame at most: the frames before the last
    // silenceFrames_ + signalFrames_ can no more take part in a cut.
    while (runDurations_.size() > std::size_t{silenceFrames_} + signalFrames_) {
        runDurations_.pop_front();
    }
    runDurations_.push_back(ms);
    elapsed_ += duration;
    const bool isPast = ElapsedMs() > trackLength_;

    if (isPast && index % kAnalysisLogInterval == 0) {
        LogInfo(L"Analysis: chu {}  sig {}", index, level);
    }

    if (minimumSilenceDuration_ == 0) {
        if (isPast) {
            LogDebug(L"Split point found (time based cutting)");
            state_ = ESplitPointFound;
        }
        return state_;
    }

    if (level < silenceThreshold_) {
        // The signal run before this frame was too short to end the silence.
        silenceMs_ += signalMs_ + ms;
        silenceFrames_ += signalFrames_ + 1;
        signalMs_ = 0;
        signalFrames_ = 0;
        return state_;
    }

    // The best pause window closed with a pause in it: that one takes the cut.
    const bool windowOver = ElapsedMs() > std::uint64_t{trackLength_} + bestPauseWindow_;
    if (bestPauseMs_ != 0 && windowOver) {
        LogInfo(L"Split point found: the longest pause of the window, {} ms", bestPauseMs_);
        state_ = ESplitPointFound;
        return state_;
    }

    if (silenceMs_ == 0) {
        return state_;
    }
    signalMs_ += ms;
    signalFrames_ += 1;
    if (signalMs_ > kSignalEndsSilenceMs) {
        if (ignoreFirstSilence_) {
            ignoreFirstSilence_ = false;
            ClearCounters();
        } else if (silenceMs_ > minimumSilenceDuration_ && isPast && wasPast) {
            if (bestPauseWindow_ == 0 || windowOver) {
                LogInfo(L"Split point found after {} ms", silenceMs_);
                // The counters stay for GetSplitPoint.
                state_ = ESplitPointFound;
                return state_;
            }
            if (silenceMs_ > bestPauseMs_) {
                bestCutIndex_ = CutIndex();
                bestPauseMs_ = silenceMs_;
            }
            ClearCounters();
        } else {
            ClearCounters();
        }
    }
    return state_;
}

int CAudioProcessor::GetSplitPoint(std::uint32_t& frameIndex) const
{
    if (state_ != ESplitPointFound) {
        return 0;
    }
    frameIndex = bestPauseMs_ != 0 ? bestCutIndex_ : CutIndex();
    return ESplitPointFound;
}

std::uint32_t CAudioProcessor::CutIndex() const
{
    // Single precision, as the fraction is stored.
    const auto cut = static_cast<std::uint32_t>(static_cast<float>(silenceMs_) * splitPosition_);
    // The silence's first frame; for a time cut the counters are 0 and the cut
    // falls right after the last frame processed.
    const std::size_t run = std::size_t{signalFrames_} + silenceFrames_;
    std::size_t i = runDurations_.size() - run;  // in runDurations_
    if (cut > 0) {
        std::uint64_t sum = 0;
        while (i < runDurations_.size()) {
            sum += runDurations_[i];
            ++i;
            if (sum >= cut) {
                break;
            }
        }
    }
    return static_cast<std::uint32_t>(frameCount_ - runDurations_.size() + i);
}

int CAudioProcessor::GetPauseDuration(std::uint32_t& milliseconds) const
{
    if (state_ != ESplitPointFound) {
        return 0;
    }
    milliseconds = bestPauseMs_ != 0 ? bestPauseMs_ : silenceMs_;
    return ESplitPointFound;
}

int CAudioProcessor::Reset()
{
    ClearCounters();
    bestCutIndex_ = 0;
    bestPauseMs_ = 0;
    elapsed_ = 0;
    ignoreFirstSilence_ = true;
    frameCount_ = 0;
    runDurations_.clear();
    state_ = ESearchAndIgnoreSignal;
    return state_;
}

int CAudioProcessor::GetState() const
{
    return state_;
}

int CAudioProcessor::GetFrameCount(std::uint32_t& frameCount) const
{
    frameCount = frameCount_;
    return state_;
}

void CAudioProcessor::ObserveLevel(std::uint32_t, std::uint32_t)
{
}

bool CAudioProcessor::NeedsLevel() const
{
    return state_ == ESearchAndAnalyseSignal && minimumSilenceDuration_ != 0;
}

std::uint32_t CAudioProcessor::GetEarliestSplitPoint() const
{
    // A cut goes into the silence being counted or a later one (CutIndex),
    // or to the best pause kept, which only a later pause replaces; a cut by
    // time goes right behind a frame still to come. The signal frames after
    // the silence count with it until they end it.
    const std::uint32_t run = silenceFrames_ + signalFrames_;
    std::uint32_t earliest = frameCount_ - std::min(run, frameCount_);
    if (bestPauseMs_ != 0) {
        earliest = std::min(earliest, bestCutIndex_);
    }
    return earliest;
}

void CAudioProcessor::SetTrackLength(std::uint32_t milliseconds)
{
    trackLength_ = milliseconds;
}

void CAudioProcessor::SetMinimumSilenceDuration(std::uint32_t milliseconds)
{
    minimumSilenceDuration_ = milliseconds;
}

void CAudioProcessor::SetSplitPosition(float fraction)
{
    // Written so that NaN fails the test too.
    if (fraction >= 0.0f && fraction <= 1.0f) {
        splitPosition_ = fraction;
    }
}

void CAudioProcessor::SetSilenceThreshold(std::uint32_t level)
{
    silenceThreshold_ = level;
}

void CAudioProcessor::ClearCounters()
{
    silenceMs_ = 0;
    silenceFrames_ = 0;
    signalMs_ = 0;
    signalFrames_ = 0;
}
