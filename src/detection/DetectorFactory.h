#pragma once

#include <cstdint>
#include <memory>

#include "detection/AudioProcessorConfig.h"
#include "detection/SplitPointDetectorFsm.h"

// Noise level indexes of the split options (the GUI's choice, the CLI's
// --noise): 0 low, 1 medium, 2 high, 3 automatic.
constexpr int kNoiseLevelLow = 0;
constexpr int kNoiseLevelMedium = 1;
constexpr int kNoiseLevelHigh = 2;
constexpr int kNoiseLevelAutomatic = 3;

// What a run's detector is made from.
struct TDetectorSettings {
    int noiseLevelIndex = kNoiseLevelMedium;
    // Where in a pause the cut goes, 0.0 to 1.0 (0.5: the middle).
    float splitPosition = 0.5f;
    // 0 when silence detection is off (cut by time alone).
    std::uint32_t minimumSilenceMs = 0;
    std::uint32_t trackLengthSeconds = 0;
    // See IAudioProcessorConfig::SetBestPauseWindow; 0: the first pause.
    std::uint32_t bestPauseWindowSeconds = 0;
};

// One detector seen through both of its interfaces; the two pointers share
// ownership of the same object.
struct TDetector {
    std::shared_ptr<ISplitPointDetectorFsm> fsm;
    std::shared_ptr<IAudioProcessorConfig> config;
};

// Creates and configures a run's detector, the same for the GUI and the CLI:
// index 3 gives the adaptive detector (INFO "Using adaptive audio processor"),
// any other the threshold detector (INFO "Using standard audio processor with
// threshold <index>") with threshold 8 for index 0, 150 for index 2 and 50
// otherwise. Then split position, minimum silence duration and track length
// (seconds x 1000, at most 2^32 - 1 ms) are set, in this order.
TDetector CreateDetector(const TDetectorSettings& settings);
