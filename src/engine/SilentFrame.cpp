/*
 * Makes silent MPEG audio frames from a header word and carries the Layer III bit reservoir across
 * silence put in front of a track. MakeSilentFrame yields a frame whose body is all zeros.
 * GetMainDataOffset and GetDataAreaSize locate a frame's data area. CollectReservoirTail gathers
 * the last data-area bytes of the source frames before a cut. PlaceReservoirTail writes those
 * bytes into the ends of a run of silent frames, then chains the frames' main_data_begin fields
 * through SetMainDataBegin so a decoder still holds the bytes when the real frame comes.
 */
#include "engine/SilentFrame.h"

#include <algorithm>
#include <utility>

#include "mp3/MpegAudioHeader.h"

namespace {

// Bit 16: protection_bit; 1 means no CRC follows the header.
constexpr std::uint32_t kProtectionBit = 0x00010000;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kCrcSize = 2;
constexpr unsigned kLowestBitrateIndex = 1;
constexpr unsigned kHighestBitrateIndex = 14;
constexpr unsigned kSingleChannelMode = 3;

bool IsLayer3(std::uint32_t word)
{
    return GetMpegHeaderFields(word).layer == ELayer3;
}

// MPEG-1 Layer II allows only some bitrates per channel mode (ISO/IEC
// 11172-3 2.4.2.3): not 32, 48, 56 or 80 kbit/s with two channels, nothing
// above 192 kbit/s with one.
bool IsAllowedCombination(const TMpegHeaderFields& f)
{
    if (f.version != EMpeg1 || f.layer != ELayer2) {
        return true;
    }
    // Index 10 is the single-channel limit of 192 kbit/s. Indices 1, 2, 3 and 5 are the
    // two-channel bitrates that are not allowed.
    if (f.channelMode == kSingleChannelMode) {
        return f.bitrateIndex <= 10;
    }
    return f.bitrateIndex != 1 && f.bitrateIndex != 2 && f.bitrateIndex != 3 && f.bitrateIndex != 5;
}

} // namespace

std::vector<std::uint8_t> MakeSilentFrame(std::uint32_t headerWord)
{
    TMpegHeaderFields f = GetMpegHeaderFields(headerWord);
    f.protection = true;
    // With padding off, every copy of the frame has the same size, so a run of copies lines up at
    // multiples of one frame size, as PlaceReservoirTail expects.
    f.padding = false;
    f.privateBit = false;
    f.modeExtension = 0;

    TMpegAudioHeader header;
    std::uint32_t word = 0;
    // Index 0 (free format) and index 15 have no frame size, so both go to the search below.
    const bool usableIndex = f.bitrateIndex >= kLowestBitrateIndex && f.bitrateIndex <= kHighestBitrateIndex;
    if (usableIndex) {
        word = MakeMpegHeaderWord(f);
        if (!ParseMpegAudioHeader(word, header)) {
            return {};
        }
    } else {
        // Free format: the lowest bitrate this format and channel mode allow
        // (Layer II forbids some pairs).
        bool found = false;
        // Tries the lowest index first. Example: two-channel MPEG-1 Layer II skips indices 1 to 3
        // and takes 4.
        for (unsigned index = kLowestBitrateIndex; index <= kHighestBitrateIndex && !found; ++index) {
            f.bitrateIndex = index;
            word = MakeMpegHeaderWord(f);
            found = IsAllowedCombination(f) && ParseMpegAudioHeader(word, header);
        }
        if (!found) {
            return {};
        }
    }
    // The zeroed body must cover at least the side information, or the frame would not read as one
    // with no data.
    if (header.frameSize < kHeaderSize + GetSideInfoSize(word)) {
        return {};
    }

    std::vector<std::uint8_t> frame(header.frameSize, 0);
    frame[0] = static_cast<std::uint8_t>(word >> 24);
    frame[1] = static_cast<std::uint8_t>(word >> 16);
    frame[2] = static_cast<std::uint8_t>(word >> 8);
    frame[3] = static_cast<std::uint8_t>(word);
    return frame;
}

std::uint32_t GetFrameMilliseconds(std::uint32_t headerWord)
{
    TMpegAudioHeader header;
    if (!ParseMpegAudioHeader(headerWord, header) || header.sampleRate == 0) {
        return 0;
    }
    // The result is truncated: 1152 samples at 44100 Hz give 1152000 / 44100 = 26 ms, and at 48000
    // Hz exactly 24.
    return GetSamplesPerFrame(headerWord) * 1000 / header.sampleRate;
}

std::size_t GetMainDataOffset(std::uint32_t headerWord)
{
    if (!IsLayer3(headerWord)) {
        return 0;
    }
    // A clear protection bit means a 2-byte CRC follows the header. Example: with 32 bytes of side
    // information the data area starts at 36, or at 38 with a CRC.
    const bool crc = (headerWord & kProtectionBit) == 0;
    return kHeaderSize + (crc ? kCrcSize : 0) + GetSideInfoSize(headerWord);
}

std::uint32_t GetMainDataBegin(std::span<const std::uint8_t> frame)
{
    if (frame.size() < kHeaderSize) {
        return 0;
    }
    const std::uint32_t word = ReadHeaderWord(frame.data());
    if (!IsLayer3(word)) {
        return 0;
    }
    const std::size_t at = kHeaderSize + ((word & kProtectionBit) == 0 ? kCrcSize : 0);
    if (frame.size() < at + 2) {
        return 0;
    }
    // Side information, first field: main_data_begin, 9 bits in MPEG-1,
    // 8 bits in MPEG-2 and 2.5 (ISO/IEC 13818-3 2.4.1.7).
    if (GetMpegHeaderFields(word).version == EMpeg1) {
        // The top 8 bits come from the first byte and the ninth from the high bit of the second:
        // bytes FF 80 give 511.
        return std::uint32_t{frame[at]} << 1 | std::uint32_t{frame[at + 1]} >> 7;
    }
    return frame[at];
}

std::vector<std::uint8_t> CollectReservoirTail(const AudioChunks& chunks, std::size_t endChunk,
                                               std::size_t count)
{
    endChunk = std::min(endChunk, chunks.GetChunkCount());
    // Walk back frame by frame, collecting data areas from their ends.
    std::vector<std::vector<std::uint8_t>> areas;
    std::size_t collected = 0;
    // Chunks shorter than a header, frames that are not Layer III, and frames without a data area
    // add nothing.
    for (std::size_t i = endChunk; i > 0 && collected < count; --i) {
        std::vector<std::uint8_t> frame = chunks.GetChunk(i - 1);
        if (frame.size() < kHeaderSize) {
            continue;
        }
        const std::size_t offset = GetMainDataOffset(ReadHeaderWord(frame.data()));
        if (offset == 0 || frame.size() <= offset) {
            continue;
        }
        // With count 300 and 200-byte areas, the last frame gives all 200 bytes and the one before
        // gives the last 100 of its area.
        const std::size_t areaSize = std::min(frame.size() - offset, count - collected);
        frame.erase(frame.begin(), frame.end() - static_cast<std::ptrdiff_t>(areaSize));
        areas.push_back(std::move(frame));
        collected += areaSize;
    }
    std::vector<std::uint8_t> tail;
    tail.reserve(collected);
    // The areas were gathered last frame first, so reading them in reverse restores stream order.
    for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
        tail.insert(tail.end(), area->begin(), area->end());
    }
    return tail;
}

std::size_t GetDataAreaSize(std::uint32_t headerWord)
{
    const std::size_t offset = GetMainDataOffset(headerWord);
    TMpegAudioHeader header;
    if (offset == 0 || !ParseMpegAudioHeader(headerWord, header) || header.frameSize <= offset) {
        return 0;
    }
    return header.frameSize - offset;
}

void SetMainDataBegin(std::span<std::uint8_t> frame, std::uint32_t value)
{
    const std::uint32_t word = ReadHeaderWord(frame.data());
    // No length is checked here: the frame must hold at least at + 2 bytes.
    const std::size_t at = kHeaderSize + ((word & kProtectionBit) == 0 ? kCrcSize : 0);
    if (GetMpegHeaderFields(word).version == EMpeg1) {
        frame[at] = static_cast<std::uint8_t>(value >> 1);
        // Only the top bit of the second byte belongs to main_data_begin, so its lower 7 bits are
        // kept. Value 300 gives 150 and a clear top bit.
        frame[at + 1] = static_cast<std::uint8_t>((frame[at + 1] & 0x7F) | (value & 1) << 7);
    } else {
        frame[at] = static_cast<std::uint8_t>(value);
    }
}

bool PlaceReservoirTail(std::vector<std::uint8_t>& frames, std::size_t frameSize,
                        std::span<const std::uint8_t> tail)
{
    if (tail.empty()) {
        return true;
    }
    if (frameSize < kHeaderSize || frames.size() < frameSize) {
        return false;
    }
    // Every frame is taken to be a copy of the first, so the first frame's header sets the offset
    // and area size for all of them.
    const std::uint32_t word = ReadHeaderWord(frames.data());
    const std::size_t offset = GetMainDataOffset(word);
    const std::size_t area = frameSize > offset ? frameSize - offset : 0;
    const std::size_t frameCount = frames.size() / frameSize;
    // These checks come before any write, so returning false leaves the frames unchanged.
    if (offset == 0 || area == 0 || frameCount * area < tail.size()) {
        return false;
    }
    // The bytes, as the end of the data areas' stream.
    std::size_t remaining = tail.size();
    // Example: area 100, tail 250, 4 frames. Frame 4 gets tail bytes 150 to 249, frame 3 gets 50
    // to 149, and frame 2 gets bytes 0 to 49 at the end of its area.
    for (std::size_t i = frameCount; i > 0 && remaining > 0; --i) {
        const std::size_t frameEnd = i * frameSize;
        const std::size_t take = std::min(area, remaining);
        std::copy(tail.begin() + static_cast<std::ptrdiff_t>(remaining - take),
                  tail.begin() + static_cast<std::ptrdiff_t>(remaining),
                  frames.begin() + static_cast<std::ptrdiff_t>(frameEnd - take));
        remaining -= take;
    }
    // The chain: each frame's (empty) data begins where the bytes the next
    // one must reach begin, so a decoder that keeps only the frame before
    // (libmpg123) still holds all of them when the real frame comes.
    std::size_t reach = tail.size();
    // Continuing the example: frame 4 gets 150, reaching the tail's start in frame 2, and frame 3
    // gets 50. The loop then stops because 50 fits within one area.
    for (std::size_t i = frameCount; i > 0 && reach > area; --i) {
        reach -= area;
        SetMainDataBegin(std::span<std::uint8_t>(frames).subspan((i - 1) * frameSize, frameSize),
                         static_cast<std::uint32_t>(reach));
    }
    return true;
}
