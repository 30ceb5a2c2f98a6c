#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

// The MP3 frames of the track being assembled, byte for byte as they came from
// the source, one chunk per frame: chunk i is the frame the detector knows as
// frame i since its last reset. Holds compressed frame data only, never PCM.
//
// Memory does not grow with the track: once a spill directory is set, the
// bytes beyond a fixed amount in memory (kMemoryLimit) go to an anonymous
// temporary file there (the destination of the tracks, which needs the space
// anyway, rather than /tmp, which may live in memory), and come back from it
// when the track is written or cut. Only the chunk ends stay in memory, four
// bytes a frame (5.5 MB for ten hours of 26 ms frames). Without a spill
// directory, or when the file cannot be made or written, everything stays in
// memory. In-memory storage is kept across Clear, so a long run stops
// allocating once it has its size.
//
// Invariants: chunk ends strictly increase; chunk i occupies the bytes from the
// end of chunk i - 1 (0 for the first) up to its own end; the last end equals
// the byte size; an empty buffer has no bytes and no ends; no chunk is empty.
//
// Each chunk of at least 4 bytes is counted by the bitrate index of the MPEG
// audio header it starts with (bits 15-12, ISO/IEC 11172-3 2.4.1.3) as it
// comes and goes, so whether a track mixes bitrates is known without reading
// its frames back.
//
// A plain value owned by its user, movable, not copyable; not thread-safe (one
// split task at a time).
class AudioChunks {
public:
    // Bytes held in memory before the buffer spills.
    static constexpr std::size_t kMemoryLimit = 4 * 1024 * 1024;

    AudioChunks() = default;
    ~AudioChunks();
    AudioChunks(AudioChunks&& other) noexcept;
    AudioChunks& operator=(AudioChunks&& other) noexcept;
    AudioChunks(const AudioChunks&) = delete;
    AudioChunks& operator=(const AudioChunks&) = delete;

    // Where the spill file goes (UTF-8 path of a directory; empty: nowhere,
    // everything stays in memory). memoryLimit: tests choose a small one.
    void SetSpillDirectory(std::string directory, std::size_t memoryLimit = kMemoryLimit);

    // Appends one chunk; a count of 0 adds nothing.
    void Append(const std::uint8_t* data, std::size_t count);
    // Makes this buffer a copy of other.
    void Set(const AudioChunks& other);
    // Appends other's chunks behind this buffer's (a copy when this is empty).
    void AppendChunks(const AudioChunks& other);
    // Puts other's chunks in front of this buffer's (a copy when this is empty).
    void PrependChunks(const AudioChunks& other);
    // Splits after chunk index - 1: this buffer keeps chunks 0 to index - 1 and
    // rest receives (replacing what it held) the chunks from index onwards. With
    // index 0, rest becomes a copy of everything and this buffer is emptied.
    // The caller checks index <= GetChunkCount(); a larger index is taken as the
    // chunk count (everything stays, rest ends empty) so no byte is lost.
    void MoveTail(std::size_t index, AudioChunks& rest);
    // Writes all bytes in order, then empties the buffer. A failed write is
    // left in the stream's state for the caller to check; a spill file that
    // cannot be read back sets the stream's badbit. The buffer is emptied all
    // the same.
    void Flush(std::ostream& out);
    // Empties the buffer, keeping its in-memory storage.
    void Clear();

    bool IsEmpty() const { return endLows_.empty(); }
    std::size_t GetChunkCount() const { return endLows_.size(); }
    std::size_t GetSize() const { return fileBytes_ + bytes_.size(); }
    // The byte position just after chunk i (i < GetChunkCount()).
    std::size_t GetChunkEnd(std::size_t i) const;
    // Chunks of at least 4 bytes whose header's bitrate index is `index`
    // (0 to 15; 0 for a larger index).
    std::size_t GetBitrateIndexCount(unsigned index) const;
    // Whether chunks of more than one bitrate index are held.
    bool HasMixedBitrates() const;
    // The bytes of chunk i (i < GetChunkCount()); empty if they cannot be read.
    std::vector<std::uint8_t> GetChunk(std::size_t i) const;
    // The bytes from position begin to end (end <= GetSize()); shorter if the
    // spill file cannot be read.
    std::vector<std::uint8_t> ReadBytes(std::size_t begin, std::size_t end) const;
    // Bytes of in-memory storage reserved (kept across Clear).
    std::size_t GetMemoryCapacity() const { return bytes_.capacity(); }
    // Bytes currently in the spill file.
    std::size_t GetSpilledSize() const { return fileBytes_; }

private:
    // Copies [begin, end) of other (chunks first..last - 1) behind this
    // buffer's bytes.
    void AppendRange(const AudioChunks& other, std::size_t first, std::size_t last);
    // Moves the in-memory bytes to the spill file; false if that failed
    // (spilling is then off for good and the bytes stay).
    bool Spill();
    bool ReadFile(std::size_t position, std::size_t count, std::uint8_t* out) const;
    void CloseFile();
    // Records the end of a new last chunk; drops the chunks from `count` on.
    void PushEnd(std::size_t end);
    void TruncateEnds(std::size_t count);

    std::string spillDirectory_;
    std::size_t memoryLimit_ = kMemoryLimit;
    int fd_ = -1;
    bool spillFailed_ = false;
    // Bytes [0, fileBytes_) are in the file, [fileBytes_, GetSize()) in bytes_.
    std::size_t fileBytes_ = 0;
    std::vector<std::uint8_t> bytes_;
    // The chunk ends, four bytes each: the low 32 bits in endLows_, and the
    // indexes of the chunks whose end passed another multiple of 4 GiB in
    // endWraps_ (ascending; a chunk is far smaller than 4 GiB, so the low
    // bits wrap at most once from one end to the next). A track past 4 GiB (a
    // very long time cut at a high bitrate) so keeps its true ends. A deque
    // grows without copying itself, so it never holds two copies.
    std::deque<std::uint32_t> endLows_;
    std::vector<std::size_t> endWraps_;
    // Chunks per bitrate index, see GetBitrateIndexCount.
    std::array<std::size_t, 16> bitrateCounts_{};
};
