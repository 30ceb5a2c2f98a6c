/*
 * Edits one Layer III frame's global_gain fields in place: ApplyGainSteps checks the header, finds
 * the side information, locates each granule and channel's 8-bit gain by its bit offset from
 * LayoutOf, changes it through Peek8 and Set8, and rewrites the CRC when the frame has one.
 */
#include "loudness/SideInfoGain.h"

#include <algorithm>
#include <cmath>

#include "mp3/MpegAudioHeader.h"

namespace {

// Where the first granule's global_gain starts in the side information, in
// bits, and how far apart the granule/channel blocks are.
//   MPEG-1: main_data_begin 9, private_bits 5 (mono) or 3, scfsi 4 per
//           channel; per granule and channel 59 bits: part2_3_length 12,
//           big_values 9, global_gain 8, ...
//   MPEG-2/2.5: main_data_begin 8, private_bits 1 (mono) or 2; one granule,
//           per channel 63 bits: part2_3_length 12, big_values 9,
//           global_gain 8, ...
struct TSideInfoLayout {
    unsigned firstGain = 0;
    unsigned blockBits = 0;
    unsigned granules = 0;
};

constexpr unsigned kGainOffsetInBlock = 12 + 9;

TSideInfoLayout LayoutOf(bool mpeg1, unsigned channels)
{
    if (mpeg1) {
        // MPEG-1 stereo: 9 + 3 + 8 + 21 puts the first gain at bit 41, then 100, 159 and 218 for
        // the four granule/channel blocks; mono gives 39 and 98. MPEG-2 stereo gives 31 and 94,
        // mono 30.
        return {9 + (channels == 1 ? 5u : 3u) + 4 * channels + kGainOffsetInBlock, 59, 2};
    }
    return {8 + (channels == 1 ? 1u : 2u) + kGainOffsetInBlock, 63, 1};
}

// The 8 bits at bit `pos` of `bytes` (big-endian bit order).
unsigned Peek8(std::span<const std::uint8_t> bytes, unsigned pos)
{
    // Two bytes are read so that a field straddling a byte boundary comes whole: at pos 41, bytes
    // 5 and 6 are shifted right by 7.
    const unsigned word = unsigned{bytes[pos / 8]} << 8 | bytes[pos / 8 + 1];
    return (word >> (8 - pos % 8)) & 0xFF;
}

void Set8(std::span<std::uint8_t> bytes, unsigned pos, unsigned value)
{
    const unsigned shift = 8 - pos % 8;
    unsigned word = unsigned{bytes[pos / 8]} << 8 | bytes[pos / 8 + 1];
    word = (word & ~(0xFFu << shift)) | (value & 0xFF) << shift;
    bytes[pos / 8] = static_cast<std::uint8_t>(word >> 8);
    bytes[pos / 8 + 1] = static_cast<std::uint8_t>(word);
}

} // namespace

int GainStepsOfDecibels(double decibels)
{
    // -4 dB / 1.5 = -2.67 becomes -3 steps; 2.25 dB, exactly 1.5 steps, becomes 2.
    return static_cast<int>(std::lround(decibels / kGainStepDb));
}

std::uint16_t ComputeLayer3Crc(std::span<const std::uint8_t> frame, unsigned sideInfoSize)
{
    unsigned crc = 0xFFFF;
    auto update = [&crc](std::uint8_t byte) {
        for (int bit = 7; bit >= 0; --bit) {
            // Most significant bit first: each bit of the byte meets the top bit of the register,
            // and 0x8005 is folded in when they differ.
            const bool top = ((crc >> 15) ^ (byte >> bit)) & 1;
            crc = (crc << 1) & 0xFFFF;
            if (top) {
                crc ^= 0x8005;
            }
        }
    };
    update(frame[2]);
    update(frame[3]);
    for (unsigned i = 0; i < sideInfoSize; ++i) {
        update(frame[6 + i]);
    }
    return static_cast<std::uint16_t>(crc);
}

int ApplyGainSteps(std::span<std::uint8_t> frame, int steps)
{
    if (frame.size() < 4) {
        return EGainTruncated;
    }
    const std::uint32_t word = ReadHeaderWord(frame.data());
    const TMpegHeaderFields f = GetMpegHeaderFields(word);
    if ((word & 0xFFE00000) != 0xFFE00000 || f.layer != ELayer3 || f.version == EMpegVersionReserved) {
        return EGainNotLayer3;
    }
    const unsigned sideInfo = GetSideInfoSize(word);
    // With the header's protection bit set, no CRC follows and the side information starts at byte
    // 4; with it clear, bytes 4 and 5 hold the CRC and the side information starts at byte 6.
    const unsigned start = f.protection ? 4 : 6;
    if (frame.size() < start + sideInfo) {
        return EGainTruncated;
    }
    const unsigned channels = f.channelMode == 3 ? 1 : 2;
    const TSideInfoLayout layout = LayoutOf(f.version == EMpeg1, channels);
    const std::span<std::uint8_t> side = frame.subspan(start, sideInfo);
    int result = EGainApplied;
    for (unsigned block = 0; block < layout.granules * channels; ++block) {
        const unsigned pos = layout.firstGain + block * layout.blockBits;
        const int gain = static_cast<int>(Peek8(side, pos));
        // A gain of 0 is left alone and never counts as clamped.
        if (gain == 0) {
            continue;
        }
        const int changed = std::clamp(gain + steps, 0, 255);
        if (changed != gain + steps) {
            result = EGainClamped;
        }
        Set8(side, pos, static_cast<unsigned>(changed));
    }
    // The CRC is computed after the gains change, so it covers the new side information.
    if (!f.protection) {
        const std::uint16_t crc = ComputeLayer3Crc(frame, sideInfo);
        frame[4] = static_cast<std::uint8_t>(crc >> 8);
        frame[5] = static_cast<std::uint8_t>(crc);
    }
    return result;
}
