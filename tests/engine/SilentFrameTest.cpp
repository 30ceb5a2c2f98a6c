#include "engine/SilentFrame.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "mp3/MpegAudioHeader.h"

namespace {

std::uint32_t Word(unsigned version, unsigned layer, unsigned bitrateIndex, unsigned rateIndex, unsigned mode,
                   bool crc = false, bool padding = false, unsigned modeExtension = 0)
{
    TMpegHeaderFields f;
    f.version = version;
    f.layer = layer;
    f.bitrateIndex = bitrateIndex;
    f.sampleRateIndex = rateIndex;
    f.channelMode = mode;
    f.protection = !crc;
    f.padding = padding;
    f.modeExtension = modeExtension;
    f.original = true;
    return MakeMpegHeaderWord(f);
}

} // namespace

TEST(SilentFrameTest, BuildsOneSilentFrameInTheStreamsFormat)
{
    SetLogEcho(false);
    struct TCase {
        const char* name;
        std::uint32_t word;
        std::size_t size;
        std::uint32_t ms;
        unsigned bitrateIndex;  // of the silent frame
    };
    const std::vector<TCase> cases = {
        // CRC, padding and mode extension are dropped; the rest is kept.
        {"MPEG-1 Layer III joint stereo, CRC, padded", Word(EMpeg1, ELayer3, 9, 0, 1, true, true, 2), 417, 26, 9},
        {"MPEG-1 Layer III 48 kHz stereo", Word(EMpeg1, ELayer3, 9, 1, 0), 384, 24, 9},
        {"MPEG-2 Layer III 22.05 kHz mono", Word(EMpeg2, ELayer3, 4, 0, 3), 104, 26, 4},
        {"MPEG-2.5 Layer III 8 kHz mono", Word(EMpeg25, ELayer3, 2, 2, 3), 144, 72, 2},
        {"MPEG-1 Layer II stereo", Word(EMpeg1, ELayer2, 8, 0, 0), 417, 26, 8},
        {"MPEG-1 Layer I joint stereo", Word(EMpeg1, ELayer1, 4, 0, 1), 136, 8, 4},
        // Free format: the lowest bitrate of the format.
        {"free format Layer III", Word(EMpeg1, ELayer3, 0, 0, 1), 104, 26, 1},
        // Layer II forbids 32 kbit/s in stereo: the next allowed one.
        {"free format Layer II stereo", Word(EMpeg1, ELayer2, 0, 0, 0), 208, 26, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> frame = MakeSilentFrame(c.word);
        ASSERT_EQ(frame.size(), c.size);
        const TMpegHeaderFields in = GetMpegHeaderFields(c.word);
        const TMpegHeaderFields out = GetMpegHeaderFields(ReadHeaderWord(frame.data()));
        EXPECT_EQ(out.version, in.version);
        EXPECT_EQ(out.layer, in.layer);
        EXPECT_EQ(out.sampleRateIndex, in.sampleRateIndex);
        EXPECT_EQ(out.channelMode, in.channelMode);
        EXPECT_EQ(out.original, in.original);
        EXPECT_EQ(out.bitrateIndex, c.bitrateIndex);
        EXPECT_TRUE(out.protection);
        EXPECT_FALSE(out.padding);
        EXPECT_EQ(out.modeExtension, 0u);
        EXPECT_TRUE(std::all_of(frame.begin() + 4, frame.end(), [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(GetFrameMilliseconds(c.word), c.ms);

        // libmpg123 takes the frames and hears nothing in them.
        std::string stream;
        for (int i = 0; i < 20; ++i) {
            stream.append(frame.begin(), frame.end());
        }
        std::istringstream in20(stream, std::ios::binary);
        CMpg123Mp3Decoder decoder(in20);
        int decoded = 0;
        TDecodedFrame decodedFrame;
        while (decoder.Decode(decodedFrame, 0) == EDecodeOk) {
            ++decoded;
            EXPECT_EQ(decodedFrame.level, 0.0f);
        }
        EXPECT_EQ(decoded, 20);
    }
    EXPECT_TRUE(MakeSilentFrame(Word(EMpeg1, ELayer3, 9, 3, 1)).empty());  // reserved sample rate
    EXPECT_EQ(GetFrameMilliseconds(0), 0u);
}

TEST(SilentFrameTest, ReadsMainDataBegin)
{
    struct TCase {
        const char* name;
        TBytes frame;
        std::uint32_t expected;
    };
    const std::vector<TCase> cases = {
        // MPEG-1: 9 bits.
        {"MPEG-1", Concat({Be32(Word(EMpeg1, ELayer3, 9, 0, 1)), {0xFF, 0x80}, Zeros(30)}), 511},
        {"MPEG-1 behind the CRC", Concat({Be32(Word(EMpeg1, ELayer3, 9, 0, 1, true)), {0x12, 0x34}, {0x96, 0x00}, Zeros(30)}), 300},
        // MPEG-2: 8 bits.
        {"MPEG-2", Concat({Be32(Word(EMpeg2, ELayer3, 4, 0, 3)), {0xFF, 0x80}, Zeros(7)}), 255},
        {"Layer II has none", Concat({Be32(Word(EMpeg1, ELayer2, 8, 0, 0)), {0xFF, 0x80}}), 0},
        {"too short", Be32(Word(EMpeg1, ELayer3, 9, 0, 1)), 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetMainDataBegin(c.frame), c.expected);
    }
}

TEST(SilentFrameTest, MovesReservoirBytesFromTheSourceIntoTheSilence)
{
    // MPEG-2.5, 8 kHz mono, 16 kbit/s: 144-byte frames, data areas of 131
    // bytes behind 4 header and 9 side information bytes.
    const std::uint32_t word = Word(EMpeg25, ELayer3, 2, 2, 3);
    const std::uint32_t crcWord = Word(EMpeg25, ELayer3, 2, 2, 3, true);
    AudioChunks chunks;
    std::vector<TBytes> frames;
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::uint32_t w = i == 1 ? crcWord : word;  // the middle one carries a CRC
        TBytes frame = Concat({Be32(w), Zeros(w == crcWord ? 11 : 9)});
        frame.resize(144, static_cast<std::uint8_t>(0xA0 + i));
        frames.push_back(frame);
        chunks.Append(frame.data(), frame.size());
    }
    // The last 255 bytes of the data areas before chunk 3: 131 of frame 2,
    // 124 of frame 1 (whose area is 129 bytes behind its CRC).
    const std::vector<std::uint8_t> tail = CollectReservoirTail(chunks, 3, 255);
    ASSERT_EQ(tail.size(), 255u);
    EXPECT_EQ(TBytes(tail.begin(), tail.begin() + 124), TBytes(124, 0xA1));
    EXPECT_EQ(TBytes(tail.begin() + 124, tail.end()), TBytes(131, 0xA2));
    // Only what exists before the cut.
    EXPECT_EQ(CollectReservoirTail(chunks, 1, 511).size(), 131u);
    EXPECT_TRUE(CollectReservoirTail(chunks, 0, 511).empty());

    // Into three silent frames: the last frame's whole area, then the end
    // of the one before; the first stays silent. The last one's (empty)
    // data begins 124 bytes back, so that a decoder keeping only the frame
    // before the real one still reaches all 255 bytes.
    const std::vector<std::uint8_t> silent = MakeSilentFrame(word);
    std::vector<std::uint8_t> silence;
    for (int i = 0; i < 3; ++i) {
        silence.insert(silence.end(), silent.begin(), silent.end());
    }
    EXPECT_TRUE(PlaceReservoirTail(silence, silent.size(), tail));
    const TBytes header(silent.begin(), silent.begin() + 4);
    const TBytes expected = Concat({TBytes(silent.begin(), silent.end()),          // frame 1
                                    header, Zeros(9 + 7), TBytes(124, 0xA1),       // frame 2
                                    header, {124}, Zeros(8), TBytes(131, 0xA2)});  // frame 3
    EXPECT_EQ(TBytes(silence.begin(), silence.end()), expected);
    EXPECT_EQ(GetMainDataBegin(std::span(silence).last(144)), 124u);

    // More than the silence holds: nothing is placed.
    std::vector<std::uint8_t> one(silent);
    EXPECT_FALSE(PlaceReservoirTail(one, silent.size(), tail));
    EXPECT_EQ(one, silent);
}
