// The main frame's text rules that need no window.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ui/MainFrame.h"

namespace {

TEST(MainFrameFormatTest, TitleProposalIsTheFileNameWithoutItsExtension)
{
    // path is the input and title the expected proposal.
    struct TCase {
        const char* path;
        const char* title;
    };
    // A separator of either kind starts the name. A name longer than four characters loses its
    // last four, whatever they are: "abcde" has five, so it becomes "a". A name of four characters
    // or fewer is kept whole, and a path ending in a separator gives an empty title.
    const std::vector<TCase> cases = {
        {"/home/anna/Books/Moby Dick 01.mp3", "Moby Dick 01"},
        {"relative/part.MP3", "part"},
        {"C:\\Books\\Part 9.mp3", "Part 9"},       // a Windows path: after the last backslash
        {"/odd\\name/Chapter.mp3", "Chapter"},    // a slash wins over a backslash
        {"/books/abcd", "abcd"},                  // four characters are kept whole
        {"/books/abcde", "a"},
        {"just a name.mp3", "just a name"},
        {"/books/", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CMainFrame::TitleProposal(wxString::FromUTF8(c.path)), wxString::FromUTF8(c.title));
    }
}

TEST(MainFrameFormatTest, TrackEstimateCountsAShortRemainderWithTheLastTrack)
{
    // Durations are in 100 ns units, so one second is ten million of them.
    constexpr std::int64_t kSecond = 10000000;  // 100 ns units
    struct TCase {
        const char* name;
        std::int64_t duration;
        int trackLength;
        int minimumSilenceMs;
        int tracks;
    };
    // For 61 s in 10 s tracks there are six full tracks and 1 s left over. With the 1.5 s delay
    // that second joins the last track, so the count is six. For 62 s the 2 s left over is a
    // seventh track. With minimumSilenceMs 0 there is no delay, so 61 s gives seven.
    const std::vector<TCase> cases = {
        {"nothing", 0, 600, 1400, 0},
        {"shorter than one track", 5 * kSecond, 600, 1400, 1},
        {"exact multiple", 60 * kSecond, 10, 1400, 6},
        {"remainder within the split delay (1.5 s) joins the last", 61 * kSecond, 10, 1400, 6},
        {"longer remainder is a track", 62 * kSecond, 10, 1400, 7},
        {"cut by time alone: no delay", 61 * kSecond, 10, 0, 7},
        {"an hour in 10-minute tracks", 3600 * kSecond, 600, 1400, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This is a static function, so no frame or display is needed.
        EXPECT_EQ(CMainFrame::EstimateTrackCount(c.duration, c.trackLength, c.minimumSilenceMs), c.tracks);
    }
}

} // namespace
