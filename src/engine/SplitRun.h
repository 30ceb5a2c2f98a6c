#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "detection/AudioChunks.h"
#include "detection/DetectorFactory.h"
#include "engine/Id3TagOptions.h"
#include "engine/Mp3FileSplitter.h"
#include "engine/ProgressInfo.h"
#include "engine/TrackReport.h"
#include "loudness/FileLoudness.h"
#include "metadata/SourceTags.h"

class CPlayListFile;
class CSplitTask;
struct TFoundChapterCarry;
class CThreadPool;
class ISplitPointDetectorFsm;

// A split run: the files of one book cut into tracks in one destination, as
// the desktop program's Split command and the korvane-split command both do
// it. This file holds everything of a run that is not a window: the checks
// before it, the detector and split delay derived from the split options,
// the track prefix made fit for file names, one CSplitTask per file chained
// with the next track number, the overall progress, the playlist and the
// message the user is told at the end. A front end adds only its dialogs
// (the destination question, the progress window, message boxes) or its
// terminal output.
//
// Threads: the run is created, started, cancelled and destroyed on one
// owner thread (the GUI thread, or the command's main thread). Each file is
// split on the worker thread of the owner's CThreadPool (one worker). The
// worker never calls the run's events: it hands each notification, copied,
// to the owner's dispatcher, which must run it later on the owner thread and
// must not block (the desktop program posts it to its event loop, the
// command to a CWorkQueue). So all events below arrive on the owner thread,
// in the order the worker sent them, and the next file's task is started
// there too.
//
// A front end's part, in outline (the desktop program's main frame):
//
//   TSplitRunSettings settings = ...;            // from the pages
//   const TRunCheck pre = CheckSplitRun(settings);
//   if (pre.result != ERunCheckOk) { show pre.messageId with pre.path; return; }
//   if (DirectoryHoldsFiles(settings.destinationDir) && !ask(ETextDirectoryNotEmpty)) return;
//   TSplitRunEvents events;                      // progress dialog, status line, message box
//   events.text = [&](int id) { return catalog.Get(id); };
//   run = std::make_unique<CSplitRun>(settings, pool,
//       [](std::function<void()> work) { wxTheApp->CallAfter(std::move(work)); }, events);
//   run->Start();                                 // checks again, then the first file
//   ... dialog's Cancel button: run->Cancel(); finished: release the run.
//
// The command (src/cli) does the same with a CWorkQueue that its main
// thread runs until `finished`.
//
// Planning without writing (a preview, `korvane-split --dry-run`): the same
// run with settings.dryRun set. It reports through events.track (and in the
// result's `tracks`) exactly the tracks the split would write, with file
// names, places and cut kinds; settings.frameObserver adds the levels and the
// threshold of every frame. PlanSplitRun does it all on the calling thread.

// Catalog identifiers of the texts a run reports (the front end shows them
// in its language; the run itself needs none).
enum ERunTextId : int {
    ETextProgramName = 0,        // "Korvane"
    ETextFullVersion = 4,        // the full version string
    ETextTrack = 22,             // "Track": the default track prefix and title
    ETextWrote = 42,             // "Wrote \"%s\""
    ETextSuccess = 43,           // "The audiobook was successfully split."
    ETextCancelled = 44,         // "Cancelled by user!"
    ETextDirectoryNotEmpty = 47, // "Directory %s is not empty. Overwrite existing files if necessary?"
    ETextSplittingFile = 57,     // "Splitting %s ..."
    ETextFileNotFound = 67,      // "File %s not found."
    ETextFileNotOpened = 68,     // "Could not open file %s."
    ETextDirectoryNotFound = 69, // "Directory %s not found."
    ETextDirectoryNotOpened = 70,// "Could not open directoy %s."
    ETextDecoderError = 71,
    ETextReadError = 72,
    ETextWriteError = 73,
    ETextOpenError = 74,
    ETextCorruptInput = 75,
    ETextEngineError = 76,
    ETextUnexpectedError = 77,
    ETextSilenceDetectionFailed = 78,
    ETextNotRegularFile = 230,   // "%s is not a regular file."
    ETextNoTrackWritten = 231,   // "No track was written: ..."
    ETextListedTwice = 232,      // "The file %s is listed more than once; ..."
    ETextPrefixControl = 233,    // "The track prefix must not contain control characters ..."
    ETextTrackExists = 234,      // "The track file %s exists already."
    ETextCoverTooLarge = 254,    // "The cover picture of %s is larger than 16 MB; the tracks get none."
    ETextChaptersLeftOut = 255,  // "Some chapter marks of %s were out of order, repeated or unreadable; ..."
    ETextNoChapters = 256,       // "%s has no chapter marks."
    ETextChapterByPlace = 380,   // "Chapter": a found chapter titled by its place
    ETextNoSpeechModel = 381,    // "No English speech model is installed ...; chapters of %s ..."
    ETextGainNotLayer3 = 300,    // "%s is no Layer III file: its loudness cannot be changed ..."
    ETextGainHeldBack = 301,     // "%s gets less gain than the even loudness asks for: ..."
    ETextReplayGainFailed = 302, // "The ReplayGain tags could not be written to %s."
    // ETextSilenceDetectionFailed for the command line: names --min-silence
    // where the desktop program's text names its page.
    ETextSilenceDetectionFailedCli = 480,
};

// The catalog text that tells the user a file's final ETaskStatus: success,
// cancel or the error message (any unknown value: "Unexpected error occurred.").
int MessageIdOfTaskStatus(int status);

// Silence put at each cut when the insert-silence option is on, ms: about a
// second, a pause a listener notices between tracks.
constexpr std::uint32_t kInsertedSilenceMs = 1000;

// Every character some file system forbids in a name (* ? \ / : " < > |)
// becomes a blank, so the same prefix works wherever the tracks are copied.
std::wstring SanitizeTrackPrefix(std::wstring prefix);

// The playlist's name without ".m3u": the sanitized track prefix, or, when
// that is empty or blank, the album (sanitized) and else "Playlist", so that
// the list is never the hidden file ".m3u". Leading dots are dropped for the
// same reason.
std::wstring PlaylistBaseName(const std::wstring& sanitizedPrefix, const std::wstring& album);

// The delay before a found cut is made, ms: 15 % of the track length, at
// most 30 s, when pauses are detected; 0 when cutting by time alone
// (minimumSilenceMs 0). A remainder shorter than this at the end of the book
// joins the last track instead of forming a tiny one.
std::uint32_t ComputeSplitDelay(std::uint32_t trackLengthSeconds, std::uint32_t minimumSilenceMs);

// The share of the run before each file: n + 1 values from 0 to 1 for n
// files of the given sizes. When all files are empty, each gets an equal share.
std::vector<double> ComputeFileFractions(const std::vector<std::uint64_t>& sizes);

// The percent of the whole run when file `fileIndex` is at `filePercent`:
// floor((f[i+1] - f[i]) * q + f[i] * 100), at most 100.
int ComputeRunPercent(const std::vector<double>& fractions, int fileIndex, int filePercent);

// The bare file name of a path: after the last '/' (or '\\').
std::wstring FileNameOfPath(const std::wstring& path);

// What a run is made from. The desktop program fills it from its pages, the
// command from its options.
struct TSplitRunSettings {
    // In the order they are split.
    std::vector<std::wstring> sourcePaths;
    // The directory of the tracks, with or without a trailing separator.
    std::wstring destinationDir;
    // As the user typed it; SanitizeTrackPrefix is applied by the run.
    std::wstring trackPrefix = L"Track";
    std::uint32_t trackLengthSeconds = 600;
    // kNoiseLevelLow .. kNoiseLevelAutomatic.
    int noiseLevelIndex = kNoiseLevelMedium;
    // A pause must be longer than this to take a cut; 0 cuts by time alone.
    std::uint32_t minimumSilenceMs = 1400;
    // Where in a pause the cut goes (0.5: its middle).
    float splitPosition = 0.5f;
    // 0: the first pause after the track length takes the cut. Otherwise the
    // longest pause within this many seconds after it (see
    // IAudioProcessorConfig::SetBestPauseWindow).
    std::uint32_t bestPauseWindowSeconds = 0;
    // True: files merged before splitting, tracks run on across files.
    // False: each file is split separately and ends with its own last track.
    bool mergeBeforeSplit = true;
    // About a second of silence at each cut (kInsertedSilenceMs).
    bool insertSilence = false;
    // "<prefix>.m3u" in the destination, listing the tracks written.
    bool createPlaylist = false;
    // The playlist's name without ".m3u" when it is not the prefix (the
    // desktop program names it like the book's folder); made fit for a
    // file name like the prefix.
    std::wstring playlistName;
    TId3TagOptions tagOptions;
    // Cut at the sources' chapter marks (ID3v2 CHAP frames or a CUE sheet
    // of the same base name); each chapter's title becomes its tracks' title.
    bool splitAtChapters = false;
    // With splitAtChapters: a chapter longer than the track length is cut
    // further in pauses as the options above say. Without it only the
    // marks cut.
    bool splitLongChapters = false;
    // With splitAtChapters: the marks to cut at, one list per source (ms
    // from the source's first frame, ordered by start), in place of the
    // sources' own marks (a plan loaded from a CUE sheet, marks snapped
    // into pauses, a plan edited by hand). Unset: the sources' tags and CUE
    // sheets are read. A source past the end of the list has none.
    std::optional<std::vector<std::vector<TChapter>>> chapterMarks;
    // With splitAtChapters and marks (not found chapters): the front end
    // moves each mark into the nearest pause within this many ms before the
    // run (plan/MarkSnapper.h SnapChapterMarks), and the run cuts at the
    // marks it gets. 0: the marks stay. The run itself does not read it.
    std::uint32_t snapMarksMs = 0;
    // Cut at chapters found in the speech of each source (src/chapters) in
    // place of its marks: each track starts in the pause before a heading,
    // titled after the heading when the English recogniser heard one, else
    // "Chapter" (ETextChapterByPlace) and the chapter's place in the book.
    // The files are one book also when split each on its own: a file that
    // starts inside a chapter gives its first track that chapter's title.
    // Implies splitAtChapters; splitLongChapters applies.
    bool findChapters = false;
    // With splitAtChapters: when no source has chapter marks of its own (ID3
    // chapters, a CUE sheet beside it), the chapters are found in the speech
    // as findChapters does. A library of books is split with one set of
    // options, and each book goes by its own marks.
    bool findChaptersWithoutMarks = false;
    // Recognise English headings (when the model is installed); false: the
    // structure of the pauses alone.
    bool recognizeHeadings = true;
    // The first source's tags when the front end has read them already (for
    // its album and artist): the run takes them instead of reading the tag
    // a second time. Null: the run reads them.
    std::shared_ptr<const TSourceTags> firstSourceTags;
    // Tests only: replaces the libmpg123 decoder of every file.
    CMp3FileSplitter::TDecoderFactory decoderFactory;
    // A dry run: every file is analysed and every cut decided exactly as in
    // the split, and the same tracks are reported (events.track, the result's
    // list), but nothing is written: no track, no playlist. The destination
    // need not exist; it only names the planned tracks. A track that would
    // replace a source file fails the dry run as it would fail the split.
    bool dryRun = false;
    // Optional, for a front end that draws the analysis: called ON THE
    // WORKER THREAD for every decoded audio frame, after the detector saw it,
    // with its level and the silence threshold in force. It must be quick and
    // must not call into the run; copy what it needs (a frame lasts about
    // 26 ms: an hour is some 140,000 calls).
    std::function<void(const TFrameLevel& frame)> frameObserver;
    // With frameObserver: decode only the frames the split itself decodes
    // (it needs the levels of few), so that the plan takes no longer than
    // the split; the others reach the observer with `measured` false. A
    // preview reads their levels afterwards (engine/PreviewLevels.h).
    bool sparseLevels = false;
    // Tests and benchmarks: decode every frame, as the reference the default
    // (only the frames whose level the detector needs) is compared with.
    bool fullAnalysis = false;
    // Loudness without re-encoding: every Layer III frame's global_gain is
    // changed by this many dB, rounded to whole 1.5 dB steps
    // (GainStepsOfDecibels). 0: the frames are copied as they are.
    double gainDb = 0;
    // Each source file is measured first (EBU R128 integrated loudness) and
    // gets the whole steps that bring it nearest -18 LUFS, fewer where its
    // peaks would clip; gainDb is then not used. A track holding the end of
    // one file and the start of the next carries each file's gain on its
    // own frames. Reported through events.loudness.
    bool evenLoudness = false;
    // Measures of source files made earlier (the file list's), by path: the
    // even loudness takes one instead of measuring the file again while the
    // file still has the size and modification time it had then.
    std::map<std::wstring, TKnownLoudness> knownLoudness;
    // The ReplayGain track and album gain and peak in each track's ID3v2.3
    // tag (the book is the album): each track is measured as written and
    // gets its own values before it has its name, the album's once the last
    // file is split. A track longer than 15 minutes is measured on windows
    // (kLongFileSampling); its peak is then the bound above the windows'
    // peak. Not in a dry run.
    bool replayGain = false;
};

// What the even loudness found in a source file, and the gain it gets.
struct TSourceLoudness {
    // Whether the file could be measured (else no gain).
    bool measured = false;
    // Integrated loudness, LUFS; kNoLoudness (-200) for silence.
    double lufs = 0;
    // Largest sample, linear (1.0 = full scale).
    double peak = 0;
    // global_gain steps (1.5 dB each) its frames get.
    int gainSteps = 0;
    // Fewer steps than the loudness asked for: its peaks would clip.
    bool heldBack = false;
};

// How the run of these settings looks for its cuts: pauses are sought unless
// cutting by time, or chapter marks cut alone (splitAtChapters without
// splitLongChapters), which is no pause missed however long the chapters.
TCutPolicy CutPolicyOf(const TSplitRunSettings& settings);

// The outcome of the checks before a run.
enum ERunCheck : int {
    ERunCheckOk = 0,
    ERunNoFiles = 1,              // nothing to split; nothing is shown
    ERunDestinationNotFound = 2,  // message ETextDirectoryNotFound
    ERunFileNotFound = 3,         // message ETextFileNotFound
    ERunFileNotOpened = 4,        // message ETextFileNotOpened
    ERunDestinationNotOpened = 5, // message ETextDirectoryNotOpened
    ERunFileNotRegular = 6,       // message ETextNotRegularFile: a directory, device or pipe
    ERunBadPrefix = 7,            // message ETextPrefixControl
};

struct TRunCheck {
    int result = ERunCheckOk;
    // The catalog text to show, filled with `path`; 0 when there is none.
    int messageId = 0;
    std::wstring path;
    // The share of the run before each file (ComputeFileFractions).
    std::vector<double> fractions;
};

// The checks the run makes before it starts, in this order, stopping at the
// first failure: the track prefix holds no control character (a line break
// would break the playlist); the destination exists; every file exists and
// is a regular file (a pipe would block the run for ever, a device never
// end); every file opens and its size is read; the destination can be
// listed. A dry run checks only
// the files.
TRunCheck CheckSplitRun(const TSplitRunSettings& settings);

// Whether the directory holds at least one file (hidden ones count,
// sub-directories do not): the desktop program asks before writing into it.
bool DirectoryHoldsFiles(const std::wstring& directory);

// The first source (in run order) that the list holds more than once, by
// file identity (another spelling or a link counts); "" when there is none.
// Such a file is split each time: the front end warns.
std::wstring FindRepeatedSource(const std::vector<std::wstring>& sources);

// The first entry of the directory, in natural order, named like a track of
// the given (sanitized) prefix, "<prefix> <digits>.mp3" ("<digits>.mp3"
// without a prefix); "" when there is none. A run that went on would
// replace it, or leave it mixed in with the new tracks.
std::wstring FindExistingTrack(const std::wstring& directory, const std::wstring& sanitizedPrefix);

// How a run ended.
struct TSplitRunResult {
    // ETaskStatus of the file that ended the run (ETaskOk after the last).
    int status = ETaskOk;
    // The catalog text to tell the user (MessageIdOfTaskStatus).
    int messageId = ETextSuccess;
    // The file that ended the run.
    int fileIndex = 0;
    int tracksWritten = 0;
    // The number the next track would have got.
    int nextTrackNumber = 1;
    // Every track written (planned, in a dry run), in order.
    std::vector<TTrackReport> tracks;
    // Where each file started, on the book's time line (100 ns units, see
    // TTrackReport::start): one entry per file the run reached.
    std::vector<std::uint64_t> fileStarts;
    // After a write error: the path and the system's reason, to show with
    // the message; else empty.
    std::wstring detail;
};

// What the run tells its front end; each callable may be empty. All are
// called on the owner thread.
struct TSplitRunEvents {
    // A file's split was started: its index, its bare name (for "Splitting
    // %s ...") and the run's percent before it.
    std::function<void(int fileIndex, const std::wstring& fileName, int runPercent)> fileStarted;
    // The run's percent changed (0 to 100; a progress window that must not
    // look finished before the end shows at most 99).
    std::function<void(int runPercent)> progress;
    // With settings.findChapters: the chapters of file `fileIndex` are being
    // found in its speech, before its split; the run's percent (also sent
    // through `progress`). A front end tells it ("Finding the chapters of
    // %s ...").
    std::function<void(int fileIndex, int runPercent)> findingChapters;
    // With settings.findChapters: the search of file `fileIndex` has ended
    // and its split starts; the run's percent (also sent through
    // `progress`). A front end that told the search tells the split again.
    // Not sent for a search that was cancelled.
    std::function<void(int fileIndex, int runPercent)> chaptersFound;
    // A track file was closed: its full path and bare name.
    std::function<void(const std::wstring& path, const std::wstring& fileName)> trackWritten;
    // Every track with its place, length and cut, after trackWritten; in a
    // dry run the only report of a track (trackWritten is not called).
    std::function<void(const TTrackReport& track)> track;
    // The run ended (success, cancel or error); its objects are released and
    // the playlist is written. Called once; the run may be destroyed from
    // inside this call.
    std::function<void(const TSplitRunResult& result)> finished;
    // Something about the sources' tags the user should know (a cover too
    // large to copy, chapter marks left out): a catalog text and the source
    // path it names. Sent by Start, before the first file.
    std::function<void(int textId, const std::wstring& path)> notice;
    // With settings.evenLoudness: a source file was measured, before its
    // split starts; its index and what was found.
    std::function<void(int fileIndex, const TSourceLoudness& loudness)> loudness;
    // With settings.evenLoudness: file `fileIndex` (its bare name) is being
    // measured, before its split; the run's percent (also sent through
    // `progress`; the measure is the first part of the file's share). A front
    // end tells it ("Measuring the loudness of %s…").
    std::function<void(int fileIndex, const std::wstring& fileName, int runPercent)> measuringLoudness;
    // The catalog's text for an identifier, used for the log lines that the
    // design quotes with catalog texts ("Start split with ...", the final
    // error). Without it the English program name and version are used and
    // the final error is logged by its status number.
    std::function<std::wstring(int id)> text;
};

// Runs a whole split (or, with settings.dryRun, its plan) on the calling
// thread, which waits: a pool, a queue and a CSplitRun of its own. The
// events are called on the calling thread; `cancel` (may be null) is polled
// about ten times a second, and a true value cancels the run. A failed
// check ends it with ETaskOpenError and the check's message in the result.
TSplitRunResult PlanSplitRun(TSplitRunSettings settings, TSplitRunEvents events = {},
                             const std::atomic<bool>* cancel = nullptr);

class CSplitRun {
public:
    // Hands a piece of the worker's notification to the owner thread; see
    // the threads note above.
    using TDispatcher = std::function<void(std::function<void()> work)>;

    CSplitRun(TSplitRunSettings settings, CThreadPool& pool, TDispatcher dispatcher, TSplitRunEvents events);
    // Cancels a running file and waits until the worker has left it (the
    // worker must not need the owner thread to get there: the dispatcher
    // does not block). Notifications still queued for the owner are dropped.
    ~CSplitRun();

    CSplitRun(const CSplitRun&) = delete;
    CSplitRun& operator=(const CSplitRun&) = delete;

    // Checks (CheckSplitRun), then sets the run up and starts the first
    // file. On a failed check nothing is started and no event is sent; the
    // check tells the front end what to show. Once only.
    TRunCheck Start();
    // Asks the running file to stop at its next frame; the run then ends
    // with ETaskCancelled and no further file is started.
    void Cancel();
    bool IsRunning() const { return running; }

    // The track prefix as the file names use it.
    const std::wstring& GetTrackPrefix() const { return trackPrefix; }

private:
    // A TProgressInfo copied for the owner thread (its file name owned).
    struct TNotice {
        int type = 0;
        int fileIndex = 0;
        int percent = 0;
        std::wstring fileName;
        int trackNumber = 0;
        int status = 0;
        TTrackReport track;
        std::wstring detail;
    };
    // What the worker and the owner share; the worker holds it too, so it
    // outlives the run when the worker leaves a notification late.
    struct TShared {
        std::mutex mutex;
        std::condition_variable idle;
        int tasksInFlight = 0;  // started, and the final notification not yet returned
        // Set by Cancel and the destructor; the loudness measures poll it.
        std::atomic<bool> cancelled{false};
        // settings.replayGain: what the worker measured in each track
        // written, by path (under the mutex).
        struct TTrackLoudness {
            bool tagged = false;  // measured, and its own values written
            double peak = 0;
            std::vector<double> blocks;
        };
        std::map<std::wstring, TTrackLoudness> trackLoudness;
    };

    bool StartFile(int firstTrackNumber, int fileIndex);
    void Handle(const TNotice& notice);
    void EndRun(int status, int fileIndex, int nextTrackNumber);
    // settings.replayGain: measures each track before it has its name and
    // writes its ReplayGain track values.
    void SetUpReplayGain(CSplitTask& task);
    // Adds the album values to every track measured; the paths of the
    // tracks that miss them.
    std::vector<std::wstring> TagReplayGainAlbum();
    // The frame transform and frame observer of one file with a gain
    // (settings.gainDb or the even loudness); the measure, when asked for,
    // is scheduled on the pool ahead of the file's split.
    void SetUpGain(CSplitTask& task, int fileIndex);
    // The percent of a file's share of the run that its split or chapter
    // search has reached at `percent` of its own, after the loudness measure.
    int PercentAfterMeasure(int percent) const;
    std::wstring Text(int id) const;

    TSplitRunSettings settings;
    CThreadPool& pool;
    TDispatcher dispatcher;
    TSplitRunEvents events;
    std::shared_ptr<TShared> shared = std::make_shared<TShared>();
    // Expires with the run: work posted to the owner thread checks it.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    // Reads the sources' tags: the cover into the tag options, the chapter
    // marks of each file (splitAtChapters); sends the notices.
    void ReadSourceTagsOfRun();

    std::wstring trackPrefix;
    std::vector<std::vector<TChapter>> chapters;  // per source file
    // The chapter title in force at the end of the file split last.
    std::wstring runningChapterTitle;
    // How that chapter was found (chapters found in the speech).
    std::wstring runningChapterFoundBy;
    // What the chapter search of a file passes on to the next one (merged
    // files); written and read by the finders on the worker.
    std::shared_ptr<TFoundChapterCarry> foundCarry;
    std::wstring runDestination;  // with a trailing separator
    std::vector<double> fractions;
    AudioChunks chunks;
    std::shared_ptr<ISplitPointDetectorFsm> detector;
    std::shared_ptr<TReservoirCarry> reservoir = std::make_shared<TReservoirCarry>();
    // The track being written, begun by one file and maybe finished by the next.
    std::shared_ptr<TPartialTrack> partialTrack = std::make_shared<TPartialTrack>();
    std::shared_ptr<TTrackTimeline> timeline = std::make_shared<TTrackTimeline>();
    std::vector<TTrackReport> tracks;
    std::vector<std::uint64_t> fileStarts;
    std::uint32_t splitDelay = 0;
    std::unique_ptr<CPlayListFile> playlist;
    std::shared_ptr<CSplitTask> task;
    bool started = false;
    bool running = false;
    bool cancelRequested = false;
    // The detail of the final status that ended the run.
    std::wstring endDetail;
    int tracksWritten = 0;
};
