#include "engine/XingHeaderWriter.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "mp3/MpegAudioHeader.h"

namespace {

constexpr std::uint32_t kProtectionBit = 0x00010000;
// Flags: frame count, byte count and table of contents present; no quality.
constexpr std::uint32_t kXingFlags = 0x00000007;
constexpr unsigned kTocEntries = 100;
// "Xing", flags, frame count, byte count, table of contents.
constexpr unsigned kXingDataSize = 4 + 4 + 4 + 4 + kTocEntries;

void PutBe32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

} // namespace

std::uint16_t MpegCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t crc)
{
    for (std::size_t i = 0; i < size; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool top = (crc & 0x8000) != 0;
            const bool in = ((data[i] >> bit) & 1) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top != in) {
                crc ^= 0x8005;
            }
        }
    }
    return crc;
}

void WriteVBRFRame(std::ostream& out, std::uint32_t frameCount, std::uint32_t byteCount,
                   std::uint32_t headerWord)
{
    std::uint32_t h = headerWord;
    // Only Layer III frames keep a CRC: for the other layers it would cover
    // data this frame does not have in their layout.
    if ((h & kProtectionBit) == 0 && GetMpegHeaderFields(h).layer != ELayer3) {
        h |= kProtectionBit;
    }

    TMpegAudioHeader header;
    if (!ParseMpegAudioHeader(h, header)) {
        LogWarn(L"WriteVBRFRame: Mpeg audio header is invalid");
        return;
    }

    // The Xing data sits behind the header and the side information; a
    // larger bitrate index gives a larger frame of the same format.
    const unsigned sideInfoSize = GetSideInfoSize(h);
    while (header.frameSize < 4 + sideInfoSize + kXingDataSize) {
        if (!IncreaseBitrateIndex(h)) {
            LogWarn(L"WriteVBRFRame: Frame size too small to insert VBR info");
            return;
        }
        if (!ParseMpegAudioHeader(h, header)) {
            LogWarn(L"WriteVBRFRame: Mpeg audio header is invalid");
            return;
        }
    }

    const std::uint32_t length = header.frameSize;
    std::vector<std::uint8_t> frame(length, 0);
    PutBe32(&frame[0], h);
    std::uint8_t* xing = &frame[4 + sideInfoSize];
    xing[0] = 'X';
    xing[1] = 'i';
    xing[2] = 'n';
    xing[3] = 'g';
    PutBe32(xing + 4, kXingFlags);
    PutBe32(xing + 8, frameCount);
    // This frame counts too; a track beyond 4 GiB keeps the largest count.
    const std::uint64_t bytes = std::uint64_t{byteCount} + length;
    PutBe32(xing + 12, static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFF)));
    // Linear table of contents: entry i = floor(i * 255 / 100), a constant
    // bitrate along the track.
    for (unsigned i = 0; i < kTocEntries; ++i) {
        xing[16 + i] = static_cast<std::uint8_t>(i * 255 / 100);
    }

    // ISO/IEC 11172-3 2.4.3.1: the Layer III CRC covers the last two header
    // bytes and the side information, which starts behind the CRC word. The
    // Xing data starts inside that range, so it is computed last.
    if ((h & kProtectionBit) == 0) {
        std::uint16_t crc = MpegCrc16(&frame[2], 2);
        crc = MpegCrc16(&frame[6], sideInfoSize, crc);
        frame[4] = static_cast<std::uint8_t>(crc >> 8);
        frame[5] = static_cast<std::uint8_t>(crc & 0xFF);
    }

    out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(length));
    LogDebug(L"Wrote XING frame ({} bytes)", length);
}
