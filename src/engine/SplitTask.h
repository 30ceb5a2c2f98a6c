#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detection/AudioChunks.h"
#include "engine/Id3TagOptions.h"
#include "engine/Mp3FileSplitter.h"
#include "engine/ProgressInfo.h"
#include "engine/SplitStatus.h"

class CThreadPool;
class ISplitPointDetectorFsm;

// The split of one source file of a run: owns the file's splitter, starts it
// on the run's thread pool and turns the splitter's notifications (track
// written, progress, final status) into TProgressInfo records for one
// handler. The handler is called on the pool's worker thread, in the order
// things happen: a file's EInfoFileWritten calls come before its one
// EInfoStatus. Calling the handler is the last thing each notification does,
// so the handler may destroy the task from inside the final EInfoStatus call
// (or on any thread once that call has begun and the worker has not touched
// the task since).
class CSplitTask {
public:
    using TProgressHandler = std::function<void(TProgressInfo info)>;

    // The parameters of one file's split, as the run sets them up:
    // detector and chunks are the run's, shared by its files (chunks must
    // outlive the task); finishAtEnd: the frames left at the end of this file
    // form its last track; fileIndex: the file's position in the run, from 0;
    // destinationDir ends with a path separator; trackPrefix is already fit
    // for a file name; firstTrackNumber: the number of this file's first
    // track; additionalSilence: ms of silence at each cut; tagOptions are
    // copied; progressHandler must not be empty; splitDelay in ms.
    CSplitTask(std::shared_ptr<ISplitPointDetectorFsm> detector, AudioChunks& chunks, bool finishAtEnd,
               int fileIndex, const wchar_t* sourcePath, const wchar_t* destinationDir,
               const wchar_t* trackPrefix, int firstTrackNumber, int additionalSilence,
               const TId3TagOptions& tagOptions, TProgressHandler progressHandler, unsigned splitDelay);
    virtual ~CSplitTask();

    CSplitTask(const CSplitTask&) = delete;
    CSplitTask& operator=(const CSplitTask&) = delete;

    // Run-wide settings beyond the twelve parameters, set before Start: the
    // source files no track may replace, and the run's reservoir carry (see
    // CMp3FileSplitter).
    void SetProtectedPaths(std::vector<std::wstring> paths);
    void SetReservoirCarry(std::shared_ptr<TReservoirCarry> carry);
    // The run's partial track (CMp3FileSplitter::SetPartialTrack).
    void SetPartialTrack(std::shared_ptr<TPartialTrack> partial);
    // The file's chapter marks (CMp3FileSplitter::SetChapters).
    void SetChapters(std::vector<TChapter> marks, std::wstring titleAtStart);
    // Finds the file's chapter marks on the worker thread before the split
    // (chapters found in the speech); they replace those of SetChapters. It
    // is handed the task's cancel flag and returns the marks in order.
    struct TFoundMark {
        TChapter mark;
        // How it was found (CMp3FileSplitter::SetChapterOrigins).
        std::wstring foundBy;
    };
    // `progress` takes the search's percent, sent as EInfoFindingChapters;
    // EInfoChaptersFound follows when the search has ended.
    using TChapterFinder = std::function<std::vector<TFoundMark>(const std::atomic<bool>& cancel,
                                                                 const std::function<void(int percent)>& progress)>;
    // titleAtStart and foundByAtStart: the chapter running on into the file.
    void SetChapterFinder(TChapterFinder finder, std::wstring titleAtStart, std::wstring foundByAtStart = {});
    // After the task's final status: CMp3FileSplitter::ChapterTitle and
    // ChapterFoundBy.
    std::wstring ChapterTitleAtEnd() const;
    std::wstring ChapterFoundByAtEnd() const;
    // Tests replace the decoder.
    void SetDecoderFactory(CMp3FileSplitter::TDecoderFactory factory);
    // See CMp3FileSplitter: plan without writing, the run's time line, and
    // the per-frame observer (called on the worker thread).
    void SetDryRun(bool dryRun);
    void SetTrackTimeline(std::shared_ptr<TTrackTimeline> timeline);
    void SetFrameObserver(CMp3FileSplitter::TFrameObserver observer);
    void SetSparseLevels(bool sparse);
    // See CMp3FileSplitter::SetFrameTransform.
    void SetFrameTransform(CMp3FileSplitter::TFrameTransform transform);
    // See CMp3FileSplitter::SetTrackFinisher.
    void SetTrackFinisher(CMp3FileSplitter::TTrackFinisher finisher);
    // See CMp3FileSplitter::SetFullAnalysis.
    void SetFullAnalysis(bool full);

    // Schedules the file's split on the pool once; false if already started.
    bool Start(CThreadPool& pool);
    // Asks the split to stop at its next item; any thread.
    void Cancel();

    int GetFileIndex() const { return fileIndex; }

private:
    void OnFileWritten(const TTrackReport& track);
    void OnStatus(TStatus status);

    int fileIndex;
    TProgressHandler progressHandler;
    TChapterFinder chapterFinder;
    std::wstring titleAtStart;
    std::wstring foundByAtStart;
    std::atomic<bool> cancelled{false};
    std::unique_ptr<CMp3FileSplitter> splitter;
};
