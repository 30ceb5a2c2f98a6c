/*
 * Tests for the MP3 splitter, run through CSplitterRig with a fake decoder. Each test scripts the
 * input as loud or quiet stretches, bitrate indexes and decoder results, builds the same frames
 * with FakeFrames, and runs Split. Each written track is then compared byte for byte with the
 * joined frames plus the expected tags, Xing frame or silence. The tests cover cuts by time, at
 * pauses and at chapter marks, file names, tags, source files merged across runs, error statuses,
 * cancelling and write failures. They also cover dry runs, links and protected sources, and frames
 * written ahead of their cut; several check that rig.chunks is empty once a split ends.
 */
#include "engine/Mp3FileSplitter.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeDecoder.h"
#include "SplitterRig.h"
#include "TestSupport.h"
#include "base/Utf8.h"
#include "detection/AudioProcessor.h"
#include "engine/Id3TagWriter.h"
#include "engine/SilentFrame.h"
#include "engine/XingHeaderWriter.h"

namespace fs = std::filesystem;

namespace {

// Frames per track when cutting 60 s tracks by time: the cut follows the
// frame that takes the track past 60,000 ms (2297 x 26.1224 ms).
constexpr std::size_t kTimeTrackFrames = 2297;
// 65 s of signal, 2 s of pause, then signal: frames of each part.
constexpr std::size_t kBeforePause = 2489;
constexpr std::size_t kPauseFrames = 77;

// Reads a written track back by its wide path.
TBytes FileBytes(const std::wstring& path)
{
    return ReadFileBytes(PathFromWide(path));
}

// The file name alone, so tests can check names without the rig's directory.
std::wstring Name(const std::wstring& path)
{
    return WideFromPath(PathFromWide(path).filename());
}

} // namespace

TEST(Mp3FileSplitterTest, CutsByTimeAndCopiesEveryFrameOnce)
{
    // 60-second tracks and a minimum silence of 0 ms, so only time cuts happen.
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    run.script.Audio(150'000, kLoud);
    const auto frames = FakeFrames(run.script, false);
    // 150,000 ms at 26.1224 ms a frame are 5742.2, rounded up to 5743 frames, so the tracks hold
    // 2297, 2297 and 1149 frames.
    ASSERT_EQ(frames.size(), 5743u);

    const TSplitterOutcome out = rig.Split(run);

    EXPECT_EQ(out.finalCount, 1);
    EXPECT_EQ(out.final.code, ESplitOk);
    EXPECT_EQ(out.final.percent, 100);
    // The final status carries the number the next track would take: three tracks numbered from 1
    // leave 4.
    EXPECT_EQ(out.final.trackNumber, 4);
    ASSERT_EQ(out.written.size(), 3u);
    EXPECT_EQ(Name(out.written[0]), L"Track 001.mp3");
    EXPECT_EQ(Name(out.written[2]), L"Track 003.mp3");
    EXPECT_EQ(FileBytes(out.written[0]), JoinFrames(frames, 0, kTimeTrackFrames));
    EXPECT_EQ(FileBytes(out.written[1]), JoinFrames(frames, kTimeTrackFrames, 2 * kTimeTrackFrames));
    EXPECT_EQ(FileBytes(out.written[2]), JoinFrames(frames, 2 * kTimeTrackFrames, frames.size()));
    EXPECT_TRUE(rig.chunks.IsEmpty());
    // Progress: once per whole percent, rising, never the final 100.
    ASSERT_FALSE(out.progress.empty());
    // With <= as the comparator, is_sorted fails on two equal neighbours, so each report must
    // raise the percent.
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end(),
                               [](const TStatus& a, const TStatus& b) { return a.percent <= b.percent; }));
    EXPECT_LE(out.progress.size(), 100u);
    EXPECT_FALSE(out.Logged(L"Track was not split"));
}

TEST(Mp3FileSplitterTest, CutsInTheMiddleOfAPause)
{
    struct TCase {
        const char* name;
        std::uint32_t afterPauseMs;
        std::uint32_t splitDelay;
        std::size_t tracks;
    };
    // With a 30 s tail, both the immediate and the 9 s delayed cut fall in the pause and make two
    // tracks.
    const std::vector<TCase> cases = {
        {"cut at once", 30'000, 0, 2},
        {"delayed cut, made", 30'000, 9'000, 2},
        // A pause found less than the delay before the end is not used: the
        // remainder joins the track before it.
        {"delayed cut, file ends first", 5'000, 9'000, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A minimum silence of 1000 ms, so the 2 s quiet stretch counts as a pause.
        CSplitterRig rig(60, 1000);
        TSplitterRun run;
        run.script.Audio(65'000, kLoud).Audio(2'000, kQuiet).Audio(c.afterPauseMs, kLoud);
        run.splitDelay = c.splitDelay;
        const auto frames = FakeFrames(run.script, false);

        const TSplitterOutcome out = rig.Split(run);

        EXPECT_EQ(out.final.code, ESplitOk);
        ASSERT_EQ(out.written.size(), c.tracks);
        const TBytes first = FileBytes(out.written[0]);
        if (c.tracks == 1) {
            EXPECT_EQ(first, JoinFrames(frames, 0, frames.size()));
            EXPECT_TRUE(out.Logged(L"WARN: Mp3FileSplitter: Track was not split"));
            continue;
        }
        // The pause's 77 frames add up to 2002 ms; the cut follows the
        // frame that reaches half of it.
        const std::size_t cut = first.size() / 8;
        // The detector counts 26 ms a frame. Half the pause is 1001 ms; 38 frames reach 988 ms and
        // 39 reach 1014 ms, so the cut follows pause frame 39.
        EXPECT_EQ(cut, kBeforePause + 39);
        EXPECT_EQ(first, JoinFrames(frames, 0, cut));
        EXPECT_EQ(FileBytes(out.written[1]), JoinFrames(frames, cut, frames.size()));
    }
}

TEST(Mp3FileSplitterTest, ShowsTheDetectorEveryFrameOnce)
{
    // Counts the calls, and passes them on to a threshold detector.
    class CCountingDetector : public CAudioProcessor {
    public:
        // Each frame's level reaches ObserveLevel; the count records that, and the base class
        // still decides the cuts.
        void ObserveLevel(std::uint32_t duration, std::uint32_t level) override
        {
            ++observed;
            CAudioProcessor::ObserveLevel(duration, level);
        }
        int observed = 0;
    };
    CSplitterRig rig(60, 1000);
    // Set up to match the rig's own detector: 60 s tracks, 1 s minimum silence, threshold 50 and
    // the cut halfway into the pause.
    auto counting = std::make_shared<CCountingDetector>();
    counting->SetTrackLength(60'000);
    counting->SetMinimumSilenceDuration(1000);
    counting->SetSilenceThreshold(50);
    counting->SetSplitPosition(0.5f);
    rig.detector = counting;
    TSplitterRun run;
    run.script.Audio(65'000, kLoud).Audio(2'000, kQuiet).Audio(30'000, kLoud);
    // An invalid item after the audio, which must not add to the count.
    run.script.Result(EDecodeInvalidFrame);

    const TSplitterOutcome out = rig.Split(run);

    ASSERT_EQ(out.written.size(), 2u);
    // Not again for the frames handed back after the cut.
    EXPECT_EQ(counting->observed, static_cast<int>(run.script.AudioFrames()));
}

TEST(Mp3FileSplitterTest, NamesTracksFromPrefixAndNumber)
{
    struct TCase {
        const char* name;
        std::wstring prefix;
        int digits;
        unsigned firstTrack;
        std::wstring expected;
    };
    // The digits set the zero padding, and a number wider than them is written in full. The prefix
    // is joined by one space, or left out entirely when empty.
    const std::vector<TCase> cases = {
        {"prefix, three digits", L"Track", 3, 3, L"Track 003.mp3"},
        {"empty prefix", L"", 3, 3, L"003.mp3"},
        {"no leading zeros", L"Track", 1, 12, L"Track 12.mp3"},
        {"four digits, non-ASCII prefix", L"Kapitel – Überfahrt", 4, 7, L"Kapitel – Überfahrt 0007.mp3"},
        {"number wider than the digits", L"Дорога", 2, 123, L"Дорога 123.mp3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRig rig(60, 0);
        TSplitterRun run;
        run.script.Audio(10'000, kLoud);
        run.prefix = c.prefix;
        run.tags.trackNumberDigits = c.digits;
        run.firstTrack = c.firstTrack;

        const TSplitterOutcome out = rig.Split(run);

        ASSERT_EQ(out.written.size(), 1u);
        EXPECT_EQ(out.written[0], rig.DirW() + c.expected);
        EXPECT_TRUE(fs::exists(PathFromWide(out.written[0])));
        // One track written from firstTrack leaves the next number one higher.
        EXPECT_EQ(out.final.trackNumber, static_cast<int>(c.firstTrack) + 1);
    }
}

TEST(Mp3FileSplitterTest, WritesTagsAroundTheFrames)
{
    const std::wstring title40 = L"Kapitel 3 – Überfahrt nach Дорога, Teil 1"; // 41 characters
    ASSERT_EQ(title40.size(), 41u);
    struct TCase {
        const char* name;
        int version;
        std::wstring title;
        int position;
        std::wstring titleV2;
        std::wstring titleV1;
    };
    // Version 2 writes both tags, 1 only ID3v2 and 0 only ID3v1; position 1 puts the three-digit
    // number last, 0 first. The ID3v1 title keeps 26 characters of the title, so that with the
    // number and its space it fills exactly 30.
    const std::vector<TCase> cases = {
        {"both, number last", 2, title40, 1, title40 + L" 007", title40.substr(0, 26) + L" 007"},
        {"both, number first", 2, title40, 0, L"007 " + title40, L"007 " + title40.substr(0, 26)},
        {"both, empty title", 2, L"", 1, L"007", L"007"},
        {"ID3v2 only", 1, L"Book", 1, L"Book 007", L""},
        {"ID3v1 only", 0, L"Book", 1, L"", L"Book 007"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRig rig(60, 0);
        TSplitterRun run;
        run.script.Audio(5'000, kLoud);
        run.firstTrack = 7;
        run.tags.createTags = true;
        run.tags.version = c.version;
        run.tags.title = c.title;
        run.tags.trackNumberPosition = c.position;
        run.tags.artist = L"Autorin";
        run.tags.album = L"Album";
        run.tags.genre = L"Speech";
        run.tags.comment = L"Kommentar";
        const auto frames = FakeFrames(run.script, false);

        const TSplitterOutcome out = rig.Split(run);

        std::ostringstream expected;
        if (c.version != 0) {
            // The ID3v2 track frame holds the plain "7", while the title carries "007".
            WriteId3v23Tag(expected, c.titleV2, L"Autorin", L"Album", L"Speech", L"Kommentar", L"7");
        }
        const TBytes audio = JoinFrames(frames, 0, frames.size());
        expected.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
        // The ID3v1 tag follows the audio; its writer takes no genre.
        if (c.version != 1) {
            WriteId3v1Tag(expected, c.titleV1, L"Autorin", L"Album", L"Kommentar", 7);
        }
        ASSERT_EQ(out.written.size(), 1u);
        EXPECT_EQ(FileBytes(out.written[0]), ToBytes(expected.str()));
    }
}

TEST(Mp3FileSplitterTest, GivesTracksAfterABitrateChangeAXingFrame)
{
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    // Track 1 is all 128 kbit/s; the change comes in track 2.
    run.script.Frames(2500, kLoud, 9).Frames(100, kLoud, 10).Frames(1800, kLoud, 9);
    const auto frames = FakeFrames(run.script, false);

    const TSplitterOutcome out = rig.Split(run);

    ASSERT_EQ(out.written.size(), 2u);
    EXPECT_EQ(FileBytes(out.written[0]), JoinFrames(frames, 0, kTimeTrackFrames));
    std::ostringstream xing;
    const TBytes audio = JoinFrames(frames, kTimeTrackFrames, frames.size());
    // The expected Xing frame is built from track 2's frame count, its audio byte count and the
    // header word of its first frame, and it goes in front of the audio.
    WriteVBRFRame(xing, static_cast<std::uint32_t>(frames.size() - kTimeTrackFrames),
                  static_cast<std::uint32_t>(audio.size()), ReadHeaderWord(audio.data()));
    EXPECT_EQ(FileBytes(out.written[1]), Concat({ToBytes(xing.str()), audio}));
    // The variable bitrate is logged once for the whole stream, not once per track.
    EXPECT_EQ(std::count_if(out.log.begin(), out.log.end(),
                            [](const std::wstring& l) { return l == L"INFO: Mp3FileSplitter: VBR stream detected\n"; }),
              1);
}

TEST(Mp3FileSplitterTest, CarriesFramesAcrossMergedFiles)
{
    CSplitterRig rig(60, 0);
    TSplitterRun first;
    first.script.Audio(40'000, kLoud);
    // The first file does not end its track: its 40 s stay held for the next file.
    first.finishAtEnd = false;
    first.sourceName = L"1.mp3";
    TSplitterRun second;
    second.script.Audio(50'000, kLoud);
    second.sourceName = L"2.mp3";
    const auto frames1 = FakeFrames(first.script, false);
    // The second file's serials start at 0 again.
    const auto frames2 = FakeFrames(second.script, false);
    std::vector<std::vector<std::uint8_t>> book = frames1;
    book.insert(book.end(), frames2.begin(), frames2.end());

    const TSplitterOutcome out1 = rig.Split(first);
    EXPECT_EQ(out1.final.code, ESplitOk);
    // Nothing is written yet and the track number stays 1, since track 1 is still open.
    EXPECT_TRUE(out1.written.empty());
    EXPECT_EQ(out1.final.trackNumber, 1);

    // The second run continues with the number the first one left.
    second.firstTrack = static_cast<unsigned>(out1.final.trackNumber);
    const TSplitterOutcome out2 = rig.Split(second);
    EXPECT_EQ(out2.final.code, ESplitOk);
    ASSERT_EQ(out2.written.size(), 2u);
    EXPECT_EQ(Name(out2.written[0]), L"Track 001.mp3");
    // Track 1 joins all of file 1's frames with the start of file 2's, cut after 2297 frames as in
    // a single file.
    EXPECT_EQ(FileBytes(out2.written[0]), JoinFrames(book, 0, kTimeTrackFrames));
    EXPECT_EQ(FileBytes(out2.written[1]), JoinFrames(book, kTimeTrackFrames, book.size()));
}

TEST(Mp3FileSplitterTest, AMergedTrackOfTwoBitratesGetsAXingFrame)
{
    // Two constant-bitrate files, 128 and 64 kbit/s, merged: track 1 holds
    // both bitrates, track 2 only the second.
    CSplitterRig rig(60, 0);
    TSplitterRun first;
    // 40 s are 1532 frames (40,000 / 26.1224 ≈ 1531.3), so track 1's 2297 frames mix 1532 at index
    // 9 with 765 at index 5.
    first.script.Audio(40'000, kLoud, 9);
    first.finishAtEnd = false;
    first.sourceName = L"1.mp3";
    TSplitterRun second;
    second.script.Audio(50'000, kLoud, 5);
    second.sourceName = L"2.mp3";
    std::vector<std::vector<std::uint8_t>> book = FakeFrames(first.script, false);
    const auto frames2 = FakeFrames(second.script, false);
    book.insert(book.end(), frames2.begin(), frames2.end());

    ASSERT_EQ(rig.Split(first).final.code, ESplitOk);
    const TSplitterOutcome out = rig.Split(second);

    ASSERT_EQ(out.written.size(), 2u);
    std::ostringstream xing;
    const TBytes audio = JoinFrames(book, 0, kTimeTrackFrames);
    WriteVBRFRame(xing, static_cast<std::uint32_t>(kTimeTrackFrames), static_cast<std::uint32_t>(audio.size()),
                  ReadHeaderWord(audio.data()));
    // Only track 1 gets a Xing frame, made from its 2297 frames and their bytes.
    EXPECT_EQ(FileBytes(out.written[0]), Concat({ToBytes(xing.str()), audio}));
    EXPECT_EQ(FileBytes(out.written[1]), JoinFrames(book, kTimeTrackFrames, book.size()));
}

TEST(Mp3FileSplitterTest, TheBookEndsWithoutInsertedSilence)
{
    // The source is exactly two time tracks long: the cut behind its last
    // frame makes no third track, and the second, the last, gets no silence
    // behind it.
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    // Full-size frames, with 1000 ms of silence asked for at each cut.
    run.fullLength = true;
    run.silenceMs = 1000;
    // Exactly 2 x 2297 frames, so the second time cut lands on the last frame.
    run.script.Frames(2 * kTimeTrackFrames, kLoud);
    const auto frames = FakeFrames(run.script, true);
    const std::vector<std::uint8_t> silent = MakeSilentFrame(ReadHeaderWord(frames[0].data()));
    TBytes silence;
    // 1000 ms at 26.1224 ms a frame are 38 silent frames, each built from the first frame's
    // header.
    for (int i = 0; i < 38; ++i) silence.insert(silence.end(), silent.begin(), silent.end());

    const TSplitterOutcome out = rig.Split(run);

    EXPECT_EQ(out.final.code, ESplitOk);
    ASSERT_EQ(out.written.size(), 2u);
    EXPECT_EQ(FileBytes(out.written[0]), Concat({JoinFrames(frames, 0, kTimeTrackFrames), silence}));
    EXPECT_EQ(FileBytes(out.written[1]), Concat({silence, JoinFrames(frames, kTimeTrackFrames, frames.size())}));
}

TEST(Mp3FileSplitterTest, AnEmptyLastFileWritesTheCarriedFrames)
{
    CSplitterRig rig(60, 0);
    TSplitterRun first;
    first.script.Audio(40'000, kLoud);
    // The frames stay held in rig.chunks across runs until a later run closes the track.
    first.finishAtEnd = false;
    first.sourceName = L"1.mp3";
    const auto frames = FakeFrames(first.script, false);
    ASSERT_EQ(rig.Split(first).final.code, ESplitOk);

    TSplitterRun empty;
    // The second source has no audio at all; finishing it still writes the held frames as one
    // track.
    empty.emptySource = true;
    empty.sourceName = L"2.mp3";
    const TSplitterOutcome out = rig.Split(empty);

    EXPECT_EQ(out.final.code, ESplitOk);
    EXPECT_EQ(out.final.percent, 100);
    ASSERT_EQ(out.written.size(), 1u);
    EXPECT_EQ(FileBytes(out.written[0]), JoinFrames(frames, 0, frames.size()));
    EXPECT_TRUE(rig.chunks.IsEmpty());

    // Alone, an empty file is no error and makes no track.
    const TSplitterOutcome alone = rig.Split(empty);
    EXPECT_EQ(alone.final.code, ESplitOk);
    EXPECT_TRUE(alone.written.empty());
}

TEST(Mp3FileSplitterTest, SeparateFilesEachEndWithTheirOwnTrack)
{
    CSplitterRig rig(60, 0);
    TSplitterRun first;
    first.script.Audio(70'000, kLoud);
    first.sourceName = L"1.mp3";
    const TSplitterOutcome out1 = rig.Split(first);
    // 70 s are 2680 frames: a 2297-frame track, then the 383-frame rest, written as track 2
    // because the file finishes on its own.
    ASSERT_EQ(out1.written.size(), 2u);
    EXPECT_EQ(out1.final.trackNumber, 3);

    TSplitterRun second;
    second.script.Audio(10'000, kLoud);
    second.sourceName = L"2.mp3";
    second.firstTrack = 3;
    const TSplitterOutcome out2 = rig.Split(second);
    ASSERT_EQ(out2.written.size(), 1u);
    EXPECT_EQ(Name(out2.written[0]), L"Track 003.mp3");
    // 10 s are also 383 frames (10,000 / 26.1224 ≈ 382.8), so the whole second file forms track 3.
    EXPECT_EQ(FileBytes(out2.written[0]), JoinFrames(FakeFrames(second.script, false), 0, 383));
    EXPECT_TRUE(out2.Logged(L"WARN: Mp3FileSplitter: Track was not split"));
}

TEST(Mp3FileSplitterTest, EndsBadInputWithItsStatus)
{
    struct TCase {
        const char* name;
        CFakeScript script;
        int code;
        std::size_t tracks;  // the frames collected before the failure are saved
        std::wstring logLine;
    };
    // Five seconds of audio before a failure make one saved track, while a codec error before any
    // audio leaves none. Ten invalid items in a row end the split as corrupt input and nine do
    // not; garbage skipped while searching for sync counts toward neither.
    const std::vector<TCase> cases = {
        {"read error", CFakeScript().Audio(5'000, kLoud).Result(EDecodeReadError), ESplitReadError, 1, L""},
        {"no sync", CFakeScript().Audio(5'000, kLoud).Result(EDecodeNoSync), ESplitCorruptInput, 1, L""},
        {"codec error", CFakeScript().Result(EDecodeCodecError), ESplitDecoderError, 0, L""},
        {"ten unusable items in a row",
         CFakeScript().Audio(5'000, kLoud).Result(EDecodeInvalidFrame, 10).Audio(5'000, kLoud), ESplitCorruptInput, 1,
         L"ERROR: Mp3FileSplitter: Too many invalid frames in a row. Most probably the file contains garbage."},
        {"nine are tolerated",
         CFakeScript().Audio(5'000, kLoud).Result(EDecodeInvalidFrame, 9).Audio(5'000, kLoud), ESplitOk, 1,
         L"WARN: Mp3FileSplitter: Track was not split"},
        {"garbage searched through is no unusable item, however long",
         CFakeScript().Audio(5'000, kLoud).Garbage(50, 1000).Audio(5'000, kLoud), ESplitOk, 1,
         L"WARN: Mp3FileSplitter: Track was not split"},
        {"unknown decoder answer", CFakeScript().Audio(5'000, kLoud).Result(42), ESplitCorruptInput, 1,
         L"ERROR: Mp3FileSplitter: Too many invalid frames in a row."},
        {"no audio frame at all", CFakeScript().Result(EDecodeInvalidFrame, 3), ESplitCorruptInput, 0,
         L"ERROR: Mp3FileSplitter: No valid data was found in the source files: Invalid MP3 file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRig rig(60, 0);
        TSplitterRun run;
        run.script = c.script;

        const TSplitterOutcome out = rig.Split(run);

        // Exactly one final status arrives, whatever the failure.
        EXPECT_EQ(out.finalCount, 1);
        EXPECT_EQ(out.final.code, c.code);
        EXPECT_EQ(out.written.size(), c.tracks);
        if (!c.logLine.empty()) {
            EXPECT_TRUE(out.Logged(c.logLine));
        }
        EXPECT_TRUE(rig.chunks.IsEmpty());
    }
}

TEST(Mp3FileSplitterTest, AMissingSourceIsAReadError)
{
    CSplitterRig rig(60, 0);
    AudioChunks chunks;
    // Built directly rather than through the rig, with a source path that does not exist.
    CMp3FileSplitter splitter(rig.detector, chunks, true, rig.DirW() + L"missing.mp3", rig.DirW(), 0);
    TStatus final;
    splitter.SetStatusNotifier([&](TStatus s) { final = s; });
    splitter.Split();
    EXPECT_TRUE(final.finished);
    // A source that cannot be opened ends the split, finished, with a read error.
    EXPECT_EQ(final.code, ESplitReadError);
}

TEST(Mp3FileSplitterTest, StopsAfterTwoHoursWithoutAPause)
{
    CSplitterRig rig(60, 1000);
    TSplitterRun run;
    // Analysing starts after 60 s; two hours of 26 ms frames are 276,923.
    run.script.Frames(kTimeTrackFrames + 276'924, kLoud);
    const TSplitterOutcome out = rig.Split(run);
    // No pause in that stretch gives ESplitNoSilenceFound, and no track is written.
    EXPECT_EQ(out.final.code, ESplitNoSilenceFound);
    EXPECT_TRUE(out.written.empty());
}

TEST(Mp3FileSplitterTest, ADetectorOutOfProtocolIsAnEngineError)
{
    // Answers 0 ("not in this state") to every frame.
    class CBrokenDetector : public CAudioProcessor {
    public:
        int ProcessFrameIgnoringSignal(std::uint32_t, std::uint32_t&) override { return 0; }
    };
    CSplitterRig rig(60, 0);
    rig.detector = std::make_shared<CBrokenDetector>();
    TSplitterRun run;
    run.script.Audio(5'000, kLoud);
    const TSplitterOutcome out = rig.Split(run);
    // An answer outside the detector's protocol ends the split as an engine error and writes
    // nothing.
    EXPECT_EQ(out.final.code, ESplitEngineError);
    EXPECT_TRUE(out.written.empty());
}

TEST(Mp3FileSplitterTest, CancelKeepsTheClosedTracks)
{
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    run.script.Audio(150'000, kLoud);
    // The callback runs after each written track; cancelling from it stops the split before track
    // 2 exists.
    run.onWritten = [](CMp3FileSplitter& splitter, const std::wstring&) { splitter.Cancel(); };

    const TSplitterOutcome out = rig.Split(run);

    EXPECT_EQ(out.final.code, ESplitCancelled);
    // A cancelled split reports less than 100 percent and still leaves the chunk buffer empty.
    EXPECT_LT(out.final.percent, 100);
    ASSERT_EQ(out.written.size(), 1u);
    EXPECT_TRUE(fs::exists(PathFromWide(out.written[0])));
    EXPECT_FALSE(fs::exists(rig.Dir() / "Track 002.mp3"));
    EXPECT_TRUE(rig.chunks.IsEmpty());
}

TEST(Mp3FileSplitterTest, ReportsTracksThatCannotBeWritten)
{
    struct TCase {
        const char* name;
        bool missingDestination;
        std::uint32_t audioMs;
        std::size_t tracksKept;
        int percent;
        std::wstring reason;
    };
    const std::vector<TCase> cases = {
        // The last track of a finishing file: also "Could not write data", 99 %.
        {"destination gone, last track", true, 10'000, 0, 99, L"No such file or directory"},
        {"destination gone, cut track", true, 70'000, 0, -1, L"No such file or directory"},
        // Track 2 is larger than the process may write: track 1 stays, track
        // 2 leaves no truncated file passing for a whole one, under any name.
        {"file too large", false, 150'000, 1, -1, L"File too large"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRig rig(60, 0);
        TSplitterRun run;
        run.script.Audio(c.audioMs, kLoud);
        AudioChunks chunks;
        const std::wstring source = rig.DirW() + L"source.mp3";
        // A source file of the scripted size must exist, while the fake decoder factory supplies
        // the frames.
        std::ofstream(PathFromWide(source), std::ios::binary) << std::string(FakeSourceSize(run.script, false), 'S');
        // In the missing cases the destination is a subdirectory that does not exist.
        const std::wstring destination = c.missingDestination ? rig.DirW() + L"gone/" : rig.DirW();
        CMp3FileSplitter splitter(rig.detector, chunks, true, source, destination, 0);
        splitter.SetDecoderFactory(FakeDecoderFactory(run.script, false));
        splitter.SetTrackPrefix(L"Track");
        std::vector<std::wstring> written;
        TStatus final;
        // The file size limit and the SIGXFSZ handler are saved first. With the signal ignored, a
        // write past the limit fails with "File too large" instead of ending the process.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // Called after each written file: once track 1 is done, the soft limit drops to 1000
        // bytes, far below track 2's 2297 x 8.
        splitter.SetFileWrittenNotifier([&](const wchar_t* path) {
            written.emplace_back(path);
            // From track 2 on, no file may grow past 1000 bytes.
            rlimit limit = saved;
            limit.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        splitter.SetStatusNotifier([&](TStatus s) {
            if (s.finished) final = s;
        });
        ClearLog();
        splitter.Split();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        TSplitterOutcome out;
        out.log = GetLogLines();

        EXPECT_EQ(final.code, ESplitWriteError);
        if (c.percent >= 0) {
            EXPECT_EQ(final.percent, c.percent);
            EXPECT_TRUE(out.Logged(L"ERROR: Could not write data"));
        }
        // The path that failed and the system's reason, in the log and the
        // status; a track that could not even be created says so.
        const std::wstring failed = destination + (c.tracksKept == 1 ? L"Track 002.mp3" : L"Track 001.mp3");
        // A track that could not be created logs without the class prefix; one that failed while
        // writing logs with it.
        const std::wstring line = c.tracksKept == 1 ? L"ERROR: Mp3FileSplitter: Could not write file "
                                                    : L"ERROR: Could not create file ";
        EXPECT_TRUE(out.Logged(line + failed + L": " + c.reason));
        EXPECT_EQ(final.detail, failed + L": " + c.reason);
        ASSERT_EQ(written.size(), c.tracksKept);
        if (c.tracksKept == 1) {
            // Track 1 is whole: 2297 frames of 8 bytes.
            EXPECT_EQ(fs::file_size(PathFromWide(written[0])), kTimeTrackFrames * 8);
            EXPECT_EQ(final.trackNumber, 2);
            // Nothing else is left behind: no track 2, no temporary file.
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(rig.Dir())) ++entries;
            EXPECT_EQ(entries, 2u);  // the source and track 1
        }
    }
}

TEST(Mp3FileSplitterTest, ADryRunKeepsNoFrameBytesAndWritesNothing)
{
    // Four hours of full-length frames as one track: 10 MB, which a split
    // keeps mostly in its spill file until the track is written.
    CSplitterRig rig(86'400, 0);
    TSplitterRun run;
    run.dryRun = true;
    run.fullLength = true;
    // 14,400,000 ms are four hours of signal.
    run.script.Audio(14'400'000, kLoud);
    const std::size_t frames = FakeFrames(run.script, true).size();
    std::size_t largest = 0;
    run.onProgress = [&](CMp3FileSplitter&, const TStatus&) {
        // The peak of held bytes is taken at every progress report, and nothing may ever go to the
        // spill file.
        largest = std::max(largest, rig.chunks.GetSize());
        EXPECT_EQ(rig.chunks.GetSpilledSize(), 0u);
    };

    const TSplitterOutcome out = rig.Split(run);

    EXPECT_EQ(out.final.code, ESplitOk);
    ASSERT_EQ(out.written.size(), 1u);
    // The dry run reports the track's path but creates no file.
    EXPECT_FALSE(fs::exists(PathFromWide(out.written[0])));
    // Four bytes a frame, the header, which tells the bitrate.
    EXPECT_LE(largest, 4 * frames);
    // The memory capacity may grow to twice the four bytes per frame that are kept.
    EXPECT_LE(rig.chunks.GetMemoryCapacity(), 8 * frames);
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(rig.Dir())) entries.push_back(entry.path().filename());
    // Besides the source, the directory holds nothing: no track and no spill or temporary file.
    EXPECT_EQ(entries, std::vector<fs::path>{"source.mp3"});
}

TEST(Mp3FileSplitterTest, NeverWritesThroughALinkNamedLikeATrack)
{
    CSplitterRig rig(60, 0);
    std::ofstream(rig.Dir() / "precious.txt") << "keep me";
    // Before the split, Track 001.mp3 already exists as a link to precious.txt.
    fs::create_symlink(rig.Dir() / "precious.txt", rig.Dir() / "Track 001.mp3");
    TSplitterRun run;
    run.script.Audio(10'000, kLoud);
    const auto frames = FakeFrames(run.script, false);

    const TSplitterOutcome out = rig.Split(run);

    EXPECT_EQ(out.final.code, ESplitOk);
    EXPECT_EQ(ReadFileBytes(rig.Dir() / "precious.txt"), ToBytes("keep me"));
    // The link is replaced by a regular file holding the track, and precious.txt stays untouched.
    EXPECT_FALSE(fs::is_symlink(rig.Dir() / "Track 001.mp3"));
    EXPECT_EQ(FileBytes(out.written.at(0)), JoinFrames(frames, 0, frames.size()));
}

TEST(Mp3FileSplitterTest, NeverOverwritesASourceOfTheRun)
{
    struct TCase {
        const char* name;
        std::wstring sourceName;
        std::wstring otherSource;  // another file of the run, or empty
        bool link;                 // the other source is reached through a symbolic link
    };
    // In each case the second track, Track 002.mp3, would land on a source: the run's own, another
    // file of the run, or a link to one.
    const std::vector<TCase> cases = {
        {"its own source", L"Track 002.mp3", L"", false},
        {"another source of the run", L"book.mp3", L"Track 002.mp3", false},
        {"another source through a link", L"book.mp3", L"Track 002.mp3", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRig rig(60, 0);
        TSplitterRun run;
        run.script.Audio(150'000, kLoud);
        run.sourceName = c.sourceName;
        if (!c.otherSource.empty()) {
            const fs::path real = c.link ? rig.Dir() / "elsewhere.mp3" : rig.Dir() / PathFromWide(c.otherSource);
            std::ofstream(real, std::ios::binary) << "precious";
            if (c.link) {
                fs::create_symlink(real, rig.Dir() / PathFromWide(c.otherSource));
            }
            // Only the real file is listed, so in the link case the splitter must see through
            // Track 002.mp3 to find it.
            run.protectedPaths = {WideFromPath(real)};
        }
        const fs::path victim = rig.Dir() / "Track 002.mp3";

        const TSplitterOutcome out = rig.Split(run);

        // The split stops with a write error after track 1 and logs the reason.
        EXPECT_EQ(out.final.code, ESplitWriteError);
        EXPECT_TRUE(out.Logged(L"would overwrite the source file"));
        ASSERT_EQ(out.written.size(), 1u);
        if (!c.otherSource.empty()) {
            EXPECT_EQ(ReadFileBytes(victim), Text("precious"));
        } else {
            // The run's own source still has its scripted size, so nothing was written over it.
            EXPECT_EQ(fs::file_size(victim), FakeSourceSize(run.script, false));
        }
    }
}

TEST(Mp3FileSplitterTest, InsertsSilenceAtEachCut)
{
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    run.fullLength = true;
    run.silenceMs = 1000;
    run.script.Audio(150'000, kLoud);
    // The first frame of track 2 borrows 300 bytes from the frames before it.
    run.script.MainDataBegin(kTimeTrackFrames, 300);
    const auto frames = FakeFrames(run.script, true);
    const std::size_t frameSize = frames[0].size();
    const std::vector<std::uint8_t> silent = MakeSilentFrame(ReadHeaderWord(frames[0].data()));
    // A silent frame with the same header has the same size, so silence and audio frames line up.
    ASSERT_EQ(silent.size(), frameSize);
    // 26 ms frames: 38 of them for a second.
    const std::size_t n = 38;
    auto silence = [&](std::size_t count) {
        TBytes out;
        for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), silent.begin(), silent.end());
        return out;
    };
    // The reservoir bytes: the last 300 bytes of frame 2296's data area.
    TBytes carried = silence(n);
    const auto& before = frames[kTimeTrackFrames - 1];
    // The last silent frame in front of track 2 ends with the same 300 bytes as frame 2296, so the
    // borrowed data is in place for track 2's first frame.
    std::copy(before.end() - 300, before.end(), carried.end() - 300);

    const TSplitterOutcome out = rig.Split(run);

    ASSERT_EQ(out.written.size(), 3u);
    // Track 1: nothing in front; track 3, the last: nothing behind.
    EXPECT_EQ(FileBytes(out.written[0]), Concat({JoinFrames(frames, 0, kTimeTrackFrames), silence(n)}));
    EXPECT_EQ(FileBytes(out.written[1]),
              Concat({carried, JoinFrames(frames, kTimeTrackFrames, 2 * kTimeTrackFrames), silence(n)}));
    EXPECT_EQ(FileBytes(out.written[2]), Concat({silence(n), JoinFrames(frames, 2 * kTimeTrackFrames, frames.size())}));
    // 38 frames counted at 26 ms each give the logged 988 ms.
    EXPECT_TRUE(out.Logged(L"INFO: Mp3FileSplitter: Prepended 38 silent frames with total duration of 988 ms"));
    EXPECT_TRUE(out.Logged(L"INFO: Mp3FileSplitter: Appended 38 silent frames with total duration of 988 ms"));
    // The silence setting itself is logged too, in ms.
    EXPECT_TRUE(out.Logged(L"INFO: Mp3FileSplitter:SetAdditionalSilenceDuration 1000 ms"));
}

TEST(Mp3FileSplitterTest, CarriesBorrowedBytesInFrontOfATrackWithoutSilence)
{
    CSplitterRig rig(60, 0);
    TSplitterRun run;
    run.fullLength = true;
    run.script.Audio(150'000, kLoud);
    // Track 2's first frame borrows 450 bytes: more than one data area (381).
    run.script.MainDataBegin(kTimeTrackFrames, 450);
    const auto frames = FakeFrames(run.script, true);
    const std::vector<std::uint8_t> silent = MakeSilentFrame(ReadHeaderWord(frames[0].data()));
    // The 450 bytes before the cut: 69 of frame 2295's data area, 381 of 2296's.
    TBytes primer = Concat({TBytes(silent.begin(), silent.end()), TBytes(silent.begin(), silent.end())});
    const auto& last = frames[kTimeTrackFrames - 1];
    const auto& before = frames[kTimeTrackFrames - 2];
    std::copy(last.begin() + 36, last.end(), primer.end() - 381);
    std::copy(before.end() - 69, before.end(), primer.end() - 417 - 69);
    // The second frame's empty data begins 69 bytes back (9 bits, MPEG-1).
    primer[417 + 4] = 69 >> 1;
    primer[417 + 5] = (69 & 1) << 7;

    const TSplitterOutcome out = rig.Split(run);

    ASSERT_EQ(out.written.size(), 3u);
    EXPECT_EQ(FileBytes(out.written[0]), JoinFrames(frames, 0, kTimeTrackFrames));
    EXPECT_EQ(FileBytes(out.written[1]), Concat({primer, JoinFrames(frames, kTimeTrackFrames, 2 * kTimeTrackFrames)}));
    // Track 3's first frame borrows nothing: nothing in front.
    EXPECT_EQ(FileBytes(out.written[2]), JoinFrames(frames, 2 * kTimeTrackFrames, frames.size()));
    EXPECT_TRUE(out.Logged(L"INFO: Mp3FileSplitter: Prepended 2 silent frames carrying the 450 bytes the first frame borrows"));
}

TEST(Mp3FileSplitterTest, CutsAtTheFrameNearestToEachChapter)
{
    // Chapter starts in ms from the file's first frame; a frame lasts
    // 26.1224 ms, so 0.4 of a frame past frame 10's start is nearest to
    // frame 10, 0.6 past frame 20's start nearest to frame 21.
    const auto at = [](double frames) { return static_cast<std::uint32_t>(frames * 26.1224); };
    struct TCase {
        const char* name;
        std::vector<TChapter> chapters;
        std::wstring titleAtStart;
        std::vector<std::size_t> firstFrames;  // of each track
        std::vector<std::wstring> titles;
        const wchar_t* logged;
    };
    // A mark's frame begins a track whose tag title is the mark's title plus the track number.
    // Before the first mark, the track takes titleAtStart when given, otherwise the run's title
    // "Buch". at(5000) is 130,612 ms, far past the 100 frames.
    const std::vector<TCase> cases = {
        {"nearest boundaries",
         {{0, L"Eins"}, {at(10.4), L"Zwei"}, {at(20.6), L"Drei"}},
         L"",
         {0, 10, 21},
         {L"Eins 001", L"Zwei 002", L"Drei 003"},
         L"Chapter \"Drei\" starts at"},
        {"audio before the first mark keeps the run's title",
         {{at(30), L"Eins"}},
         L"",
         {0, 30},
         {L"Buch 001", L"Eins 002"},
         nullptr},
        {"the track running on from the file before takes its chapter's title",
         {{at(50), L"Neu"}},
         L"Alt",
         {0, 50},
         {L"Alt 001", L"Neu 002"},
         nullptr},
        {"marks on the same frame make one track with the later title",
         {{at(10), L"A"}, {at(10.2), L"B"}},
         L"",
         {0, 10},
         {L"Buch 001", L"B 002"},
         L"Chapters \"A\" and \"B\" meet at the same frame"},
        {"a mark past the end cuts nothing and is reported",
         {{at(40), L"A"}, {at(5000), L"Fehlt"}},
         L"",
         {0, 40},
         {L"Buch 001", L"A 002"},
         L"Chapter \"Fehlt\" at 130612 ms lies beyond the end of the audio"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cut by time at a length no test reaches: only the marks cut.
        CSplitterRig rig(3600, 0);
        TSplitterRun run;
        run.script.Frames(100, kLoud);
        run.chapters = c.chapters;
        run.titleAtStart = c.titleAtStart;
        run.tags.createTags = true;
        // Version 1 writes only the ID3v2 tag, which is what the expectation below builds.
        run.tags.version = 1;
        run.tags.title = L"Buch";
        const auto frames = FakeFrames(run.script, false);

        const TSplitterOutcome out = rig.Split(run);

        EXPECT_EQ(out.final.code, ESplitOk);
        ASSERT_EQ(out.written.size(), c.firstFrames.size());
        for (std::size_t k = 0; k < out.written.size(); ++k) {
            const std::size_t end = k + 1 < c.firstFrames.size() ? c.firstFrames[k + 1] : frames.size();
            std::ostringstream tag;
            // Each tag holds the track number unpadded; the title already ends in the three-digit
            // number.
            WriteId3v23Tag(tag, c.titles[k], L"", L"", L"", L"", std::to_wstring(k + 1));
            EXPECT_EQ(FileBytes(out.written[k]), Concat({ToBytes(tag.str()), JoinFrames(frames, c.firstFrames[k], end)}))
                << k;
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(out.Logged(c.logged));
        }
    }
}

TEST(Mp3FileSplitterTest, ReportsEachChapterCutAsTheKindOfItsMark)
{
    // A mark's origin decides its cut's kind (the cut ends the track before
    // the mark); each track reports the title its tag gets.
    const auto at = [](int frames) { return static_cast<std::uint32_t>(frames * 26.1224); };
    CSplitterRig rig(3600, 0);
    TSplitterRun run;
    run.script.Frames(100, kLoud);
    // One mark of each origin, ten frames apart; the last one has no title.
    run.chapters = {{at(10), L"Tag", EMarkFromTag},
                    {at(20), L"Cue", EMarkFromCueSheet},
                    {at(30), L"Found", EMarkFoundInSpeech},
                    {at(40), L"", EMarkPlacedByHand}};
    run.tags.title = L"Buch";

    const TSplitterOutcome out = rig.Split(run);

    ASSERT_EQ(out.final.code, ESplitOk);
    std::vector<int> kinds;
    std::vector<std::wstring> titles;
    for (const TTrackReport& t : out.tracks) {
        kinds.push_back(t.cutKind);
        titles.push_back(t.title);
    }
    // Four chapter cuts plus the final cut at the end of the audio make five tracks.
    EXPECT_EQ(kinds, (std::vector<int>{ECutChapter, ECutCueMark, ECutFoundMark, ECutHandMark, ECutEndOfInput}));
    // The mark placed by hand has no title: its track keeps the run's.
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Buch", L"Tag", L"Cue", L"Found", L"Buch"}));
}

namespace {

// Passes everything on to the run's detector but promises nothing about its
// cuts (GetEarliestSplitPoint stays 0): every frame of a track waits in the
// buffer for the cut, the way tracks were written before frames went ahead.
class CWaitingDetector : public ISplitPointDetectorFsm {
public:
    // Holds the wrapped detector, and every override forwards to it; GetEarliestSplitPoint is not
    // overridden here.
    explicit CWaitingDetector(std::shared_ptr<ISplitPointDetectorFsm> inner) : inner(std::move(inner)) {}
    int ProcessFrameIgnoringSignal(std::uint32_t duration, std::uint32_t& index) override
    {
        return inner->ProcessFrameIgnoringSignal(duration, index);
    }
    int ProcessFrameAnalysingSignal(std::uint32_t duration, std::uint32_t level, std::uint32_t& index) override
    {
        return inner->ProcessFrameAnalysingSignal(duration, level, index);
    }
    int GetSplitPoint(std::uint32_t& index) const override { return inner->GetSplitPoint(index); }
    int Reset() override { return inner->Reset(); }
    int GetState() const override { return inner->GetState(); }
    int GetFrameCount(std::uint32_t& count) const override { return inner->GetFrameCount(count); }
    void ObserveLevel(std::uint32_t duration, std::uint32_t level) override { inner->ObserveLevel(duration, level); }
    int GetPauseDuration(std::uint32_t& ms) const override { return inner->GetPauseDuration(ms); }
    std::uint32_t GetSilenceThreshold() const override { return inner->GetSilenceThreshold(); }
    bool NeedsLevel() const override { return inner->NeedsLevel(); }

private:
    std::shared_ptr<ISplitPointDetectorFsm> inner;
};

}  // namespace

// The frames a cut can no longer take from their track go into its file
// before the cut is known, behind a head laid out for the track as it then
// stands; the tracks come out byte for byte as when every frame waits for the
// cut, also when the head at the end differs in size from the one laid out.
TEST(Mp3FileSplitterTest, FramesSureOfTheirTrackGoAheadIntoItsFile)
{
    struct TCase {
        const char* name;
        std::uint32_t trackSeconds;
        std::uint32_t minimumSilenceMs;
        std::uint32_t splitDelay;
        unsigned silenceMs;
        // One script per file; the files before the last are merged into it.
        std::vector<CFakeScript> files;
    };
    // Builds a script from pairs of frame count and bitrate index.
    const auto script = [](std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> parts,
                           std::uint32_t level = kLoud) {
        CFakeScript s;
        for (const auto& [frames, bitrateIndex] : parts) {
            s.Frames(frames, level, bitrateIndex);
        }
        return s;
    };
    CFakeScript pauses;
    // Two 2 s pauses, each after a 200 s stretch, then 90 s of signal.
    pauses.Audio(200'000, kLoud).Audio(2'000, kQuiet).Audio(200'000, kLoud).Audio(2'000, kQuiet).Audio(90'000, kLoud);
    const std::vector<TCase> cases = {
        {"cut by time, tags and silence", 180, 0, 0, 1000, {script({{20'000, 9}})}},
        // 128 kbit/s while the first frames go ahead, 192 kbit/s later: the
        // track gets a Xing frame and the frames move back.
        {"a bitrate change later in the track", 240, 0, 0, 0, {script({{6'000, 9}, {4'000, 11}})}},
        // The stream is known to vary, track 2 is all 192 kbit/s: no Xing
        // frame after all, the frames move forward.
        {"a constant track of a varying stream", 120, 0, 0, 1000, {script({{500, 9}, {500, 11}, {9'000, 11}})}},
        {"pauses, a delayed cut", 180, 1000, 9000, 1000, {pauses}},
        {"merged files", 180, 0, 0, 0, {script({{4'000, 9}}), script({{2'000, 9}, {6'000, 5}})}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 holds the tracks written with frames going ahead, index 1 those where every
        // frame waits for its cut.
        std::vector<TBytes> tracks[2];
        std::size_t mostBuffered[2] = {0, 0};
        for (int waiting = 0; waiting < 2; ++waiting) {
            CSplitterRig rig(c.trackSeconds, c.minimumSilenceMs);
            if (waiting == 1) {
                // The wrapper keeps every cut decision of the rig's detector, so both runs cut in
                // the same places.
                rig.detector = std::make_shared<CWaitingDetector>(rig.detector);
            }
            unsigned firstTrack = 1;
            for (std::size_t f = 0; f < c.files.size(); ++f) {
                TSplitterRun run;
                run.script = c.files[f];
                run.fullLength = true;
                run.splitDelay = c.splitDelay;
                run.silenceMs = c.silenceMs;
                run.tags.createTags = true;
                run.tags.version = 2;
                run.tags.title = L"Book";
                // Only the last file finishes the book; the earlier ones pass their open track on.
                run.finishAtEnd = f + 1 == c.files.size();
                run.sourceName = std::to_wstring(f) + L".mp3";
                run.firstTrack = firstTrack;
                run.onProgress = [&](CMp3FileSplitter&, const TStatus&) {
                    // The peak of held bytes across progress reports, compared between the two
                    // ways below.
                    mostBuffered[waiting] = std::max(mostBuffered[waiting], rig.chunks.GetSize());
                };
                const TSplitterOutcome out = rig.Split(run);
                ASSERT_EQ(out.final.code, ESplitOk) << ToUtf8(out.final.detail) << (out.log.empty() ? "" : ToUtf8(out.log.back()));
                firstTrack = static_cast<unsigned>(out.final.trackNumber);
                for (const std::wstring& path : out.written) {
                    tracks[waiting].push_back(FileBytes(path));
                }
            }
            for (const auto& entry : fs::directory_iterator(rig.Dir())) {
                // An extension .part marks a file still being written; none may remain after a
                // finished run.
                EXPECT_NE(entry.path().extension(), ".part") << "temporary file left";
            }
        }
        ASSERT_GE(tracks[0].size(), 2u);
        ASSERT_EQ(tracks[0].size(), tracks[1].size());
        for (std::size_t i = 0; i < tracks[0].size(); ++i) {
            // EXPECT_TRUE on == keeps the failure output short when whole tracks differ.
            EXPECT_TRUE(tracks[0][i] == tracks[1][i]) << "track " << i + 1;
        }
        // A block goes ahead once it reaches a megabyte; a track is longer.
        EXPECT_LT(mostBuffered[0], std::size_t{1536} * 1024);
        // Going ahead, the buffer stays under 1.5 MiB; waiting, it must have held more than 2 MiB
        // of a track.
        EXPECT_GT(mostBuffered[1], std::size_t{2} * 1024 * 1024);
    }
}
