/*
 * Builds a run's split-point detector from its settings. The noise level index picks either the
 * adaptive detector or a fixed-threshold one. The same object is then configured through its
 * config interface before both of its views are returned.
 */
#include "detection/DetectorFactory.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "detection/AdaptiveAudioProcessor.h"
#include "detection/AudioProcessor.h"

namespace {

std::uint32_t ThresholdOfNoiseLevel(int index)
{
    // Medium and any unknown index fall to 50. Automatic never reaches here, because
    // CreateDetector takes the adaptive branch for it first.
    switch (index) {
    case kNoiseLevelLow:
        return 8;
    case kNoiseLevelHigh:
        return 150;
    default:
        return 50;
    }
}

template <typename TProcessor>
TDetector Share(std::shared_ptr<TProcessor> processor)
{
    // Both members are copies of the one shared_ptr, each converted to its interface, so the fsm
    // and config sides keep the same object alive together.
    return TDetector{processor, processor};
}

}  // namespace

TDetector CreateDetector(const TDetectorSettings& settings)
{
    TDetector detector;
    if (settings.noiseLevelIndex == kNoiseLevelAutomatic) {
        LogInfo(L"Using adaptive audio processor");
        detector = Share(std::make_shared<CAdaptiveAudioProcessor>());
    } else {
        LogInfo(L"Using standard audio processor with threshold {}", settings.noiseLevelIndex);
        auto processor = std::make_shared<CAudioProcessor>();
        // The threshold is set on the concrete type because IAudioProcessorConfig has no setter
        // for it.
        processor->SetSilenceThreshold(ThresholdOfNoiseLevel(settings.noiseLevelIndex));
        detector = Share(std::move(processor));
    }
    // A track length beyond 2^32 - 1 ms (about 49 days) would wrap to a short one.
    const std::uint64_t trackLengthMs =
        std::min<std::uint64_t>(std::uint64_t{settings.trackLengthSeconds} * 1000,
                                std::numeric_limits<std::uint32_t>::max());
    detector.config->SetSplitPosition(settings.splitPosition);
    detector.config->SetMinimumSilenceDuration(settings.minimumSilenceMs);
    detector.config->SetTrackLength(static_cast<std::uint32_t>(trackLengthMs));
    // The window is set after the other three. With 0 seconds, the first pause after the track
    // length takes the cut.
    detector.config->SetBestPauseWindow(settings.bestPauseWindowSeconds * 1000);
    return detector;
}
