#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

// The MP3 frames of the track being assembled, byte for byte as they came from
// the source, one chunk per frame: chunk i is the frame the detector knows as
// frame i since its last reset. Holds compressed frame data only, never PCM.
//
// One contiguous byte vector plus one vector of chunk ends, rather than one
// allocation per frame: an hour at 128 kbit/s is about 58 MB. Storage is kept
// across Clear, so a long run settles at the size of its largest track and then
// stops allocating.
//
// Invariants: chunk ends strictly increase; chunk i occupies the bytes from the
// end of chunk i - 1 (0 for the first) up to its own end; the last end equals
// the byte size; an empty buffer has no bytes and no ends; no chunk is empty.
//
// A plain value owned by its user; not thread-safe (one split task at a time).
class AudioChunks {
public:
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
    // Writes all bytes in one write, then empties the buffer. A failed write is
    // left in the stream's state for the caller to check; the buffer is
    // emptied all the same.
    void Flush(std::ostream& out);
    // Empties the buffer, keeping its storage.
    void Clear();

    bool IsEmpty() const { return bytes_.empty(); }
    std::size_t GetChunkCount() const { return chunkEnds_.size(); }
    std::size_t GetSize() const { return bytes_.size(); }
    // All bytes in order; the first four are the header of the first frame.
    std::span<const std::uint8_t> GetBytes() const { return bytes_; }
    // The byte position just after each chunk.
    std::span<const std::size_t> GetChunkEnds() const { return chunkEnds_; }

private:
    std::vector<std::uint8_t> bytes_;
    // size_t rather than 32 bits: a track past 4 GiB (a very long time cut at a
    // high bitrate) must not wrap the ends and cut frames in the wrong place.
    std::vector<std::size_t> chunkEnds_;
};
