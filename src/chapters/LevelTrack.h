#pragma once

#include <cstdint>
#include <vector>

#include "chapters/ChapterStructure.h"

// The loudness of every frame of one file, kept small (one byte a frame:
// some 140 KB for an hour at 26 ms a frame), from which the pauses are
// found once the whole file has been heard and the line between its quiet
// and its voices is known.
class CLevelTrack {
public:
    // A frame of `duration` (100 ns units) and `level` (mean square of 8-bit
    // PCM, 0 to 16,384, as the decoder measures it).
    void Add(std::uint32_t duration, float level);

    // The file's length so far, ms.
    std::uint32_t LengthMs() const { return static_cast<std::uint32_t>(time / 10'000); }

    // The silent stretches of at least `minimumMs`: frames below a
    // threshold set between the file's background (its quietest 5 %) and
    // its voices (the median frame), a third of the way up in decibels;
    // none when the voices are less than 6 dB above the background.
    std::vector<TSpeechPause> FindPauses(std::uint32_t minimumMs) const;

private:
    std::uint8_t Threshold() const;

    struct TRun {
        std::uint32_t duration = 0;
        std::uint32_t frames = 0;
    };
    // Levels in sixths of a decibel over the 8-bit PCM's floor (0 to 252).
    std::vector<std::uint8_t> codes;
    // Frame durations as runs of equal values.
    std::vector<TRun> runs;
    std::uint64_t time = 0;
};
