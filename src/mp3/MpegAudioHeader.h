#pragma once

#include <cstdint>

// The 4-byte header that opens every MPEG audio frame (ISO/IEC 11172-3
// 2.4.1.3, ISO/IEC 13818-3 2.4.1.3 and the common MPEG-2.5 extension), read
// big-endian into one 32-bit word: bit 31 is the first bit of the frame.

// One decoded frame header. All zero when the word is not a usable header.
struct TMpegAudioHeader {
    std::uint32_t frameSize = 0;   // bytes, header included; 0 for free format
    std::int32_t channelMode = 0;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    std::uint32_t bitrate = 0;     // kbit/s; 0 for free format
    std::uint32_t sampleRate = 0;  // Hz
    bool padding = false;          // one extra slot in this frame
    std::int32_t duration = 0;     // units of 100 ns, truncated
};

// Validates the word and fills the header (zeroed first). Every bad field logs
// its own WARN line. True for a usable header, free format (frameSize 0)
// included: the caller decides whether it can handle a frame of unknown size.
bool ParseMpegAudioHeader(std::uint32_t word, TMpegAudioHeader& header);

// The frame length a usable, not free-format header word gives (bytes,
// header included); 0 for any other word. Logs nothing: the parser asks it
// about the bytes behind each frame, which are mostly no header at all.
std::uint32_t GetFrameSize(std::uint32_t word);

// Size in bytes of the Layer III side information that follows the header
// (and its CRC, if any), from the version and channel-mode bits alone; the
// word is not validated, so it answers for every layer. A Xing header starts
// right behind it.
unsigned GetSideInfoSize(std::uint32_t word);

// Raises the bitrate index by one step (a larger frame of the same format).
// False, and the word unchanged, when the index is already 14 or higher.
bool IncreaseBitrateIndex(std::uint32_t& word);

// The raw values of the version and layer fields.
enum EMpegVersion {
    EMpeg25 = 0,
    EMpegVersionReserved = 1,
    EMpeg2 = 2,
    EMpeg1 = 3,
};

enum EMpegLayer {
    ELayerReserved = 0,
    ELayer3 = 1,
    ELayer2 = 2,
    ELayer1 = 3,
};

// The bit fields of a header word, neither validated nor interpreted; for
// code that builds a header of the same format as another (a silent frame, the
// Xing frame) and for displaying a header.
struct TMpegHeaderFields {
    unsigned version = EMpeg1;     // EMpegVersion
    unsigned layer = ELayer3;      // EMpegLayer
    bool protection = true;        // true: no CRC follows the header
    unsigned bitrateIndex = 0;     // 0 free format, 15 invalid
    unsigned sampleRateIndex = 0;  // 3 invalid
    bool padding = false;
    bool privateBit = false;
    unsigned channelMode = 0;
    unsigned modeExtension = 0;
    bool copyright = false;
    bool original = false;
    unsigned emphasis = 0;
};

TMpegHeaderFields GetMpegHeaderFields(std::uint32_t word);
// The word with all sync bits set and every field from `fields` (each masked
// to its width).
std::uint32_t MakeMpegHeaderWord(const TMpegHeaderFields& fields);

// Samples per channel in one frame: 384 (Layer I), 1152 (Layer II, MPEG-1
// Layer III) or 576 (MPEG-2/2.5 Layer III); 0 for a reserved version or layer.
unsigned GetSamplesPerFrame(std::uint32_t word);

// The four header bytes at `bytes`, big-endian.
inline std::uint32_t ReadHeaderWord(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}
