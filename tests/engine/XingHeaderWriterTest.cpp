#include "engine/XingHeaderWriter.h"

#include <array>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"

namespace {

// CRC-16 of ISO/IEC 11172-3 computed by table, independently of the bitwise
// routine under test: polynomial 0x8005, start 0xFFFF, no reflection.
std::uint16_t ReferenceCrc(const TBytes& data)
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t r = static_cast<std::uint16_t>(i << 8);
        for (int k = 0; k < 8; ++k) {
            r = static_cast<std::uint16_t>((r & 0x8000) ? (r << 1) ^ 0x8005 : r << 1);
        }
        table[i] = r;
    }
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : data) {
        crc = static_cast<std::uint16_t>((crc << 8) ^ table[((crc >> 8) ^ b) & 0xFF]);
    }
    return crc;
}

std::uint32_t Be32At(const TBytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

TBytes WriteXing(std::uint32_t frames, std::uint32_t bytes, std::uint32_t header)
{
    std::ostringstream out;
    WriteVBRFRame(out, frames, bytes, header);
    return ToBytes(out.str());
}

class XingHeaderWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

struct TXingCase {
    const char* name;
    std::uint32_t header;        // the track's first frame
    std::uint32_t writtenHeader; // the Xing frame's own header
    std::size_t length;
    std::size_t sideInfo;        // "Xing" at 4 + sideInfo
    bool crc;
    bool checkWithFfmpeg = false; // a valid stream when repeated (Layer III, own bitrate)
};

const std::vector<TXingCase> kXingCases = {
    {"MPEG-1 joint stereo 128 kbit/s", 0xFFFB9064, 0xFFFB9064, 417, 32, false, true},
    {"MPEG-1 single channel", 0xFFFB90C4, 0xFFFB90C4, 417, 17, false},
    {"MPEG-1 stereo 32 kbit/s raised to 48", 0xFFFB1000, 0xFFFB3000, 156, 32, false},
    {"MPEG-1 free format raised to 48", 0xFFFB0000, 0xFFFB3000, 156, 32, false},
    {"MPEG-2 joint stereo 80 kbit/s", 0xFFF39064, 0xFFF39064, 261, 17, false},
    {"MPEG-2 single channel 8 kbit/s raised to 40", 0xFFF310C0, 0xFFF350C0, 130, 9, false},
    {"MPEG-2.5 stereo 8 kHz 8 kbit/s raised to 16", 0xFFE31800, 0xFFE32800, 144, 17, false},
    {"MPEG-1 with CRC", 0xFFFA9064, 0xFFFA9064, 417, 32, true, true},
    {"MPEG-1 single channel with CRC", 0xFFFA90C4, 0xFFFA90C4, 417, 17, true},
    {"MPEG-2 single channel with CRC", 0xFFF290C0, 0xFFF290C0, 261, 9, true, true},
    {"MPEG-2 stereo with CRC, raised to 48", 0xFFF21000, 0xFFF26000, 156, 17, true},
    {"Layer II with CRC loses it", 0xFFFC9004, 0xFFFD9004, 522, 32, false},
    {"Layer I with CRC loses it", 0xFFFE9000, 0xFFFF9000, 312, 32, false},
};

TEST_F(XingHeaderWriterTest, LaysOutHeaderCountsAndTableOfContents)
{
    for (const TXingCase& c : kXingCases) {
        SCOPED_TRACE(c.name);
        const TBytes frame = WriteXing(1000, 200'000, c.header);
        ASSERT_EQ(frame.size(), c.length);
        const std::size_t x = 4 + c.sideInfo;

        EXPECT_EQ(Be32At(frame, 0), c.writtenHeader);
        EXPECT_EQ(TBytes(frame.begin() + x, frame.begin() + x + 4), Text("Xing"));
        EXPECT_EQ(Be32At(frame, x + 4), 7u);                     // frames, bytes, ToC
        EXPECT_EQ(Be32At(frame, x + 8), 1000u);                  // frame count
        EXPECT_EQ(Be32At(frame, x + 12), 200'000u + c.length);   // this frame included

        const TBytes toc(frame.begin() + x + 16, frame.begin() + x + 116);
        EXPECT_EQ(toc[0], 0);
        EXPECT_EQ(toc[1], 2);
        EXPECT_EQ(toc[2], 5);
        EXPECT_EQ(toc[50], 127);
        EXPECT_EQ(toc[99], 252);
        for (std::size_t i = 1; i < toc.size(); ++i) {
            EXPECT_GE(toc[i], toc[i - 1]) << "entry " << i;
        }

        // Everything else is zero: silent side information and main data.
        for (std::size_t i = 6; i < x; ++i) {
            EXPECT_EQ(frame[i], 0) << "offset " << i;
        }
        for (std::size_t i = x + 116; i < frame.size(); ++i) {
            ASSERT_EQ(frame[i], 0) << "offset " << i;
        }

        // Layer III CRC: header bytes 2 and 3, then the side information
        // behind the CRC word (which the Xing data overlaps).
        if (c.crc) {
            TBytes covered = {frame[2], frame[3]};
            covered.insert(covered.end(), frame.begin() + 6, frame.begin() + 6 + c.sideInfo);
            const std::uint16_t crc = ReferenceCrc(covered);
            EXPECT_EQ(frame[4], crc >> 8);
            EXPECT_EQ(frame[5], crc & 0xFF);
        } else {
            EXPECT_EQ(frame[4], 0);
            EXPECT_EQ(frame[5], 0);
        }
    }
    // Only the header parser's note on the free-format case.
    EXPECT_EQ(GetLogLines(), std::vector<std::wstring>{L"WARN: MPEG Audio Header: Free format is used "
                                                        L"(bitrate and frame size is unknown).\n"});
}

TEST_F(XingHeaderWriterTest, InvalidHeaderWritesNothing)
{
    struct TCase {
        const char* name;
        std::uint32_t header;
    };
    const std::vector<TCase> cases = {
        {"no sync", 0x00FB9064},
        {"reserved version", 0xFFEB9064},
        {"reserved layer", 0xFFF99064},
        {"bitrate index 15", 0xFFFBF064},
        {"sample rate index 3", 0xFFFB9C64},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        EXPECT_TRUE(WriteXing(10, 1000, c.header).empty());
        const auto lines = GetLogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), L"WARN: WriteVBRFRame: Mpeg audio header is invalid\n");
    }
}

// Outside clients: ffprobe takes the duration from the Xing frame (found at
// the same place with and without CRC), and ffmpeg's decoder, asked to check
// CRCs, accepts the frame as audio. The second copy of the frame is decoded
// as an ordinary frame, the first one is taken as the information frame.
TEST_F(XingHeaderWriterTest, FfmpegReadsTheFrameAndAcceptsItsCrc)
{
    CTempDir dir;
    for (const TXingCase& c : kXingCases) {
        if (!c.checkWithFfmpeg) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const TBytes frame = WriteXing(1000, 200'000, c.header);
        const auto path = dir.Path() / "xing.mp3";
        const auto write = [&](const TBytes& second) {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            for (const TBytes* f : {&frame, &second, &second}) {
                file.write(reinterpret_cast<const char*>(f->data()), static_cast<std::streamsize>(f->size()));
            }
        };
        write(frame);

        std::string output;
        ASSERT_EQ(RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                 path.string() + "'", output), 0) << output;
        // 1000 frames of 1152 samples at 44,100 Hz, or of 576 at 22,050 Hz.
        EXPECT_EQ(output, "26.122449\n");

        const std::string decode =
            "ffmpeg -v error -err_detect crccheck -i '" + path.string() + "' -f null -";
        ASSERT_EQ(RunCommand(decode, output), 0) << output;
        EXPECT_EQ(output, "");

        if (c.crc) {
            // The check is live: a damaged CRC is reported.
            TBytes damaged = frame;
            damaged[5] ^= 0x01;
            write(damaged);
            RunCommand(decode, output);
            EXPECT_NE(output.find("CRC mismatch"), std::string::npos) << output;
        }
    }
}

TEST(MpegCrc16Test, MatchesTheTableDrivenReference)
{
    const TBytes data = Concat({{0x90, 0x64}, Text("any side information"), Zeros(5), {0xFF}});
    EXPECT_EQ(MpegCrc16(data.data(), data.size()), ReferenceCrc(data));
    // Continuing over a split gives the same as one pass.
    const std::uint16_t first = MpegCrc16(data.data(), 2);
    EXPECT_EQ(MpegCrc16(data.data() + 2, data.size() - 2, first), ReferenceCrc(data));
}

} // namespace
