/*
 * Tests the two steps that snap chapter marks to pauses. FindPauses turns frame levels into
 * pauses, each with a start, a length and a cut point inside it. SnapMarks moves marks onto the
 * cut of the nearest pause on the book's time line; the marks are held per source in milliseconds
 * from that source's start. Pause and frame times are in 100 ns units.
 */
#include "plan/MarkSnapper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kMs = 10'000;        // 100 ns units
constexpr std::uint32_t kFrame = 26 * 10'000;  // a 26 ms frame
constexpr std::uint16_t kThreshold = 100;

// Frames of 26 ms from a script of (ms, silent) stretches.
std::vector<CSplitPreview::TFrame> Frames(const std::vector<std::pair<int, bool>>& script)
{
    // Each stretch gives ms / 26 frames with the remainder dropped, so 520 ms is 20 frames. Silent
    // frames get level 10 and loud ones 900, against a threshold of 100.
    std::vector<CSplitPreview::TFrame> frames;
    std::uint64_t at = 0;
    for (const auto& [ms, silent] : script) {
        for (int i = 0; i < ms / 26; ++i) {
            frames.push_back({at, kFrame, static_cast<std::uint16_t>(silent ? 10 : 900), kThreshold});
            at += kFrame;
        }
    }
    return frames;
}

} // namespace

TEST(MarkSnapperTest, FindsPausesAsTheDetectorDoes)
{
    struct TCase {
        const char* name;
        std::vector<std::pair<int, bool>> script;
        std::uint32_t minimumMs;
        float position;
        std::vector<TPause> pauses;  // in frames of 26 ms: start, length, cut
    };
    // Takes frame counts: p(20, 20, 30) is a pause from frame 20, 20 frames long, cut at frame 30.
    auto p = [](std::uint64_t start, std::uint64_t length, std::uint64_t cut) {
        return TPause{start * kFrame, length * kFrame, cut * kFrame};
    };
    // The cut is start plus position times length: 20 + 0.5 * 20 = 30, and 20 + 0.8 * 20 = 36. 390
    // ms is 15 frames, under the 400 ms minimum. Two loud frames (52 ms) between 10 and 10 silent
    // ones join a 22-frame pause cut at 20 + 11 = 31. Three (78 ms) split it into two 260 ms
    // pieces, both too short.
    const std::vector<TCase> cases = {
        {"a pause of 20 frames, cut in its middle", {{520, false}, {520, true}, {520, false}}, 400, 0.5f,
         {p(20, 20, 30)}},
        {"the split position's share", {{520, false}, {520, true}, {520, false}}, 400, 0.8f, {p(20, 20, 36)}},
        {"too short a pause", {{520, false}, {390, true}, {520, false}}, 400, 0.5f, {}},
        {"two frames of signal join the pause", {{520, false}, {260, true}, {52, false}, {260, true}, {520, false}}, 400,
         0.5f, {p(20, 22, 31)}},
        {"three frames of signal end it", {{520, false}, {260, true}, {78, false}, {260, true}, {520, false}}, 400,
         0.5f, {}},
        {"a pause at the end of the book", {{520, false}, {520, true}}, 400, 0.5f, {p(20, 20, 30)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frames = Frames(c.script);
        const std::vector<TPause> found = FindPauses(frames, c.minimumMs, c.position);
        ASSERT_EQ(found.size(), c.pauses.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].start, c.pauses[i].start);
            EXPECT_EQ(found[i].length, c.pauses[i].length);
            EXPECT_EQ(found[i].cut, c.pauses[i].cut);
        }
    }
}

TEST(MarkSnapperTest, MovesEachMarkIntoTheNearestPauseWithinReach)
{
    // Two sources of 100 s each; pauses (start, length, cut) in ms on the
    // book's time line.
    const std::vector<std::uint64_t> fileStarts = {0, 100'000 * kMs};
    const std::uint64_t end = 200'000 * kMs;
    auto pause = [](std::uint64_t start, std::uint64_t length, std::uint64_t cut) {
        return TPause{start * kMs, length * kMs, cut * kMs};
    };
    const std::vector<TPause> pauses = {pause(10'000, 2'000, 11'000), pause(20'000, 1'500, 20'750),
                                        pause(98'000, 3'000, 99'500), pause(150'000, 2'000, 151'000)};
    struct TCase {
        const char* name;
        std::size_t source;
        std::uint32_t markMs;
        std::uint32_t expectedMs;
        std::uint32_t pauseMs;  // 0: stays
    };
    const std::vector<TCase> cases = {
        {"a little inside the speech before a pause", 0, 8'500, 11'000, 2'000},
        {"a little after a pause", 0, 23'000, 20'750, 1'500},
        {"inside a pause: to its cut", 0, 10'100, 11'000, 2'000},
        {"the nearer of two pauses", 0, 16'500, 20'750, 1'500},
        {"out of reach", 0, 60'000, 60'000, 0},
        {"a pause of the source before is not taken", 1, 1'000, 1'000, 0},
        {"in the second source, from its own start", 1, 48'000, 51'000, 2'000},
        {"the start of the book starts no cut", 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<TChapter>> marks(2);
        marks[c.source].push_back(TChapter{c.markMs, L"M", EMarkFromTag});
        // Reach is 5000 ms. 8.5 s lies 1.5 s before the pause at 10 to 12 s and goes to its cut at
        // 11 s. 16.5 s is 4.5 s after that pause but 3.5 s before the next, so the next wins.
        // Source 1's 1 s is 101 s on the book, where source 0's pause ends, and that pause is
        // skipped. Its 48 s is 148 s, so the cut at 151 s maps back to 51 s.
        const std::vector<TSnappedMark> report = SnapMarks(marks, pauses, fileStarts, end, 5'000);
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(marks[c.source][0].startMs, c.expectedMs);
        // moved is true exactly when a pause was taken, and pauseMs then carries that pause's
        // length.
        EXPECT_EQ(report[0].moved, c.pauseMs != 0);
        EXPECT_EQ(report[0].fromMs, c.markMs);
        EXPECT_EQ(report[0].toMs, c.expectedMs);
        EXPECT_EQ(report[0].pauseMs, c.pauseMs);
    }

    // Two marks near one pause: the first takes it, the second stays.
    std::vector<std::vector<TChapter>> marks = {{{9'000, L"A"}, {13'000, L"B"}}, {}};
    SnapMarks(marks, pauses, fileStarts, end, 5'000);
    EXPECT_EQ(marks[0][0].startMs, 11'000u);
    EXPECT_EQ(marks[0][1].startMs, 13'000u);
}
