/*
 * Records what a dry-run split saw, frame by frame, for a preview of levels, thresholds and cuts.
 * PlanSplitPreview checks the settings, installs AddFrame as the run's frame observer, and hands
 * the planned tracks and file starts to the preview afterwards. AddFrame keeps each frame plus a
 * per-second summary: the duration-weighted mean level, the minimum and the last threshold.
 * SetLevels can later replace frame levels and rebuild the affected seconds. With the automatic
 * noise level, ReplayThresholds feeds the measured levels, in order, to its own silence detector
 * and recomputes the thresholds from it.
 */
#include "engine/SplitPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "detection/DetectorFactory.h"

namespace {

std::uint16_t Clamp16(std::uint32_t value)
{
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::uint16_t>::max()));
}

// The level the detector saw, from the one a gain of `steps` made of it: the
// one of the nearest levels the gain takes to `scaled`; exact for a gain
// up that stayed below the top of the scale, where no two levels meet.
std::uint32_t LevelBeforeGain(std::uint32_t scaled, int steps)
{
    // Divides by 2^(steps / 2), then checks the guess and its neighbours against LevelAfterGain.
    // The level <= guess + 2 test drops guess - 1 or guess - 2 when they wrap below 0.
    const auto guess = static_cast<std::uint32_t>(std::lround(scaled / std::exp2(steps / 2.0)));
    for (const std::uint32_t level : {guess, guess + 1, guess - 1, guess + 2, guess - 2}) {
        if (level <= guess + 2 && LevelAfterGain(level, steps) == scaled) {
            return level;
        }
    }
    return guess;
}

} // namespace

void CSplitPreview::AddFrame(const TFrameLevel& frame)
{
    // A negative file index counts as file 0. Each new index, and any skipped before it, records
    // the current frame count as its first frame.
    const auto file = static_cast<std::size_t>(std::max(frame.fileIndex, 0));
    while (fileFirstFrames_.size() <= file) {
        fileFirstFrames_.push_back(frames_.size());
        fileGainSteps_.push_back(0);
    }
    fileGainSteps_[file] = frame.gainSteps;
    const std::uint16_t level =
        frame.measured ? std::min(Clamp16(frame.level), std::uint16_t(kUnmeasured - 1)) : kUnmeasured;
    const TFrame added{frame.start, frame.duration, level, Clamp16(frame.threshold)};
    frames_.push_back(added);
    // The second the frame starts in takes it whole: a frame lasts at most
    // 72 ms, and the plot shows seconds.
    const std::size_t second = static_cast<std::size_t>(frame.start / kSecond);
    // The running sums belong to the newest second: reaching a new second resets them. Seconds
    // skipped over keep level 0.
    if (second >= seconds_.size()) {
        seconds_.resize(second + 1, TSecond{0.0f, std::numeric_limits<std::uint16_t>::max(), added.threshold});
        secondWeighted_ = 0.0;
        secondDuration_ = 0;
    }
    TSecond& s = seconds_[second];
    s.threshold = added.threshold;
    if (!frame.measured) {
        ++unmeasured_;
        return;
    }
    // Example: 26 ms at level 100 and 26 ms at level 200 give (2600 + 5200) / 52 = 150.
    secondWeighted_ += static_cast<double>(added.level) * frame.duration;
    secondDuration_ += frame.duration;
    s.level = secondDuration_ > 0 ? static_cast<float>(secondWeighted_ / static_cast<double>(secondDuration_))
                                  : static_cast<float>(added.level);
    s.minimum = std::min(s.minimum, added.level);
}

void CSplitPreview::SetLevels(std::size_t first, std::span<const std::uint16_t> levels)
{
    if (first >= frames_.size()) {
        return;
    }
    const std::size_t end = std::min(frames_.size(), first + levels.size());
    for (std::size_t i = first; i < end; ++i) {
        const std::uint16_t level = levels[i - first];
        // Keeps unmeasured_ equal to the number of frames that hold the marker.
        unmeasured_ -= frames_[i].level == kUnmeasured ? 1 : 0;
        unmeasured_ += level == kUnmeasured ? 1 : 0;
        frames_[i].level = level;
    }
    // The seconds of these frames, each from all of its frames.
    const std::size_t lastSecond = std::min<std::size_t>(seconds_.size() - 1, frames_[end - 1].start / kSecond);
    for (std::size_t second = frames_[first].start / kSecond; second <= lastSecond; ++second) {
        double weighted = 0.0;
        std::uint64_t duration = 0;
        std::uint16_t minimum = std::numeric_limits<std::uint16_t>::max();
        for (const TFrame& f : FramesIn(second * kSecond, (second + 1) * kSecond)) {
            if (f.level == kUnmeasured) {
                continue;
            }
            weighted += static_cast<double>(f.level) * f.duration;
            duration += f.duration;
            minimum = std::min(minimum, f.level);
        }
        seconds_[second].level = duration > 0 ? static_cast<float>(weighted / static_cast<double>(duration)) : 0.0f;
        seconds_[second].minimum = minimum;
    }
    if (noiseLevelIndex_ == kNoiseLevelAutomatic) {
        ReplayThresholds();
    }
}

void CSplitPreview::ReplayThresholds()
{
    // Created on first use. replayed_ counts the frames already fed, so each call resumes where
    // the last one stopped.
    if (!replay_) {
        replay_.emplace();
        replay_->SetMinimumSilenceDuration(detectorSilenceMs_);
        replayed_ = 0;
    }
    std::size_t file = 0;
    while (file + 1 < fileFirstFrames_.size() && fileFirstFrames_[file + 1] <= replayed_) {
        ++file;
    }
    // Stops at the first unmeasured frame so that the detector sees levels strictly in order. The
    // next call goes on once SetLevels has filled that frame in.
    for (; replayed_ < frames_.size() && frames_[replayed_].level != kUnmeasured; ++replayed_) {
        while (file + 1 < fileFirstFrames_.size() && fileFirstFrames_[file + 1] <= replayed_) {
            ++file;
        }
        const int steps = file < fileGainSteps_.size() ? fileGainSteps_[file] : 0;
        TFrame& frame = frames_[replayed_];
        std::uint32_t level = frame.level;
        // Stored levels include the file's gain. The detector gets the level as it was before the
        // gain, and its threshold is mapped back through the gain.
        if (steps != 0) {
            level = LevelBeforeGain(level, steps);
        }
        replay_->ObserveLevel(frame.duration, level);
        frame.threshold = Clamp16(LevelAfterGain(replay_->GetSilenceThreshold(), steps));
        // The threshold in force at the end of the second the frame starts in.
        const auto second = static_cast<std::size_t>(frame.start / kSecond);
        if (second < seconds_.size()) {
            seconds_[second].threshold = frame.threshold;
        }
    }
}

void CSplitPreview::SetSettings(const TSplitRunSettings& settings)
{
    sources_ = settings.sourcePaths;
    trackLengthSeconds_ = settings.trackLengthSeconds;
    cutPolicy_ = CutPolicyOf(settings);
    noiseLevelIndex_ = settings.noiseLevelIndex;
    minimumSilenceMs_ = settings.minimumSilenceMs;
    const bool marksOnly = (settings.splitAtChapters || settings.findChapters) && !settings.splitLongChapters;
    detectorSilenceMs_ = marksOnly ? 0 : settings.minimumSilenceMs;
    splitPosition_ = settings.splitPosition;
    mergeBeforeSplit_ = settings.mergeBeforeSplit;
}

std::uint64_t CSplitPreview::GetDuration() const
{
    std::uint64_t end = frames_.empty() ? 0 : frames_.back().start + frames_.back().duration;
    if (!tracks_.empty()) {
        end = std::max(end, tracks_.back().start + tracks_.back().length);
    }
    return end;
}

int CSplitPreview::GetCutCount() const
{
    // Track 0 starts the timeline, so n tracks give n - 1 cuts, and cut i is the start of track i
    // + 1. at() throws std::out_of_range for a bad cut index.
    return tracks_.size() > 1 ? static_cast<int>(tracks_.size()) - 1 : 0;
}

std::uint64_t CSplitPreview::GetCutTime(int cut) const
{
    return tracks_.at(static_cast<std::size_t>(cut) + 1).start;
}

int CSplitPreview::FindNearestCut(std::uint64_t time) const
{
    // The result is -1 when there are no cuts. The strict < keeps the earlier cut on a tie: with
    // cuts at 10 s and 20 s, a time of 15 s gives cut 0.
    int best = -1;
    std::uint64_t bestDistance = 0;
    for (int cut = 0; cut < GetCutCount(); ++cut) {
        const std::uint64_t at = GetCutTime(cut);
        const std::uint64_t distance = at > time ? at - time : time - at;
        if (best < 0 || distance < bestDistance) {
            best = cut;
            bestDistance = distance;
        }
    }
    return best;
}

std::span<const CSplitPreview::TFrame> CSplitPreview::FramesIn(std::uint64_t from, std::uint64_t to) const
{
    auto byStart = [](const TFrame& frame, std::uint64_t time) { return frame.start < time; };
    // Binary search, so frames_ must be sorted by start. The range covers starts in [from, to).
    const auto first = std::lower_bound(frames_.begin(), frames_.end(), from, byStart);
    const auto last = std::lower_bound(first, frames_.end(), to, byStart);
    return {first, last};
}

bool CSplitPreview::IsNoPauseTrack(std::size_t track) const
{
    return track < tracks_.size() && tracks_[track].cutKind != ECutTrackLength &&
           IsMuchLongerThanWanted(tracks_[track].length, trackLengthSeconds_, cutPolicy_.pausesSought);
}

TSplitPreviewResult PlanSplitPreview(TSplitRunSettings settings, const std::atomic<bool>* cancel,
                                     const TPreviewOptions& options)
{
    TSplitPreviewResult result;
    CSplitPreview& preview = result.preview;
    preview.SetSettings(settings);
    settings.dryRun = true;
    const TRunCheck check = CheckSplitRun(settings);
    if (check.result != ERunCheckOk) {
        // A failed check is reported as ETaskOpenError, and no run takes place.
        result.run.status = ETaskOpenError;
        result.run.messageId = check.messageId;
        result.failedPath = check.path;
        return result;
    }
    // Called on the run's worker while this thread waits in PlanSplitRun:
    // only the worker touches the preview until the run has ended.
    settings.frameObserver = [&preview](const TFrameLevel& frame) { preview.AddFrame(frame); };
    settings.sparseLevels = !options.everyLevel;
    // Copied before settings is moved into the run, so the failing file can be named afterwards.
    const std::vector<std::wstring> sources = settings.sourcePaths;
    TSplitRunEvents events;
    if (options.progress) {
        // last starts at -1, so the first percent always passes and repeated percents are dropped.
        events.progress = [&options, last = -1](int percent) mutable {
            if (percent != last) {
                last = percent;
                options.progress(percent);
            }
        };
    }
    // The file whose chapters are being found; -1: none. Told once a file
    // each way, not with every percent of the search.
    int searching = -1;
    if (options.findingChapters) {
        events.findingChapters = [&options, &searching](int fileIndex, int) {
            if (searching != fileIndex) {
                searching = fileIndex;
                options.findingChapters(fileIndex, true);
            }
        };
        events.chaptersFound = [&options, &searching](int fileIndex, int) {
            // Cleared so that a later search of the same file is announced again.
            searching = -1;
            options.findingChapters(fileIndex, false);
        };
    }
    result.run = PlanSplitRun(std::move(settings), std::move(events), cancel);
    preview.SetTracks(result.run.tracks);
    preview.SetFileStarts(result.run.fileStarts);
    if (result.run.status != ETaskOk && result.run.fileIndex >= 0 &&
        static_cast<std::size_t>(result.run.fileIndex) < sources.size()) {
        result.failedPath = sources[static_cast<std::size_t>(result.run.fileIndex)];
    }
    return result;
}
