// The main frame's text rules that need no window.

#include <vector>

#include <gtest/gtest.h>

#include "ui/MainFrame.h"

namespace {

TEST(MainFrameFormatTest, TitleProposalIsTheFileNameWithoutItsExtension)
{
    struct TCase {
        const char* path;
        const char* title;
    };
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

} // namespace
