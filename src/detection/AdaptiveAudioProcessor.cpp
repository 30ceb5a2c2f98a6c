/*
 * Wraps a CAudioProcessor and forwards every detection call to it; the only addition is a silence
 * threshold taken from observed levels. ObserveLevel adds each frame's level to the window. On the
 * first level, and then each time kUpdatePeriod of audio has built up, it reads the floor and
 * speech percentiles and hands a new threshold to the inner detector through UpdateThreshold.
 * SetMinimumSilenceDuration recomputes the threshold as well, since that duration picks the
 * fraction. NeedsLevel tells the caller when levels must be observed.
 */
#include "detection/AdaptiveAudioProcessor.h"

#include <algorithm>

#include "base/Log.h"

namespace {

// From this minimum silence duration on, a = 1/3 instead of 1/4.
constexpr std::uint32_t kLongPauseMs = 1'000;

}  // namespace

CAdaptiveAudioProcessor::CAdaptiveAudioProcessor()
{
    inner_.Reset();
}

int CAdaptiveAudioProcessor::ProcessFrameIgnoringSignal(std::uint32_t duration,
                                                        std::uint32_t& frameIndex)
{
    return inner_.ProcessFrameIgnoringSignal(duration, frameIndex);
}

int CAdaptiveAudioProcessor::ProcessFrameAnalysingSignal(std::uint32_t duration,
                                                         std::uint32_t level,
                                                         std::uint32_t& frameIndex)
{
    LogDebug(L"AAP: ;{}", level);
    const int state = inner_.ProcessFrameAnalysingSignal(duration, level, frameIndex);
    // A time cut owes nothing to the threshold; a silence cut is explained.
    if (state == ESplitPointFound && inner_.GetMinimumSilenceDuration() != 0) {
        LogInfo(L"Automatic silence threshold {} (floor {}, speech {})",
                inner_.GetSilenceThreshold(), floorLevel_, speechLevel_);
    }
    return state;
}

int CAdaptiveAudioProcessor::GetSplitPoint(std::uint32_t& frameIndex) const
{
    return inner_.GetSplitPoint(frameIndex);
}

int CAdaptiveAudioProcessor::GetPauseDuration(std::uint32_t& milliseconds) const
{
    return inner_.GetPauseDuration(milliseconds);
}

int CAdaptiveAudioProcessor::Reset()
{
    return inner_.Reset();
}

int CAdaptiveAudioProcessor::GetState() const
{
    return inner_.GetState();
}

int CAdaptiveAudioProcessor::GetFrameCount(std::uint32_t& frameCount) const
{
    return inner_.GetFrameCount(frameCount);
}

void CAdaptiveAudioProcessor::ObserveLevel(std::uint32_t duration, std::uint32_t level)
{
    window_.Add(duration, level);
    sinceUpdate_ += duration;
    if (!observed_) {
        // The first level gives a threshold at once; the period starts here.
        observed_ = true;
        sinceUpdate_ = 0;
    } else if (sinceUpdate_ >= kUpdatePeriod) {
        // The remainder is kept, so updates stay on a one-second grid of audio: reaching
        // 10,200,000 units leaves 200,000 (20 ms) toward the next update instead of dropping it.
        sinceUpdate_ %= kUpdatePeriod;
    } else {
        return;
    }
    floorLevel_ = window_.GetPercentile(kFloorPercent);
    speechLevel_ = window_.GetPercentile(kSpeechPercent);
    UpdateThreshold();
}

bool CAdaptiveAudioProcessor::NeedsLevel() const
{
    if (inner_.GetMinimumSilenceDuration() == 0) {
        return false;  // a cut by time owes nothing to a level
    }
    if (inner_.NeedsLevel()) {
        return true;
    }
    // Track length converted to 100 ns units, e.g. 60,000 ms gives 600,000,000; levels are wanted
    // from kLevelLead before that, so the window fills before the inner detector starts analysing.
    const std::uint64_t wanted = std::uint64_t{inner_.GetTrackLength()} * 10'000;
    return inner_.GetState() == ESearchAndIgnoreSignal && inner_.GetElapsed() + kLevelLead >= wanted;
}

void CAdaptiveAudioProcessor::SetTrackLength(std::uint32_t milliseconds)
{
    inner_.SetTrackLength(milliseconds);
}

void CAdaptiveAudioProcessor::SetMinimumSilenceDuration(std::uint32_t milliseconds)
{
    inner_.SetMinimumSilenceDuration(milliseconds);
    // Before the first level there are no percentiles; ObserveLevel then computes the first
    // threshold with the fraction set here.
    if (observed_) {
        UpdateThreshold();
    }
}

void CAdaptiveAudioProcessor::SetSplitPosition(float fraction)
{
    inner_.SetSplitPosition(fraction);
}

std::uint32_t CAdaptiveAudioProcessor::ComputeThreshold(std::uint32_t floorLevel,
                                                        std::uint32_t speechLevel,
                                                        std::uint32_t minimumSilenceDuration)
{
    // Doubling moves the half-level floor of 1/2 into integers: f = 2·max(F, 1/2).
    const std::uint64_t f = std::max<std::uint64_t>(
        2 * std::uint64_t{std::min(floorLevel, CLevelWindow::kMaxLevel)}, 1);
    const std::uint64_t s = std::max<std::uint64_t>(
        2 * std::uint64_t{std::min(speechLevel, CLevelWindow::kMaxLevel)}, 1);
    // f, s <= 2^15: f^3 s <= 2^60 and 16 t^4 <= 2^60 for t <= 2^14, so every
    // product below fits in 64 bits and t = 16,384 always satisfies the test.
    const bool quarter = minimumSilenceDuration < kLongPauseMs;
    const auto reaches = [&](std::uint64_t t) {
        // 16t^4 >= f^3 s is (2t)^4 >= f^3 s, i.e. t >= F'^(3/4) S'^(1/4). For example, F = 100 and
        // S = 1600 give f = 200 and s = 3200, so t = 200 for a = 1/4; for a = 1/3, 8t^3 >= 1.28e8
        // gives t = 252.
        return quarter ? 16 * t * t * t * t >= f * f * f * s : 8 * t * t * t >= f * f * s;
    };
    // reaches is monotone in t and holds at kMaxLevel, so the search ends on the smallest t that
    // passes, never below 1.
    std::uint64_t low = 1;
    std::uint64_t high = CLevelWindow::kMaxLevel;
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (reaches(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return static_cast<std::uint32_t>(low);
}

void CAdaptiveAudioProcessor::UpdateThreshold()
{
    const std::uint32_t threshold =
        ComputeThreshold(floorLevel_, speechLevel_, inner_.GetMinimumSilenceDuration());
    // The inner threshold is written, and the change logged, only when the value moves.
    if (threshold != inner_.GetSilenceThreshold()) {
        LogDebug(L"AAP: threshold {} (floor {}, speech {})", threshold, floorLevel_, speechLevel_);
        inner_.SetSilenceThreshold(threshold);
    }
}
