// The scan behind the file list: length, bitrate, sample rate and channels
// of a source file from its frame headers alone, and the reason when the
// file is none.

#include "engine/SourceScan.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"

namespace fs = std::filesystem;

namespace {

// MPEG-1 Layer III, 44.1 kHz: 64 kbit/s frames are 208 bytes, 128 kbit/s
// 417 bytes (ISO/IEC 11172-3 2.4.3.1: 144 * bitrate / sample rate).
constexpr unsigned kIndex64 = 5;
constexpr unsigned kIndex128 = 9;
// 1152 samples at 44,100 Hz, in 100 ns units (truncated, as the header).
constexpr std::int64_t kFrameDuration44k = 261224;
// MPEG-2 Layer III, 22,050 Hz, 32 kbit/s, one channel: 576 samples, 104 bytes.
constexpr std::int64_t kFrameDuration22k = 261224;

TBytes Frame(unsigned version, unsigned bitrateIndex, unsigned rateIndex, unsigned channelMode)
{
    return MakeFrame(HeaderWord(version, ELayer3, bitrateIndex, rateIndex, false, channelMode));
}

fs::path WriteFile(const fs::path& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TSourceInfo Scan(const fs::path& path)
{
    const std::atomic<bool> cancel{false};
    return ScanSourceFile(WideFromPath(path), cancel);
}

class SourceScanTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogEcho(false); }
    CTempDir m_dir;
};

TEST_F(SourceScanTest, ReadsLengthAndFormatFromTheFrames)
{
    const TBytes cbr = Frame(EMpeg1, kIndex128, 0, 1);
    const TBytes slow = Frame(EMpeg1, kIndex64, 0, 1);
    const TBytes mono = Frame(EMpeg2, 4, 0, 3);  // MPEG-2 index 4: 32 kbit/s; rate index 0: 22,050 Hz
    struct TCase {
        const char* name;
        TBytes bytes;
        std::uint64_t frames;
        std::int64_t duration;
        std::uint32_t minBitrate;
        std::uint32_t maxBitrate;
        std::uint32_t average;
        std::uint32_t sampleRate;
        int channelMode;
    };
    const std::vector<TCase> cases = {
        {"constant bitrate between tags: the tags count for nothing",
         Concat({Id3v2Tag(300), Frames(cbr, 20), Id3v1Tag()}), 20, 20 * kFrameDuration44k, 128, 128, 128, 44100,
         1},
        {"variable bitrate: the mean over bytes and time",
         Concat({Frames(slow, 10), Frames(cbr, 10)}), 20, 20 * kFrameDuration44k, 64, 128, 96, 44100, 1},
        {"MPEG-2, one channel", Frames(mono, 30), 30, 30 * kFrameDuration22k, 32, 32, 32, 22050, 3},
        {"junk before the first frame is passed over", Concat({Junk(5000), Frames(cbr, 3)}), 3,
         3 * kFrameDuration44k, 128, 128, 128, 44100, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceInfo info = Scan(WriteFile(m_dir.Path() / "book.mp3", c.bytes));
        ASSERT_EQ(info.result, ESourceScanOk);
        EXPECT_EQ(info.frames, c.frames);
        EXPECT_EQ(info.duration, c.duration);
        EXPECT_EQ(info.minBitrate, c.minBitrate);
        EXPECT_EQ(info.maxBitrate, c.maxBitrate);
        EXPECT_EQ(info.IsVariableBitrate(), c.minBitrate != c.maxBitrate);
        EXPECT_EQ(info.AverageBitrate(), c.average);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.channelMode, c.channelMode);
    }
}

TEST_F(SourceScanTest, EncodedFixturesGiveTheirLengthAndFormat)
{
    const fs::path data = KORVANE_TEST_DATA_DIR;
    struct TCase {
        const char* file;
        std::uint64_t frames;
        std::uint32_t average;
        bool variable;
        std::uint32_t sampleRate;
        int channelMode;
    };
    // Frame counts and formats as tests/data/README.md lists them; the Xing
    // and Info frames are no audio.
    const std::vector<TCase> cases = {
        {"tone-cbr.mp3", 1150, 128, false, 44100, 1},
        {"tone-info.mp3", 1150, 128, false, 44100, 1},
        {"tone-vbr.mp3", 1150, 34, true, 44100, 1},
        {"tone-48k.mp3", 251, 128, false, 48000, 0},
        {"tone-8k.mp3", 86, 16, false, 8000, 3},
        {"tone-mp2.mp3", 230, 128, false, 44100, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TSourceInfo info = Scan(data / c.file);
        ASSERT_EQ(info.result, ESourceScanOk);
        EXPECT_EQ(info.frames, c.frames);
        EXPECT_EQ(info.AverageBitrate(), c.average);
        EXPECT_EQ(info.IsVariableBitrate(), c.variable);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.channelMode, c.channelMode);
    }
    // 30 s of tone: 1150 frames of 1152 samples at 44.1 kHz are 30.04 s.
    EXPECT_EQ(Scan(data / "tone-cbr.mp3").duration, 1150 * kFrameDuration44k);
}

// The scan finds the first frame however much garbage comes first, as the
// split's decoder does; random bytes hold sync words that look like frames.
TEST_F(SourceScanTest, FramesBehindAnyAmountOfGarbageAreFound)
{
    std::mt19937 random(9);
    TBytes garbage(2 * 1024 * 1024);
    for (std::uint8_t& b : garbage) {
        b = static_cast<std::uint8_t>(random());
    }
    const TBytes frame = Frame(EMpeg1, kIndex128, 0, 1);
    const TSourceInfo info = Scan(WriteFile(m_dir.Path() / "late.mp3", Concat({garbage, Frames(frame, 3)})));
    EXPECT_EQ(info.result, ESourceScanOk);
    EXPECT_EQ(info.frames, 3u);
}

TEST_F(SourceScanTest, FilesThatHoldNoAudioAreToldApart)
{
    const fs::path dir = m_dir.Path();
    fs::create_directory(dir / "folder.mp3");
    const fs::path fifo = dir / "pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path locked = WriteFile(dir / "locked.mp3", Frames(Frame(EMpeg1, kIndex128, 0, 1), 3));
    fs::permissions(locked, fs::perms::none);
    const bool root = std::ifstream(locked).is_open();

    struct TCase {
        const char* name;
        fs::path path;
        int result;
        const wchar_t* reason;
    };
    std::vector<TCase> cases = {
        {"missing", dir / "gone.mp3", ESourceCannotOpen, L"No such file or directory"},
        {"a folder", dir / "folder.mp3", ESourceCannotOpen, L"Is a directory"},
        {"empty", WriteFile(dir / "empty.mp3", {}), ESourceNoAudio, L""},
        {"only tags", WriteFile(dir / "tags.mp3", Concat({Id3v2Tag(500), Id3v1Tag()})), ESourceNoAudio, L""},
        {"text", WriteFile(dir / "notes.mp3", Junk(5000)), ESourceNoAudio, L""},
    };
    if (!root) {
        cases.push_back({"no permission", locked, ESourceCannotOpen, L"Permission denied"});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceInfo info = Scan(c.path);
        EXPECT_EQ(info.result, c.result);
        EXPECT_EQ(info.reason, c.reason);
        EXPECT_EQ(info.frames, 0u);
        EXPECT_EQ(info.duration, 0);
    }

    // Opening a pipe for reading waits for a writer that never comes: the
    // scan must not open it. Should it wait all the same, a writer is let
    // in so that the test ends with its failure instead of hanging.
    auto pipe = std::async(std::launch::async, [&fifo] { return Scan(fifo); });
    if (pipe.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the scan waits on the pipe";
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        pipe.wait();
        close(writer);
    }
    const TSourceInfo info = pipe.get();
    EXPECT_EQ(info.result, ESourceNotRegularFile);
    EXPECT_EQ(info.frames, 0u);
}

TEST_F(SourceScanTest, CancelStopsTheScan)
{
    const fs::path path = WriteFile(m_dir.Path() / "book.mp3", Frames(Frame(EMpeg1, kIndex128, 0, 1), 50));
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(ScanSourceFile(WideFromPath(path), cancel).result, ESourceCancelled);
}

} // namespace
