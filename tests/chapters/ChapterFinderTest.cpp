#include "chapters/ChapterFinder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "FixtureFrames.h"

namespace {

// A book of 90 s built from the tone-burst fixture (1 s of digital silence,
// then 2 s of tone, ten times): thirty such cycles, where one burst stands
// between a pause of 4 s and one of 2.5 s (a heading) and another follows a
// pause of 4 s with the usual 1 s after it (a scene break). Every pause is
// digital silence.
std::string WriteBookOfBursts()
{
    const std::vector<TFrame> frames = ReadFixtureFrames("tone-cbr.mp3");
    const double perSecond = static_cast<double>(frames.size()) / 30.0;
    auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * perSecond); };
    const TFrame& quiet = frames[at(0.25)];
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("korvane-chapter-finder-" + std::to_string(::getpid()) + ".mp3"))
                                 .string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int cycle = 0; cycle < 30; ++cycle) {
        const double extra = cycle == 4 || cycle == 8 ? 3.0 : cycle == 5 ? 1.5 : 0.0;
        for (std::size_t i = 0; i < at(extra); ++i) {
            out.write(reinterpret_cast<const char*>(quiet.data()), static_cast<std::streamsize>(quiet.size()));
        }
        const double start = 3.0 * (cycle % 10);
        for (std::size_t i = at(start); i < at(start + 3.0); ++i) {
            out.write(reinterpret_cast<const char*>(frames[i].data()), static_cast<std::streamsize>(frames[i].size()));
        }
    }
    return path;
}

// The level pass passes over digital silence without decoding it; what it
// finds must be what a decode of every frame finds: on the book of bursts,
// on a book read by espeak-ng with pauses of digital silence (the sample
// book), and on speech without any.
TEST(ChapterFinderTest, PassingSilenceFindsWhatTheFullAnalysisFinds)
{
    const std::string bursts = WriteBookOfBursts();
    const std::string data = KORVANE_TEST_DATA_DIR;
    struct TCase {
        std::string file;
        std::size_t chapters;
    };
    const std::vector<TCase> cases = {
        {bursts, 1},
        {data + "/../../resources/sample/Sample Book 01.mp3", 0},
        {data + "/speech1.mp3", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        TChapterSearchOptions options;
        options.recognizeHeadings = false;
        const TChapterSearch sparse = FindChapters(FromUtf8(c.file), options);
        options.fullAnalysis = true;
        const TChapterSearch full = FindChapters(FromUtf8(c.file), options);
        ASSERT_EQ(sparse.result, EChapterSearchOk);
        ASSERT_EQ(full.result, EChapterSearchOk);
        EXPECT_EQ(full.chapters.size(), c.chapters);
        EXPECT_EQ(sparse.longPauseMs, full.longPauseMs);
        EXPECT_EQ(sparse.leadingSilenceMs, full.leadingSilenceMs);
        EXPECT_EQ(sparse.trailingSilenceMs, full.trailingSilenceMs);
        ASSERT_EQ(sparse.chapters.size(), full.chapters.size());
        for (std::size_t i = 0; i < full.chapters.size(); ++i) {
            EXPECT_EQ(sparse.chapters[i].startMs, full.chapters[i].startMs) << i;
            EXPECT_EQ(sparse.chapters[i].confidence, full.chapters[i].confidence) << i;
        }
    }
    std::filesystem::remove(bursts);
}

} // namespace
