#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The frame levels of the most recent stretch of audio, for percentile queries.
//
// The window is defined in time, so every sample rate behaves alike: it holds
// the frames that overlap the last `span` of audio (the newest frame is always
// kept), or all frames seen so far while there is less. Levels sit in a ring
// buffer, sized once at construction, and are counted in a two-level histogram
// (one count per level 0..16,384 and one per block of 128 levels), so adding a
// frame is constant work and a percentile query walks at most 129 + 128 counts.
// Nothing is allocated after construction.
class CLevelWindow {
public:
    static constexpr std::uint32_t kMaxLevel = 16'384;
    // 60 s in 100 ns units.
    static constexpr std::uint64_t kDefaultSpan = 600'000'000;
    // The shortest MPEG audio frame lasts 8 ms (Layer I at 48 kHz): 60 s of
    // them fill 7,500 slots plus the one that is about to leave.
    static constexpr std::size_t kDefaultCapacity = 7'501;

    // span in 100 ns units. When the ring is full the oldest frame leaves early,
    // so frames shorter than span / (capacity - 1) shorten the window instead
    // of growing the ring.
    explicit CLevelWindow(std::uint64_t span = kDefaultSpan,
                          std::size_t capacity = kDefaultCapacity);

    // duration in 100 ns units; levels above kMaxLevel count as kMaxLevel.
    void Add(std::uint32_t duration, std::uint32_t level);

    std::size_t GetCount() const { return count_; }
    // Total duration of the frames in the window, 100 ns units.
    std::uint64_t GetDuration() const { return duration_; }
    // The (floor(percent * n / 100) + 1)-th smallest of the n levels held;
    // 0 when the window is empty. percent from 0 to 99.
    std::uint32_t GetPercentile(std::uint32_t percent) const;

private:
    static constexpr std::uint32_t kBlockShift = 7;

    void RemoveOldest();

    std::uint64_t span_;
    std::vector<std::uint16_t> levels_;
    std::vector<std::uint32_t> durations_;
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
    std::uint64_t duration_ = 0;
    std::vector<std::uint32_t> histogram_;
    std::vector<std::uint32_t> blocks_;
};
