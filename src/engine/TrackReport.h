#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/OutputFile.h"

// What a split reports, and a dry run plans, for each track: where it lies in
// the book, how long it is and how its end was placed. A dry run and the
// split it plans report the same records (only the files are missing).

// How a track's end was placed. The chapter kinds (3 and up) are cuts the
// user or the book asked for: they are never a pause that was not found,
// however long the track before them.
enum ECutKind : int {
    ECutPause = 0,       // in a pause the detector found (pauseMs tells its length)
    ECutTrackLength = 1, // at the wanted track length: cutting by time
    ECutEndOfInput = 2,  // the source ended (the last file of merged sources,
                         // each file when split separately, or a read failure)
    ECutChapter = 3,     // before the frame nearest to a chapter mark of the
                         // source's tag (ID3v2 CHAP)
    ECutCueMark = 4,     // the same, for a mark of a CUE sheet
    ECutFoundMark = 5,   // the same, for a chapter break found in the speech
    ECutHandMark = 6,    // the same, for a cut the user placed by hand
};

// Whether a cut kind is a chapter mark's (ECutChapter .. ECutHandMark).
bool IsChapterCut(int cutKind);

// The cut kind of a chapter mark of the given origin (EMarkOrigin).
int CutKindOfMark(int markOrigin);

struct TTrackReport {
    // The full path of the track file (to be written, in a dry run).
    std::wstring path;
    unsigned trackNumber = 0;
    // The source file during whose split the track was completed, from 0
    // (filled in by the run; the splitter leaves it 0).
    int fileIndex = 0;
    // 100 ns units on the book's time line: the durations of the source's
    // audio frames, counted from the first frame of the run's first file.
    // Inserted silence is not counted.
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    // The source frames of the track.
    std::uint32_t frames = 0;
    int cutKind = ECutEndOfInput;
    // ECutPause: the length of the pause that took the cut, ms; else 0.
    std::uint32_t pauseMs = 0;
    // The title the track's tags get before its number is added: the title
    // of the chapter it belongs to, else the tag options' title.
    std::wstring title;
    // For a chapter found in the speech, how it was found (English, for
    // reports: "heading recognised: chapter seven"); else empty.
    std::wstring chapterFoundBy;

    // The file written (none in a dry run): a later change of the file by
    // name checks that the name still stands for it.
    TFileIdentity file;

    // A plan and the split it plans report equal tracks: the file written
    // is no part of the comparison.
    bool operator==(const TTrackReport& other) const
    {
        return path == other.path && trackNumber == other.trackNumber && fileIndex == other.fileIndex &&
               start == other.start && length == other.length && frames == other.frames &&
               cutKind == other.cutKind && pauseMs == other.pauseMs;
    }
};

// The durations (100 ns units) of the frames in the run's frame buffer,
// kept beside it so that a track's place and length are known when it is
// cut. Shared by the splitters of a run like the frame buffer itself: with
// files merged before splitting, a track may start in one file and end in the
// next. Kept as runs of equal durations: the frames of a stream nearly all
// last the same (1152 samples at one rate for MPEG-1 Layer III, whatever the
// bitrate), so even a whole book as one track takes a few bytes, not four a
// frame.
struct TTrackTimeline {
    struct TRun {
        std::uint32_t duration = 0;
        std::uint64_t frames = 0;
    };

    // Adds a frame behind the buffered ones.
    void Append(std::uint32_t duration);
    // Takes the first min(frames, GetFrameCount()) frames off and returns how
    // many that were; `length` receives the sum of their durations.
    std::uint64_t TakeFront(std::uint64_t frames, std::uint64_t& length);
    // Forgets the buffered frames (bufferStart and buffered are the caller's).
    void ClearFrames();
    std::uint64_t GetFrameCount() const { return frameCount; }

    // The buffered frames' durations in the buffer's order.
    std::deque<TRun> runs;
    std::uint64_t frameCount = 0;
    // Where the first buffered frame starts on the book's time line.
    std::uint64_t bufferStart = 0;
    // The sum of the buffered frames' durations.
    std::uint64_t buffered = 0;
};

// One frame's level as the detector saw it, for a front end that draws the
// analysis (see TSplitRunSettings::frameObserver).
struct TFrameLevel {
    // The source file, from 0 (filled in by the run).
    int fileIndex = 0;
    // 100 ns units on the book's time line (as TTrackReport::start).
    std::uint64_t start = 0;
    std::uint32_t duration = 0;
    // The frame's loudness (mean square of 8-bit mono PCM, 0 to 16,384),
    // truncated as the detector takes it.
    std::uint32_t level = 0;
    // The detector's silence threshold once it had seen this frame: the
    // frame counts as silent when level < threshold.
    std::uint32_t threshold = 0;
    // False: the frame was only read, not decoded (see
    // TSplitRunSettings::sparseLevels); `level` is 0 and means nothing.
    bool measured = true;
    // The gain steps (1.5 dB each) the file's frames get, already applied to
    // level and threshold (LevelAfterGain).
    int gainSteps = 0;
};

// A level as it will be after a gain of `steps` 1.5 dB steps: the samples
// scale by 2^(steps/4), their mean square by 2^(steps/2); at most full
// scale (16,384).
std::uint32_t LevelAfterGain(std::uint32_t level, int steps);

// The figures of a run's cuts for the closing report.
struct TCutSummary {
    int tracks = 0;
    // 100 ns units; 0 without tracks.
    std::uint64_t shortest = 0;
    std::uint64_t longest = 0;
    // Every track end but end of input is a cut.
    int cutsInPauses = 0;
    int cutsAtTrackLength = 0;
    // Cuts at chapter marks of any origin (IsChapterCut).
    int cutsAtChapters = 0;
    // Tracks (indexes into the reported list) that ran much longer than the
    // wanted length because no pause was found: see IsMuchLongerThanWanted.
    std::vector<std::size_t> noPause;
    // With chapter marks cutting alone: tracks much longer than the wanted
    // length (by the same measure). No pause was sought in them; cutting
    // long chapters in pauses too would shorten them.
    std::vector<std::size_t> longChapters;
};

// How a run looked for its cuts, as a summary judges them.
struct TCutPolicy {
    std::uint32_t trackLengthSeconds = 600;
    // Pauses were sought within the tracks (a minimum silence was set and
    // chapter marks, if any, do not cut alone).
    bool pausesSought = true;
    // Chapter marks cut, and nothing else (no pause, no track length).
    bool chaptersOnly = false;
};

// Whether a track of this length, 100 ns units, ran much past the wanted
// track length for want of a pause: by more than half the wanted length and
// at least five minutes. The margin keeps a normal late pause, the remainder
// a last track takes in (up to 15 % of the length) and the many-minute parts
// that cutting at every pause gives out of the warning. Only when pauses are
// sought; a cut by time is never late.
bool IsMuchLongerThanWanted(std::uint64_t length, std::uint32_t trackLengthSeconds, bool pausesSought);

TCutSummary SummarizeCuts(const std::vector<TTrackReport>& tracks, const TCutPolicy& policy);

// "1:02:03" or "2:03" (minutes and seconds without hours), truncated to the
// second, for the reports of both front ends.
std::wstring FormatTrackTime(std::uint64_t units);
