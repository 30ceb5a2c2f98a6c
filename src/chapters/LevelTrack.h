#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chapters/ChapterStructure.h"

// The loudness of every frame of one file, kept small (one byte a frame:
// some 140 KB for an hour at 26 ms a frame), from which the pauses are
// found once the whole file has been heard and the line between its quiet
// and its voices is known. A sparse pass counts frames it has not heard
// (AddUnheard) and hears some of them later (Set).
class CLevelTrack {
public:
    // Levels in sixths of a decibel over the 8-bit PCM's floor (0 to 253);
    // kUnheard marks a frame counted but not heard.
    static constexpr std::uint8_t kUnheard = 255;
    using THistogram = std::array<std::uint64_t, 256>;

    // The code of a level (mean square of 8-bit PCM, 0 to 16,384, as the
    // decoder measures it).
    static std::uint8_t CodeOf(float level);
    // The line between quiet and voice for frames of these codes: a third
    // of the way up in decibels from the background (their quietest 5 %) to
    // the voices (their median); 0 (no frame is quiet) when the voices are
    // less than 6 dB above the background.
    static std::uint8_t ThresholdOf(const THistogram& histogram);

    // A frame of `duration` (100 ns units) and `level`.
    void Add(std::uint32_t duration, float level);
    // A frame of `duration` not heard (yet).
    void AddUnheard(std::uint32_t duration);
    // Hears frame `index` (< Frames()).
    void Set(std::size_t index, float level) { codes[index] = CodeOf(level); }

    std::size_t Frames() const { return codes.size(); }
    std::uint8_t Code(std::size_t index) const { return codes[index]; }
    // The file's length so far, ms.
    std::uint32_t LengthMs() const { return static_cast<std::uint32_t>(time / 10'000); }
    // Where frame `index` (<= Frames()) starts, ms.
    std::uint32_t StartMs(std::size_t index) const;

    // The silent stretches of at least `minimumMs`: frames below the
    // threshold of all frames (ThresholdOf).
    std::vector<TSpeechPause> FindPauses(std::uint32_t minimumMs) const;
    // The same below `threshold`, in a track that may hold unheard frames:
    // a quiet stretch next to an unheard frame is not known to be a whole
    // pause and is left out.
    std::vector<TSpeechPause> FindPauses(std::uint32_t minimumMs, std::uint8_t threshold) const;

private:
    struct TRun {
        std::uint32_t duration = 0;
        std::uint32_t frames = 0;
    };
    std::vector<std::uint8_t> codes;
    // Frame durations as runs of equal values.
    std::vector<TRun> runs;
    std::uint64_t time = 0;
};
