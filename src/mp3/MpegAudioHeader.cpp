#include "mp3/MpegAudioHeader.h"

#include <array>
#include <cstdint>

#include "base/Log.h"

namespace {

// Bits 31-21: frame sync, all ones.
constexpr std::uint32_t kSyncMask = 0xFFE00000;

constexpr unsigned kFreeFormatIndex = 0;
constexpr unsigned kInvalidBitrateIndex = 15;
constexpr unsigned kMaxBitrateIndex = 14;
constexpr unsigned kInvalidSampleRateIndex = 3;
constexpr unsigned kSingleChannel = 3;

// Smallest and largest frame a valid header can describe (MPEG-2 Layer III at
// 24 kHz and 8 kbit/s; MPEG-2.5 Layer II at 8 kHz and 160 kbit/s, padded).
constexpr std::uint32_t kMinFrameSize = 24;
constexpr std::uint32_t kMaxFrameSize = 2881;

// kbit/s by bitrate index 0..14; index 0 is free format. One row per version
// group and layer, see BitrateRow().
constexpr std::array<std::array<std::uint16_t, 15>, 6> kBitrates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 Layer II
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 Layer III
}};

// Hz by sampling frequency index 0..2, one row per raw version value.
constexpr std::array<std::array<std::uint32_t, 3>, 4> kSampleRates = {{
    {11025, 12000, 8000},   // 0: MPEG-2.5
    {0, 0, 0},              // 1: reserved
    {22050, 24000, 16000},  // 2: MPEG-2
    {44100, 48000, 32000},  // 3: MPEG-1
}};

// Samples per frame by raw layer value (0 reserved, 1 III, 2 II, 3 I), one
// row per raw version value.
constexpr std::array<std::array<std::uint16_t, 4>, 4> kSamplesPerFrame = {{
    {0, 576, 1152, 384},   // 0: MPEG-2.5
    {0, 0, 0, 0},          // 1: reserved
    {0, 576, 1152, 384},   // 2: MPEG-2
    {0, 1152, 1152, 384},  // 3: MPEG-1
}};

// Layer III side information in bytes (ISO/IEC 11172-3 2.4.1.7, ISO/IEC
// 13818-3 2.4.1.7): [MPEG-1?][single channel?].
constexpr std::array<std::array<std::uint8_t, 2>, 2> kSideInfoSizes = {{
    {17, 9},   // MPEG-2 and MPEG-2.5: two channels, single channel
    {32, 17},  // MPEG-1: two channels, single channel
}};

constexpr unsigned BitrateRow(unsigned version, unsigned layer)
{
    const unsigned group = version == EMpeg1 ? 0 : 3;
    return group + (ELayer1 - layer);  // Layer I first
}

}  // namespace

TMpegHeaderFields GetMpegHeaderFields(std::uint32_t word)
{
    TMpegHeaderFields f;
    f.version = (word >> 19) & 0x3;        // bits 20-19
    f.layer = (word >> 17) & 0x3;          // bits 18-17
    f.protection = (word >> 16) & 0x1;     // bit 16: 0 = CRC follows
    f.bitrateIndex = (word >> 12) & 0xF;   // bits 15-12
    f.sampleRateIndex = (word >> 10) & 0x3;  // bits 11-10
    f.padding = (word >> 9) & 0x1;         // bit 9
    f.privateBit = (word >> 8) & 0x1;      // bit 8
    f.channelMode = (word >> 6) & 0x3;     // bits 7-6
    f.modeExtension = (word >> 4) & 0x3;   // bits 5-4
    f.copyright = (word >> 3) & 0x1;       // bit 3
    f.original = (word >> 2) & 0x1;        // bit 2
    f.emphasis = word & 0x3;               // bits 1-0
    return f;
}

std::uint32_t MakeMpegHeaderWord(const TMpegHeaderFields& f)
{
    return kSyncMask | (f.version & 0x3) << 19 | (f.layer & 0x3) << 17 |
           std::uint32_t{f.protection} << 16 | (f.bitrateIndex & 0xF) << 12 |
           (f.sampleRateIndex & 0x3) << 10 | std::uint32_t{f.padding} << 9 |
           std::uint32_t{f.privateBit} << 8 | (f.channelMode & 0x3) << 6 |
           (f.modeExtension & 0x3) << 4 | std::uint32_t{f.copyright} << 3 |
           std::uint32_t{f.original} << 2 | (f.emphasis & 0x3);
}

unsigned GetSamplesPerFrame(std::uint32_t word)
{
    const TMpegHeaderFields f = GetMpegHeaderFields(word);
    return kSamplesPerFrame[f.version][f.layer];
}

unsigned GetSideInfoSize(std::uint32_t word)
{
    const TMpegHeaderFields f = GetMpegHeaderFields(word);
    return kSideInfoSizes[f.version == EMpeg1][f.channelMode == kSingleChannel];
}

bool IncreaseBitrateIndex(std::uint32_t& word)
{
    const unsigned index = (word >> 12) & 0xF;
    if (index + 1 > kMaxBitrateIndex) {
        return false;
    }
    word = (word & ~std::uint32_t{0xF000}) | (index + 1) << 12;
    return true;
}

namespace {

// Layer I counts in slots of four bytes, Layers II and III in bytes. The
// fields must be valid; 0 for free format.
std::uint32_t FrameSizeOf(const TMpegHeaderFields& f)
{
    if (f.bitrateIndex == kFreeFormatIndex) {
        return 0;
    }
    const std::uint32_t bitrate = kBitrates[BitrateRow(f.version, f.layer)][f.bitrateIndex];
    const std::uint32_t sampleRate = kSampleRates[f.version][f.sampleRateIndex];
    const std::uint32_t samples = kSamplesPerFrame[f.version][f.layer];
    const std::uint32_t pad = f.padding ? 1 : 0;
    if (f.layer == ELayer1) {
        return (12 * bitrate * 1000 / sampleRate + pad) * 4;
    }
    return samples / 8 * bitrate * 1000 / sampleRate + pad;
}

} // namespace

std::uint32_t GetFrameSize(std::uint32_t word)
{
    const TMpegHeaderFields f = GetMpegHeaderFields(word);
    if ((word & kSyncMask) != kSyncMask || f.version == EMpegVersionReserved || f.layer == ELayerReserved ||
        f.bitrateIndex == kInvalidBitrateIndex || f.sampleRateIndex == kInvalidSampleRateIndex) {
        return 0;
    }
    const std::uint32_t size = FrameSizeOf(f);
    return size >= kMinFrameSize && size <= kMaxFrameSize ? size : 0;
}

bool ParseMpegAudioHeader(std::uint32_t word, TMpegAudioHeader& header)
{
    header = TMpegAudioHeader{};
    const TMpegHeaderFields f = GetMpegHeaderFields(word);

    // Every check runs, so that one look at the log names all bad fields.
    bool valid = true;
    if ((word & kSyncMask) != kSyncMask) {
        LogWarn(L"MPEG Audio Header: Invalid sync word.");
        valid = false;
    }
    if (f.version == EMpegVersionReserved) {
        LogWarn(L"MPEG Audio Header: Invalid MPEG Id.");
        valid = false;
    }
    if (f.layer == ELayerReserved) {
        LogWarn(L"MPEG Audio Header: Invalid layer.");
        valid = false;
    }
    if (f.bitrateIndex == kInvalidBitrateIndex) {
        LogWarn(L"MPEG Audio Header: Invalid bitrate index.");
        valid = false;
    }
    if (f.sampleRateIndex == kInvalidSampleRateIndex) {
        LogWarn(L"MPEG Audio Header: Invalid sampling frequency.");
        valid = false;
    }
    if (!valid) {
        LogWarn(L"MPEG Audio Header: Invalid values (id={}, layer={}, bitrate={}, frequency={})",
                f.version, f.layer, f.bitrateIndex, f.sampleRateIndex);
        return false;
    }

    const std::uint32_t bitrate = kBitrates[BitrateRow(f.version, f.layer)][f.bitrateIndex];
    const std::uint32_t sampleRate = kSampleRates[f.version][f.sampleRateIndex];
    const std::uint32_t samples = kSamplesPerFrame[f.version][f.layer];

    header.channelMode = static_cast<std::int32_t>(f.channelMode);
    header.padding = f.padding;
    header.bitrate = bitrate;
    header.sampleRate = sampleRate;

    header.frameSize = FrameSizeOf(f);
    header.duration = static_cast<std::int32_t>(samples * 10'000'000.0 / sampleRate);

    if (header.frameSize == 0) {
        LogWarn(L"MPEG Audio Header: Free format is used (bitrate and frame size is unknown).");
        return true;
    }
    if (header.frameSize < kMinFrameSize || header.frameSize > kMaxFrameSize) {
        LogWarn(L"MPEG Audio Header: Invalid frame size {}.", header.frameSize);
        return false;
    }
    return true;
}
