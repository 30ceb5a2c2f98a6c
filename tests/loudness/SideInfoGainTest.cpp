/*
 * Checks that ApplyGainSteps shifts the global_gain field of every granule/channel block in a
 * Layer III frame and changes nothing else. MakeLayer3Frame lays out the side information with
 * CBitWriter, following the standard. Every other side-information field is set to ones, and the
 * bytes from 40 on get a pattern. An edited frame is then compared byte for byte with one built
 * from the shifted gains. Further tests cover clamping at 0 and 255, gains of 0, frames that are
 * not Layer III or are too short, the CRC against an encoded file, and rounding decibels to steps.
 */
#include "loudness/SideInfoGain.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mp3/FrameBytes.h"

namespace {

// Writes side information field by field in the order of ISO/IEC 11172-3
// 2.4.1.7 (MPEG-1) and ISO/IEC 13818-3 (MPEG-2/2.5), so the test places
// global_gain by the standard and not by the code under test.
class CBitWriter {
public:
    // `pos` is a bit position counted from the start of `bytes`; `start` is the first byte of the
    // side information.
    explicit CBitWriter(TBytes& bytes, std::size_t start) : bytes(bytes), pos(start * 8) {}
    void Put(unsigned value, unsigned bits)
    {
        // Writes the `bits` low bits of `value`, most significant first. `i-- > 0` runs from bit
        // bits-1 down to bit 0. Each bit is set or cleared, so whatever was there before is
        // overwritten. There is no bounds check: `bytes` must reach past pos / 8.
        for (unsigned i = bits; i-- > 0;) {
            // Bit 0 of a byte position is its most significant bit: pos % 8 == 0 gives 0x80, and 7
            // gives 0x01.
            const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (pos % 8));
            if ((value >> i) & 1) {
                bytes[pos / 8] |= mask;
            } else {
                bytes[pos / 8] &= static_cast<std::uint8_t>(~mask);
            }
            ++pos;
        }
    }

private:
    TBytes& bytes;
    std::size_t pos;
};

// One granule/channel block with every field but global_gain all ones, so a
// write that strays from its 8 bits shows.
void PutMpeg1Block(CBitWriter& w, unsigned gain)
{
    // 12 + 9 + 8 + 4 + 1 + 22 + 3 = 59 bits per MPEG-1 block.
    w.Put(0xFFF, 12);  // part2_3_length
    w.Put(0x1FF, 9);   // big_values
    w.Put(gain, 8);    // global_gain
    w.Put(0xF, 4);     // scalefac_compress
    w.Put(1, 1);       // window_switching_flag
    // With window_switching_flag set, these 22 bits are block_type (2), mixed_block_flag (1), two
    // table_selects (10) and three subblock_gains (9).
    w.Put(0x3FFFFF, 22);  // block_type .. subblock_gain
    w.Put(0x7, 3);     // preflag, scalefac_scale, count1table_select
}

// The header values as they appear in the frame's header bits. channelMode 3 is mono. `crc` clears
// the protection bit, which means the frame carries a CRC.
struct TLayout {
    const char* name;
    unsigned version;
    unsigned rateIndex;
    unsigned bitrateIndex;
    unsigned channelMode;
    bool crc;
};

TBytes MakeLayer3Frame(const TLayout& l, const std::vector<unsigned>& gains)
{
    TMpegHeaderFields f;
    f.version = l.version;
    f.layer = ELayer3;
    f.protection = !l.crc;
    f.bitrateIndex = l.bitrateIndex;
    f.sampleRateIndex = l.rateIndex;
    f.channelMode = l.channelMode;
    TBytes frame = MakeFrame(MakeMpegHeaderWord(f));
    // Bytes behind the side information: audio data the edit must not touch.
    for (std::size_t i = 40; i < frame.size(); ++i) {
        // i * 7 is truncated to a byte, giving each byte a value that differs from its
        // neighbour's.
        frame[i] = static_cast<std::uint8_t>(i * 7);
    }
    const bool mpeg1 = l.version == EMpeg1;
    const unsigned channels = l.channelMode == 3 ? 1 : 2;
    // The side information follows the 4-byte header, or the 2-byte CRC at bytes 4 and 5.
    CBitWriter w(frame, l.crc ? 6 : 4);
    w.Put(0x1FF, mpeg1 ? 9 : 8);                                         // main_data_begin
    // With these widths the side information is 32 bytes for MPEG-1 stereo (9 + 3 + 8 + 4 * 59
    // bits), 17 for MPEG-1 mono, 17 for MPEG-2 stereo and 9 for MPEG-2 mono.
    w.Put(0x1F, mpeg1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));  // private_bits
    if (mpeg1) {
        w.Put(0xFF, 4 * channels);                                       // scfsi
    }
    // Gains are taken granule by granule, each granule channel by channel, so `gains` needs
    // Blocks(l) values in that order.
    std::size_t g = 0;
    for (unsigned gr = 0; gr < (mpeg1 ? 2u : 1u); ++gr) {
        for (unsigned ch = 0; ch < channels; ++ch) {
            if (mpeg1) {
                PutMpeg1Block(w, gains[g++]);
            } else {
                w.Put(0xFFF, 12);      // part2_3_length
                w.Put(0x1FF, 9);       // big_values
                w.Put(gains[g++], 8);  // global_gain
                w.Put(0x1FF, 9);       // scalefac_compress
                w.Put(1, 1);           // window_switching_flag
                w.Put(0x3FFFFF, 22);   // block_type .. subblock_gain
                // MPEG-2 has no preflag, so only two bits follow, and its block is 63 bits long.
                w.Put(0x3, 2);         // scalefac_scale, count1table_select (no preflag)
            }
        }
    }
    // The CRC is computed once all side information is written and is stored big-endian. Because
    // the expected frame gets its own CRC, ApplyGainSteps must rewrite the stored CRC for the
    // comparison to pass.
    if (l.crc) {
        // A valid CRC (ComputeLayer3Crc is checked against an encoder's below).
        const std::uint16_t crc = ComputeLayer3Crc(frame, GetSideInfoSize(ReadHeaderWord(frame.data())));
        frame[4] = static_cast<std::uint8_t>(crc >> 8);
        frame[5] = static_cast<std::uint8_t>(crc);
    }
    return frame;
}

// Covers MPEG-1, 2 and 2.5, mono and channel modes 0, 1 and 2, with and without CRC.
const std::vector<TLayout> kLayouts = {
    {"Mpeg1Stereo", EMpeg1, 0, 9, 1, false},
    {"Mpeg1Mono", EMpeg1, 0, 9, 3, false},
    {"Mpeg1StereoCrc", EMpeg1, 0, 9, 0, true},
    {"Mpeg1MonoCrc", EMpeg1, 1, 5, 3, true},
    {"Mpeg2Stereo", EMpeg2, 0, 8, 1, false},
    {"Mpeg2Mono", EMpeg2, 0, 4, 3, false},
    {"Mpeg2StereoCrc", EMpeg2, 1, 8, 2, true},
    {"Mpeg25MonoCrc", EMpeg25, 2, 2, 3, true},
};

// MPEG-1 has two granules and the others one, times the channel count: Mpeg1Stereo gives 4 and
// Mpeg2Mono 1.
unsigned Blocks(const TLayout& l)
{
    return (l.version == EMpeg1 ? 2 : 1) * (l.channelMode == 3 ? 1 : 2);
}

// Repeats `pattern` over the blocks: {140, 0, 77} over four blocks gives 140, 0, 77, 140.
std::vector<unsigned> Gains(const TLayout& l, std::initializer_list<unsigned> pattern)
{
    std::vector<unsigned> gains;
    for (unsigned i = 0; i < Blocks(l); ++i) {
        gains.push_back(*(pattern.begin() + i % pattern.size()));
    }
    return gains;
}

TBytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, which the size assertion in the CRC test then
    // catches.
    return TBytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(SideInfoGainTest, EveryGranuleOfEveryLayoutMovesAndNothingElse)
{
    for (const TLayout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        // With gains 150, 90, 201 and 33, +5 reaches at most 206 and -7 at least 26. No gain meets
        // a limit, so EGainApplied is expected.
        for (const int steps : {5, -7}) {
            TBytes frame = MakeLayer3Frame(l, Gains(l, {150, 90, 201, 33}));
            std::vector<unsigned> moved;
            for (const unsigned g : Gains(l, {150, 90, 201, 33})) {
                moved.push_back(static_cast<unsigned>(static_cast<int>(g) + steps));
            }
            const TBytes expected = MakeLayer3Frame(l, moved);
            EXPECT_EQ(ApplyGainSteps(frame, steps), EGainApplied);
            EXPECT_EQ(frame, expected);
        }
    }
}

TEST(SideInfoGainTest, PlusThenMinusGivesTheFrameBack)
{
    for (const TLayout& l : kLayouts) {
        SCOPED_TRACE(l.name);
        // The 0 gain stays 0 in both directions, so the round trip restores every byte.
        const TBytes source = MakeLayer3Frame(l, Gains(l, {140, 0, 77}));
        TBytes frame = source;
        EXPECT_EQ(ApplyGainSteps(frame, 6), EGainApplied);
        EXPECT_NE(frame, source);
        EXPECT_EQ(ApplyGainSteps(frame, -6), EGainApplied);
        EXPECT_EQ(frame, source);
    }
}

// As mp3gain: a gain of 0 stays, the others stop at the field's limits.
TEST(SideInfoGainTest, LimitsAndSilencedGranules)
{
    // Mpeg1Stereo has four blocks, all set to the same gain.
    const TLayout l = kLayouts[0];
    struct TCase {
        const char* name;
        unsigned gain;
        int steps;
        unsigned expected;
        int result;
    } cases[] = {
        {"zero stays zero", 0, 10, 0, EGainApplied},
        {"stops at 255", 250, 10, 255, EGainClamped},
        {"stops at 0", 5, -10, 0, EGainClamped},
        {"reaches 255", 245, 10, 255, EGainApplied},
        {"no steps", 120, 0, 120, EGainApplied},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBytes frame = MakeLayer3Frame(l, {c.gain, c.gain, c.gain, c.gain});
        EXPECT_EQ(ApplyGainSteps(frame, c.steps), c.result);
        EXPECT_EQ(frame, MakeLayer3Frame(l, {c.expected, c.expected, c.expected, c.expected}));
    }
}

TEST(SideInfoGainTest, OtherLayersAndShortFramesStayUnchanged)
{
    // Bitrate index 9 and channel mode 0 make MPEG-1 stereo with 32 bytes of side information, so
    // 20 bytes cut it off.
    const TBytes layer3 = MakeFrame(EMpeg1, ELayer3, 9, 0);
    struct TCase {
        const char* name;
        TBytes frame;
        int result;
    } cases[] = {
        {"Layer II", MakeFrame(EMpeg1, ELayer2, 9, 0), EGainNotLayer3},
        {"Layer I", MakeFrame(EMpeg1, ELayer1, 9, 0), EGainNotLayer3},
        {"no sync", Junk(200), EGainNotLayer3},
        {"side information cut off", TBytes(layer3.begin(), layer3.begin() + 20), EGainTruncated},
        {"header only", Be32(HeaderWord(EMpeg1, ELayer3, 9, 0)), EGainTruncated},
        {"three bytes", TBytes{0xFF, 0xFB, 0x90}, EGainTruncated},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBytes before = c.frame;
        EXPECT_EQ(ApplyGainSteps(c.frame, 4), c.result);
        // Every refused frame must also come back byte for byte unchanged.
        EXPECT_EQ(c.frame, before);
    }
}

// The CRC lame wrote into a protected stream is the one computed here.
TEST(SideInfoGainTest, CrcMatchesAnEncodersCrc)
{
    const TBytes file = ReadFile(std::string(KORVANE_TEST_DATA_DIR) + "/tone-crc.mp3");
    ASSERT_GT(file.size(), 2000u);
    std::size_t pos = 0;
    int checked = 0;
    while (pos + 4 <= file.size() && checked < 20) {
        const std::uint32_t word = ReadHeaderWord(&file[pos]);
        TMpegAudioHeader h;
        // Moves one byte at a time until 11 sync bits are set and the header parses with a
        // non-zero frame size.
        if ((word & 0xFFE00000) != 0xFFE00000 || !ParseMpegAudioHeader(word, h) || h.frameSize == 0) {
            ++pos;
            continue;
        }
        // Bit 16 is the protection bit; 0 there means the frame carries a CRC.
        ASSERT_EQ(word & 0x10000, 0u) << "frame at " << pos << " has no CRC";
        const std::span<const std::uint8_t> frame(&file[pos], h.frameSize);
        const std::uint16_t stored = static_cast<std::uint16_t>(frame[4] << 8 | frame[5]);
        EXPECT_EQ(ComputeLayer3Crc(frame, GetSideInfoSize(word)), stored) << "frame at " << pos;
        // Jumps a whole frame, so the next header is read at the frame boundary.
        pos += h.frameSize;
        ++checked;
    }
    EXPECT_EQ(checked, 20);
}

TEST(SideInfoGainTest, DecibelsToSteps)
{
    const struct {
        double db;
        int steps;
    } cases[] = {{0, 0}, {1.5, 1}, {-1.5, -1}, {2.2, 1}, {2.3, 2}, {-4.5, -3}, {0.75, 1}, {-0.75, -1}, {9, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(GainStepsOfDecibels(c.db), c.steps) << c.db;
    }
}
