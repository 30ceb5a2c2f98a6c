#include "playback/ClipPlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mpg123.h>

#include "base/Log.h"

namespace fs = std::filesystem;

namespace {

using TPcm = std::vector<std::int16_t>;

const std::wstring kDataDir = L"" KORVANE_TEST_DATA_DIR;
const std::wstring kSpeech1 = kDataDir + L"/speech1.mp3";
const std::wstring kSpeech2 = kDataDir + L"/speech2.mp3";
const std::wstring kTone22k = kDataDir + L"/tone-22k.mp3";
const std::wstring kToneVbr = kDataDir + L"/tone-vbr.mp3";

// A file of the temporary directory, removed with the object.
struct TTempFile {
    fs::path path = fs::temp_directory_path() /
                    ("korvane-play-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".raw");
    ~TTempFile() { fs::remove(path); }
};

TPcm ReadPcm(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TPcm pcm(bytes.size() / 2);
    std::memcpy(pcm.data(), bytes.data(), pcm.size() * 2);
    return pcm;
}

// The whole file decoded in one pass by libmpg123 on its own (its own
// parsing, no gapless trimming), 16-bit at the source's rate and channels.
TPcm DecodeWhole(const std::wstring& path, int& channels)
{
    mpg123_init();
    int rc = 0;
    mpg123_handle* h = mpg123_new(nullptr, &rc);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    const std::string narrow(path.begin(), path.end());
    EXPECT_EQ(mpg123_open(h, narrow.c_str()), MPG123_OK);
    TPcm pcm;
    for (;;) {
        off_t number = 0;
        unsigned char* data = nullptr;
        std::size_t bytes = 0;
        rc = mpg123_decode_frame(h, &number, &data, &bytes);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            continue;
        }
        if (rc != MPG123_OK) break;
        const auto* samples = reinterpret_cast<const std::int16_t*>(data);
        pcm.insert(pcm.end(), samples, samples + bytes / 2);
    }
    mpg123_delete(h);
    return pcm;
}

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogEcho(false); }
    void TearDown() override { SetLogEcho(true); }
};

// The clip's sound equals the samples of the frames in it from a continuous
// decode: the priming frames give the first frame of a clip inside a file
// its bit reservoir and synthesis history, and only the clip's frames sound.
// Frames of the speech files last 1152 / 44100 s = 261,224 (100 ns,
// truncated); of tone-22k 576 / 22050 s = 261,224 too; tone-vbr's Xing frame
// takes no time.
TEST_F(ClipPlayerTest, ClipSoundsAsTheContinuousDecodeOfItsFrames)
{
    constexpr std::uint64_t kFrame = 261'224;
    struct TCase {
        const char* name;
        std::vector<std::wstring> sources;
        std::uint64_t from;
        std::uint64_t to;
        // Expected: frames [first, last) of the sources' decodes joined.
        std::uint32_t first;
        std::uint32_t last;
    };
    const std::vector<TCase> cases = {
        {"book start, no priming", {kSpeech1}, 0, 3 * 10'000'000ull, 0, 115},
        {"middle of a file", {kSpeech1}, 1000 * kFrame - 5, 1030 * kFrame, 1000, 1030},
        {"stereo VBR after its Xing frame", {kToneVbr}, 500 * kFrame + 1, 520 * kFrame + 1, 501, 521},
        {"MPEG-2 half rate", {kTone22k}, 100 * kFrame, 150 * kFrame, 100, 150},
        {"across two files", {kSpeech1, kSpeech2}, 2290 * kFrame, 2310 * kFrame, 2290, 2310},
        {"runs past the end", {kTone22k}, 220 * kFrame, 400 * kFrame, 220, 232},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPcm expected;
        std::uint32_t offset = 0;  // frames of the sources before this one
        int channels = 0;
        for (const std::wstring& source : c.sources) {
            const TPcm whole = DecodeWhole(source, channels);
            const std::size_t perFrame = (source == kTone22k ? 576u : 1152u) * static_cast<unsigned>(channels);
            const std::uint32_t frames = static_cast<std::uint32_t>(whole.size() / perFrame);
            const std::uint32_t first = std::clamp(c.first, offset, offset + frames) - offset;
            const std::uint32_t last = std::clamp(c.last, offset, offset + frames) - offset;
            expected.insert(expected.end(), whole.begin() + first * perFrame, whole.begin() + last * perFrame);
            offset += frames;
        }

        TTempFile out;
        CClipPlayer player(TAudioOutput{"raw", out.path.string()});
        ASSERT_EQ(player.PlayNow(TClip{c.sources, c.from, c.to}), EPlayOk);
        const TPcm played = ReadPcm(out.path);
        ASSERT_EQ(played.size(), expected.size());
        EXPECT_TRUE(played == expected);
    }
}

TEST_F(ClipPlayerTest, FailuresAreTold)
{
    struct TCase {
        const char* name;
        TAudioOutput output;
        std::vector<std::wstring> sources;
        std::uint64_t from;
        int result;
    };
    TTempFile out;
    const std::vector<TCase> cases = {
        {"no such driver", {"no-such-driver", ""}, {kSpeech1}, 0, EPlayNoOutput},
        {"missing source", {"raw", out.path.string()}, {kDataDir + L"/missing.mp3"}, 0, EPlayOpenError},
        {"clip after the end", {"raw", out.path.string()}, {kTone22k}, 100'000'000, EPlayEmpty},
        {"not an MP3 file", {"raw", out.path.string()}, {kDataDir + L"/README.md"}, 0, EPlayEmpty},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CClipPlayer player(c.output);
        EXPECT_EQ(player.PlayNow(TClip{c.sources, c.from, c.from + 30'000'000}), c.result);
    }
    EXPECT_TRUE(CClipPlayer::ProbeOutput(TAudioOutput{"raw", out.path.string()}));
    EXPECT_FALSE(CClipPlayer::ProbeOutput(TAudioOutput{"no-such-driver", ""}));
}

// Play runs on the player's thread and reports once; a second Play or Stop
// ends the clip playing and still reports it once.
TEST_F(ClipPlayerTest, PlayReportsOnceAndStopEndsTheClip)
{
    std::atomic<int> reports{0};
    std::atomic<int> last{-1};
    auto finished = [&](int result) {
        last = result;
        ++reports;
    };
    CClipPlayer player(TAudioOutput{"dummy", ""});
    player.Play(TClip{{kSpeech1}, 0, 20'000'000}, finished);
    for (int i = 0; i < 500 && player.IsPlaying(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    player.Stop();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(last, EPlayOk);
    EXPECT_EQ(player.GetPosition(), 77u * 261'224);  // the last frame starting before 2 s ends there

    // The whole book, stopped at once: one report each, nothing left playing.
    player.Play(TClip{{kSpeech1, kSpeech2}, 0, ~0ull}, finished);
    player.Play(TClip{{kSpeech1, kSpeech2}, 0, ~0ull}, finished);
    player.Stop();
    EXPECT_EQ(reports, 3);
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
