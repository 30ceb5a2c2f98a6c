#include "engine/SplitPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Utf8.h"
#include "engine/PreviewLevels.h"
#include "loudness/SideInfoGain.h"
#include "mp3/MpegAudioHeader.h"

namespace {

constexpr std::uint64_t kSecond = CSplitPreview::kSecond;

TFrameLevel Frame(std::uint64_t start, std::uint32_t duration, std::uint32_t level, std::uint32_t threshold)
{
    TFrameLevel frame;
    frame.start = start;
    frame.duration = duration;
    frame.level = level;
    frame.threshold = threshold;
    return frame;
}

// A second's level is the duration-weighted mean of its frames (the mean
// square of its sound), its minimum the quietest frame, its threshold the
// one in force at its end; a frame belongs to the second it starts in.
TEST(SplitPreviewTest, SecondsSummariseTheirFrames)
{
    CSplitPreview preview;
    preview.AddFrame(Frame(0, 6'000'000, 100, 8));                  // 0.6 s loud
    preview.AddFrame(Frame(6'000'000, 2'000'000, 0, 8));            // 0.2 s silent
    preview.AddFrame(Frame(8'000'000, 2'000'000, 400, 20));         // threshold moves
    preview.AddFrame(Frame(10'000'000, 5'000'000, 30, 21));         // second 1
    preview.AddFrame(Frame(15'000'000, 7'000'000, 70'000, 21));     // starts in 1, ends in 2; level clamped
                                                                    // below kUnmeasured
    preview.AddFrame(Frame(32'000'000, 1'000'000, 5, 22));          // second 3 (second 2 empty)

    const auto& seconds = preview.GetSeconds();
    ASSERT_EQ(seconds.size(), 4u);
    EXPECT_FLOAT_EQ(seconds[0].level, (100.0f * 6 + 0 * 2 + 400 * 2) / 10);
    EXPECT_EQ(seconds[0].minimum, 0);
    EXPECT_EQ(seconds[0].threshold, 20);
    EXPECT_FLOAT_EQ(seconds[1].level, (30.0f * 5 + 65534.0f * 7) / 12);
    EXPECT_EQ(seconds[1].minimum, 30);
    EXPECT_EQ(seconds[3].level, 5.0f);
    EXPECT_EQ(preview.GetDuration(), 33'000'000u);
}

// Cuts are where tracks 2, 3, ... start; lookups by time find the nearest
// cut and the frames starting in a span.
TEST(SplitPreviewTest, CutsAndFramesAreFoundByTime)
{
    CSplitPreview preview;
    for (std::uint64_t i = 0; i < 100; ++i) {
        preview.AddFrame(Frame(i * 2'000'000, 2'000'000, static_cast<std::uint32_t>(i), 10));
    }
    std::vector<TTrackReport> tracks(3);
    tracks[0].start = 0;
    tracks[0].length = 60'000'000;
    tracks[1].start = 60'000'000;
    tracks[1].length = 80'000'000;
    tracks[2].start = 140'000'000;
    tracks[2].length = 60'000'000;
    preview.SetTracks(tracks);

    ASSERT_EQ(preview.GetCutCount(), 2);
    EXPECT_EQ(preview.GetCutTime(1), 140'000'000u);
    struct TCase {
        const char* name;
        std::uint64_t time;
        int cut;
    };
    for (const TCase& c : std::vector<TCase>{
             {"book start", 0, 0},
             {"just before the middle", 99'999'999, 0},
             {"just after the middle", 100'000'001, 1},
             {"past the end", 500'000'000, 1},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(preview.FindNearestCut(c.time), c.cut);
    }

    const auto frames = preview.FramesIn(59'000'000, 64'000'000);
    ASSERT_EQ(frames.size(), 2u) << "the frames starting at 6.0 s and 6.2 s; 5.8 s started before";
    EXPECT_EQ(frames.front().start, 60'000'000u);
    EXPECT_TRUE(preview.FramesIn(300'000'000, 400'000'000).empty());

    CSplitPreview single;
    single.SetTracks({tracks[0]});
    EXPECT_EQ(single.GetCutCount(), 0);
    EXPECT_EQ(single.FindNearestCut(0), -1);
}

} // namespace

// With the even loudness on, the preview shows the levels as the tracks will
// sound: each frame's level and threshold scaled by the gain the source gets
// (2^(steps/2) on the mean square), the cuts where they were.
TEST(SplitPreviewTest, EvenLoudnessShowsTheLevelsAfterTheGain)
{
    CTempDir dir;
    TSplitRunSettings settings;
    settings.sourcePaths = {FromUtf8(std::string(KORVANE_TEST_DATA_DIR) + "/speech1.mp3")};
    settings.destinationDir = WideFromPath(dir.Path()) + L"/";
    settings.trackLengthSeconds = 20;
    settings.minimumSilenceMs = 500;
    settings.noiseLevelIndex = 1;
    const TSplitPreviewResult plain = PlanSplitPreview(settings);
    settings.evenLoudness = true;
    const TSplitPreviewResult even = PlanSplitPreview(settings);
    ASSERT_EQ(plain.run.status, ETaskOk);
    ASSERT_EQ(even.run.status, ETaskOk);
    const auto& before = plain.preview.GetFrames();
    const auto& after = even.preview.GetFrames();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(before.size(), 1000u);
    EXPECT_EQ(plain.preview.GetCutCount(), even.preview.GetCutCount());
    // speech1.mp3 reads about -24 LUFS: whole steps up (as far as its peaks
    // allow), each 2^(1/2) on the mean square.
    const auto loudest = std::max_element(before.begin(), before.end(),
                                          [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
    const auto at = static_cast<std::size_t>(loudest - before.begin());
    const double steps = std::round(2 * std::log2(static_cast<double>(after[at].threshold) / loudest->threshold));
    ASSERT_GE(steps, 2.0);
    const double factor = std::exp2(steps / 2);
    for (std::size_t i = 0; i < before.size(); i += 37) {
        EXPECT_NEAR(after[i].level, std::min(16384.0, before[i].level * factor), 1.0) << i;
        EXPECT_NEAR(after[i].threshold, std::min(16384.0, before[i].threshold * factor), 1.0) << i;
    }
}

namespace {

// The test fixture `name` with every frame's global_gain changed by `steps`
// (1.5 dB each), as `target`.
void WriteWithGain(const char* name, int steps, const std::filesystem::path& target)
{
    std::ifstream in(std::filesystem::path(KORVANE_TEST_DATA_DIR) / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    std::size_t at = 0;
    if (bytes.compare(0, 3, "ID3") == 0) {
        at = 10 + (std::size_t(data[6]) << 21 | std::size_t(data[7]) << 14 | std::size_t(data[8]) << 7 | data[9]);
    }
    // Up to the ID3v1 tag at the end.
    while (at + 4 <= bytes.size()) {
        const std::uint32_t size = GetFrameSize(ReadHeaderWord(data + at));
        if (size == 0 || at + size > bytes.size()) {
            break;
        }
        ApplyGainSteps(std::span<std::uint8_t>(data + at, size), steps);
        at += size;
    }
    std::ofstream(target, std::ios::binary) << bytes;
}

} // namespace

// A plan made with the split's own sparse decoding, completed by
// ReadMissingLevels, has every frame's level, threshold and every second
// exactly as a plan that decodes every frame, and the same tracks: with
// pauses sought (the detector decodes some frames), cutting by time (it
// decodes none), files split separately with a gain (each file's levels
// scaled by its own steps), and the automatic threshold over a book that
// turns 12 dB quieter after its first minute with tracks long enough that
// the split skips the start of each (the threshold of the frames it did not
// decode follows the book, as the full analysis shows it), also with a gain
// up (exact) and down (a gain down joins neighbouring levels: a threshold
// may miss by one). The plan's progress climbs to 100.
TEST(SplitPreviewTest, SparsePlanCompletedByItsMissingLevelsEqualsTheFullPlan)
{
    struct TCase {
        const char* name;
        std::uint32_t minimumSilenceMs;
        bool merge;
        double gainDb;
        int noiseLevel;
        // Whether the split leaves most frames undecoded (the automatic
        // noise level listens for a minute before each cut: with tracks of
        // 30 s that is every frame).
        bool fewDecoded;
        std::uint32_t trackLengthSeconds = 30;
        // The second and third minute 12 dB quieter.
        bool quietAfterLoud = false;
        // How far a threshold may miss: a gain down joins neighbouring
        // levels, so the levels the plan holds no longer tell the
        // detector's exactly.
        std::uint16_t thresholdSlack = 0;
    };
    const std::vector<TCase> cases = {
        {"pauses, automatic noise level", 1000, true, 0, kNoiseLevelAutomatic, false},
        {"time cuts", 0, true, 0, 1, true},
        {"separate files with a gain", 700, false, 4.5, 1, true},
        {"automatic noise level, loud then quiet", 1000, true, 0, kNoiseLevelAutomatic, false, 100, true},
        {"automatic noise level, time cuts", 0, true, 0, kNoiseLevelAutomatic, true, 100, true},
        {"automatic noise level, loud then quiet, a gain", 1000, true, 4.5, kNoiseLevelAutomatic, false, 100, true},
        {"automatic noise level, loud then quiet, a cut", 1000, true, -6, kNoiseLevelAutomatic, false, 100, true, 1},
    };
    CTempDir dir;
    WriteWithGain("speech2.mp3", -8, dir.Path() / "quiet2.mp3");
    WriteWithGain("speech3.mp3", -8, dir.Path() / "quiet3.mp3");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSplitRunSettings settings;
        settings.sourcePaths.push_back(FromUtf8(std::string(KORVANE_TEST_DATA_DIR) + "/speech1.mp3"));
        for (const char* name : {"speech2.mp3", "speech3.mp3"}) {
            settings.sourcePaths.push_back(c.quietAfterLoud
                                               ? WideFromPath(dir.Path() / (std::string("quiet") + (name + 6)))
                                               : FromUtf8(std::string(KORVANE_TEST_DATA_DIR) + "/" + name));
        }
        settings.destinationDir = WideFromPath(dir.Path()) + L"/";
        settings.trackLengthSeconds = c.trackLengthSeconds;
        settings.minimumSilenceMs = c.minimumSilenceMs;
        settings.mergeBeforeSplit = c.merge;
        settings.gainDb = c.gainDb;
        settings.noiseLevelIndex = c.noiseLevel;
        const TSplitPreviewResult full = PlanSplitPreview(settings);
        std::vector<int> percents;
        TPreviewOptions options;
        options.everyLevel = false;
        options.progress = [&percents](int percent) { percents.push_back(percent); };
        TSplitPreviewResult sparse = PlanSplitPreview(settings, nullptr, options);
        ASSERT_EQ(full.run.status, ETaskOk);
        ASSERT_EQ(sparse.run.status, ETaskOk);
        ASSERT_FALSE(percents.empty());
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_GE(percents.back(), 99);

        ASSERT_EQ(sparse.run.tracks.size(), full.run.tracks.size());
        for (std::size_t i = 0; i < full.run.tracks.size(); ++i) {
            EXPECT_EQ(sparse.run.tracks[i].start, full.run.tracks[i].start) << "track " << i;
            EXPECT_EQ(sparse.run.tracks[i].frames, full.run.tracks[i].frames) << "track " << i;
        }
        CSplitPreview& plan = sparse.preview;
        ASSERT_EQ(plan.GetFrames().size(), full.preview.GetFrames().size());
        if (c.fewDecoded) {
            EXPECT_GT(plan.GetUnmeasuredCount(), plan.GetFrames().size() / 2) << "the split decodes few frames";
        }
        if (c.quietAfterLoud) {
            EXPECT_GT(plan.GetUnmeasuredCount(), 0u) << "the split skips some frames";
        }

        const CSplitPreview reading = plan;
        std::size_t next = 0;
        EXPECT_TRUE(ReadMissingLevels(reading, nullptr, [&](TLevelBatch batch, int /*percent*/) {
            EXPECT_EQ(batch.first, next) << "batches in order, without gaps";
            next = batch.first + batch.levels.size();
            plan.SetLevels(batch.first, batch.levels);
        }));
        EXPECT_EQ(plan.GetUnmeasuredCount(), 0u);
        const auto& frames = plan.GetFrames();
        const auto& expected = full.preview.GetFrames();
        const auto missed = [&c](std::uint16_t threshold, std::uint16_t wanted) {
            return std::max(threshold, wanted) - std::min(threshold, wanted) > c.thresholdSlack;
        };
        int wrong = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].level != expected[i].level || missed(frames[i].threshold, expected[i].threshold)) {
                if (++wrong <= 3) {
                    ADD_FAILURE() << "frame " << i << ": level " << frames[i].level << " for "
                                  << expected[i].level << ", threshold " << frames[i].threshold << " for "
                                  << expected[i].threshold;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        ASSERT_EQ(plan.GetSeconds().size(), full.preview.GetSeconds().size());
        for (std::size_t s = 0; s < plan.GetSeconds().size(); ++s) {
            EXPECT_FLOAT_EQ(plan.GetSeconds()[s].level, full.preview.GetSeconds()[s].level) << "second " << s;
            EXPECT_EQ(plan.GetSeconds()[s].minimum, full.preview.GetSeconds()[s].minimum) << "second " << s;
            EXPECT_FALSE(missed(plan.GetSeconds()[s].threshold, full.preview.GetSeconds()[s].threshold))
                << "second " << s << ": threshold " << plan.GetSeconds()[s].threshold << " for "
                << full.preview.GetSeconds()[s].threshold;
        }
    }
}
