#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "detection/SplitPointDetectorFsm.h"

// A frame as the split engine hands it to a detector: duration in 100 ns units,
// level already truncated.
struct TFrame {
    std::uint32_t duration = 0;
    std::uint32_t level = 0;
};

// Builds a script of frames: "3001 frames of 500, then 10 frames of 0".
class CScript {
public:
    explicit CScript(std::uint32_t frameDuration) : frameDuration_(frameDuration) {}

    CScript& Add(std::size_t count, std::uint32_t level)
    {
        frames_.insert(frames_.end(), count, TFrame{frameDuration_, level});
        return *this;
    }
    // Frames of levels cycling through the given list.
    CScript& AddCycle(std::size_t count, const std::vector<std::uint32_t>& levels)
    {
        for (std::size_t i = 0; i < count; ++i) {
            frames_.push_back(TFrame{frameDuration_, levels[i % levels.size()]});
        }
        return *this;
    }
    std::size_t Size() const { return frames_.size(); }
    const std::vector<TFrame>& Frames() const { return frames_; }

private:
    std::uint32_t frameDuration_;
    std::vector<TFrame> frames_;
};

// Plays frames through a detector the way the split engine does: observe,
// then ignore or analyse by state; at a cut ask the split point and frame
// count, reset and hand the frames after the cut back. Returns the stream
// index of the first frame of each track after the first. Each cut must keep
// the detector's word: no cut before a frame it called earliest possible
// (GetEarliestSplitPoint) since its last reset, as the engine writes the
// frames before that out.
inline std::vector<std::size_t> Drive(ISplitPointDetectorFsm& detector,
                                      const std::vector<TFrame>& frames, bool observe = true)
{
    std::vector<std::size_t> cuts;
    std::size_t trackStart = 0;
    std::uint32_t promised = 0;
    for (const TFrame& frame : frames) {
        if (observe) {
            detector.ObserveLevel(frame.duration, frame.level);
        }
        std::uint32_t index = 0;
        const int state = detector.GetState() == ESearchAndIgnoreSignal
            ? detector.ProcessFrameIgnoringSignal(frame.duration, index)
            : detector.ProcessFrameAnalysingSignal(frame.duration, frame.level, index);
        EXPECT_NE(state, 0);
        if (state != ESplitPointFound) {
            promised = std::max(promised, detector.GetEarliestSplitPoint());
            EXPECT_LE(promised, index + 1);
            continue;
        }
        std::uint32_t cut = 0;
        std::uint32_t count = 0;
        EXPECT_EQ(detector.GetSplitPoint(cut), ESplitPointFound);
        detector.GetFrameCount(count);
        EXPECT_EQ(detector.Reset(), ESearchAndIgnoreSignal);
        EXPECT_LE(cut, count);
        EXPECT_GE(cut, promised) << "a cut before frames the detector let go";
        for (std::uint32_t i = cut; i < count; ++i) {
            detector.ProcessFrameIgnoringSignal(frame.duration, index);
        }
        promised = detector.GetEarliestSplitPoint();
        trackStart += cut;
        cuts.push_back(trackStart);
    }
    return cuts;
}
