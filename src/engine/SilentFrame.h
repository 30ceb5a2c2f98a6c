#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "detection/AudioChunks.h"

// Silence that can be put between the frames of a track without re-encoding,
// and the Layer III bit reservoir that such silence must carry.
//
// A Layer III frame's audio data need not start in its own frame: its side
// information begins with main_data_begin, the number of bytes the data
// starts before the frame's own data area, in the data areas of the frames
// before it (ISO/IEC 11172-3 2.4.1.7 and 2.4.3.4.2, the "bit reservoir").
// Frames put in front of a track's first real frame become those earlier
// frames for a decoder; if their data areas held zeros, that frame would be
// decoded from zeros. So the silent frames in front of a track end with the
// bytes the first real frame borrows from the frames before the cut, exactly
// as the source held them, and the frame decodes as it did in the source.

// One frame that decodes to silence, in the format of `headerWord`: same
// version, layer, sample rate, channel mode, bitrate index, copyright,
// original and emphasis bits; no padding, no CRC, no mode extension. All
// bytes after the header are zero: for Layer III all-zero side information
// (main_data_begin 0, part2_3_length 0: the frame reads no data), for Layers
// I and II no bit allocation (no subband carries samples). A free-format or
// invalid bitrate index takes the format's lowest bitrate. Empty when the
// word is no usable header (WARN lines come from the header check).
std::vector<std::uint8_t> MakeSilentFrame(std::uint32_t headerWord);

// Whole milliseconds of one frame of this format (0 for an invalid word).
std::uint32_t GetFrameMilliseconds(std::uint32_t headerWord);

// Offset of a Layer III frame's data area: header, CRC if present, side
// information. 0 for other layers.
std::size_t GetMainDataOffset(std::uint32_t headerWord);

// The largest main_data_begin: 9 bits (MPEG-1); MPEG-2 and 2.5 have 8.
constexpr std::size_t kMaxMainDataBegin = 511;

// main_data_begin of a Layer III frame (9 bits for MPEG-1, 8 for MPEG-2 and
// 2.5); 0 for other layers and for a frame too short to hold it.
std::uint32_t GetMainDataBegin(std::span<const std::uint8_t> frame);

// The last `count` bytes of the data areas of chunks 0 to endChunk - 1 of
// `chunks`, in stream order (fewer when those frames hold fewer); only Layer
// III frames contribute.
std::vector<std::uint8_t> CollectReservoirTail(const AudioChunks& chunks, std::size_t endChunk,
                                               std::size_t count);

// Bytes of the data area of a Layer III frame of this format without
// padding; 0 for other layers and invalid words.
std::size_t GetDataAreaSize(std::uint32_t headerWord);

// Writes `tail` into the data areas of the concatenated copies of one silent
// Layer III frame in `frames` (each `frameSize` bytes), so that it ends
// exactly where the last frame ends, spreading backwards over as many frames
// as it needs. Decoders such as libmpg123 keep only the frame before the
// current one, together with the bytes that frame itself borrowed; so each
// silent frame that is followed by a reach beyond its own data area gets a
// main_data_begin pointing as far back as that reach goes (its data stays
// empty: part2_3_length 0). The first frame keeps main_data_begin 0.
// False, and nothing changed, when the bytes do not fit into the frames or
// the frames are no Layer III frames; true for an empty tail.
bool PlaceReservoirTail(std::vector<std::uint8_t>& frames, std::size_t frameSize,
                        std::span<const std::uint8_t> tail);
