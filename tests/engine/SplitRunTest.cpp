/*
 * Tests the split run: first the plain helpers that derive names, delays and progress fractions,
 * then the checks made before a run starts, then whole runs driven through CRunRig. A run gets a
 * one-thread CThreadPool and a dispatcher that only posts into a CWorkQueue; the test thread
 * drains that queue, so every event callback runs on the test thread and may fill the rig's
 * vectors directly. Start must report ERunCheckOk before RunToEnd drains the queue, and each run
 * is scoped so it is destroyed before its results are checked, except where destruction itself is
 * tested. Sources are either scripted fake decoders, told apart by their file size, or the real
 * speech fixtures.
 */
#include "engine/SplitRun.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "FakeDecoder.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/ThreadPool.h"
#include "engine/WorkQueue.h"

namespace fs = std::filesystem;

TEST(SplitRunTest, DerivesTheRunsValues)
{
    // Each character forbidden in Windows file names becomes one space, one for one ("a*b" gives
    // "a b"); non-ASCII letters and the en dash pass through unchanged.
    EXPECT_EQ(SanitizeTrackPrefix(L"a*b?c\\d/e:f\"g<h>i|j"), L"a b c d e f g h i j");
    EXPECT_EQ(SanitizeTrackPrefix(L"Kapitel – Überfahrt"), L"Kapitel – Überfahrt");

    struct TPlaylistName {
        const wchar_t* prefix;
        const wchar_t* album;
        const wchar_t* expected;
    };
    // The prefix wins when present; with an empty one the album is used, with forbidden characters
    // made spaces (the colon in "Die Reise: Teil 1" leaves two spaces in a row) and a leading dot
    // dropped. Blank or empty prefix and album both fall back to "Playlist".
    for (const TPlaylistName& p : std::vector<TPlaylistName>{{L"Track", L"Book", L"Track"},
                                                             {L"", L"Die Reise: Teil 1", L"Die Reise  Teil 1"},
                                                             {L"", L"", L"Playlist"},
                                                             {L"  ", L" ", L"Playlist"},
                                                             {L"", L".hidden", L"hidden"}}) {
        SCOPED_TRACE(p.expected);
        EXPECT_EQ(PlaylistBaseName(p.prefix, p.album), p.expected);
    }

    // The rows show the rule expected of ComputeSplitDelay: 15 % of the track length, in
    // milliseconds (60 s gives 9,000, 5 s gives 750), capped at 30,000 (600 s would give 90,000),
    // and 0 whenever the minimum silence is 0.
    struct TDelay {
        std::uint32_t seconds;
        std::uint32_t minimumSilence;
        std::uint32_t expected;
    };
    // 199 x 0.15 x 1000 is 29,849.99... in doubles, truncated.
    for (const TDelay& d : std::vector<TDelay>{{600, 1400, 30'000}, {60, 1400, 9'000}, {5, 2500, 750},
                                               {600, 0, 0}, {200, 800, 30'000}, {199, 800, 29'849}}) {
        SCOPED_TRACE(d.seconds);
        EXPECT_EQ(ComputeSplitDelay(d.seconds, d.minimumSilence), d.expected);
    }

    // Sizes become cumulative boundaries: 30 MB and 10 MB give 0, 0.75 and 1. ComputeRunPercent
    // places a file's own percent inside its span: file 1 at 50 % is 0.75 + 0.5 × 0.25 = 0.875,
    // reported as 87, so the result is truncated, not rounded.
    const std::vector<double> f = ComputeFileFractions({30'000'000, 10'000'000});
    EXPECT_EQ(f, (std::vector<double>{0.0, 0.75, 1.0}));
    EXPECT_EQ(ComputeRunPercent(f, 1, 50), 87);
    EXPECT_EQ(ComputeRunPercent(f, 0, 100), 75);
    EXPECT_EQ(ComputeRunPercent(f, 1, 100), 100);
    // Sizes that sum to zero are shared out evenly, 0, 0.5 and 1, so the last file still ends at
    // 100 rather than dividing by zero.
    EXPECT_EQ(ComputeFileFractions({0, 0}), (std::vector<double>{0.0, 0.5, 1.0}));
    EXPECT_EQ(ComputeRunPercent(ComputeFileFractions({0, 0}), 1, 100), 100);

    // The message ids are pinned as they stand; a status outside the named ones, such as 12, gets
    // 77.
    EXPECT_EQ(MessageIdOfTaskStatus(ETaskOk), 43);
    EXPECT_EQ(MessageIdOfTaskStatus(ETaskCancelled), 44);
    EXPECT_EQ(MessageIdOfTaskStatus(ETaskDecoderError), 71);
    EXPECT_EQ(MessageIdOfTaskStatus(ETaskWriteError), 73);
    EXPECT_EQ(MessageIdOfTaskStatus(ETaskSilenceDetectionFailed), 78);
    EXPECT_EQ(MessageIdOfTaskStatus(12), 77);

    // Both slash and backslash count as separators, so a POSIX path and a Windows path both give
    // their last part, and a bare name comes back whole.
    EXPECT_EQ(FileNameOfPath(L"/a/b/Track 001.mp3"), L"Track 001.mp3");
    EXPECT_EQ(FileNameOfPath(L"C:\\x\\y.mp3"), L"y.mp3");
    EXPECT_EQ(FileNameOfPath(L"y.mp3"), L"y.mp3");
}

TEST(SplitRunTest, ChecksBeforeTheRun)
{
    CTempDir dir;
    const std::wstring base = WideFromPath(dir.Path()) + L"/";
    std::ofstream(dir.Path() / "a.mp3") << "data";
    // A directory and a FIFO, both named like MP3 files: opening a FIFO for reading blocks until a
    // writer appears, so the check has to turn it away by file type before any read.
    fs::create_directory(dir.Path() / "folder.mp3");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.mp3").c_str(), 0600), 0);
    struct TCase {
        const char* name;
        std::wstring destination;
        std::vector<std::wstring> sources;
        int result;
        int messageId;
        std::wstring path;
    };
    // Each row gives the result, the message id and the path the check names; with several sources
    // the first failing one in list order is named. A file listed twice still passes here, since
    // repeats are looked for separately by FindRepeatedSource.
    const std::vector<TCase> cases = {
        {"no files", base, {}, ERunNoFiles, 0, L""},
        {"destination missing", base + L"gone", {base + L"a.mp3"}, ERunDestinationNotFound, 69, base + L"gone"},
        {"destination is a file", base + L"a.mp3", {base + L"a.mp3"}, ERunDestinationNotFound, 69, base + L"a.mp3"},
        {"second file missing", base, {base + L"a.mp3", base + L"b.mp3"}, ERunFileNotFound, 67, base + L"b.mp3"},
        {"a directory is no file to split", base, {base + L"a.mp3", base + L"folder.mp3"}, ERunFileNotRegular, 230,
         base + L"folder.mp3"},
        {"a pipe would block the run", base, {base + L"pipe.mp3"}, ERunFileNotRegular, 230, base + L"pipe.mp3"},
        {"all well", base, {base + L"a.mp3", base + L"a.mp3"}, ERunCheckOk, 0, L""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSplitRunSettings settings;
        settings.destinationDir = c.destination;
        settings.sourcePaths = c.sources;
        const TRunCheck check = CheckSplitRun(settings);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.messageId, c.messageId);
        EXPECT_EQ(check.path, c.path);
        // Only a passing check carries fractions; the two sources are the same file, so they get
        // equal halves.
        if (c.result == ERunCheckOk) {
            EXPECT_EQ(check.fractions, (std::vector<double>{0.0, 0.5, 1.0}));
        }
    }
    // A control character in the prefix would break the playlist's lines.
    for (const std::wstring prefix : {L"Track\n1", L"a\tb", L"x\u0085"}) {
        TSplitRunSettings settings;
        settings.destinationDir = base;
        settings.sourcePaths = {base + L"a.mp3"};
        settings.trackPrefix = prefix;
        EXPECT_EQ(CheckSplitRun(settings).result, ERunBadPrefix);
    }

    // A file listed twice, also under another spelling; tracks left by an
    // earlier run, found in natural order.
    fs::create_symlink(dir.Path() / "a.mp3", dir.Path() / "link.mp3");
    // Repeats are found by the file, not the string: "./a.mp3" matches "a.mp3", and a symlink
    // matches its target. The later entry of the pair is returned, so with the link listed first
    // the plain path comes back.
    EXPECT_EQ(FindRepeatedSource({base + L"a.mp3", base + L"b.mp3"}), L"");
    EXPECT_EQ(FindRepeatedSource({base + L"a.mp3", base + L"b.mp3", base + L"./a.mp3"}), base + L"./a.mp3");
    EXPECT_EQ(FindRepeatedSource({base + L"link.mp3", base + L"a.mp3"}), base + L"a.mp3");
    // Only "<prefix> <number>.mp3" counts: "Track x" and "Tracks 1" do not match. Of several
    // matches the first in natural order is returned, so "Track 9" comes before "Track 10"; an
    // empty prefix matches a bare number such as "7.mp3".
    EXPECT_EQ(FindExistingTrack(base, L"Track"), L"");
    for (const char* name : {"Track 10.mp3", "Track 9.mp3", "Track x.mp3", "Tracks 1.mp3", "7.mp3"}) {
        std::ofstream(dir.Path() / name) << "old";
    }
    EXPECT_EQ(FindExistingTrack(base, L"Track"), base + L"Track 9.mp3");
    EXPECT_EQ(FindExistingTrack(base, L""), base + L"7.mp3");
    EXPECT_EQ(FindExistingTrack(base, L"Kapitel"), L"");
    // A directory holding only an empty subdirectory counts as empty; a single hidden file is
    // enough to make it hold files.
    EXPECT_TRUE(DirectoryHoldsFiles(base));
    fs::create_directory(dir.Path() / "empty");
    fs::create_directory(dir.Path() / "empty" / "sub");
    EXPECT_FALSE(DirectoryHoldsFiles(base + L"empty"));
    std::ofstream(dir.Path() / "empty" / ".hidden") << "x";
    EXPECT_TRUE(DirectoryHoldsFiles(base + L"empty"));
}

namespace {

// A run over scripted files, driven the way a front end drives it: the
// worker posts, this thread runs the events.
class CRunRig {
public:
    // Each script gets a source file of 'S' bytes whose length FakeSourceSize derives from the
    // script; the factory, which sees only a stream, recovers the script by that length, so
    // scripts in one rig must differ in size.
    explicit CRunRig(std::vector<CFakeScript> scripts) : scripts(std::move(scripts))
    {
        SetLogEcho(false);
        for (std::size_t i = 0; i < this->scripts.size(); ++i) {
            const fs::path path = dir.Path() / ("part " + std::to_string(i + 1) + ".mp3");
            std::ofstream(path, std::ios::binary) << std::string(FakeSourceSize(this->scripts[i], false), 'S');
            settings.sourcePaths.push_back(WideFromPath(path));
        }
        fs::create_directory(dir.Path() / "out");
        settings.destinationDir = WideFromPath(dir.Path() / "out");
        settings.trackLengthSeconds = 60;
        // A minimum silence of 0 cuts by time alone, so with 60-s tracks the track count follows
        // from the audio lengths.
        settings.minimumSilenceMs = 0;
        // Each file gets its own script, told apart by the file's name.
        auto shared = std::make_shared<std::vector<CFakeScript>>(this->scripts);
        // The factory holds the scripts through a shared_ptr, keeping its own copy alive however
        // long the settings that carry it live.
        settings.decoderFactory = [shared](std::istream& in) -> std::unique_ptr<IMp3Decoder> {
            // The fake ignores the bytes; the size of the source tells the file.
            in.seekg(0, std::ios::end);
            const auto size = static_cast<std::uint64_t>(in.tellg());
            for (const CFakeScript& s : *shared) {
                if (FakeSourceSize(s, false) == size) {
                    return std::make_unique<CFakeDecoder>(s, false);
                }
            }
            // A stream of an unknown size gets an empty script.
            return std::make_unique<CFakeDecoder>(CFakeScript(), false);
        };
        // The handlers only record; they run on the test thread when RunToEnd drains the queue, so
        // the vectors need no lock.
        events.fileStarted = [this](int index, const std::wstring& name, int percent) {
            started.push_back(index);
            startedNames.push_back(name);
            startPercents.push_back(percent);
        };
        events.progress = [this](int percent) { percents.push_back(percent); };
        events.trackWritten = [this](const std::wstring&, const std::wstring& name) { tracks.push_back(name); };
        events.finished = [this](const TSplitRunResult& r) {
            result = r;
            ++finishedCount;
        };
    }

    // Runs until the run has finished (or the queue stays empty for long).
    void RunToEnd(CSplitRun& run)
    {
        // Each RunOne waits up to 100 ms, and idle resets whenever an event ran, so the loop gives
        // up only after 100 empty waits in a row, about 10 s without any event, not after 10 s in
        // total.
        for (int idle = 0; finishedCount == 0 && idle < 100;) {
            idle = queue.RunOne(std::chrono::milliseconds(100)) ? 0 : idle + 1;
        }
        ASSERT_EQ(finishedCount, 1);
        // Once the finished event has come, the run must no longer report itself running.
        ASSERT_FALSE(run.IsRunning());
    }

    CSplitRun::TDispatcher Dispatcher()
    {
        // Posting only queues the work; nothing runs until the test thread calls RunOne, which
        // keeps the events in posting order and on one thread.
        return [this](std::function<void()> work) { queue.Post(std::move(work)); };
    }

    std::vector<CFakeScript> scripts;
    CTempDir dir;
    TSplitRunSettings settings;
    TSplitRunEvents events;
    CWorkQueue queue;
    std::vector<int> started;
    std::vector<std::wstring> startedNames;
    std::vector<int> startPercents;
    std::vector<int> percents;
    std::vector<std::wstring> tracks;
    TSplitRunResult result;
    // Counts finished events; RunToEnd demands exactly one.
    int finishedCount = 0;
};

std::string ReadText(const fs::path& path)
{
    // Binary mode, so the bytes compared are exactly the ones written.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(SplitRunTest, ChainsTheFilesWithTheNextTrackNumber)
{
    struct TCase {
        const char* name;
        bool merge;
        std::vector<std::wstring> tracks;
    };
    // 40 s, 70 s and 30 s of audio.
    const std::vector<TCase> cases = {
        {"merged: tracks run on across files", true, {L"Track 001.mp3", L"Track 002.mp3", L"Track 003.mp3"}},
        {"separate: each file ends its own track",
         false,
         {L"Track 001.mp3", L"Track 002.mp3", L"Track 003.mp3", L"Track 004.mp3"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 40 s, 70 s and 30 s with 60-s tracks: merged, the 140 s run on as 60 + 60 + 20, three
        // tracks; separate, file 1 gives one of 40 s, file 2 one of 60 s and one of 10 s, file 3
        // one of 30 s, four tracks.
        CRunRig rig({CFakeScript().Audio(40'000, kLoud), CFakeScript().Audio(70'000, kLoud),
                     CFakeScript().Audio(30'000, kLoud)});
        rig.settings.mergeBeforeSplit = c.merge;
        rig.settings.createPlaylist = true;
        rig.settings.trackPrefix = L"Track";
        CThreadPool pool(1);
        {
            CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
            ASSERT_EQ(run.Start().result, ERunCheckOk);
            EXPECT_TRUE(run.IsRunning());
            rig.RunToEnd(run);
        }
        EXPECT_EQ(rig.result.status, ETaskOk);
        EXPECT_EQ(rig.result.messageId, 43);
        // fileIndex is the last file the run reached, the third of three.
        EXPECT_EQ(rig.result.fileIndex, 2);
        EXPECT_EQ(rig.result.tracksWritten, static_cast<int>(c.tracks.size()));
        // The next number is one past the last track written, so a later run can carry on the
        // numbering.
        EXPECT_EQ(rig.result.nextTrackNumber, static_cast<int>(c.tracks.size()) + 1);
        EXPECT_EQ(rig.started, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(rig.startedNames[1], L"part 2.mp3");
        EXPECT_EQ(rig.tracks, c.tracks);
        EXPECT_TRUE(std::is_sorted(rig.percents.begin(), rig.percents.end()));
        EXPECT_LE(rig.percents.back(), 100);
        std::string playlist;
        for (const std::wstring& t : c.tracks) {
            playlist += ToUtf8(t) + "\n";
        }
        // The playlist is named after the prefix and lists each track in writing order, one UTF-8
        // name per line, each ended by "\n".
        EXPECT_EQ(ReadText(rig.dir.Path() / "out" / "Track.m3u"), playlist);
        // The whole book, frame for frame.
        std::uintmax_t bytes = 0;
        for (const std::wstring& t : c.tracks) {
            bytes += fs::file_size(rig.dir.Path() / "out" / PathFromWide(t));
        }
        // The tracks' sizes add up to the three sources' frames, so no frame is lost or repeated
        // at a cut or at a join between files.
        EXPECT_EQ(bytes, (1532u + 2680u + 1149u) * 8u);
    }
}

// With the even loudness each file is measured before its split, and the
// bar moves through the measure: the measure is told with the file's name
// and fills the first part of the file's share, the split the rest.
TEST(SplitRunTest, EvenLoudnessTellsTheMeasureAsTheFilesFirstPart)
{
    // A rig without scripts writes no fake files; the factory is cleared and the sources are the
    // real speech fixtures.
    CRunRig rig({});
    rig.settings.decoderFactory = nullptr;
    for (const char* name : {"speech1.mp3", "speech2.mp3"}) {
        rig.settings.sourcePaths.push_back(WideFromPath(fs::path(KORVANE_TEST_DATA_DIR) / name));
    }
    rig.settings.evenLoudness = true;
    struct TMeasuring {
        int file;
        std::wstring name;
        int percent;
    };
    std::vector<TMeasuring> measuring;
    rig.events.measuringLoudness = [&](int file, const std::wstring& name, int percent) {
        measuring.push_back({file, name, percent});
    };
    std::vector<int> measured;
    rig.events.loudness = [&](int file, const TSourceLoudness& found) {
        EXPECT_TRUE(found.measured);
        measured.push_back(file);
    };
    CThreadPool pool(1);
    {
        CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
        ASSERT_EQ(run.Start().result, ERunCheckOk);
        rig.RunToEnd(run);
    }
    EXPECT_EQ(rig.result.status, ETaskOk);
    EXPECT_EQ(measured, (std::vector<int>{0, 1}));
    // The measures' percents go through `progress` too: the split's follow
    // them without a step back.
    EXPECT_TRUE(std::is_sorted(rig.percents.begin(), rig.percents.end()));
    // Two files of the same length: each half of the run, its first 60 %
    // the measure (30 % of the run).
    for (int file : {0, 1}) {
        SCOPED_TRACE(file);
        std::vector<int> percents;
        for (const TMeasuring& m : measuring) {
            if (m.file == file) {
                EXPECT_EQ(m.name, file == 0 ? L"speech1.mp3" : L"speech2.mp3");
                percents.push_back(m.percent);
            }
        }
        ASSERT_GE(percents.size(), 10u) << "the bar moves while the file is measured";
        // Two files of equal length give each half of the run, and 60 % of a half is 30 points:
        // file 0's measure runs from 0 to 30 and file 1's from 50 to 80. The last notice may come
        // a little before the measure's end, hence 28 to 30.
        EXPECT_EQ(percents.front(), 50 * file);
        EXPECT_GE(percents.back(), 50 * file + 28);
        EXPECT_LE(percents.back(), 50 * file + 30);
    }
}

// A measure made earlier (the file list's) stands for a file that has kept
// its size and modification time: the even loudness gives the file its gain
// without measuring again. A file changed since is measured anew.
TEST(SplitRunTest, EvenLoudnessTakesAnEarlierMeasureOfAnUnchangedFile)
{
    const struct {
        const char* name;
        std::int64_t stampOffsetNs;  // of the modification time
        bool taken;
    } cases[] = {{"unchanged", 0, true}, {"changed since", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunRig rig({});
        rig.settings.decoderFactory = nullptr;
        const std::wstring source = WideFromPath(fs::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3");
        rig.settings.sourcePaths = {source};
        rig.settings.evenLoudness = true;
        TKnownLoudness known;
        ASSERT_TRUE(ReadFileStamp(source, known.stamp));
        // A single nanosecond's difference in the modification time is enough for the file to
        // count as changed, so the stamp has to match exactly.
        known.stamp.modifiedNs += c.stampOffsetNs;
        known.loudness.integratedLufs = -30.1;  // 12 dB (8 steps) below the target
        // A low peak, so the eight steps up are not held back by the peaks.
        known.loudness.peak = known.loudness.peakBound = 0.1;
        rig.settings.knownLoudness[source] = known;
        int measures = 0;
        rig.events.measuringLoudness = [&](int, const std::wstring&, int) { ++measures; };
        std::vector<TSourceLoudness> found;
        rig.events.loudness = [&](int, const TSourceLoudness& loudness) { found.push_back(loudness); };
        CThreadPool pool(1);
        {
            CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
            ASSERT_EQ(run.Start().result, ERunCheckOk);
            rig.RunToEnd(run);
        }
        ASSERT_EQ(found.size(), 1u);
        // Taken, the earlier measure comes back as it was, -30.1 LUFS and 8 steps, and no
        // measuring notice is sent; measured anew, the file's own values differ from both.
        EXPECT_EQ(found[0].lufs == -30.1, c.taken);
        EXPECT_EQ(found[0].gainSteps == 8, c.taken);
        EXPECT_EQ(measures == 0, c.taken);
    }
}

// Merged files cut at their chapter marks: the track that runs on into the
// next files is titled after the last mark its audio reached, not after a
// mark of the CUE sheet that lies past the end of the first file.
TEST(SplitRunTest, ATrackRunningOnIsTitledAfterAMarkItReached)
{
    // 40 s, 70 s and 30 s of audio; the first file's marks at 0 s and 100 s.
    CRunRig rig({CFakeScript().Audio(40'000, kLoud), CFakeScript().Audio(70'000, kLoud),
                 CFakeScript().Audio(30'000, kLoud)});
    // The second mark, at 01:40:00 or 100 s, lies past the end of the 40-s first file, so the 140
    // s of audio reach no cut and run on as a single track.
    std::ofstream(rig.dir.Path() / "part 1.cue", std::ios::binary)
        << "FILE \"part 1.mp3\" MP3\nTRACK 01 AUDIO\nTITLE Eins\nINDEX 01 00:00:00\n"
           "TRACK 02 AUDIO\nTITLE Hinter\nINDEX 01 01:40:00\n";
    rig.settings.splitAtChapters = true;
    rig.settings.trackPrefix = L"Track";
    rig.settings.tagOptions.createTags = true;
    rig.settings.tagOptions.version = 0;  // ID3v1.1 only
    rig.settings.tagOptions.title = L"Buch";
    CThreadPool pool(1);
    {
        CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
        ASSERT_EQ(run.Start().result, ERunCheckOk);
        rig.RunToEnd(run);
    }
    ASSERT_EQ(rig.result.status, ETaskOk);
    ASSERT_EQ(rig.tracks, (std::vector<std::wstring>{L"Track 001.mp3"}));
    // ID3v1.1: "TAG", then the 30-byte title.
    const std::string track = ReadText(rig.dir.Path() / "out" / "Track 001.mp3");
    ASSERT_GE(track.size(), 128u);
    // An ID3v1 tag is the last 128 bytes, "TAG" then a 30-byte title, so the title starts 125
    // bytes from the end. It holds the first mark's title with the number, not the tag title
    // "Buch" and not the unreached "Hinter".
    EXPECT_EQ(track.substr(track.size() - 125, 8), "Eins 001");
}

// A library is split with one set of options, each book by its own marks:
// with findChaptersWithoutMarks, a book with marks of its own is cut at
// them, and one without has its chapters found in the speech.
TEST(SplitRunTest, ChaptersAreFoundOnlyInABookWithoutMarks)
{
    const struct {
        const char* name;
        bool cueSheet;
        bool found;
    } cases[] = {{"marks of its own", true, false}, {"no marks", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunRig rig({});
        rig.settings.decoderFactory = nullptr;
        const fs::path book = rig.dir.Path() / "book.mp3";
        fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3", book);
        if (c.cueSheet) {
            // A sheet with two marks, at 0 s and at 5 s (CUE times are minutes, seconds and
            // frames).
            std::ofstream(rig.dir.Path() / "book.cue", std::ios::binary)
                << "FILE \"book.mp3\" MP3\nTRACK 01 AUDIO\nTITLE Eins\nINDEX 01 00:00:00\n"
                   "TRACK 02 AUDIO\nTITLE Zwei\nINDEX 01 00:05:00\n";
        }
        rig.settings.sourcePaths = {WideFromPath(book)};
        rig.settings.splitAtChapters = true;
        rig.settings.findChaptersWithoutMarks = true;
        rig.settings.recognizeHeadings = false;
        rig.settings.dryRun = true;
        int finding = 0;
        rig.events.findingChapters = [&](int, int) { ++finding; };
        CThreadPool pool(1);
        {
            CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
            ASSERT_EQ(run.Start().result, ERunCheckOk);
            rig.RunToEnd(run);
        }
        ASSERT_EQ(rig.result.status, ETaskOk);
        // The search notices come only for the book without a sheet; the book with marks is cut at
        // them without a search.
        EXPECT_EQ(finding > 0, c.found);
        if (c.cueSheet) {
            // The sheet's two marks give exactly two tracks, the second titled from its mark.
            ASSERT_EQ(rig.result.tracks.size(), 2u);
            EXPECT_EQ(rig.result.tracks[1].title, L"Zwei");
        }
    }
}

// A front end tells the search of each file and then its split: the end of
// a file's search is sent once, after its last search notice and before
// anything of its split, while the run's percent keeps rising.
TEST(SplitRunTest, TheEndOfEachFilesChapterSearchIsTold)
{
    CRunRig rig({});
    rig.settings.decoderFactory = nullptr;
    rig.settings.sourcePaths.clear();
    for (const char* name : {"speech1.mp3", "speech2.mp3"}) {
        const fs::path copy = rig.dir.Path() / name;
        fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / name, copy);
        rig.settings.sourcePaths.push_back(WideFromPath(copy));
    }
    rig.settings.findChapters = true;
    rig.settings.recognizeHeadings = false;
    rig.settings.splitLongChapters = true;
    rig.settings.trackLengthSeconds = 20;
    rig.settings.minimumSilenceMs = 1000;
    rig.settings.dryRun = true;
    // Each event as "<kind><file>": Started, Finding, Ended (chapters found),
    // Progress; a track as "T".
    std::vector<std::string> told;
    std::vector<int> percents;
    // Repeats in a row are recorded once, so a burst of the same notice stays a single entry.
    auto tell = [&](char kind, int file) {
        const std::string entry = kind + std::to_string(file);
        if (told.empty() || told.back() != entry) {
            told.push_back(entry);
        }
    };
    int file = 0;
    rig.events.fileStarted = [&](int index, const std::wstring&, int) {
        file = index;
        tell('S', index);
    };
    rig.events.findingChapters = [&](int index, int) { tell('F', index); };
    rig.events.chaptersFound = [&](int index, int percent) {
        tell('E', index);
        percents.push_back(percent);
    };
    rig.events.progress = [&](int percent) {
        tell('P', file);
        percents.push_back(percent);
    };
    // Tracks are recorded as "T0" whichever file they come from; only the first one's place
    // matters below.
    rig.events.track = [&](const TTrackReport&) { tell('T', 0); };
    CThreadPool pool(1);
    {
        CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
        ASSERT_EQ(run.Start().result, ERunCheckOk);
        rig.RunToEnd(run);
    }
    ASSERT_EQ(rig.result.status, ETaskOk);
    // Progress goes with every other notice; a track may come whenever the
    // split has begun.
    std::vector<std::string> kinds;
    for (const std::string& entry : told) {
        // Dropping progress and track entries and collapsing repeats once more leaves just the
        // start, search and end-of-search notices per file.
        if (entry[0] != 'P' && entry[0] != 'T' && (kinds.empty() || kinds.back() != entry)) {
            kinds.push_back(entry);
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"S0", "F0", "E0", "S1", "F1", "E1"}));
    const auto firstTrack = std::find(told.begin(), told.end(), "T0");
    ASSERT_NE(firstTrack, told.end());
    // The first track is told only after file 0's search has ended, so the split begins after its
    // search.
    EXPECT_LT(std::find(told.begin(), told.end(), "E0"), firstTrack);
    // The percents of the end-of-search notices and of progress together never step back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

TEST(SplitRunTest, AFileItCannotFinishFailsTheRun)
{
    // 150 s in three tracks of 60, 60 and 30 s, all of them tagged and
    // numbered "n/3" at the end of the run, with a playlist; something is put
    // in the way of one of the files the run writes.
    enum ETrap { ENone, EFolderAsPlaylist, ELinkAsTrack, EFileAsTrack };
    struct TCase {
        const char* name;
        ETrap trap;
        std::wstring failedName;  // empty: success
        std::wstring reason;
    };
    const std::vector<TCase> cases = {
        {"nothing in the way", ENone, L"", L""},
        {"a folder named like the playlist", EFolderAsPlaylist, L"Track.m3u", L"Is a directory"},
        {"a link put in place of a track", ELinkAsTrack, L"Track 001.mp3",
         L"another file was put in its place while it was written"},
        {"another file put in place of a track", EFileAsTrack, L"Track 001.mp3",
         L"another file was put in its place while it was written"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 150 s with 60-s tracks gives three tracks of 60, 60 and 30 s, tagged "n/3" only once the
        // run knows the total.
        CRunRig rig({CFakeScript().Audio(150'000, kLoud)});
        rig.settings.createPlaylist = true;
        rig.settings.tagOptions.createTags = true;
        rig.settings.tagOptions.version = 1;
        rig.settings.tagOptions.numberOfTotal = true;
        const fs::path out = rig.dir.Path() / "out";
        // A tagged file outside the destination, as a track of an earlier run.
        const fs::path victim = rig.dir.Path() / "victim.mp3";
        if (c.trap == EFolderAsPlaylist) {
            // A directory where the playlist should go; writing it fails with the system's "Is a
            // directory".
            fs::create_directory(out / "Track.m3u");
        }
        // Once track 1 is written, its bytes move to a file outside the destination and a symlink
        // to that file, or a plain copy of it, takes the track's place; the tagging at the end
        // must notice the change and not write through it.
        rig.events.trackWritten = [&](const std::wstring& path, const std::wstring& name) {
            rig.tracks.push_back(name);
            if (name != L"Track 001.mp3" || (c.trap != ELinkAsTrack && c.trap != EFileAsTrack)) {
                return;
            }
            fs::copy_file(PathFromWide(path), victim);
            fs::remove(PathFromWide(path));
            if (c.trap == ELinkAsTrack) {
                fs::create_symlink(victim, PathFromWide(path));
            } else {
                fs::copy_file(victim, PathFromWide(path));
            }
        };
        CThreadPool pool(1);
        {
            CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
            ASSERT_EQ(run.Start().result, ERunCheckOk);
            rig.RunToEnd(run);
        }
        ASSERT_EQ(rig.tracks.size(), 3u);
        // The total is looked for as the UTF-16LE bytes of "/3", the encoding the written tags are
        // searched in.
        const TBytes total = Utf16Le(u"/3");
        auto numbered = [&](const fs::path& path) {
            const TBytes bytes = ReadFileBytes(path);
            return std::search(bytes.begin(), bytes.end(), total.begin(), total.end()) != bytes.end();
        };
        if (c.failedName.empty()) {
            EXPECT_EQ(rig.result.status, ETaskOk);
            EXPECT_TRUE(rig.result.detail.empty());
        } else {
            EXPECT_EQ(rig.result.status, ETaskWriteError);
            EXPECT_EQ(rig.result.messageId, 73);
            // The detail is the failing file's full path, a colon and a space, then the reason.
            EXPECT_EQ(rig.result.detail, WideFromPath(out / PathFromWide(c.failedName)) + L": " + c.reason);
        }
        // Only the files the run wrote got their total.
        EXPECT_EQ(numbered(out / "Track 001.mp3"), c.trap != ELinkAsTrack && c.trap != EFileAsTrack);
        EXPECT_TRUE(numbered(out / "Track 002.mp3"));
        EXPECT_TRUE(numbered(out / "Track 003.mp3"));
        // The moved file exists only in the link and copy traps; it must stay without the total,
        // which the symlink would have let the tagging reach.
        if (fs::exists(victim)) {
            EXPECT_FALSE(numbered(victim));
        }
        // With the directory in its place the playlist is never written, and the directory is left
        // as it was.
        EXPECT_EQ(fs::is_regular_file(out / "Track.m3u"), c.trap != EFolderAsPlaylist);
    }
}

TEST(SplitRunTest, StopsAtTheFirstFileThatFails)
{
    // File 2 reports a read error after 5 s of audio; file 1's 70 s give tracks of 60 and 10 s,
    // and what file 2 decoded before the error is saved as a third.
    CRunRig rig({CFakeScript().Audio(70'000, kLoud), CFakeScript().Audio(5'000, kLoud).Result(EDecodeReadError),
                 CFakeScript().Audio(30'000, kLoud)});
    rig.settings.mergeBeforeSplit = false;
    CThreadPool pool(1);
    CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
    ASSERT_EQ(run.Start().result, ERunCheckOk);
    rig.RunToEnd(run);
    EXPECT_EQ(rig.result.status, ETaskReadError);
    EXPECT_EQ(rig.result.messageId, 72);
    EXPECT_EQ(rig.result.fileIndex, 1);
    // File 3 never starts once file 2 has failed.
    EXPECT_EQ(rig.started, (std::vector<int>{0, 1}));
    // What was written stays: two tracks of file 1, the saved part of file 2.
    EXPECT_EQ(rig.tracks.size(), 3u);
}

TEST(SplitRunTest, CancelStartsNoFurtherFile)
{
    CRunRig rig({CFakeScript().Audio(30'000, kLoud), CFakeScript().Audio(150'000, kLoud),
                 CFakeScript().Audio(30'000, kLoud)});
    CThreadPool pool(1);
    // Set after construction but before Start; the hook runs only when the queue is drained, so it
    // always finds the run.
    CSplitRun* current = nullptr;
    rig.events.trackWritten = [&](const std::wstring&, const std::wstring& name) {
        rig.tracks.push_back(name);
        // The first written track cancels the run; file 1 has begun by then, and file 2, which
        // would come next, never starts.
        current->Cancel();
    };
    CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
    current = &run;
    ASSERT_EQ(run.Start().result, ERunCheckOk);
    rig.RunToEnd(run);
    EXPECT_EQ(rig.result.status, ETaskCancelled);
    EXPECT_EQ(rig.result.messageId, 44);
    EXPECT_EQ(rig.started, (std::vector<int>{0, 1}));
}

TEST(SplitRunTest, MayBeDestroyedFromItsEndOrWhileRunning)
{
    {
        CRunRig rig({CFakeScript().Audio(70'000, kLoud)});
        CThreadPool pool(1);
        std::unique_ptr<CSplitRun> run;
        rig.events.finished = [&](const TSplitRunResult& r) {
            rig.result = r;
            ++rig.finishedCount;
            // The finished handler destroys the run from inside its own event; the test expects
            // this to work and to deliver no second finish.
            run.reset();
        };
        run = std::make_unique<CSplitRun>(rig.settings, pool, rig.Dispatcher(), rig.events);
        ASSERT_EQ(run->Start().result, ERunCheckOk);
        for (int idle = 0; rig.finishedCount == 0 && idle < 100;) {
            idle = rig.queue.RunOne(std::chrono::milliseconds(100)) ? 0 : idle + 1;
        }
        EXPECT_EQ(rig.finishedCount, 1);
        EXPECT_EQ(run, nullptr);
    }
    {
        // Destroyed right after the start: the worker is cancelled and
        // waited for; what it posts afterwards is dropped.
        CRunRig rig({CFakeScript().Audio(600'000, kLoud), CFakeScript().Audio(30'000, kLoud)});
        CThreadPool pool(1);
        {
            CSplitRun run(rig.settings, pool, rig.Dispatcher(), rig.events);
            ASSERT_EQ(run.Start().result, ERunCheckOk);
        }
        // Drains what was posted before the destruction; what the worker posted afterwards was
        // dropped, so no finish arrives and only file 0's start was told.
        while (rig.queue.RunOne(std::chrono::milliseconds(10))) {
        }
        EXPECT_EQ(rig.finishedCount, 0);
        EXPECT_EQ(rig.started, (std::vector<int>{0}));
    }
}
