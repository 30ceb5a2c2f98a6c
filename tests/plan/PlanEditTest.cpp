/*
 * Tests CPlanEdit, the editable track list a split will produce; cut i is the start of track i +
 * 1. MoveCut, AddCut, DeleteCut and RenameTrack change cuts and titles, refuse edits that would
 * reorder cuts, empty a track or cross a boundary between separately split files, and keep each
 * accepted edit for Undo and Redo. GetMarks turns the result into one mark per track start,
 * grouped by source file in milliseconds from that file's start, with an origin of tag, CUE sheet
 * or hand. PlaceCut snaps a time to a frame start or pause of a CSplitPreview, and ApplyTo passes
 * the edits into split settings.
 */
#include "plan/PlanEdit.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SplitPreview.h"
#include "engine/SplitRun.h"

namespace {

constexpr std::uint64_t kMs = 10'000;  // 100 ns units
constexpr std::uint64_t kS = 1000 * kMs;

// The path names the file by its start second (40 s gives Track 040.mp3). The checks below expect
// 001, 002 and so on, which shows GetTracks renames paths from track numbers. Only pause cuts get
// a pause length.
TTrackReport Track(std::uint64_t startS, std::uint64_t lengthS, int kind, std::wstring title)
{
    TTrackReport t;
    t.start = startS * kS;
    t.length = lengthS * kS;
    t.cutKind = kind;
    t.pauseMs = kind == ECutPause ? 1200 : 0;
    t.title = std::move(title);
    t.path = L"/out/Track " + std::to_wstring(1000 + startS).substr(1) + L".mp3";
    return t;
}

// Two sources of 100 s merged: a pause cut at 40 s, a tag chapter at 90 s,
// a CUE mark at 150 s; the third track runs on across the files.
CPlanEdit MergedPlan()
{
    // Cuts lie at 40 s (0), 90 s (1) and 150 s (2). The last argument true merges the sources, so
    // cuts may move across the file boundary at 100 s.
    return CPlanEdit({Track(0, 40, ECutPause, L"Book"), Track(40, 50, ECutChapter, L"Book"),
                      Track(90, 60, ECutCueMark, L"Part 2"), Track(150, 50, ECutEndOfInput, L"Part 3")},
                     {0, 100 * kS}, 200 * kS, true);
}

// Two sources of 100 s split separately: each ends its own last track.
CPlanEdit SeparatePlan()
{
    // Cut 1 at 100 s is the file boundary itself, and false keeps each file's cuts inside that
    // file.
    return CPlanEdit({Track(0, 60, ECutPause, L"A"), Track(60, 40, ECutEndOfInput, L"A"),
                      Track(100, 50, ECutPause, L"B"), Track(150, 50, ECutEndOfInput, L"B")},
                     {0, 100 * kS}, 200 * kS, false);
}

// Comparable copy of a mark, so whole per-source mark lists can be compared with EXPECT_EQ.
struct TMark {
    std::uint32_t ms = 0;
    std::wstring title;
    int origin = EMarkPlacedByHand;
    bool operator==(const TMark&) const = default;
};

std::vector<std::vector<TMark>> Marks(const CPlanEdit& edit)
{
    std::vector<std::vector<TMark>> marks;
    for (const auto& source : edit.GetMarks()) {
        marks.emplace_back();
        for (const TChapter& mark : source) {
            marks.back().push_back({mark.startMs, mark.title, mark.origin});
        }
    }
    return marks;
}

// Lets gtest print a TMark in failure messages. The title is narrowed one character at a time, so
// only ASCII titles print readably.
void PrintTo(const TMark& mark, std::ostream* out)
{
    *out << mark.ms << " \"" << std::string(mark.title.begin(), mark.title.end()) << "\" " << mark.origin;
}

using TStep = std::function<bool(CPlanEdit&)>;

TStep Move(int cut, std::uint64_t s, bool accepted = true)
{
    // Each step returns whether the edit's outcome matched the expectation, so one step type
    // checks both accepted and refused edits.
    return [=](CPlanEdit& e) { return e.MoveCut(cut, s * kS) == accepted; };
}
TStep Add(std::uint64_t ms, int index)
{
    // AddCut returns the new cut's index, or -1 when refused.
    return [=](CPlanEdit& e) { return e.AddCut(ms * kMs) == index; };
}
TStep Delete(int cut, bool accepted = true)
{
    return [=](CPlanEdit& e) { return e.DeleteCut(cut) == accepted; };
}
TStep Rename(int track, std::wstring title, bool accepted = true)
{
    return [=](CPlanEdit& e) { return e.RenameTrack(track, title) == accepted; };
}

constexpr int kHand = EMarkPlacedByHand;
constexpr int kTag = EMarkFromTag;
constexpr int kCue = EMarkFromCueSheet;

} // namespace

TEST(PlanEditTest, EditsBecomeOneMarkPerTrackStart)
{
    struct TCase {
        const char* name;
        std::function<CPlanEdit()> plan;
        std::vector<TStep> steps;
        std::vector<std::vector<TMark>> marks;
        bool edited;
    };
    // Untouched, the book start and pause cuts are hand marks, the 90 s chapter keeps its tag
    // origin, and the 150 s CUE mark lands in source 1 at 50 s. A moved or added cut becomes a
    // hand mark, but a rename keeps the origin. Refused: cut 1 to 40 or 150 s (meets a neighbour)
    // or 160 s (crosses one), cut 0 to 0, adds on a cut or at either end, missing cuts, and
    // same-title or track-4 renames.
    const std::vector<TCase> cases = {
        {"untouched: pause cuts by hand, chapter cuts keep their origin", MergedPlan, {},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}, {90'000, L"Part 2", kTag}}, {{50'000, L"Part 3", kCue}}},
         false},
        {"a moved chapter cut is placed by hand", MergedPlan, {Move(1, 85)},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}, {85'000, L"Part 2", kHand}}, {{50'000, L"Part 3", kCue}}},
         true},
        {"a cut moved onto the file boundary starts the second file", MergedPlan, {Move(1, 100)},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}}, {{0, L"Part 2", kHand}, {50'000, L"Part 3", kCue}}}, true},
        {"an added cut splits a track across files, both halves keep its title", MergedPlan, {Add(120'000, 2)},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}, {90'000, L"Part 2", kTag}},
          {{20'000, L"Part 2", kHand}, {50'000, L"Part 3", kCue}}},
         true},
        {"a deleted cut joins the track after it to the one before", MergedPlan, {Delete(1)},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}}, {{50'000, L"Part 3", kCue}}}, true},
        {"a renamed track titles its mark", MergedPlan, {Rename(2, L"Zwei"), Rename(0, L"Eins")},
         {{{0, L"Eins", kHand}, {40'000, L"Book", kHand}, {90'000, L"Zwei", kTag}}, {{50'000, L"Part 3", kCue}}},
         true},
        {"no cut crosses or meets a neighbour, no track goes empty", MergedPlan,
         {Move(1, 40, false), Move(1, 150, false), Move(1, 160, false), Move(0, 0, false), Add(40'000, -1),
          Add(0, -1), Add(200'000, -1), Delete(3, false), Delete(-1, false), Rename(0, L"Book", false),
          Rename(4, L"x", false)},
         {{{0, L"Book", kHand}, {40'000, L"Book", kHand}, {90'000, L"Part 2", kTag}}, {{50'000, L"Part 3", kCue}}},
         false},
        {"millisecond rounding of a frame start", MergedPlan, {[](CPlanEdit& e) { return e.MoveCut(0, 12'345'678); }},
         {{{0, L"Book", kHand}, {1'235, L"Book", kHand}, {90'000, L"Part 2", kTag}}, {{50'000, L"Part 3", kCue}}},
         true},
        {"files split separately: the cut between them stays", SeparatePlan,
         {Move(1, 90, false), Delete(1, false), Move(0, 120, false), Move(2, 90, false), Add(100'000, -1)},
         {{{0, L"A", kHand}, {60'000, L"A", kHand}}, {{0, L"B", kHand}, {50'000, L"B", kHand}}}, false},
        {"files split separately: cuts move and come within their file", SeparatePlan,
         {Move(0, 99), Move(2, 101), Add(100'500, 2), Rename(3, L"B1")},
         {{{0, L"A", kHand}, {99'000, L"A", kHand}}, {{0, L"B", kHand}, {500, L"B1", kHand}, {1'000, L"B", kHand}}},
         true},
    };
    // The rounding case moves to 12,345,678 units, which is 1234.5678 ms, so the mark reads 1235.
    // In the separate plan, edits on the 100 s boundary and moves across it are refused. After
    // Move(0, 99) and Move(2, 101), a cut added at 100.5 s becomes cut 2, so track 3 runs from
    // 100.5 to 101 s and its rename titles the source-1 mark at 500 ms.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanEdit edit = c.plan();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_TRUE(c.steps[i](edit)) << "step " << i;
        }
        EXPECT_EQ(Marks(edit), c.marks);
        // HasEdits stays false when every step was refused.
        EXPECT_EQ(edit.HasEdits(), c.edited);
        // The tracks as listed: contiguous, numbered and named in order.
        const std::vector<TTrackReport> tracks = edit.GetTracks();
        // After any edits the tracks must still cover 200 s without gaps, be numbered from 1, and
        // have paths named by number.
        std::uint64_t at = 0;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            EXPECT_EQ(tracks[t].start, at);
            EXPECT_EQ(tracks[t].trackNumber, t + 1);
            EXPECT_EQ(tracks[t].path, L"/out/Track " + std::to_wstring(1001 + t).substr(1) + L".mp3");
            at += tracks[t].length;
        }
        EXPECT_EQ(at, 200 * kS);
    }
}

TEST(PlanEditTest, UndoesAndRedoesEveryStep)
{
    CPlanEdit edit = MergedPlan();
    const auto original = Marks(edit);
    EXPECT_FALSE(edit.CanUndo());
    ASSERT_TRUE(edit.MoveCut(0, 30 * kS));
    // The new cut at 170 s follows those at 30, 90 and 150 s, so it is cut 3 and starts track 4,
    // the track renamed next.
    ASSERT_EQ(edit.AddCut(170 * kS), 3);
    ASSERT_TRUE(edit.RenameTrack(4, L"Coda"));
    ASSERT_TRUE(edit.DeleteCut(1));
    const auto edited = Marks(edit);

    int undone = 0;
    while (edit.Undo()) {
        ++undone;
    }
    // One undo per accepted step. After all four, the chapter cut deleted last is back with its
    // kind.
    EXPECT_EQ(undone, 4);
    EXPECT_EQ(Marks(edit), original);
    EXPECT_FALSE(edit.HasEdits());
    EXPECT_EQ(edit.GetCut(1).kind, ECutChapter);

    while (edit.Redo()) {
    }
    EXPECT_EQ(Marks(edit), edited);
    EXPECT_TRUE(edit.HasEdits());

    // A new step after an undo drops what could have been redone.
    ASSERT_TRUE(edit.Undo());
    ASSERT_TRUE(edit.CanRedo());
    ASSERT_TRUE(edit.RenameTrack(0, L"New"));
    EXPECT_FALSE(edit.CanRedo());
    // A refused step leaves nothing to undo.
    CPlanEdit fresh = MergedPlan();
    EXPECT_FALSE(fresh.DeleteCut(7));
    EXPECT_FALSE(fresh.CanUndo());
}

TEST(PlanEditTest, PlacesACutInTheNearestPauseUnlessExact)
{
    // Two sources of 20 s of 26 ms frames; silence from 10 s to 12 s in the
    // first, from 21 s to 23 s in the second.
    constexpr std::uint32_t kFrame = 26 * kMs;
    // Frames are added on one time line, and SetFileStarts then splits it into two files of 20 s
    // each.
    CSplitPreview preview;
    TSplitRunSettings settings;
    settings.minimumSilenceMs = 1000;
    settings.splitPosition = 0.5f;
    preview.SetSettings(settings);
    for (std::uint64_t at = 0; at < 40 * kS; at += kFrame) {
        const bool silent = (at >= 10 * kS && at < 12 * kS) || (at >= 21 * kS && at < 23 * kS);
        preview.AddFrame(TFrameLevel{0, at, kFrame, silent ? 10u : 900u, 100});
    }
    preview.SetFileStarts({0, 20 * kS});
    // Rounds to the nearest frame multiple: 7,513 ms is 288.96 frames and goes to frame 289.
    auto frameStart = [&](std::uint64_t t) { return (t + kFrame / 2) / kFrame * kFrame; };
    // The pause's cut: the first frame past half of its 2,002 ms (77 frames).
    const std::uint64_t firstPauseCut = frameStart(10 * kS) + 39 * kFrame;
    const std::uint64_t secondPauseCut = frameStart(21 * kS) + 39 * kFrame;
    struct TCase {
        const char* name;
        std::uint64_t time;
        bool exact;
        std::uint64_t placed;
    };
    // 18.5 s is 2.5 s from the pause at 21 s, as close as the first case is to its pause, but that
    // pause lies in the second file. 20.1 s lies in that file and takes it.
    const std::vector<TCase> cases = {
        {"2.5 s before the pause", 7'500 * kMs, false, firstPauseCut},
        {"inside the pause", 10'100 * kMs, false, firstPauseCut},
        {"exact: the nearest frame start", 7'513 * kMs, true, frameStart(7'513 * kMs)},
        {"no pause within reach", 5'000 * kMs, false, frameStart(5'000 * kMs)},
        {"a pause beyond the file's end is not taken", 18'500 * kMs, false, frameStart(18'500 * kMs)},
        {"after the file boundary", 20'100 * kMs, false, secondPauseCut},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceCut(preview, c.time, c.exact), c.placed);
    }
}

// The edited plan handed to a split gives exactly the edited tracks: the
// fixture book planned, edited, and planned again with the edit's marks.
TEST(PlanEditTest, ASplitOfTheMarksGivesTheEditedTracks)
{
    // Run once merged and once split separately, since the rules for cuts at file boundaries
    // differ.
    for (const bool merged : {true, false}) {
        SCOPED_TRACE(merged ? "merged" : "separately");
        TSplitRunSettings settings;
        for (const char* name : {"speech1.mp3", "speech2.mp3", "speech3.mp3"}) {
            settings.sourcePaths.push_back(std::wstring(L"" KORVANE_TEST_DATA_DIR "/") +
                                           std::wstring(name, name + std::char_traits<char>::length(name)));
        }
        settings.destinationDir = L"/nonexistent/plan-edit";
        settings.trackLengthSeconds = 20;
        settings.minimumSilenceMs = 900;
        settings.mergeBeforeSplit = merged;
        settings.tagOptions.title = L"Buch";
        const TSplitPreviewResult plan = PlanSplitPreview(settings);
        ASSERT_EQ(plan.run.status, ETaskOk);
        const CSplitPreview& preview = plan.preview;
        ASSERT_GE(preview.GetCutCount(), 4);

        CPlanEdit edit(preview.GetTracks(), preview.GetFileStarts(), preview.GetDuration(), merged);
        // Move the first movable cut 2 s later, exactly; add one 5 s into
        // the last track, snapped; delete the second movable cut; rename.
        std::vector<int> movable;
        // Only cuts that IsMovable allows are edited, since moving or deleting others would be
        // refused and fail the ASSERTs.
        for (int cut = 0; cut < edit.GetCutCount(); ++cut) {
            if (edit.IsMovable(cut)) {
                movable.push_back(cut);
            }
        }
        ASSERT_GE(movable.size(), 2u);
        // Move before delete keeps movable[1] naming the same cut. Reading the track count after
        // the delete makes last the final track of the edited list.
        ASSERT_TRUE(edit.MoveCut(movable[0], PlaceCut(preview, edit.GetCut(movable[0]).time + 2 * kS, true)));
        ASSERT_TRUE(edit.DeleteCut(movable[1]));
        const int last = edit.GetTrackCount() - 1;
        // A non-negative index shows the snapped time made a new cut.
        ASSERT_GE(edit.AddCut(PlaceCut(preview, edit.GetTrackStart(last) + 5 * kS, false)), 0);
        // A non-ASCII title must survive into the planned split's titles and paths.
        ASSERT_TRUE(edit.RenameTrack(1, L"Kapitel \u00e4"));

        TSplitRunSettings again = settings;
        // The edits go into a copy of the settings, and the split is planned with dryRun set. Its
        // tracks must match the edit's list in start, length, title and path.
        edit.ApplyTo(again);
        again.dryRun = true;
        const TSplitRunResult split = PlanSplitRun(again);
        ASSERT_EQ(split.status, ETaskOk);
        const std::vector<TTrackReport> expected = edit.GetTracks();
        ASSERT_EQ(split.tracks.size(), expected.size());
        for (std::size_t t = 0; t < expected.size(); ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(split.tracks[t].start, expected[t].start);
            EXPECT_EQ(split.tracks[t].length, expected[t].length);
            EXPECT_EQ(split.tracks[t].title, expected[t].title);
            EXPECT_EQ(split.tracks[t].path, expected[t].path);
        }
    }
}
