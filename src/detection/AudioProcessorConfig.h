#pragma once

#include <cstdint>

// The configuring side of a detector, used by whoever creates it (the main
// window, the command line) before a run; any time is allowed.
class IAudioProcessorConfig {
public:
    // Track length in ms: the detector looks for a cut only once the track is
    // longer than this.
    virtual void SetTrackLength(std::uint32_t milliseconds) = 0;
    // A silence must be longer than this to give a cut; 0 cuts by time alone.
    virtual void SetMinimumSilenceDuration(std::uint32_t milliseconds) = 0;
    // Where in the silence the cut goes, 0.0 (its start) to 1.0 (its end);
    // any other value, NaN included, is ignored.
    virtual void SetSplitPosition(float fraction) = 0;
    // 0 (the default): the first pause after the track length takes the cut.
    // Otherwise the longest pause that ends within this many ms after the
    // track length takes it (a paragraph or chapter break rather than the
    // first sentence pause), decided when the window closes; without a pause
    // in the window, the first pause after it.
    virtual void SetBestPauseWindow(std::uint32_t milliseconds) = 0;
    virtual ~IAudioProcessorConfig() = default;
};
