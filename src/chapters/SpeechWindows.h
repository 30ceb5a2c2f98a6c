#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Stretches of one MP3 file decoded to 16 kHz mono 16-bit PCM (what the
// recogniser's model was trained on) through libmpg123, which resamples.
// The file is read once from its start; only the frames of the stretches
// (and a few before each, for the bit reservoir and the filter bank) are
// decoded.

struct TSpeechWindow {
    // ms from the start of the file's audio, as the level pass counts them.
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;
};

constexpr unsigned kSpeechSampleRate = 16000;

// Calls `take(index, samples)` for each window, in order (ordered by start,
// they may not overlap). False when the file could not be read or the
// decoder not set up (logged), or `cancel` became true.
bool ReadSpeechWindows(const std::wstring& path, const std::vector<TSpeechWindow>& windows,
                       const std::function<void(std::size_t index, const std::vector<std::int16_t>& samples)>& take,
                       const std::atomic<bool>* cancel = nullptr);
