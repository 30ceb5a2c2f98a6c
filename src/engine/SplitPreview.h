#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "detection/AdaptiveAudioProcessor.h"
#include "engine/SplitRun.h"
#include "engine/TrackReport.h"

// A split planned and not written, as the preview window shows it: the
// planned tracks of a dry run (the very tracks the split writes) and the
// analysis behind them, the level of every frame and the silence threshold
// in force, on the book's time line (100 ns units, see TTrackReport).
//
// Built on one thread by PlanSplitPreview, then only read (any thread); a
// plan made with sparse levels gets the rest of them afterwards (SetLevels,
// on the thread that owns it, see engine/PreviewLevels.h).
class CSplitPreview {
public:
    // One frame as the detector saw it. Levels above 65,535 cannot occur
    // (the scale ends at 16,384).
    struct TFrame {
        std::uint64_t start = 0;
        std::uint32_t duration = 0;
        std::uint16_t level = 0;
        std::uint16_t threshold = 0;
    };

    // One second of the book (the last may be shorter): the mean of its
    // frames' levels weighted by their durations (the mean square of the
    // second's PCM), its quietest frame, and the threshold in force at its
    // end.
    struct TSecond {
        float level = 0.0f;
        std::uint16_t minimum = 0;
        std::uint16_t threshold = 0;
    };

    static constexpr std::uint64_t kSecond = 10'000'000;
    // The level of a frame not decoded yet (a plan with sparse levels): no
    // level, never silent; a second of such frames only has level 0.
    static constexpr std::uint16_t kUnmeasured = 0xFFFF;

    // Appends a frame; frames come in time order.
    void AddFrame(const TFrameLevel& frame);
    void SetTracks(std::vector<TTrackReport> tracks) { tracks_ = std::move(tracks); }
    void SetSettings(const TSplitRunSettings& settings);
    // Where each source starts on the book's time line
    // (TSplitRunResult::fileStarts).
    void SetFileStarts(std::vector<std::uint64_t> starts) { fileStarts_ = std::move(starts); }
    // The levels of the frames from `first` on (kUnmeasured stays unknown);
    // the seconds they fall in are summed anew. With the automatic noise
    // level the threshold follows: the frames the plan did not decode carry
    // the threshold the detector had before their levels were known, so the
    // automatic threshold is worked out again over every frame whose level
    // is known, in order up to the first one still unknown, as a decode of
    // every frame shows it (see ReplayThresholds).
    void SetLevels(std::size_t first, std::span<const std::uint16_t> levels);
    // Per source file that reached AddFrame: the index of its first frame,
    // and the gain steps its levels carry (TFrameLevel::gainSteps).
    const std::vector<std::size_t>& GetFileFirstFrames() const { return fileFirstFrames_; }
    const std::vector<int>& GetFileGainSteps() const { return fileGainSteps_; }
    // Frames whose level is kUnmeasured.
    std::size_t GetUnmeasuredCount() const { return unmeasured_; }

    const std::vector<TTrackReport>& GetTracks() const { return tracks_; }
    const std::vector<TFrame>& GetFrames() const { return frames_; }
    const std::vector<TSecond>& GetSeconds() const { return seconds_; }
    const std::vector<std::wstring>& GetSources() const { return sources_; }
    const std::vector<std::uint64_t>& GetFileStarts() const { return fileStarts_; }
    // The pause options of the plan's settings: a pause is longer than the
    // minimum silence (0: cutting by time), the cut goes at the split
    // position's share of it; false: each file split on its own.
    std::uint32_t GetMinimumSilenceMs() const { return minimumSilenceMs_; }
    float GetSplitPosition() const { return splitPosition_; }
    bool MergesFiles() const { return mergeBeforeSplit_; }
    // The end of the last frame: the book's length.
    std::uint64_t GetDuration() const;
    std::uint32_t GetTrackLengthSeconds() const { return trackLengthSeconds_; }
    bool PausesSought() const { return cutPolicy_.pausesSought; }
    const TCutPolicy& GetCutPolicy() const { return cutPolicy_; }
    int GetNoiseLevelIndex() const { return noiseLevelIndex_; }

    // Cuts are the track boundaries inside the book: cut i is where track
    // i + 1 starts (i from 0 to the number of tracks - 2).
    int GetCutCount() const;
    std::uint64_t GetCutTime(int cut) const;
    // The cut nearest to a time; -1 without cuts.
    int FindNearestCut(std::uint64_t time) const;
    // The frames that start in [from, to).
    std::span<const TFrame> FramesIn(std::uint64_t from, std::uint64_t to) const;

    // Whether a track ran much longer than wanted because no pause was found
    // (see IsMuchLongerThanWanted).
    bool IsNoPauseTrack(std::size_t track) const;

private:
    // Feeds the automatic threshold's level window the frames from
    // replayed_ on whose levels are known and sets their thresholds and
    // their seconds'. The levels are the detector's: a file's gain is taken
    // out of them and put back into the threshold. Exact without a gain and
    // with a gain up (no two levels meet); a gain down joins neighbouring
    // levels, so there a threshold may miss by a level or so.
    void ReplayThresholds();

    std::vector<TTrackReport> tracks_;
    std::vector<TFrame> frames_;
    std::vector<TSecond> seconds_;
    std::vector<std::wstring> sources_;
    std::vector<std::uint64_t> fileStarts_;
    std::vector<std::size_t> fileFirstFrames_;
    std::vector<int> fileGainSteps_;
    std::size_t unmeasured_ = 0;
    // The automatic threshold worked out again, and the next frame it takes.
    std::optional<CAdaptiveAudioProcessor> replay_;
    std::size_t replayed_ = 0;
    // The minimum silence the run's detector gets (0 when only chapter
    // marks cut).
    std::uint32_t detectorSilenceMs_ = 0;
    // The running second's sums.
    double secondWeighted_ = 0.0;
    std::uint64_t secondDuration_ = 0;
    std::uint32_t trackLengthSeconds_ = 0;
    TCutPolicy cutPolicy_;
    int noiseLevelIndex_ = 0;
    std::uint32_t minimumSilenceMs_ = 0;
    float splitPosition_ = 0.5f;
    bool mergeBeforeSplit_ = true;
};

// How a preview is planned.
struct TPreviewOptions {
    // False: only the levels the split decodes anyway (the plan as fast as
    // the split, the rest read by ReadMissingLevels); true: every frame's.
    bool everyLevel = true;
    // The run's percent (0 to 100), on the planning thread, when it changes.
    std::function<void(int percent)> progress;
    // With chapters found in the speech, on the planning thread: true when
    // the search of file `fileIndex` begins, false when it has ended and the
    // file's split follows. Each is called before the progress it goes with.
    std::function<void(int fileIndex, bool searching)> findingChapters;
};

struct TSplitPreviewResult {
    // The plan run's result (status, message, tracks).
    TSplitRunResult run;
    CSplitPreview preview;
    // After a failure: the path its message names (the file or directory a
    // check refused, or the source file the analysis failed in).
    std::wstring failedPath;
};

// Plans the split of `settings` on the calling thread, which waits: the dry
// run of PlanSplitRun with every frame's level collected. `cancel` (may be
// null) stops it early (run.status ETaskCancelled). The run's checks come
// first; a refusal ends it with ETaskOpenError, the check's message and path.
TSplitPreviewResult PlanSplitPreview(TSplitRunSettings settings, const std::atomic<bool>* cancel = nullptr,
                                     const TPreviewOptions& options = {});
