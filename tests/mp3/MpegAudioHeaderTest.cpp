/*
 * Checks the MPEG audio frame-header helpers against hand-built 32-bit header words.
 * ParseMpegAudioHeader fills a TMpegAudioHeader and writes warning lines to the shared log.
 * GetSideInfoSize, IncreaseBitrateIndex, GetMpegHeaderFields with MakeMpegHeaderWord, and
 * GetSamplesPerFrame each work on the bare word. Durations are in 100 ns units: 1152 samples at
 * 44100 Hz last 26.1224 ms, stored as 261224.
 */
#include "mp3/MpegAudioHeader.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace {

class MpegAudioHeaderTest : public ::testing::Test {
protected:
    // Echo is switched off and the log emptied before each test, so GetLogLines returns only lines
    // written by that test's own calls.
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
};

// One accepted header word and what a parse must give for it: frameSize in bytes, bitrate in
// kbit/s, and channelMode as the raw two-bit mode (0 stereo, 1 joint stereo, 3 single channel).
struct TValidCase {
    const char* name;
    std::uint32_t word;
    std::uint32_t frameSize;
    std::uint32_t bitrate;
    std::uint32_t sampleRate;
    std::int32_t channelMode;
    bool padding;
    std::int32_t duration;
};

TEST_F(MpegAudioHeaderTest, DecodesValidHeaders)
{
    const std::vector<TValidCase> cases = {
        {"MPEG-1 L3 128k 44.1k joint stereo", 0xFFFB9064, 417, 128, 44100, 1, false, 261224},
        {"same, padded", 0xFFFB9264, 418, 128, 44100, 1, true, 261224},
        {"same with CRC", 0xFFFA9064, 417, 128, 44100, 1, false, 261224},
        {"MPEG-1 L3 single channel", 0xFFFB90C4, 417, 128, 44100, 3, false, 261224},
        {"MPEG-1 L3 320k 48k", 0xFFFBE400, 960, 320, 48000, 0, false, 240000},
        {"MPEG-1 L3 32k 32k", 0xFFFB1800, 144, 32, 32000, 0, false, 360000},
        {"MPEG-2 L3 8k 22.05k", 0xFFF31000, 26, 8, 22050, 0, false, 261224},
        {"MPEG-2 L3 8k 24k, the smallest frame", 0xFFF31400, 24, 8, 24000, 0, false, 240000},
        {"MPEG-2.5 L3 8k 8k", 0xFFE31800, 72, 8, 8000, 0, false, 720000},
        {"MPEG-1 L2 384k 32k padded", 0xFFFDEA00, 1729, 384, 32000, 0, true, 360000},
        {"MPEG-2.5 L2 160k 8k padded, the largest frame", 0xFFE5EA00, 2881, 160, 8000, 0, true,
         1440000},
        {"MPEG-1 L1 448k 44.1k", 0xFFFFE000, 484, 448, 44100, 0, false, 87074},
        {"MPEG-1 L1 448k 44.1k padded", 0xFFFFE200, 488, 448, 44100, 0, true, 87074},
        {"MPEG-2 L1 256k 16k", 0xFFF7E800, 768, 256, 16000, 0, false, 240000},
    };
    for (const TValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMpegAudioHeader h;
        h.frameSize = 1;  // must be overwritten
        // ASSERT stops the case here, since the field checks below mean nothing for a refused
        // word.
        ASSERT_TRUE(ParseMpegAudioHeader(c.word, h));
        EXPECT_EQ(h.frameSize, c.frameSize);
        EXPECT_EQ(h.bitrate, c.bitrate);
        EXPECT_EQ(h.sampleRate, c.sampleRate);
        EXPECT_EQ(h.channelMode, c.channelMode);
        EXPECT_EQ(h.padding, c.padding);
        EXPECT_EQ(h.duration, c.duration);
    }
    // No accepted word, not even the one with a CRC, may write a warning.
    EXPECT_TRUE(GetLogLines().empty());
}

// Bitrate index 0 is free format: the parse still succeeds, with frame size and bitrate 0, keeps
// sample rate and duration, and logs one warning.
TEST_F(MpegAudioHeaderTest, FreeFormatIsUsableWithUnknownSize)
{
    TMpegAudioHeader h;
    ASSERT_TRUE(ParseMpegAudioHeader(0xFFFB0064, h));
    EXPECT_EQ(h.frameSize, 0u);
    EXPECT_EQ(h.bitrate, 0u);
    EXPECT_EQ(h.sampleRate, 44100u);
    EXPECT_EQ(h.duration, 261224);
    const std::vector<std::wstring> expected = {
        L"WARN: MPEG Audio Header: Free format is used (bitrate and frame size is unknown).\n",
    };
    EXPECT_EQ(GetLogLines(), expected);
}

struct TInvalidCase {
    const char* name;
    std::uint32_t word;
    std::vector<std::wstring> log;
};

TEST_F(MpegAudioHeaderTest, RejectsBadFieldsWithOneLinePerField)
{
    // Each bad field writes its own line, in the order sync, id, layer, bitrate, frequency, then
    // one summary line with the raw field values. So id=3 and layer=1 are the bit patterns of
    // MPEG-1 and Layer III, not version numbers. The last word breaks all five fields at once.
    const std::vector<TInvalidCase> cases = {
        {"sync bit missing", 0xFF7B9064,
         {L"WARN: MPEG Audio Header: Invalid sync word.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=3, layer=1, bitrate=9, frequency=0)\n"}},
        {"reserved version", 0xFFEB9064,
         {L"WARN: MPEG Audio Header: Invalid MPEG Id.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=1, layer=1, bitrate=9, frequency=0)\n"}},
        {"reserved layer", 0xFFF99064,
         {L"WARN: MPEG Audio Header: Invalid layer.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=3, layer=0, bitrate=9, frequency=0)\n"}},
        {"bitrate index 15", 0xFFFBF064,
         {L"WARN: MPEG Audio Header: Invalid bitrate index.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=3, layer=1, bitrate=15, frequency=0)\n"}},
        {"sampling frequency 3", 0xFFFB9C64,
         {L"WARN: MPEG Audio Header: Invalid sampling frequency.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=3, layer=1, bitrate=9, frequency=3)\n"}},
        {"everything wrong", 0x7FE9FC00,
         {L"WARN: MPEG Audio Header: Invalid sync word.\n",
          L"WARN: MPEG Audio Header: Invalid MPEG Id.\n",
          L"WARN: MPEG Audio Header: Invalid layer.\n",
          L"WARN: MPEG Audio Header: Invalid bitrate index.\n",
          L"WARN: MPEG Audio Header: Invalid sampling frequency.\n",
          L"WARN: MPEG Audio Header: Invalid values (id=1, layer=0, bitrate=15, frequency=3)\n"}},
    };
    for (const TInvalidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case because the fixture clears the log only once per test.
        ClearLog();
        TMpegAudioHeader h;
        // Pre-filled so the checks below prove that a refused word resets frame size, sample rate
        // and duration to zero instead of leaving old values.
        h.frameSize = 417;
        h.sampleRate = 44100;
        EXPECT_FALSE(ParseMpegAudioHeader(c.word, h));
        EXPECT_EQ(h.frameSize, 0u);
        EXPECT_EQ(h.sampleRate, 0u);
        EXPECT_EQ(h.duration, 0);
        EXPECT_EQ(GetLogLines(), c.log);
    }
}

TEST_F(MpegAudioHeaderTest, SideInfoSizeFollowsVersionAndChannelMode)
{
    struct TCase {
        const char* name;
        std::uint32_t word;
        unsigned size;
    };
    // MPEG-1 takes 32 side-information bytes with two channels and 17 with one; MPEG-2 and 2.5
    // take 17 and 9. Only version and channel mode count, so a Layer II word still gets the MPEG-1
    // stereo size.
    const std::vector<TCase> cases = {
        {"MPEG-1 joint stereo", 0xFFFB9064, 32},
        {"MPEG-1 dual channel", 0xFFFB90A4, 32},
        {"MPEG-1 single channel", 0xFFFB90C4, 17},
        {"MPEG-2 joint stereo", 0xFFF39064, 17},
        {"MPEG-2 single channel", 0xFFF390C4, 9},
        {"MPEG-2.5 stereo", 0xFFE31800, 17},
        {"MPEG-2.5 single channel", 0xFFE318C0, 9},
        {"Layer II is not validated", 0xFFFDEA00, 32},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetSideInfoSize(c.word), c.size);
    }
}

TEST_F(MpegAudioHeaderTest, IncreaseBitrateIndexStopsAtFourteen)
{
    // The index sits in bits 12 to 15, so a step adds 0x1000. Index 14 is the highest it steps to;
    // after that the call returns false and leaves the word unchanged.
    std::uint32_t word = 0xFFFBD064;  // index 13
    ASSERT_TRUE(IncreaseBitrateIndex(word));
    EXPECT_EQ(word, 0xFFFBE064u);
    EXPECT_FALSE(IncreaseBitrateIndex(word));
    EXPECT_EQ(word, 0xFFFBE064u);

    word = 0xFFFB0064;  // free format steps to the lowest rate
    ASSERT_TRUE(IncreaseBitrateIndex(word));
    EXPECT_EQ(word, 0xFFFB1064u);

    word = 0xFFFBF064;  // the invalid index 15 stays
    EXPECT_FALSE(IncreaseBitrateIndex(word));
    EXPECT_EQ(word, 0xFFFBF064u);
}

TEST_F(MpegAudioHeaderTest, FieldsRoundTripThroughTheWord)
{
    // Splitting into fields and building back must return the same word, also for all ones and for
    // a bare sync with every other field zero.
    for (const std::uint32_t word : {0xFFFB9064u, 0xFFE5EA00u, 0xFFF390C4u, 0xFFFFFFFFu, 0xFFE00000u}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(MakeMpegHeaderWord(GetMpegHeaderFields(word)), word);
    }
    // 0xFFF29264 bit by bit: version 10, layer 01, protection bit 0, bitrate index 1001, rate
    // index 00, padding 1, mode 01, mode extension 10, original 1. protection holds the raw bit,
    // so it is false here.
    const TMpegHeaderFields f = GetMpegHeaderFields(0xFFF29264);
    EXPECT_EQ(f.version, unsigned{EMpeg2});
    EXPECT_EQ(f.layer, unsigned{ELayer3});
    EXPECT_FALSE(f.protection);
    EXPECT_EQ(f.bitrateIndex, 9u);
    EXPECT_EQ(f.sampleRateIndex, 0u);
    EXPECT_TRUE(f.padding);
    EXPECT_EQ(f.channelMode, 1u);
    EXPECT_EQ(f.modeExtension, 2u);
    EXPECT_TRUE(f.original);
}

TEST_F(MpegAudioHeaderTest, SamplesPerFrameByVersionAndLayer)
{
    struct TCase {
        const char* name;
        std::uint32_t word;
        unsigned samples;
    };
    const std::vector<TCase> cases = {
        {"MPEG-1 Layer I", 0xFFFFE000, 384},     {"MPEG-1 Layer II", 0xFFFDEA00, 1152},
        {"MPEG-1 Layer III", 0xFFFB9064, 1152},  {"MPEG-2 Layer III", 0xFFF31000, 576},
        {"MPEG-2.5 Layer II", 0xFFE5EA00, 1152}, {"MPEG-2.5 Layer III", 0xFFE31800, 576},
        {"reserved layer", 0xFFF99064, 0},       {"reserved version", 0xFFEB9064, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetSamplesPerFrame(c.word), c.samples);
    }
}

}  // namespace
