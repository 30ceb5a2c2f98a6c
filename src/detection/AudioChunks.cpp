#include "detection/AudioChunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/FileIo.h"
#include "base/Log.h"
#include "base/Utf8.h"

namespace {

// Block size for copying bytes out of the spill file.
constexpr std::size_t kCopyBlock = 1024 * 1024;

}  // namespace

AudioChunks::~AudioChunks()
{
    CloseFile();
}

AudioChunks::AudioChunks(AudioChunks&& other) noexcept
{
    *this = std::move(other);
}

AudioChunks& AudioChunks::operator=(AudioChunks&& other) noexcept
{
    if (&other != this) {
        CloseFile();
        spillDirectory_ = std::move(other.spillDirectory_);
        memoryLimit_ = other.memoryLimit_;
        fd_ = std::exchange(other.fd_, -1);
        spillFailed_ = other.spillFailed_;
        fileBytes_ = std::exchange(other.fileBytes_, 0);
        bytes_ = std::move(other.bytes_);
        endLows_ = std::move(other.endLows_);
        endWraps_ = std::move(other.endWraps_);
        bitrateCounts_ = std::exchange(other.bitrateCounts_, {});
        other.bytes_.clear();
        other.endLows_.clear();
        other.endWraps_.clear();
    }
    return *this;
}

void AudioChunks::SetSpillDirectory(std::string directory, std::size_t memoryLimit)
{
    spillDirectory_ = std::move(directory);
    memoryLimit_ = std::max<std::size_t>(memoryLimit, 1);
    spillFailed_ = false;
}

void AudioChunks::Append(const std::uint8_t* data, std::size_t count)
{
    if (count == 0) {
        return;
    }
    const bool spilling = !spillDirectory_.empty() && !spillFailed_;
    if (!bytes_.empty() && bytes_.size() + count > memoryLimit_ && spilling) {
        Spill();
    }
    const std::size_t needed = bytes_.size() + count;
    if (spilling && needed > bytes_.capacity() && needed <= memoryLimit_) {
        // Doubling while small, so a short track takes only what it needs;
        // past a quarter of the limit straight to the limit. Doubling on
        // would overshoot it by up to a half (6.8 MB for 4 MB of 417-byte
        // frames) and hold both copies while they move.
        bytes_.reserve(needed > memoryLimit_ / 4 ? memoryLimit_ : std::max(needed, 2 * bytes_.capacity()));
    }
    bytes_.insert(bytes_.end(), data, data + count);
    PushEnd(GetSize());
    if (count >= 4) {
        ++bitrateCounts_[data[2] >> 4];
    }
}

std::size_t AudioChunks::GetChunkEnd(std::size_t i) const
{
    // Each wrap at or before chunk i adds 4 GiB to its low bits.
    const auto wraps = static_cast<std::uint64_t>(
        std::upper_bound(endWraps_.begin(), endWraps_.end(), i) - endWraps_.begin());
    return static_cast<std::size_t>((wraps << 32) + endLows_[i]);
}

void AudioChunks::PushEnd(std::size_t end)
{
    const auto low = static_cast<std::uint32_t>(end);
    // Ends strictly increase: a low part that does not is past a wrap.
    if (!endLows_.empty() && low <= endLows_.back()) {
        endWraps_.push_back(endLows_.size());
    }
    endLows_.push_back(low);
}

void AudioChunks::TruncateEnds(std::size_t count)
{
    endLows_.resize(count);
    endWraps_.erase(std::lower_bound(endWraps_.begin(), endWraps_.end(), count), endWraps_.end());
}

std::size_t AudioChunks::GetBitrateIndexCount(unsigned index) const
{
    return index < bitrateCounts_.size() ? bitrateCounts_[index] : 0;
}

bool AudioChunks::HasMixedBitrates() const
{
    return std::count_if(bitrateCounts_.begin(), bitrateCounts_.end(), [](std::size_t n) { return n > 0; }) > 1;
}

void AudioChunks::Set(const AudioChunks& other)
{
    if (&other == this) {
        return;
    }
    Clear();
    AppendRange(other, 0, other.GetChunkCount());
}

void AudioChunks::AppendChunks(const AudioChunks& other)
{
    AppendRange(other, 0, other.GetChunkCount());
}

void AudioChunks::PrependChunks(const AudioChunks& other)
{
    if (other.IsEmpty()) {
        return;
    }
    AudioChunks joined;
    joined.SetSpillDirectory(spillDirectory_, memoryLimit_);
    joined.AppendRange(other, 0, other.GetChunkCount());
    joined.AppendRange(*this, 0, GetChunkCount());
    *this = std::move(joined);
}

void AudioChunks::AppendRange(const AudioChunks& other, std::size_t first, std::size_t last)
{
    // Positions are read from `other` as they were before the call, chunk by
    // chunk, so appending a buffer to itself reads only what was there.
    std::vector<std::uint8_t> block;
    std::size_t begin = first == 0 ? 0 : other.GetChunkEnd(first - 1);
    for (std::size_t i = first; i < last; begin = other.GetChunkEnd(i), ++i) {
        const std::size_t end = other.GetChunkEnd(i);
        if (end - begin <= other.bytes_.size() && begin >= other.fileBytes_ && &other != this) {
            const std::uint8_t* from = other.bytes_.data() + (begin - other.fileBytes_);
            Append(from, end - begin);
            continue;
        }
        block = other.ReadBytes(begin, end);
        if (block.empty()) {
            // An unreadable spill file: the chunk is lost; the caller's write
            // of the track reports it (see Flush).
            LogError(L"AudioChunks: Could not read back {} bytes", end - begin);
            continue;
        }
        Append(block.data(), block.size());
    }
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
    if (index >= GetChunkCount()) {
        return;
    }
    rest.AppendRange(*this, index, GetChunkCount());
    const std::size_t base = GetChunkEnd(index - 1);
    if (base >= fileBytes_) {
        bytes_.resize(base - fileBytes_);
    } else {
        fileBytes_ = base;
        bytes_.clear();
    }
    TruncateEnds(index);
    // What moved is counted in rest now (a chunk that could not be read back
    // is lost from both; the track's write reports that).
    for (std::size_t i = 0; i < bitrateCounts_.size(); ++i) {
        bitrateCounts_[i] -= std::min(bitrateCounts_[i], rest.bitrateCounts_[i]);
    }
}

void AudioChunks::Flush(std::ostream& out)
{
    if (fileBytes_ > 0) {
        std::vector<std::uint8_t> block(std::min(kCopyBlock, fileBytes_));
        for (std::size_t at = 0; at < fileBytes_ && out;) {
            const std::size_t count = std::min(block.size(), fileBytes_ - at);
            if (!ReadFile(at, count, block.data())) {
                LogError(L"AudioChunks: Could not read back the spilled bytes");
                out.setstate(std::ios::badbit);
                break;
            }
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(count));
            at += count;
        }
    }
    if (!bytes_.empty()) {
        out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    }
    LogDebug(L"AudioChunks: Flushed {} bytes", GetSize());
    Clear();
}

void AudioChunks::Clear()
{
    bytes_.clear();
    endLows_.clear();
    endWraps_.clear();
    bitrateCounts_ = {};
    if (fileBytes_ > 0 && fd_ >= 0) {
        // Gives the disk space back; the file is reused.
        if (ftruncate(fd_, 0) != 0) {
            LogWarn(L"AudioChunks: Could not truncate the spill file (errno {})", errno);
        }
    }
    fileBytes_ = 0;
}

std::vector<std::uint8_t> AudioChunks::GetChunk(std::size_t i) const
{
    return ReadBytes(i == 0 ? 0 : GetChunkEnd(i - 1), GetChunkEnd(i));
}

std::vector<std::uint8_t> AudioChunks::ReadBytes(std::size_t begin, std::size_t end) const
{
    end = std::min(end, GetSize());
    if (begin >= end) {
        return {};
    }
    std::vector<std::uint8_t> out(end - begin);
    std::size_t done = 0;
    if (begin < fileBytes_) {
        const std::size_t count = std::min(end, fileBytes_) - begin;
        if (!ReadFile(begin, count, out.data())) {
            return {};
        }
        done = count;
    }
    if (done < out.size()) {
        std::memcpy(out.data() + done, bytes_.data() + (begin + done - fileBytes_), out.size() - done);
    }
    return out;
}

bool AudioChunks::Spill()
{
    if (fd_ < 0) {
        // An unnamed file where possible (Linux O_TMPFILE); otherwise a named
        // one, unlinked at once. Either way it vanishes with the process.
        fd_ = open(spillDirectory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            std::string name = spillDirectory_;
            if (name.empty() || name.back() != '/') {
                name += '/';
            }
            name += ".korvane-spill-XXXXXX";
            fd_ = mkostemp(name.data(), O_CLOEXEC);
            if (fd_ >= 0) {
                unlink(name.c_str());
            }
        }
        if (fd_ < 0) {
            LogWarn(L"AudioChunks: No spill file in {} (errno {}); the track stays in memory",
                    WideFromNative(spillDirectory_), errno);
            spillFailed_ = true;
            return false;
        }
    }
    if (const int error = WriteFullyAt(fd_, fileBytes_, bytes_.data(), bytes_.size()); error != 0) {
        LogWarn(L"AudioChunks: Could not write the spill file (errno {}); the track stays in memory", error);
        spillFailed_ = true;
        return false;
    }
    fileBytes_ += bytes_.size();
    bytes_.clear();
    return true;
}

bool AudioChunks::ReadFile(std::size_t position, std::size_t count, std::uint8_t* out) const
{
    return ReadFullyAt(fd_, position, out, count) == 0;
}

void AudioChunks::CloseFile()
{
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}
