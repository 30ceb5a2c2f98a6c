/*
 * Keeps a hand-edited split plan as a list of cuts plus one title per track, so while there are
 * tracks there is one more title than there are cuts. Every edit snapshots the cuts and titles
 * onto the undo stack before changing them, and clears the redo stack; Undo and Redo swap
 * snapshots between the two stacks. GetMarks and ApplyTo turn the plan into per-source chapter
 * marks for a new split. PlaceCut stands apart: it picks a frame start for a cut by running
 * FindPauses and SnapMarks on the preview around it.
 */
#include "plan/PlanEdit.h"

#include <algorithm>
#include <utility>

#include "engine/Id3TagOptions.h"
#include "engine/SplitPreview.h"
#include "engine/SplitRun.h"
#include "plan/MarkSnapper.h"
#include "plan/PlanSheet.h"

namespace {

constexpr std::uint64_t kUnitsPerMs = 10'000;

// The mark origin that gives a cut of this kind again.
int OriginOfCutKind(int kind)
{
    // Pause cuts, time cuts, hand marks and any other kind all give a mark placed by hand.
    switch (kind) {
    case ECutChapter:
        return EMarkFromTag;
    case ECutCueMark:
        return EMarkFromCueSheet;
    case ECutFoundMark:
        return EMarkFoundInSpeech;
    default:
        return EMarkPlacedByHand;
    }
}

// The track file's path without its number and ".mp3", and the number's
// least digits, from a planned track's path ("<dir>/<prefix> 001.mp3").
std::pair<std::wstring, int> SplitTrackPath(const std::wstring& path)
{
    // Example: "dir/Book 012.mp3" gives "dir/Book " and 3. A path that does not end in ".mp3"
    // keeps its ending, and one without trailing digits gives 0 digits.
    std::wstring stem = path;
    constexpr std::wstring_view kExtension = L".mp3";
    if (stem.size() >= kExtension.size() && stem.compare(stem.size() - kExtension.size(), kExtension.size(),
                                                         kExtension) == 0) {
        stem.resize(stem.size() - kExtension.size());
    }
    int digits = 0;
    while (!stem.empty() && stem.back() >= L'0' && stem.back() <= L'9') {
        stem.pop_back();
        ++digits;
    }
    return {stem, digits};
}

// Binary search over frames in start order. On an equal distance the later frame wins: frames at 0
// and 260,000 with a time of 130,000 give 260,000. A time before the first frame gives that
// frame's start; with no frames the time comes back unchanged.
std::uint64_t NearestFrameStart(std::span<const CSplitPreview::TFrame> frames, std::uint64_t time)
{
    auto byStart = [](const CSplitPreview::TFrame& frame, std::uint64_t t) { return frame.start < t; };
    const auto next = std::lower_bound(frames.begin(), frames.end(), time, byStart);
    if (next == frames.begin()) {
        return next == frames.end() ? time : next->start;
    }
    const auto before = std::prev(next);
    if (next == frames.end() || time - before->start < next->start - time) {
        return before->start;
    }
    return next->start;
}

} // namespace

CPlanEdit::CPlanEdit(const std::vector<TTrackReport>& tracks, std::vector<std::uint64_t> fileStarts,
                     std::uint64_t bookEnd, bool mergeBeforeSplit)
    : fileStarts_(std::move(fileStarts))
    , bookEnd_(bookEnd)
    , merged_(mergeBeforeSplit)
{
    // A single source at 0, so GetMarks and GetTracks always have a source to index.
    if (fileStarts_.empty()) {
        fileStarts_.push_back(0);
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        titles_.push_back(tracks[i].title);
        paths_.push_back(tracks[i].path);
        // Cut i carries track i + 1's start, with the kind and pause length of how track i ends.
        // The last track's end kind is kept apart, and the book end is raised to cover that track.
        if (i + 1 < tracks.size()) {
            cuts_.push_back(TCut{tracks[i + 1].start, tracks[i].cutKind, tracks[i].pauseMs});
        } else {
            lastKind_ = tracks[i].cutKind;
            bookEnd_ = std::max(bookEnd_, tracks[i].start + tracks[i].length);
        }
    }
    original_ = State();
}

std::uint64_t CPlanEdit::GetTrackStart(int track) const
{
    // The first track always starts at 0, whatever the report said; at() throws on an unknown
    // index.
    return track <= 0 ? 0 : cuts_.at(static_cast<std::size_t>(track) - 1).time;
}

std::uint64_t CPlanEdit::GetTrackEnd(int track) const
{
    return track >= GetCutCount() ? bookEnd_ : cuts_.at(static_cast<std::size_t>(track)).time;
}

std::vector<TTrackReport> CPlanEdit::GetTracks() const
{
    std::vector<TTrackReport> tracks;
    // Paths are rebuilt from the first planned path's stem and digit count, so the numbering stays
    // continuous after tracks are added or deleted.
    const auto [stem, digits] = paths_.empty() ? std::pair<std::wstring, int>{} : SplitTrackPath(paths_.front());
    for (int i = 0; i < GetTrackCount(); ++i) {
        TTrackReport track;
        track.trackNumber = static_cast<unsigned>(i) + 1;
        track.path = stem + FormatTrackNumber(track.trackNumber, digits) + L".mp3";
        track.start = GetTrackStart(i);
        track.length = GetTrackEnd(i) - track.start;
        // Looked up at the track's last unit rather than its end, because a track's end is the
        // start of whatever follows it.
        track.fileIndex = static_cast<int>(SourceOfTime(fileStarts_, GetTrackEnd(i) > 0 ? GetTrackEnd(i) - 1 : 0));
        if (i < GetCutCount()) {
            track.cutKind = cuts_[static_cast<std::size_t>(i)].kind;
            track.pauseMs = cuts_[static_cast<std::size_t>(i)].pauseMs;
        } else {
            track.cutKind = lastKind_;
        }
        track.title = titles_[static_cast<std::size_t>(i)];
        tracks.push_back(std::move(track));
    }
    return tracks;
}

bool CPlanEdit::IsMovable(int cut) const
{
    if (cut < 0 || cut >= GetCutCount()) {
        return false;
    }
    // A cut between files split separately ends the file's own last track.
    return cuts_[static_cast<std::size_t>(cut)].kind != ECutEndOfInput;
}

// Example: with cuts at 10 s, 20 s and 30 s, cut 1 may move anywhere strictly between 10 s and 30
// s.
std::uint64_t CPlanEdit::GetLowerBound(int cut) const
{
    return GetTrackStart(cut);
}

std::uint64_t CPlanEdit::GetUpperBound(int cut) const
{
    return GetTrackEnd(cut + 1);
}

void CPlanEdit::Push()
{
    // A new edit makes the undone states unreachable, so a redo is only possible right after an
    // undo.
    undo_.push_back(State());
    redo_.clear();
}

void CPlanEdit::Restore(TState state)
{
    // Only cuts and titles are undoable; paths, file starts and the book end never change after
    // construction.
    cuts_ = std::move(state.cuts);
    titles_ = std::move(state.titles);
}

bool CPlanEdit::MoveCut(int cut, std::uint64_t time)
{
    if (!IsMovable(cut) || time <= GetLowerBound(cut) || time >= GetUpperBound(cut)) {
        return false;
    }
    TCut& moved = cuts_[static_cast<std::size_t>(cut)];
    // Moving a cut onto its own time is no step, so no undo state is pushed.
    if (moved.time == time) {
        return false;
    }
    Push();
    // A moved cut no longer comes from a pause, so its pause length is dropped.
    moved = TCut{time, ECutHandMark, 0};
    return true;
}

int CPlanEdit::AddCut(std::uint64_t time)
{
    // Time 0 is the first track's start and bookEnd_ is the last track's end, so neither can be a
    // cut.
    if (time == 0 || time >= bookEnd_ || GetTrackCount() == 0) {
        return -1;
    }
    const auto at = std::lower_bound(cuts_.begin(), cuts_.end(), time,
                                     [](const TCut& cut, std::uint64_t t) { return cut.time < t; });
    if (at != cuts_.end() && at->time == time) {
        return -1;
    }
    // The number of cuts before `time`, which is also the index of the track holding it. Example:
    // with cuts at 10 s and 20 s and a time of 15 s, the index is 1, the new cut becomes cut 1,
    // and track 2 gets track 1's title.
    const auto index = static_cast<std::size_t>(at - cuts_.begin());
    Push();
    cuts_.insert(at, TCut{time, ECutHandMark, 0});
    // Track `index` is cut in two: the new one after the cut takes its title.
    titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(index) + 1, titles_[index]);
    return static_cast<int>(index);
}

bool CPlanEdit::DeleteCut(int cut)
{
    if (!IsMovable(cut)) {
        return false;
    }
    Push();
    cuts_.erase(cuts_.begin() + cut);
    // Track cut + 1 joins track cut, so its title is removed.
    titles_.erase(titles_.begin() + cut + 1);
    return true;
}

bool CPlanEdit::RenameTrack(int track, std::wstring title)
{
    if (track < 0 || track >= GetTrackCount() || titles_[static_cast<std::size_t>(track)] == title) {
        return false;
    }
    Push();
    titles_[static_cast<std::size_t>(track)] = std::move(title);
    return true;
}

bool CPlanEdit::Undo()
{
    if (undo_.empty()) {
        return false;
    }
    // The current state goes onto the redo stack first, so Redo can bring it back.
    redo_.push_back(State());
    Restore(std::move(undo_.back()));
    undo_.pop_back();
    return true;
}

bool CPlanEdit::Redo()
{
    if (redo_.empty()) {
        return false;
    }
    undo_.push_back(State());
    Restore(std::move(redo_.back()));
    redo_.pop_back();
    return true;
}

bool CPlanEdit::HasEdits() const
{
    // Compared by value, so edits that cancel out, such as a cut moved and then moved back, count
    // as none.
    return !(State() == original_);
}

std::vector<std::vector<TChapter>> CPlanEdit::GetMarks() const
{
    std::vector<std::vector<TChapter>> marks(fileStarts_.size());
    for (int i = 0; i < GetTrackCount(); ++i) {
        const std::uint64_t start = GetTrackStart(i);
        const std::size_t source = SourceOfTime(fileStarts_, start);
        // The min keeps a start that lies before its source's start at offset 0. Example: an
        // offset of 12,345 units gives (12,345 + 5,000) / 10,000 = 1 ms.
        const std::uint64_t offset = start - std::min(start, fileStarts_[source]);
        // Track i starts at cut i - 1, whose kind sets the mark's origin; track 0 has no cut
        // before it.
        const int origin = i == 0 ? EMarkPlacedByHand : OriginOfCutKind(cuts_[static_cast<std::size_t>(i) - 1].kind);
        // The nearest millisecond: the splitter cuts at the frame boundary
        // nearest to a mark.
        marks[source].push_back(TChapter{static_cast<std::uint32_t>((offset + kUnitsPerMs / 2) / kUnitsPerMs),
                                         titles_[static_cast<std::size_t>(i)], origin});
    }
    return marks;
}

void CPlanEdit::ApplyTo(TSplitRunSettings& settings) const
{
    // Long chapters are not split again and no chapters are searched for, so the marks are the
    // only cuts.
    settings.splitAtChapters = true;
    settings.splitLongChapters = false;
    settings.findChapters = false;
    settings.chapterMarks = GetMarks();
    // Cuts placed by hand stay where they were put.
    settings.snapMarksMs = 0;
}

std::uint64_t PlaceCut(const CSplitPreview& preview, std::uint64_t time, bool exact)
{
    const std::uint64_t at = NearestFrameStart(preview.GetFrames(), time);
    if (exact) {
        return at;
    }
    std::vector<std::uint64_t> fileStarts = preview.GetFileStarts();
    if (fileStarts.empty()) {
        fileStarts.push_back(0);
    }
    const std::uint32_t minimum =
        preview.GetMinimumSilenceMs() > 0 ? preview.GetMinimumSilenceMs() : kLeastSnapPauseMs;
    // Pauses around the place, with room for a long one reaching into reach.
    const std::uint64_t window = (kCutSnapDistanceMs + 60'000) * kUnitsPerMs;
    // The window reaches (3,000 + 60,000) ms, that is 630,000,000 units, on either side, and is
    // clamped at 0 near the book's start.
    const std::vector<TPause> pauses =
        FindPauses(preview.FramesIn(at > window ? at - window : 0, at + window), minimum, preview.GetSplitPosition());
    const std::size_t source = SourceOfTime(fileStarts, at);
    // A single mark, with one list per source up to its own so the list index matches fileStarts.
    // SnapMarks leaves a mark at book time 0 where it is.
    std::vector<std::vector<TChapter>> marks(source + 1);
    marks[source].push_back(
        TChapter{static_cast<std::uint32_t>((at - std::min(at, fileStarts[source])) / kUnitsPerMs), {}, EMarkPlacedByHand});
    const std::vector<TSnappedMark> snapped =
        SnapMarks(marks, pauses, fileStarts, preview.GetDuration(), kCutSnapDistanceMs);
    if (snapped.empty() || !snapped.front().moved) {
        return at;
    }
    // The snapped ms value is truncated and may fall between frames, so it is brought back to the
    // nearest frame start.
    return NearestFrameStart(preview.GetFrames(), fileStarts[source] + std::uint64_t{snapped.front().toMs} * kUnitsPerMs);
}
