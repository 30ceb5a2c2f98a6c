/*
 * Tests the track report side of a split run: the frame-duration time line that tracks are taken
 * from, the per-track reports a run returns and sends as events, a dry run that plans the same
 * tracks without writing, the cut summary that counts cut kinds and names tracks where no pause
 * came in time, the cut policy derived from settings, and time formatting. TBook writes scripted
 * fake sources into a temporary directory and installs a decoder factory that picks each file's
 * script by stream size, so the whole run path is exercised without real audio.
 */
#include "engine/TrackReport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDecoder.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/SplitRun.h"

namespace fs = std::filesystem;

namespace {

// One second in the 100 ns units used for track starts, lengths and time line durations.
constexpr std::uint64_t kSecond = 10'000'000;

// Scripted source files in a temporary directory, told apart by size.
struct TBook {
    // Each part is written as a file of 'S' bytes whose length is FakeSourceSize, so parts must
    // differ in size for the factory to find their scripts; total adds up only the items decoded
    // as EDecodeOk, which is the audio the tracks must cover.
    explicit TBook(std::vector<CFakeScript> parts) : scripts(std::move(parts))
    {
        SetLogEcho(false);
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            const fs::path path = dir.Path() / ("part " + std::to_string(i + 1) + ".mp3");
            std::ofstream(path, std::ios::binary) << std::string(FakeSourceSize(scripts[i], false), 'S');
            settings.sourcePaths.push_back(WideFromPath(path));
            for (const TFakeItem& item : scripts[i].items) {
                total += item.result == EDecodeOk ? kFakeFrameDuration : 0;
            }
        }
        fs::create_directory(Out());
        settings.destinationDir = WideFromPath(Out());
        // The scripts are copied into a shared_ptr so the factory, which is copied along with the
        // settings (as the dry run does), keeps them alive on its own.
        auto shared = std::make_shared<std::vector<CFakeScript>>(scripts);
        settings.decoderFactory = [shared](std::istream& in) -> std::unique_ptr<IMp3Decoder> {
            // The stream's size is the only thing the factory matches on; an unmatched size gets
            // an empty script.
            in.seekg(0, std::ios::end);
            const auto size = static_cast<std::uint64_t>(in.tellg());
            for (const CFakeScript& s : *shared) {
                if (FakeSourceSize(s, false) == size) {
                    return std::make_unique<CFakeDecoder>(s, false);
                }
            }
            return std::make_unique<CFakeDecoder>(CFakeScript(), false);
        };
    }

    fs::path Out() const { return dir.Path() / "out"; }

    std::vector<CFakeScript> scripts;
    CTempDir dir;
    TSplitRunSettings settings;
    std::uint64_t total = 0;  // 100 ns
};

// Counts every entry directly inside dir, files and directories alike, without descending.
std::size_t FilesIn(const fs::path& dir)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
        ++n;
    }
    return n;
}

} // namespace

// Each track's report says where it lies and how its end was placed; a dry run
// reports the very same tracks and leaves the destination empty.
TEST(TrackReportTest, TimelineTakesTracksOffTheFrontAcrossRunsOfDurations)
{
    // Frames of 26.122 ms, a change to 24 ms (another sample rate), and back.
    std::vector<std::uint32_t> durations(5, 261'224);
    // Three runs of equal durations: 5 of 261224, 3 of 240000, 2 of 261224, so the time line
    // groups neighbouring equal durations into 3 runs.
    durations.insert(durations.end(), 3, 240'000);
    durations.insert(durations.end(), 2, 261'224);
    TTrackTimeline timeline;
    for (const std::uint32_t d : durations) {
        timeline.Append(d);
    }
    EXPECT_EQ(timeline.runs.size(), 3u);

    struct TCase {
        const char* name;
        std::uint64_t take;
        std::uint64_t taken;
    };
    // The cases take from one time line of 10 frames in turn: 0 frames; 3, leaving 7; 6, crossing
    // both changes and leaving 1; 100, which yields only the last frame; then 4 from the empty
    // time line, which yields 0.
    const std::vector<TCase> cases = {
        {"nothing", 0, 0},
        {"inside the first run", 3, 3},
        {"across the change and into the third run", 6, 6},
        {"more than is left", 100, 1},
        {"from an empty time line", 4, 0},
    };
    std::size_t next = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t expected = 0;
        for (std::uint64_t i = 0; i < c.taken; ++i) {
            expected += durations[next++];
        }
        // length starts at 99 to show that TakeFront always overwrites it, with 0 when nothing is
        // taken.
        std::uint64_t length = 99;
        EXPECT_EQ(timeline.TakeFront(c.take, length), c.taken);
        EXPECT_EQ(length, expected);
        EXPECT_EQ(timeline.GetFrameCount(), durations.size() - next);
    }
    EXPECT_TRUE(timeline.runs.empty());

    timeline.Append(240'000);
    timeline.ClearFrames();
    EXPECT_EQ(timeline.GetFrameCount(), 0u);
    EXPECT_TRUE(timeline.runs.empty());
}

TEST(TrackReportTest, ReportsEveryCutAndTheDryRunPlansTheSame)
{
    struct TCase {
        const char* name;
        std::uint32_t minimumSilenceMs;
        bool merge;
        std::vector<int> kinds;
    };
    // Part 1: 70 s speech, a 2 s pause, 40 s speech. Part 2: 30 s speech, a
    // 1.5 s pause, 50 s speech. Wanted: 60 s tracks.
    const std::vector<TCase> cases = {
        {"merged, pauses over 1 s", 1000, true, {ECutPause, ECutPause, ECutEndOfInput}},
        // The 1.5 s pause does not qualify: the second track runs to the end.
        {"merged, pauses over 1.6 s", 1600, true, {ECutPause, ECutEndOfInput}},
        {"merged, by time", 0, true, {ECutTrackLength, ECutTrackLength, ECutTrackLength, ECutEndOfInput}},
        // Part 2's pause comes before its first 60 s are full.
        {"separate, pauses over 1 s", 1000, false, {ECutPause, ECutEndOfInput, ECutEndOfInput}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh book for each case, so the destination starts empty for the file counts.
        TBook book({CFakeScript().Audio(70'000, kLoud).Audio(2'000, kQuiet).Audio(40'000, kLoud),
                    CFakeScript().Audio(30'000, kLoud).Audio(1'500, kQuiet).Audio(50'000, kLoud)});
        book.settings.trackLengthSeconds = 60;
        book.settings.minimumSilenceMs = c.minimumSilenceMs;
        book.settings.mergeBeforeSplit = c.merge;
        book.settings.createPlaylist = true;

        // The dry run copies the real settings, factory included, and adds a frame observer and
        // event handlers; trackWritten fails the test if any file is reported.
        TSplitRunSettings dry = book.settings;
        dry.dryRun = true;
        std::vector<TFrameLevel> frames;
        dry.frameObserver = [&frames](const TFrameLevel& f) { frames.push_back(f); };
        std::vector<TTrackReport> planEvents;
        TSplitRunEvents planned;
        planned.trackWritten = [](const std::wstring&, const std::wstring&) { ADD_FAILURE() << "no file in a dry run"; };
        planned.track = [&planEvents](const TTrackReport& t) { planEvents.push_back(t); };
        const TSplitRunResult plan = PlanSplitRun(dry, planned);
        ASSERT_EQ(plan.status, ETaskOk);
        EXPECT_EQ(FilesIn(book.Out()), 0u) << "a dry run writes nothing, not even the playlist";
        EXPECT_EQ(planEvents, plan.tracks);

        // The real run with the same settings must produce identical reports and leave one file
        // per track plus the playlist.
        const TSplitRunResult split = PlanSplitRun(book.settings);
        ASSERT_EQ(split.status, ETaskOk);
        EXPECT_EQ(split.tracks, plan.tracks);
        EXPECT_EQ(FilesIn(book.Out()), plan.tracks.size() + 1);

        std::vector<int> kinds;
        std::uint64_t end = 0;
        for (const TTrackReport& t : split.tracks) {
            kinds.push_back(t.cutKind);
            EXPECT_EQ(t.start, end) << "tracks follow each other on the book's time line";
            EXPECT_EQ(t.length, std::uint64_t{t.frames} * kFakeFrameDuration);
            EXPECT_TRUE(fs::exists(PathFromWide(t.path)));
            // The path is the destination, one separator, then the name; the literal "Track 00"
            // prefix fits only track numbers 1 to 9.
            EXPECT_EQ(t.path.substr(book.settings.destinationDir.size() + 1),
                      L"Track 00" + std::to_wstring(t.trackNumber) + L".mp3");
            if (t.cutKind == ECutPause) {
                // The pause's own length, as the detector measured it in
                // whole-millisecond frames.
                EXPECT_GT(t.pauseMs, c.minimumSilenceMs);
                EXPECT_LE(t.pauseMs, 2'100u);
            } else {
                EXPECT_EQ(t.pauseMs, 0u);
            }
            end = t.start + t.length;
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(end, book.total) << "the whole book, no frame lost or counted twice";
        if (c.merge && c.minimumSilenceMs == 1000) {
            // The first cut lies in the middle of the 2 s pause after 70 s,
            // the second in the 1.5 s pause 30 s into part 2 (at 142 s).
            EXPECT_NEAR(static_cast<double>(split.tracks[0].length) / kSecond, 71.0, 0.1);
            EXPECT_NEAR(static_cast<double>(split.tracks[1].start + split.tracks[1].length) / kSecond, 142.75, 0.1);
            EXPECT_EQ(split.tracks[1].fileIndex, 1);
        }

        // The observer saw every frame once, in order, with the threshold of
        // the medium noise level.
        ASSERT_EQ(frames.size(), book.total / kFakeFrameDuration);
        EXPECT_EQ(frames.back().start, book.total - kFakeFrameDuration);
        EXPECT_EQ(frames.back().fileIndex, 1);
        EXPECT_EQ(frames.front().threshold, 50u);
        // This index lies ten frames into the 2 s quiet stretch that follows the first 70 s of
        // loud audio.
        EXPECT_EQ(frames[70'000 / kFakeFrameMs + 10].level, kQuiet);
    }
}

TEST(TrackReportTest, SummaryCountsCutsAndNamesTracksThatFoundNoPause)
{
    auto track = [](double seconds, int kind) {
        TTrackReport t;
        t.length = static_cast<std::uint64_t>(seconds * kSecond);
        t.cutKind = kind;
        return t;
    };
    struct TCase {
        const char* name;
        std::vector<TTrackReport> tracks;
        TCutPolicy policy;
        int inPauses;
        int atLength;
        int atChapters;
        std::vector<std::size_t> noPause;
        std::vector<std::size_t> longChapters;
    };
    // TCutPolicy is given as track length in seconds, pauses sought and chapters only. With pauses
    // sought, a track of any cut kind goes to noPause once it passes the length plus the larger of
    // half the length and five minutes: 600 s allows 900 s, 5 s allows 305 s, and 3600 s allows
    // 5400 s. With chapters only, tracks past that same limit go to longChapters instead, so the
    // 700 s track stays out.
    const std::vector<TCase> cases = {
        {"late pauses within half the length", {track(610, ECutPause), track(899, ECutPause), track(500, ECutEndOfInput)},
         {600, true, false}, 2, 0, 0, {}, {}},
        {"a pause found only after 15 min", {track(610, ECutPause), track(901, ECutPause), track(300, ECutEndOfInput)},
         {600, true, false}, 2, 0, 0, {1}, {}},
        {"a whole book as one track", {track(3600, ECutEndOfInput)}, {600, true, false}, 0, 0, 0, {0}, {}},
        {"short tracks: five minutes of margin", {track(305, ECutPause), track(306, ECutPause), track(20, ECutEndOfInput)},
         {5, true, false}, 2, 0, 0, {1}, {}},
        {"long tracks: half the length", {track(5399, ECutPause), track(5401, ECutEndOfInput)}, {3600, true, false}, 1,
         0, 0, {1}, {}},
        {"cut by time is never late", {track(601, ECutTrackLength), track(2000, ECutEndOfInput)}, {600, false, false},
         0, 1, 0, {}, {}},
        // Chapters longer than the track length, with only the marks
        // cutting: no pause was missed, the long ones are named apart.
        {"chapter marks of every origin cutting alone",
         {track(3000, ECutChapter), track(2000, ECutCueMark), track(700, ECutFoundMark), track(2500, ECutHandMark),
          track(100, ECutEndOfInput)},
         {600, false, true}, 0, 0, 4, {}, {0, 1, 3}},
        // Long chapters cut in pauses too: a chapter that ran on without a
        // pause is one, whatever cut ends it.
        {"long chapters cut in pauses", {track(610, ECutPause), track(2000, ECutChapter), track(100, ECutEndOfInput)},
         {600, true, false}, 1, 0, 1, {1}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCutSummary s = SummarizeCuts(c.tracks, c.policy);
        EXPECT_EQ(s.tracks, static_cast<int>(c.tracks.size()));
        EXPECT_EQ(s.cutsInPauses, c.inPauses);
        EXPECT_EQ(s.cutsAtTrackLength, c.atLength);
        EXPECT_EQ(s.cutsAtChapters, c.atChapters);
        EXPECT_EQ(s.noPause, c.noPause);
        EXPECT_EQ(s.longChapters, c.longChapters);
    }
    // shortest and longest cover every track whatever its cut kind; with no tracks, shortest is 0.
    const TCutSummary s = SummarizeCuts({track(610, ECutPause), track(90, ECutEndOfInput), track(700, ECutPause)},
                                        TCutPolicy{600, true, false});
    EXPECT_EQ(s.shortest, 90 * kSecond);
    EXPECT_EQ(s.longest, 700 * kSecond);
    EXPECT_EQ(SummarizeCuts({}, TCutPolicy{}).shortest, 0u);
}

TEST(TrackReportTest, ChapterMarksCutAloneSeekNoPause)
{
    struct TCase {
        const char* name;
        bool atChapters;
        bool longChapters;
        std::uint32_t minimumSilenceMs;
        bool pausesSought;
        bool chaptersOnly;
    };
    // Pauses are sought when a minimum silence is set, unless chapter marks cut alone;
    // chaptersOnly holds only when splitting at chapters without splitting long chapters.
    const std::vector<TCase> cases = {
        {"pauses", false, false, 1400, true, false},
        {"by time", false, false, 0, false, false},
        {"chapter marks alone", true, false, 1400, false, true},
        {"long chapters in pauses", true, true, 1400, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSplitRunSettings settings;
        settings.splitAtChapters = c.atChapters;
        settings.splitLongChapters = c.longChapters;
        settings.minimumSilenceMs = c.minimumSilenceMs;
        const TCutPolicy policy = CutPolicyOf(settings);
        EXPECT_EQ(policy.pausesSought, c.pausesSought);
        EXPECT_EQ(policy.chaptersOnly, c.chaptersOnly);
        // The track length passes through from the default settings unchanged.
        EXPECT_EQ(policy.trackLengthSeconds, settings.trackLengthSeconds);
    }
}

TEST(TrackReportTest, FormatsTimesToTheSecond)
{
    // Times are cut down, not rounded, so one tick short of a minute prints 0:59; hours appear
    // only from 3600 s, and minutes are then padded to two digits.
    EXPECT_EQ(FormatTrackTime(0), L"0:00");
    EXPECT_EQ(FormatTrackTime(59 * kSecond + kSecond - 1), L"0:59");
    EXPECT_EQ(FormatTrackTime(605 * kSecond), L"10:05");
    EXPECT_EQ(FormatTrackTime(3723 * kSecond), L"1:02:03");
}
