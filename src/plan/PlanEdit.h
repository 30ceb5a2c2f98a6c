#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TrackReport.h"
#include "metadata/SourceTags.h"

class CSplitPreview;
struct TSplitRunSettings;

// A planned split edited by hand: cuts moved, added and deleted, tracks
// renamed, every step undoable. It starts from the tracks a plan reported
// and hands the edited plan to the split as chapter marks, one per track
// start, so that a split of the same files with only those marks cutting
// writes exactly the edited tracks (the round trip of a plan saved as a CUE
// sheet, without the sheet's 1/75 s).
//
// Times are 100 ns units on the book's time line and should be frame starts
// (see PlaceCut). Cut i is where track i + 1 starts. Any thread, one at a time.
class CPlanEdit {
public:
    struct TCut {
        std::uint64_t time = 0;
        // ECutKind: how the plan made it; ECutHandMark once moved or added.
        int kind = ECutHandMark;
        // ECutPause: the length of its pause, ms.
        std::uint32_t pauseMs = 0;
        bool operator==(const TCut&) const = default;
    };

    CPlanEdit() = default;
    // tracks: the plan's, in order; fileStarts: where each source starts
    // (TSplitRunResult::fileStarts); bookEnd: the end of the last frame;
    // mergeBeforeSplit false: each file was split on its own, so the cuts
    // between files stay where they are.
    CPlanEdit(const std::vector<TTrackReport>& tracks, std::vector<std::uint64_t> fileStarts, std::uint64_t bookEnd,
              bool mergeBeforeSplit);

    int GetCutCount() const { return static_cast<int>(cuts_.size()); }
    const TCut& GetCut(int cut) const { return cuts_.at(static_cast<std::size_t>(cut)); }
    int GetTrackCount() const { return static_cast<int>(titles_.size()); }
    const std::wstring& GetTitle(int track) const { return titles_.at(static_cast<std::size_t>(track)); }
    std::uint64_t GetTrackStart(int track) const;
    std::uint64_t GetTrackEnd(int track) const;
    std::uint64_t GetBookEnd() const { return bookEnd_; }
    // The tracks as planned after the edits: starts, lengths, titles, how
    // each ends, numbered from 1 with paths renumbered like the plan's.
    // Frame counts are left 0.
    std::vector<TTrackReport> GetTracks() const;

    // Whether a cut can be moved or deleted: not one between two files that
    // are split separately (nor the end of a file that failed).
    bool IsMovable(int cut) const;
    // The times a cut may move to lie strictly between these two: its
    // neighbours (or the book's start and end), so no track goes empty and
    // no cut passes another.
    std::uint64_t GetLowerBound(int cut) const;
    std::uint64_t GetUpperBound(int cut) const;

    // Each returns false, and changes nothing, when the step is not
    // possible (a cut not movable, a time outside its bounds or on another
    // cut, an unknown index, a title unchanged).
    bool MoveCut(int cut, std::uint64_t time);
    // Cuts the track that holds `time` in two; both halves keep its title.
    // Returns the new cut's index, or -1.
    int AddCut(std::uint64_t time);
    // The track after the cut joins the one before, under that one's title.
    bool DeleteCut(int cut);
    bool RenameTrack(int track, std::wstring title);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    bool Undo();
    bool Redo();
    // Whether the plan differs from the one it started from (undoing every
    // step gives back no edits).
    bool HasEdits() const;

    // One list per source (ms from its first frame, in order): a mark at
    // every track's start titled after the track. Moved and added cuts are
    // EMarkPlacedByHand, untouched chapter cuts keep their origin, pause
    // and time cuts become marks placed by hand at their frame.
    std::vector<std::vector<TChapter>> GetMarks() const;
    // Makes `settings` split the edited plan: its marks are the only cuts.
    void ApplyTo(TSplitRunSettings& settings) const;

private:
    struct TState {
        std::vector<TCut> cuts;
        std::vector<std::wstring> titles;
        bool operator==(const TState&) const = default;
    };
    TState State() const { return {cuts_, titles_}; }
    void Restore(TState state);
    void Push();

    std::vector<TCut> cuts_;
    std::vector<std::wstring> titles_;
    // The kind of the last track's end, and the plan's paths and numbers.
    int lastKind_ = ECutEndOfInput;
    std::vector<std::wstring> paths_;
    std::vector<std::uint64_t> fileStarts_;
    std::uint64_t bookEnd_ = 0;
    bool merged_ = true;
    TState original_;
    std::vector<TState> undo_;
    std::vector<TState> redo_;
};

// How far a dragged or added cut looks for a pause to land in, ms.
constexpr std::uint32_t kCutSnapDistanceMs = 3000;

// Where a cut asked for at `time` goes: without `exact`, into the nearest
// pause of the plan within kCutSnapDistanceMs in the same source (placed as
// a pause cut, see SnapMarks); else, and when there is no such pause, at
// the frame start nearest to `time`.
std::uint64_t PlaceCut(const CSplitPreview& preview, std::uint64_t time, bool exact);
