#include "engine/SplitPreview.h"

#include <algorithm>
#include <limits>

namespace {

std::uint16_t Clamp16(std::uint32_t value)
{
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::uint16_t>::max()));
}

} // namespace

void CSplitPreview::AddFrame(const TFrameLevel& frame)
{
    const TFrame added{frame.start, frame.duration, Clamp16(frame.level), Clamp16(frame.threshold)};
    frames_.push_back(added);
    // The second the frame starts in takes it whole: a frame lasts at most
    // 72 ms, and the plot shows seconds.
    const std::size_t second = static_cast<std::size_t>(frame.start / kSecond);
    if (second >= seconds_.size()) {
        seconds_.resize(second + 1, TSecond{0.0f, std::numeric_limits<std::uint16_t>::max(), added.threshold});
        secondWeighted_ = 0.0;
        secondDuration_ = 0;
    }
    TSecond& s = seconds_[second];
    secondWeighted_ += static_cast<double>(added.level) * frame.duration;
    secondDuration_ += frame.duration;
    s.level = secondDuration_ > 0 ? static_cast<float>(secondWeighted_ / static_cast<double>(secondDuration_))
                                  : static_cast<float>(added.level);
    s.minimum = std::min(s.minimum, added.level);
    s.threshold = added.threshold;
}

void CSplitPreview::SetSettings(const TSplitRunSettings& settings)
{
    sources_ = settings.sourcePaths;
    trackLengthSeconds_ = settings.trackLengthSeconds;
    cutPolicy_ = CutPolicyOf(settings);
    noiseLevelIndex_ = settings.noiseLevelIndex;
    minimumSilenceMs_ = settings.minimumSilenceMs;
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
    return tracks_.size() > 1 ? static_cast<int>(tracks_.size()) - 1 : 0;
}

std::uint64_t CSplitPreview::GetCutTime(int cut) const
{
    return tracks_.at(static_cast<std::size_t>(cut) + 1).start;
}

int CSplitPreview::FindNearestCut(std::uint64_t time) const
{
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
    const auto first = std::lower_bound(frames_.begin(), frames_.end(), from, byStart);
    const auto last = std::lower_bound(first, frames_.end(), to, byStart);
    return {first, last};
}

bool CSplitPreview::IsNoPauseTrack(std::size_t track) const
{
    return track < tracks_.size() && tracks_[track].cutKind != ECutTrackLength &&
           IsMuchLongerThanWanted(tracks_[track].length, trackLengthSeconds_, cutPolicy_.pausesSought);
}

TSplitPreviewResult PlanSplitPreview(TSplitRunSettings settings, const std::atomic<bool>* cancel)
{
    TSplitPreviewResult result;
    CSplitPreview& preview = result.preview;
    preview.SetSettings(settings);
    settings.dryRun = true;
    const TRunCheck check = CheckSplitRun(settings);
    if (check.result != ERunCheckOk) {
        result.run.status = ETaskOpenError;
        result.run.messageId = check.messageId;
        result.failedPath = check.path;
        return result;
    }
    // Called on the run's worker while this thread waits in PlanSplitRun:
    // only the worker touches the preview until the run has ended.
    settings.frameObserver = [&preview](const TFrameLevel& frame) { preview.AddFrame(frame); };
    const std::vector<std::wstring> sources = settings.sourcePaths;
    result.run = PlanSplitRun(std::move(settings), {}, cancel);
    preview.SetTracks(result.run.tracks);
    preview.SetFileStarts(result.run.fileStarts);
    if (result.run.status != ETaskOk && result.run.fileIndex >= 0 &&
        static_cast<std::size_t>(result.run.fileIndex) < sources.size()) {
        result.failedPath = sources[static_cast<std::size_t>(result.run.fileIndex)];
    }
    return result;
}
