#include "loudness/FileLoudness.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "loudness/LoudnessMeter.h"

namespace {

std::string DataPath(const char* name)
{
    return std::string(KORVANE_TEST_DATA_DIR) + "/" + name;
}

} // namespace

// A long file measured on windows spread over it reads as the whole file
// does, and the frames decoded after each jump sound as in the whole decode
// (no peak of their own); a file no longer than the limit is decoded whole.
// The thresholds are scaled down to the fixtures' 6 and 60 seconds.
TEST(FileLoudnessTest, WindowsMeasureLikeTheWholeFile)
{
    const struct {
        const char* file;
        TLoudnessSampling sampling;
        double share;
        double tolerance;  // dB
    } cases[] = {
        {"speech1.mp3", {10, 1, 30}, 0.5, 0.5},  // 44.1 kHz joint stereo, 30 windows
        // MPEG-2 22.05 kHz mono at 32 kbit/s (a frame borrows from three
        // before it); its level changes every second, so six windows read
        // it only roughly.
        {"tone-22k.mp3", {1, 0.5, 3}, 0.5, 1.0},
        {"speech2.mp3", {61, 0.5, 24}, 1.0, 0.0},  // not longer than the limit: whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::wstring path = FromUtf8(DataPath(c.file));
        const TFileLoudness whole = MeasureFileLoudness(path);
        const TFileLoudness windows = MeasureFileLoudness(path, nullptr, false, &c.sampling);
        ASSERT_EQ(whole.result, EMeasureOk);
        ASSERT_EQ(windows.result, EMeasureOk);
        EXPECT_GT(whole.integratedLufs, -40.0);
        EXPECT_EQ(whole.decodedShare, 1.0);
        EXPECT_NEAR(windows.decodedShare, c.share, 0.05);
        EXPECT_NEAR(windows.integratedLufs, whole.integratedLufs, c.tolerance);
        EXPECT_LE(windows.peak, whole.peak + 1e-6);
        // The clipping guard's bound covers the whole file's peak.
        EXPECT_EQ(whole.peakBound, whole.peak);
        EXPECT_GE(windows.peakBound, whole.peak - 1e-6);
    }
}

// A track is measured through the descriptor it is being written with: the
// writer's offset stays where it was, the result is the file's.
TEST(FileLoudnessTest, DescriptorKeepsItsOffset)
{
    const std::string path = DataPath("speech1.mp3");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 1234, SEEK_SET), 1234);
    const TFileLoudness byFd = MeasureDescriptorLoudness(fd, L"speech1.mp3", nullptr, true);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 1234);
    ::close(fd);
    const TFileLoudness byName = MeasureFileLoudness(FromUtf8(path), nullptr, true);
    EXPECT_EQ(byFd.result, EMeasureOk);
    EXPECT_EQ(byFd.integratedLufs, byName.integratedLufs);
    EXPECT_EQ(byFd.blockPowers, byName.blockPowers);
    EXPECT_FALSE(byFd.blockPowers.empty());
    EXPECT_EQ(byFd.layer, 3);
}

TEST(FileLoudnessTest, FailuresAndCancel)
{
    EXPECT_EQ(MeasureFileLoudness(L"/nonexistent/x.mp3").result, EMeasureOpenError);
    EXPECT_EQ(MeasureFileLoudness(FromUtf8(DataPath("README.md"))).result, EMeasureNoAudio);
    std::atomic<bool> cancel{true};
    EXPECT_EQ(MeasureFileLoudness(FromUtf8(DataPath("speech1.mp3")), &cancel).result, EMeasureCancelled);
}
