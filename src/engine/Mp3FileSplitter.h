#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "detection/AudioChunks.h"
#include "engine/Id3TagOptions.h"
#include "engine/OutputFile.h"
#include "engine/PartialTrack.h"
#include "engine/SplitStatus.h"
#include "engine/TrackReport.h"
#include "metadata/SourceTags.h"

class CThreadPool;
class IMp3Decoder;
class ISplitPointDetectorFsm;
struct TDecodedFrame;

// A TStatus code outside the ESplitCode values, for a failure the engine did
// not foresee (an exception from the standard library, such as running out of
// memory); the split task reports it as an unexpected error.
constexpr int kSplitUnexpectedError = 8;

// The bytes a track's first Layer III frame may borrow from the frames before
// its cut (see SilentFrame.h). Kept by the run, like the frame buffer: with
// files merged before splitting, a cut made while one file is split can be
// followed by a track that the next file's splitter writes.
struct TReservoirCarry {
    std::vector<std::uint8_t> bytes;
};

// Cuts one MP3 source file into numbered track files without re-encoding.
//
// It reads the file frame by frame through the decoder, appends each frame's
// bytes as they are to the run's frame buffer and feeds the frame's duration
// and level to the run's split-point detector. Only frames whose level the
// detector needs are decoded (ISplitPointDetectorFsm::NeedsLevel); the others
// are just read, so a split by time decodes nothing. When the detector names a cut,
// the frames before it become a track file: ID3v2.3 tag, Xing frame (for a
// track whose frames' bitrates differ), silent frames before, the frames, silent frames
// after, ID3v1.1 tag, each only when its option asks for it. The frames after
// the cut stay in the buffer for the next track.
//
// One splitter serves one file of a run; the files of a run share the frame
// buffer and the detector, and each next splitter gets the track number where
// the last one stopped. Configure it on one thread, then Start it; Split runs
// on the pool's worker thread and reports through the two notifiers there.
// Only Cancel may be called while it runs.
class CMp3FileSplitter {
public:
    // The full path of a track file just closed; valid during the call only.
    using TFileWrittenNotifier = std::function<void(const wchar_t* path)>;
    using TStatusNotifier = std::function<void(TStatus status)>;
    // A track just closed (or, in a dry run, planned), with its place in the
    // book and how its end was placed; valid during the call only.
    using TTrackNotifier = std::function<void(const TTrackReport& track)>;
    // Each frame the detector was shown, with its level and the threshold.
    using TFrameObserver = std::function<void(const TFrameLevel& frame)>;
    // Changes a frame's bytes in place before it joins the frame buffer (a
    // gain edit of its side information); the size stays. Called on the
    // worker thread for every audio frame, after the frame was decoded.
    using TFrameTransform = std::function<void(std::uint8_t* frame, std::uint32_t size)>;
    // A track complete but for its name: its descriptor (read and write,
    // the bytes flushed) and the path it will have. Called on the worker
    // thread; what it writes goes through the descriptor.
    using TTrackFinisher = std::function<void(int fd, const std::wstring& path)>;
    // Builds the decoder of the opened source stream (the stream outlives it).
    using TDecoderFactory = std::function<std::unique_ptr<IMp3Decoder>(std::istream& source)>;

    // detector: the run's detector, shared. chunks: the run's frame buffer,
    // not owned; it must outlive the splitter. finishAtEnd: the frames left
    // when the file ends become its last track; otherwise they, the detector's
    // state and the bytes for the next track's reservoir carry over to the
    // next file. destinationDir ends with a path separator. splitDelay (ms):
    // how long a found cut waits before it is made, so that a remainder
    // shorter than that joins the track before it; 0 cuts at once.
    CMp3FileSplitter(std::shared_ptr<ISplitPointDetectorFsm> detector, AudioChunks& chunks, bool finishAtEnd,
                     std::wstring sourcePath, std::wstring destinationDir, std::uint32_t splitDelay);
    ~CMp3FileSplitter();

    CMp3FileSplitter(const CMp3FileSplitter&) = delete;
    CMp3FileSplitter& operator=(const CMp3FileSplitter&) = delete;

    // First part of the track file names (may be empty).
    void SetTrackPrefix(std::wstring prefix);
    // Copied; until set, no tags are written and names get three digits.
    void SetId3TagOptions(const TId3TagOptions& options);
    // The number of the first track this splitter writes.
    void SetTrackNumber(unsigned number);
    void SetFileWrittenNotifier(TFileWrittenNotifier notifier);
    void SetStatusNotifier(TStatusNotifier notifier);
    // Called for every track right before the file-written notifier.
    void SetTrackNotifier(TTrackNotifier notifier);
    // Optional; called on the worker thread for every decoded audio frame,
    // after the detector has seen it. Keep it short: it runs once per frame.
    void SetFrameObserver(TFrameObserver observer);
    // True: the observer gets the level of the frames the detector needs
    // only; the others are read without decoding and reported with
    // `measured` false. False (the default): every frame is decoded for it.
    void SetSparseLevels(bool sparse) { sparseLevels = sparse; }
    // A dry run analyses and decides every cut exactly as the split, and
    // reports the same tracks through the notifiers, but creates no file.
    // (A track that would replace a source file fails it the same way.)
    void SetDryRun(bool dryRun);
    // The run's time line (see TTrackTimeline); without one the splitter
    // keeps its own, which starts at this file.
    void SetTrackTimeline(std::shared_ptr<TTrackTimeline> timeline);
    // Silence to put at each cut, ms: after the last frame of a track that is
    // followed by another, and before the first frame of every track but the
    // first. Whole silent frames of the stream's own format. With 0, only the
    // one or two silent frames are put in front of a track that carry the
    // bytes its first Layer III frame borrows from before the cut.
    void SetAdditionalSilenceDuration(unsigned milliseconds);
    // Files no track may replace: every source file of the run (this
    // splitter's own source is always protected). Compared by file identity,
    // so another spelling, a hard or a symbolic link of a source counts too.
    void SetProtectedPaths(std::vector<std::wstring> paths);
    // The run's carry of reservoir bytes (see TReservoirCarry); without one
    // the splitter keeps its own, which serves files split separately.
    void SetReservoirCarry(std::shared_ptr<TReservoirCarry> carry);
    // The run's partial track (see TPartialTrack); without one the splitter
    // keeps its own, which serves files split separately.
    void SetPartialTrack(std::shared_ptr<TPartialTrack> partial);
    // Chapter marks of this file, ordered by start (ms from its first audio
    // frame). Each mark cuts before the frame whose start is nearest to it,
    // whatever the detector does; the detector starts afresh behind the cut
    // and a cut it was delaying is dropped (the rest joins the track before
    // the mark). The tracks from a mark on take its title in place of the
    // tag options' title (numbered the same way); titleAtStart is the title
    // of the track running on into this file (merged files; with chapters
    // found in the speech, any file after the first), empty for none.
    void SetChapters(std::vector<TChapter> marks, std::wstring titleAtStart);
    // After SetChapters, for chapters found in the speech: how each mark was
    // found (English, "heading recognised: chapter seven"), reported with
    // the tracks of its chapter (TTrackReport::chapterFoundBy); atStart is
    // that of the chapter running on into this file, as titleAtStart.
    void SetChapterFoundBy(std::vector<std::wstring> foundBy, std::wstring atStart = {});
    // The chapter title in force; once the file is split, that of the last
    // mark its audio reached (marks beyond its end count for nothing), else
    // titleAtStart. Read only when the split of the file has ended.
    const std::wstring& ChapterTitle() const { return chapterTitle; }
    // How the chapter in force was found, read like ChapterTitle.
    const std::wstring& ChapterFoundBy() const { return chapterFoundBy; }
    // Optional: every frame of this file passes it on its way into the
    // tracks. Without one the frames are copied as they are, with no extra work.
    void SetFrameTransform(TFrameTransform transform);
    // Optional: called for every track written, before it gets its name.
    void SetTrackFinisher(TTrackFinisher finisher);
    // Replaces the libmpg123 decoder (tests play scripted levels).
    void SetDecoderFactory(TDecoderFactory factory);
    // true: every frame is decoded, also where the detector ignores its level
    // (the reference the faster default is checked against); false
    // (default): frames whose level cannot matter are only read.
    void SetFullAnalysis(bool full);

    // Schedules Split once on the pool; false if it was started before.
    bool Start(CThreadPool& pool);
    // Asks Split to stop at its next item; any thread.
    void Cancel();

    // The whole split of the file; sends exactly one final status. Sending it
    // is the last thing Split does with this object: the receiver may destroy
    // the splitter from inside that call.
    void Split();

private:
    // Each returns an ESplitCode (0: go on).
    int RunSplit(unsigned firstTrack, int& percent);
    int FinishFile(unsigned firstTrack, int& percent);
    int ProcessFrame(const TDecodedFrame& frame);
    // How the end of the track being written was placed.
    struct TCut {
        int kind = ECutEndOfInput;
        std::uint32_t pauseMs = 0;
    };
    int SplitAt(std::uint32_t index, TCut cut);
    int WriteTrack(bool isLast, TCut cut);
    // Takes the first `frames` durations off the time line: the track's
    // place and length.
    void TakeTrackTime(std::size_t frames, TCut cut);
    void ClearBuffer();
    // Frames of the track being built, in its file and in the buffer: the
    // index the detector's frame indexes and the cuts count in.
    std::uint32_t TrackFrames() const;
    // Writes the buffered frames that are sure to stay in the track (those
    // before the earliest cut still possible) to its file once they make a
    // block, and drops them from the buffer.
    int WriteSettledFrames();
    // The bytes in front of the track's frames: ID3v2 tag, Xing frame and
    // silent frames; `before` and `after` receive the silent frames put
    // before and after the frames, and the Xing frame counts them.
    std::string ComposeHead(bool isLast, const std::wstring& numberText, std::vector<std::uint8_t>& before,
                            std::vector<std::uint8_t>& after);
    // Puts `head` in front of the frames already in the track's file, moving
    // them when the head's size changed; 0 or the errno.
    int PlaceHead(const std::string& head);
    // Bitrate indexes of the track's frames, in its file and in the buffer.
    bool TrackHasMixedBitrates() const;
    void ReportTrack();
    // Cuts before a frame of `duration` (100 ns) when a chapter mark is
    // nearer to its start than to its end.
    int CutAtChapter(std::uint32_t duration);
    int CreateTrackFile(const std::wstring& numberText);
    int WriteTrackBody(bool isLast, const std::wstring& numberText);
    int CloseTrackFile();
    // Logs a failed create (ERROR "Could not create file %s: reason") or
    // write of `path` with the system's reason for `error` (an errno value)
    // and keeps both for the final status.
    void NoteWriteFailure(const std::wstring& path, int error, bool creating);
    bool WouldReplaceProtectedFile(const std::wstring& path) const;
    // The silent frames InsertSilence puts before (prepend) or after the
    // track's frames: copies of a silent frame in the format of the track's
    // first frame; the ones in front end with the carried reservoir bytes.
    std::vector<std::uint8_t> InsertSilence(bool append, std::uint32_t& frameCount);
    void SendProgress(int percent);
    // A copy of the bytes of the buffer's first frame (empty buffer: none).
    std::vector<std::uint8_t> FirstChunk() const;

    std::shared_ptr<ISplitPointDetectorFsm> detector;
    AudioChunks& chunks;
    AudioChunks rest;
    bool finishAtEnd;
    std::wstring sourcePath;
    std::wstring destinationDir;
    std::uint32_t splitDelay;

    TFileWrittenNotifier fileWrittenNotifier;
    TStatusNotifier statusNotifier;
    TDecoderFactory decoderFactory;
    TTrackNotifier trackNotifier;
    TFrameObserver frameObserver;
    bool sparseLevels = false;
    TFrameTransform frameTransform;
    TTrackFinisher trackFinisher;
    // The transformed copy of the frame at hand.
    std::vector<std::uint8_t> transformed;
    bool dryRun = false;
    std::shared_ptr<TTrackTimeline> timeline = std::make_shared<TTrackTimeline>();
    // The track being written.
    TTrackReport track;
    std::vector<std::wstring> protectedPaths;
    std::shared_ptr<TReservoirCarry> reservoir;

    bool started = false;
    bool fullAnalysis = false;
    std::atomic<bool> cancelled{false};
    std::wstring trackPrefix;
    TId3TagOptions tagOptions;
    unsigned trackNumber = 1;
    std::wstring trackPath;
    // What failed and why, for the final status: a path and the reason.
    std::wstring failure;
    // The track being written, under its temporary name until complete,
    // with the frames already in it.
    std::shared_ptr<TPartialTrack> partial = std::make_shared<TPartialTrack>();
    // The stream changed its bitrate (logged once per file).
    bool vbr = false;
    // The track being written holds frames of different bitrates: it gets a
    // Xing frame.
    bool trackVbr = false;
    std::uint32_t lastBitrate = 0;
    std::uint32_t analysedFrames = 0;
    std::uint32_t pendingSplitIndex = 0;
    std::uint32_t pendingSplitDeadline = 0xFFFFFFFF;
    TCut pendingCut;
    // A cut right behind the last frame read so far, with silence to insert:
    // it is made when the next frame comes, or the track ends the book.
    bool cutAtBufferEnd = false;
    TCut bufferEndCut;
    std::uint32_t additionalSilence = 0;
    int lastPercent = -1;
    std::vector<TChapter> chapters;
    std::size_t nextChapter = 0;
    std::wstring chapterTitle;
    std::vector<std::wstring> chapterFoundByList;
    std::wstring chapterFoundBy;
    // Audio of this file before the current frame, 100 ns.
    std::uint64_t fileTime = 0;
};
