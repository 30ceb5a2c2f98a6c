#include "chapters/LevelPass.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "chapters/LevelTrack.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "FixtureFrames.h"

namespace {

class CBookFile {
public:
    explicit CBookFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("korvane-level-pass-" + std::to_string(::getpid()) + "-" + name + ".mp3"))
                   .string()),
          out(path, std::ios::binary | std::ios::trunc)
    {
    }
    ~CBookFile() { std::filesystem::remove(path); }

    void Write(const TFrame& frame, std::size_t times = 1)
    {
        for (std::size_t i = 0; i < times; ++i) {
            out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        }
    }
    void Write(const std::vector<TFrame>& frames, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to && i < frames.size(); ++i) {
            Write(frames[i]);
        }
    }
    std::wstring Close()
    {
        out.close();
        return FromUtf8(path);
    }

private:
    std::string path;
    std::ofstream out;
};

// 26.1 ms frames (MPEG-1, 44.1 kHz) a second.
constexpr std::size_t kSecond = 38;

// The frames of a test file whose level is that of a voice (the
// syllables of speech1-3.mp3, code 100 and up), in order.
std::vector<TFrame> VoicedFrames(const std::string& name)
{
    std::ifstream in(std::string(KORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    CMpg123Mp3Decoder decoder(in);
    TDecodedFrame frame;
    std::vector<TFrame> frames;
    for (int rc = decoder.Decode(frame, 0); rc == EDecodeOk || rc == EDecodeInvalidFrame;
         rc = decoder.Decode(frame, 0)) {
        if (rc == EDecodeOk && CLevelTrack::CodeOf(frame.level) >= 100) {
            frames.emplace_back(frame.data, frame.data + frame.size);
        }
    }
    return frames;
}

// A book of some five minutes with a noise floor: voiced frames of
// speech1-3.mp3 as sentences of 3 s, pauses of a frame of their noise
// floor (-66 dBFS) between them (0.4 to 0.7 s) and between paragraphs
// (1.5 s). Two headings stand between a pause of 4 s and one of 2 s, a
// scene break (4 s, then a paragraph) lies between them. It opens with
// 0.5 s of the noise floor and ends with 1 s.
std::wstring WriteSpeechBook(CBookFile& book)
{
    const std::vector<TFrame> one = ReadFixtureFrames("speech1.mp3");
    const TFrame quiet = one[static_cast<std::size_t>(4.8 * kSecond)];
    std::vector<TFrame> voice = VoicedFrames("speech1.mp3");
    for (const char* name : {"speech2.mp3", "speech3.mp3"}) {
        const std::vector<TFrame> more = VoicedFrames(name);
        voice.insert(voice.end(), more.begin(), more.end());
    }
    std::size_t next = 0;
    auto speak = [&](double seconds) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * kSecond); ++i) {
            book.Write(voice[next++ % voice.size()]);
        }
    };
    auto paragraph = [&] {
        for (int sentence = 0; sentence < 4; ++sentence) {
            speak(3.0);
            book.Write(quiet, static_cast<std::size_t>((0.4 + 0.1 * (sentence % 4)) * kSecond));
        }
        book.Write(quiet, kSecond + kSecond / 2);
    };
    book.Write(quiet, kSecond / 2);
    for (int part = 0; part < 20; ++part) {
        if (part == 6 || part == 16) {
            book.Write(quiet, 4 * kSecond);  // a heading
            speak(1.2);
            book.Write(quiet, 2 * kSecond);
        } else if (part == 11) {
            book.Write(quiet, 4 * kSecond);  // a scene break
        }
        paragraph();
    }
    book.Write(quiet, kSecond);
    return book.Close();
}

TSparseLevelOptions SmallBookOptions()
{
    TSparseLevelOptions sparse;
    sparse.minimumSparseMs = 0;
    sparse.headMs = 2000;
    sparse.tailMs = 2000;
    sparse.stretchMs = 5000;
    return sparse;
}

// The sparse pass hears what may open or close a heading as the full pass
// does: given the full pass's line between quiet and voice, every pause it
// reports is one of the full pass's, and with the same profile the
// structure finds the same headings at the same places, while it decodes a
// fraction of the frames. With the line of its own sample it finds them
// too, each within a frame.
TEST(LevelPassTest, SparsePassFindsTheHeadingsOfTheFullPass)
{
    CBookFile file("speech");
    const std::wstring path = WriteSpeechBook(file);
    TChapterSearchOptions options;
    options.recognizeHeadings = false;
    const TLevelPass sampled = HearLevels(path, options, SmallBookOptions());
    options.fullAnalysis = true;
    const TLevelPass full = HearLevels(path, options);
    options.fullAnalysis = false;
    TSparseLevelOptions sameLine = SmallBookOptions();
    sameLine.line = full.line;
    const TLevelPass sparse = HearLevels(path, options, sameLine);
    ASSERT_EQ(sampled.result, EChapterSearchOk);
    const auto ownFound = FindBreakCandidates(sampled.pauses, sampled.lengthMs, sampled.profile);
    const auto fullFound = FindBreakCandidates(full.pauses, full.lengthMs, full.profile);
    ASSERT_EQ(ownFound.size(), fullFound.size());
    for (std::size_t i = 0; i < fullFound.size(); ++i) {
        EXPECT_NEAR(CutPositionOf(ownFound[i]), CutPositionOf(fullFound[i]), 27) << i;
    }
    ASSERT_EQ(sparse.result, EChapterSearchOk);
    ASSERT_EQ(full.result, EChapterSearchOk);
    EXPECT_EQ(sparse.lengthMs, full.lengthMs);
    EXPECT_LT(sparse.decodedShare, 0.6);

    // The book is spliced from frames out of their streams: where a frame
    // borrows more of the bit reservoir than the frame before it holds,
    // libmpg123 decodes it from stale bytes, which no priming reproduces; a
    // bound may move by that one frame.
    auto near = [](std::uint32_t a, std::uint32_t b) { return a + 27 >= b && b + 27 >= a; };
    for (const TSpeechPause& p : sparse.pauses) {
        const bool known = std::any_of(full.pauses.begin(), full.pauses.end(), [&](const TSpeechPause& q) {
            return near(q.startMs, p.startMs) && near(q.endMs, p.endMs);
        });
        EXPECT_TRUE(known) << p.startMs << "-" << p.endMs;
    }
    const auto expected = FindBreakCandidates(full.pauses, full.lengthMs, full.profile);
    const auto found = FindBreakCandidates(sparse.pauses, sparse.lengthMs, full.profile);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(near(found[i].pauseStartMs, expected[i].pauseStartMs)) << i;
        EXPECT_TRUE(near(found[i].headingStartMs, expected[i].headingStartMs)) << i;
        EXPECT_TRUE(near(found[i].headingEndMs, expected[i].headingEndMs)) << i;
        EXPECT_TRUE(near(found[i].textStartMs, expected[i].textStartMs)) << i;
        EXPECT_TRUE(near(CutPositionOf(found[i]), CutPositionOf(expected[i]))) << i;
    }
    // The silence the book opens and ends with (which tells a merged run
    // what lies between its files) is heard whole.
    ASSERT_FALSE(sparse.pauses.empty());
    EXPECT_EQ(full.pauses.front().startMs, 0u);
    EXPECT_TRUE(near(sparse.pauses.front().endMs, full.pauses.front().endMs));
    EXPECT_EQ(full.pauses.back().endMs, full.lengthMs);
    EXPECT_TRUE(near(sparse.pauses.back().startMs, full.pauses.back().startMs));
}

// Progress runs from 0 up to 100 without going back; a cancel stops the
// pass at its next frame, in the first pass or a later one.
TEST(LevelPassTest, ProgressAndCancel)
{
    CBookFile file("progress");
    const std::wstring path = WriteSpeechBook(file);
    for (const int cancelAt : {-1, 20, 71}) {
        SCOPED_TRACE(cancelAt);
        std::atomic<bool> cancel{false};
        std::vector<int> seen;
        TChapterSearchOptions options;
        options.cancel = &cancel;
        options.progress = [&](int percent) {
            seen.push_back(percent);
            if (cancelAt >= 0 && percent >= cancelAt) {
                cancel = true;
            }
        };
        const TLevelPass pass = HearLevels(path, options, SmallBookOptions());
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        if (cancelAt < 0) {
            EXPECT_EQ(pass.result, EChapterSearchOk);
            EXPECT_EQ(seen.back(), 100);
        } else {
            EXPECT_EQ(pass.result, EChapterSearchCancelled);
            EXPECT_LT(seen.back(), 100);
        }
    }
}

// A file that changes its format (44.1 kHz MPEG-1, then 22.05 kHz MPEG-2)
// is heard whole: priming across the change cannot be exact.
TEST(LevelPassTest, AChangeOfFormatIsHeardWhole)
{
    const std::vector<TFrame> first = ReadFixtureFrames("speech1.mp3");
    const std::vector<TFrame> second = ReadFixtureFrames("tone-22k.mp3");
    CBookFile file("formats");
    file.Write(first, 0, first.size());
    file.Write(first, 0, first.size());
    file.Write(second, 0, second.size());
    const std::wstring path = file.Close();
    TChapterSearchOptions options;
    const TLevelPass sparse = HearLevels(path, options, SmallBookOptions());
    options.fullAnalysis = true;
    const TLevelPass full = HearLevels(path, options);
    ASSERT_EQ(sparse.result, EChapterSearchOk);
    EXPECT_EQ(sparse.decodedShare, 1.0);
    ASSERT_EQ(sparse.pauses.size(), full.pauses.size());
    for (std::size_t i = 0; i < full.pauses.size(); ++i) {
        EXPECT_EQ(sparse.pauses[i].startMs, full.pauses[i].startMs) << i;
        EXPECT_EQ(sparse.pauses[i].endMs, full.pauses[i].endMs) << i;
    }
}

} // namespace
