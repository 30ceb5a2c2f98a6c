/*
 * Keeps a time-bounded window of frame levels in a fixed ring and answers percentile queries from
 * two histograms kept in step with it. Add bumps a level count and its block count. RemoveOldest
 * undoes exactly one slot's counts. GetPercentile walks block counts, then the level counts inside
 * one block.
 */
#include "detection/LevelWindow.h"

#include <algorithm>

// A capacity of 0 becomes 1, so the modulo in Add and RemoveOldest never divides by zero.
CLevelWindow::CLevelWindow(std::uint64_t span, std::size_t capacity)
    : span_(span),
      levels_(std::max<std::size_t>(capacity, 1)),
      durations_(std::max<std::size_t>(capacity, 1)),
      histogram_(kMaxLevel + 1),
      blocks_((kMaxLevel >> kBlockShift) + 1)
{
}

void CLevelWindow::Add(std::uint32_t duration, std::uint32_t level)
{
    if (count_ == levels_.size()) {
        RemoveOldest();
    }
    const std::uint32_t clamped = std::min(level, kMaxLevel);
    // With capacity 4, oldest_ 3 and count_ 2, the new frame goes to slot (3 + 2) % 4 = 1.
    const std::size_t slot = (oldest_ + count_) % levels_.size();
    levels_[slot] = static_cast<std::uint16_t>(clamped);
    durations_[slot] = duration;
    ++count_;
    duration_ += duration;
    ++histogram_[clamped];
    ++blocks_[clamped >> kBlockShift];

    // The oldest frame leaves once the frames after it cover the span alone.
    while (count_ > 1 && duration_ - durations_[oldest_] >= span_) {
        // With span 100 and durations 30, 40, 50 (total 120), 120 - 30 = 90 < 100, so the oldest
        // stays.
        RemoveOldest();
    }
}

std::uint32_t CLevelWindow::GetPercentile(std::uint32_t percent) const
{
    if (count_ == 0) {
        return 0;
    }
    // 1-based rank of the wanted level; at most count_ for percent < 100.
    const std::uint64_t rank =
        std::min<std::uint64_t>(std::uint64_t{percent} * count_ / 100 + 1, count_);
    std::uint64_t below = 0;
    std::size_t block = 0;
    // Rank is at most count_, so this stops within the blocks. On exit, below counts every frame
    // in earlier blocks.
    while (below + blocks_[block] < rank) {
        below += blocks_[block];
        ++block;
    }
    std::uint32_t level = static_cast<std::uint32_t>(block << kBlockShift);
    while (below + histogram_[level] < rank) {
        below += histogram_[level];
        ++level;
    }
    return level;
}

void CLevelWindow::RemoveOldest()
{
    const std::uint32_t level = levels_[oldest_];
    --histogram_[level];
    --blocks_[level >> kBlockShift];
    duration_ -= durations_[oldest_];
    oldest_ = (oldest_ + 1) % levels_.size();
    --count_;
}
