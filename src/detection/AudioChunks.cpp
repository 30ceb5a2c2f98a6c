#include "detection/AudioChunks.h"

#include <cstring>

#include "base/Log.h"

void AudioChunks::Append(const std::uint8_t* data, std::size_t count)
{
    if (count == 0) {
        return;
    }
    bytes_.insert(bytes_.end(), data, data + count);
    chunkEnds_.push_back(bytes_.size());
}

void AudioChunks::Set(const AudioChunks& other)
{
    if (&other == this) {
        return;
    }
    LogDebug(L"AudioChunks::Set first {} bytes, capacity is {} bytes", other.bytes_.size(),
             bytes_.capacity());
    bytes_.assign(other.bytes_.begin(), other.bytes_.end());
    chunkEnds_.assign(other.chunkEnds_.begin(), other.chunkEnds_.end());
}

void AudioChunks::AppendChunks(const AudioChunks& other)
{
    if (chunkEnds_.empty()) {
        Set(other);
        return;
    }
    // Sizes are taken first and the copies made by index, so appending a
    // buffer to itself reads only what was there before.
    const std::size_t base = bytes_.size();
    const std::size_t otherBytes = other.bytes_.size();
    const std::size_t otherChunks = other.chunkEnds_.size();
    bytes_.resize(base + otherBytes);
    if (otherBytes != 0) {
        std::memcpy(bytes_.data() + base, other.bytes_.data(), otherBytes);
    }
    chunkEnds_.reserve(chunkEnds_.size() + otherChunks);
    for (std::size_t i = 0; i < otherChunks; ++i) {
        chunkEnds_.push_back(other.chunkEnds_[i] + base);
    }
}

void AudioChunks::PrependChunks(const AudioChunks& other)
{
    if (chunkEnds_.empty()) {
        Set(other);
        return;
    }
    if (other.chunkEnds_.empty()) {
        return;
    }
    if (&other == this) {
        const AudioChunks copy(other);
        PrependChunks(copy);
        return;
    }
    const std::size_t shift = other.bytes_.size();
    const std::size_t oldBytes = bytes_.size();
    bytes_.resize(oldBytes + shift);
    std::memmove(bytes_.data() + shift, bytes_.data(), oldBytes);
    std::memcpy(bytes_.data(), other.bytes_.data(), shift);

    for (std::size_t& end : chunkEnds_) {
        end += shift;
    }
    chunkEnds_.insert(chunkEnds_.begin(), other.chunkEnds_.begin(), other.chunkEnds_.end());
}

void AudioChunks::MoveTail(std::size_t index, AudioChunks& rest)
{
    if (&rest == this) {
        return;
    }
    if (index == 0) {
        rest.Set(*this);
        Clear();
        return;
    }
    rest.Clear();
    if (index >= chunkEnds_.size()) {
        return;
    }
    const std::size_t base = chunkEnds_[index - 1];
    rest.bytes_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(base), bytes_.end());
    rest.chunkEnds_.reserve(chunkEnds_.size() - index);
    for (std::size_t i = index; i < chunkEnds_.size(); ++i) {
        rest.chunkEnds_.push_back(chunkEnds_[i] - base);
    }
    bytes_.resize(base);
    chunkEnds_.resize(index);
}

void AudioChunks::Flush(std::ostream& out)
{
    if (!bytes_.empty()) {
        out.write(reinterpret_cast<const char*>(bytes_.data()),
                  static_cast<std::streamsize>(bytes_.size()));
    }
    LogDebug(L"AudioChunks: Flushed {} bytes", bytes_.size());
    Clear();
}

void AudioChunks::Clear()
{
    bytes_.clear();
    chunkEnds_.clear();
}
