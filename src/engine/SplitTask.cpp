/*
 * Wraps one source file's CMp3FileSplitter so the run sees only TProgressInfo records tagged with
 * the file's index. The constructor builds the splitter, turns null strings into empty ones and
 * out-of-range numbers into defaults, and routes the splitter's track and status notifications
 * back into this task. Most setters forward straight to the splitter and belong before Start.
 * Start can queue a chapter search ahead of the split on the same pool, and the marks it finds
 * replace any given earlier.
 */
#include "engine/SplitTask.h"

#include <exception>
#include <utility>

#include "base/Log.h"
#include "base/Utf8.h"

#include "detection/SplitPointDetectorFsm.h"
#include "engine/ThreadPool.h"

CSplitTask::CSplitTask(std::shared_ptr<ISplitPointDetectorFsm> detector, AudioChunks& chunks, bool finishAtEnd,
                       int fileIndex, const wchar_t* sourcePath, const wchar_t* destinationDir,
                       const wchar_t* trackPrefix, int firstTrackNumber, int additionalSilence,
                       const TId3TagOptions& tagOptions, TProgressHandler progressHandler, unsigned splitDelay)
    : fileIndex(fileIndex), progressHandler(std::move(progressHandler))
{
    // A null path is handed on as an empty string.
    splitter = std::make_unique<CMp3FileSplitter>(std::move(detector), chunks, finishAtEnd,
                                                  sourcePath != nullptr ? sourcePath : L"",
                                                  destinationDir != nullptr ? destinationDir : L"", splitDelay);
    splitter->SetTrackPrefix(trackPrefix != nullptr ? trackPrefix : L"");
    splitter->SetId3TagOptions(tagOptions);
    // Checked before the cast so a negative number never wraps: 0 or -3 gives 1, 5 gives 5.
    splitter->SetTrackNumber(firstTrackNumber > 0 ? static_cast<unsigned>(firstTrackNumber) : 1);
    // The notifiers capture this; the splitter is a member, destroyed with the task.
    splitter->SetTrackNotifier([this](const TTrackReport& track) { OnFileWritten(track); });
    splitter->SetStatusNotifier([this](TStatus status) { OnStatus(status); });
    // A negative silence length becomes 0 rather than a huge unsigned value.
    splitter->SetAdditionalSilenceDuration(additionalSilence > 0 ? static_cast<unsigned>(additionalSilence) : 0);
}

CSplitTask::~CSplitTask() = default;

void CSplitTask::SetProtectedPaths(std::vector<std::wstring> paths)
{
    splitter->SetProtectedPaths(std::move(paths));
}

void CSplitTask::SetReservoirCarry(std::shared_ptr<TReservoirCarry> carry)
{
    splitter->SetReservoirCarry(std::move(carry));
}

void CSplitTask::SetPartialTrack(std::shared_ptr<TPartialTrack> partial)
{
    splitter->SetPartialTrack(std::move(partial));
}

void CSplitTask::SetChapters(std::vector<TChapter> marks, std::wstring titleAtStart)
{
    splitter->SetChapters(std::move(marks), std::move(titleAtStart));
}

std::wstring CSplitTask::ChapterTitleAtEnd() const
{
    return splitter->ChapterTitle();
}

std::wstring CSplitTask::ChapterFoundByAtEnd() const
{
    return splitter->ChapterFoundBy();
}

void CSplitTask::SetDecoderFactory(CMp3FileSplitter::TDecoderFactory factory)
{
    splitter->SetDecoderFactory(std::move(factory));
}

void CSplitTask::SetFullAnalysis(bool full)
{
    splitter->SetFullAnalysis(full);
}

void CSplitTask::SetChapterFinder(TChapterFinder finder, std::wstring title, std::wstring foundBy)
{
    // Kept here, not forwarded: the job Start schedules runs the finder and then hands
    // titleAtStart and foundByAtStart to the splitter with the marks.
    chapterFinder = std::move(finder);
    titleAtStart = std::move(title);
    foundByAtStart = std::move(foundBy);
}

void CSplitTask::SetFrameTransform(CMp3FileSplitter::TFrameTransform transform)
{
    splitter->SetFrameTransform(std::move(transform));
}

void CSplitTask::SetTrackFinisher(CMp3FileSplitter::TTrackFinisher finisher)
{
    splitter->SetTrackFinisher(std::move(finisher));
}

bool CSplitTask::Start(CThreadPool& pool)
{
    // The pool's one worker runs its tasks in order: the marks are found
    // before the split that cuts at them starts.
    if (chapterFinder && !pool.Schedule([this] {
            std::vector<TChapter> marks;
            std::vector<std::wstring> origins;
            try {
                // The handler is called from a copy, as in OnStatus.
                const TProgressHandler handler = progressHandler;
                const int index = fileIndex;
                // Captures the handler copy by reference, so it is only valid while the finder
                // runs.
                auto progress = [&handler, index](int percent) {
                    TProgressInfo info;
                    info.type = EInfoFindingChapters;
                    info.fileIndex = index;
                    info.percent = percent;
                    handler(info);
                };
                // The cancel flag lets the search stop early; marks and origins grow together, so
                // index i of each describes the same mark.
                for (TFoundMark& found : chapterFinder(cancelled, progress)) {
                    marks.push_back(std::move(found.mark));
                    origins.push_back(std::move(found.foundBy));
                }
            } catch (const std::exception& e) {
                LogError(L"Split task: Chapters not found: {}", FromUtf8(e.what()));
                // Both lists are emptied so results from a search that threw partway are dropped
                // and the split runs without found chapters.
                marks.clear();
                origins.clear();
            }
            // Runs whether the search succeeded, failed or was cancelled, so it always replaces
            // marks set by SetChapters, with empty lists after a failure. titleAtStart is moved
            // out, which holds because this job runs once.
            splitter->SetChapters(std::move(marks), std::move(titleAtStart));
            splitter->SetChapterFoundBy(std::move(origins), std::move(foundByAtStart));
            // A cancelled search reports no EInfoChaptersFound.
            if (!cancelled) {
                TProgressInfo info;
                info.type = EInfoChaptersFound;
                info.fileIndex = fileIndex;
                info.percent = 100;
                const TProgressHandler handler = progressHandler;
                handler(info);
            }
        })) {
        return false;
    }
    // Queued after the search job, if there is one.
    return splitter->Start(pool);
}

void CSplitTask::Cancel()
{
    // Set before cancelling the splitter so a chapter search still running sees it too.
    cancelled = true;
    splitter->Cancel();
}

void CSplitTask::SetDryRun(bool dryRun)
{
    splitter->SetDryRun(dryRun);
}

void CSplitTask::SetTrackTimeline(std::shared_ptr<TTrackTimeline> timeline)
{
    splitter->SetTrackTimeline(std::move(timeline));
}

void CSplitTask::SetSparseLevels(bool sparse)
{
    splitter->SetSparseLevels(sparse);
}

void CSplitTask::SetFrameObserver(CMp3FileSplitter::TFrameObserver observer)
{
    // An empty observer clears the splitter's observer instead of being wrapped.
    if (!observer) {
        splitter->SetFrameObserver(nullptr);
        return;
    }
    // The splitter's frames carry no file index, so each frame is copied and stamped with this
    // file's index before the observer sees it.
    splitter->SetFrameObserver([index = fileIndex, observer = std::move(observer)](const TFrameLevel& frame) {
        TFrameLevel seen = frame;
        seen.fileIndex = index;
        observer(seen);
    });
}

void CSplitTask::OnFileWritten(const TTrackReport& track)
{
    // The path pointer and &track point into the report passed in and stay valid no longer than it
    // does.
    progressHandler(TProgressInfo{EInfoFileWritten, fileIndex, 0, track.path.c_str(), 0, ETaskOk, &track, nullptr});
}

void CSplitTask::OnStatus(TStatus status)
{
    TProgressInfo info;
    info.fileIndex = fileIndex;
    info.percent = status.percent;
    if (status.finished) {
        info.type = EInfoStatus;
        info.trackNumber = status.trackNumber;
        // Maps the ESplitCode carried as an int to the task status the user sees.
        info.status = TaskStatusFromSplitCode(status.code);
        // An empty detail is sent as null. Otherwise the pointer refers to this call's by-value
        // status, so it is valid only during the handler call.
        info.detail = status.detail.empty() ? nullptr : status.detail.c_str();
    } else {
        info.type = EInfoProgress;
    }
    // The handler may destroy this task: it is called from a copy, and
    // nothing of the task is read after it.
    const TProgressHandler handler = progressHandler;
    handler(info);
}
