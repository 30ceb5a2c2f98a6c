// The queue of books in the main window, under the test display: a folder
// added lists its books (one row each: name, files, length, status), Split
// runs the whole queue into the chosen directory with the current settings,
// each row tells how its book ended, and the summary closes the run. The
// modal dialogs are answered through wx's testing hooks (wxTEST_DIALOG).

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "GuiTest.h"
#include "MainFrameTest.h"
#include "base/Utf8.h"
#include "ui/LibraryQueuePanel.h"
#include "ui/LibraryRunner.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"

namespace fs = std::filesystem;

namespace {

// Toolbar slider position of 30 s tracks.
constexpr int kThirtySeconds = 5;

class CAnswerDirectory : public wxExpectModalBase<wxDirDialog, CAnswerDirectory> {
public:
    explicit CAnswerDirectory(const fs::path& path) : m_path(path) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        dialog->wxDirDialogBase::SetPath(wxString::FromUTF8(m_path.string()));
        return wxID_OK;
    }

private:
    fs::path m_path;
};

class CAnswerMessage : public wxExpectModalBase<wxMessageDialog, CAnswerMessage> {
public:
    explicit CAnswerMessage(wxString& message) : m_message(&message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString* m_message;
};

std::vector<std::string> Mp3Names(const fs::path& directory)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        if (entry.path().extension() == ".mp3") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class LibraryQueueGuiTest : public CMainFrameTest {
protected:
    void SetUp() override
    {
        CMainFrameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_library = m_dir.Path() / "lib";
        const fs::path data = KORVANE_TEST_DATA_DIR;
        Copy(data / "speech1.mp3", m_library / "Author/Book 1/Part 1.mp3");
        Copy(data / "speech2.mp3", m_library / "Author/Book 1/Part 2.mp3");
        Copy(data / "speech3.mp3", m_library / "Author/Book 1/Part 10.mp3");
        Copy(data / "speech2.mp3", m_library / "Book 2/a.mp3");
        fs::create_directories(m_library / "Broken");
        std::mt19937 random(3);
        std::ofstream junk(m_library / "Broken/b.mp3", std::ios::binary);
        for (int i = 0; i < 20'000; ++i) {
            junk.put(static_cast<char>(random()));
        }
        fs::create_directories(m_library / "Notes");
        std::ofstream(m_library / "Notes/readme.txt") << "no audio";
    }

    static void Copy(const fs::path& from, const fs::path& to)
    {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to);
    }

    CLibraryQueuePanel& Queue() const { return *m_frame->GetLibraryQueue(); }
    wxString Cell(long row, int column) const { return Queue().GetList()->GetItemText(row, column); }

    void Split()
    {
        wxCommandEvent event(wxEVT_TOOL, CMainFrame::ID_SPLIT);
        event.SetEventObject(m_frame->GetToolBar());
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    // Split with the destination chosen; returns the summary shown.
    wxString SplitQueue(const fs::path& out)
    {
        wxString summary;
        wxTEST_DIALOG(
            {
                Split();
                EXPECT_TRUE(WaitFor([this] { return !m_frame->GetLibraryRunner()->IsRunning(); }, 120000));
            },
            CAnswerDirectory(out), CAnswerMessage(summary));
        return summary;
    }

    fs::path m_library;
};

}  // namespace

TEST_F(LibraryQueueGuiTest, FolderListsItsBooksAndSplitRunsTheQueue)
{
    SetTrackLength(kThirtySeconds);
    m_frame->AddFolder(WideFromPath(m_library));
    m_frame->AddFolder(WideFromPath(m_library));  // queued once
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), CMainFrame::EPageQueue);
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 3);
    const std::vector<std::vector<wxString>> rows = {
        {"lib/Author/Book 1", "3", "3:00", "waiting"},
        {"lib/Book 2", "1", "1:00", "waiting"},
        {"lib/Broken", "1", "0:00", "waiting"},
    };
    for (long row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(row);
            EXPECT_EQ(Cell(row, column), rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
        }
    }
    // The file list is empty: Split is for the queue.
    EXPECT_TRUE(m_frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_SPLIT));

    m_frame->AddFolder(WideFromPath(m_library / "Notes"));
    EXPECT_TRUE(m_frame->GetStatusBar()->GetStatusText(0).EndsWith("Notes holds no MP3 files."));
    EXPECT_EQ(Queue().GetList()->GetItemCount(), 3);

    m_frame->GetLibraryRunner()->SetJobs(2);
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    wxString summary = SplitQueue(out);
    EXPECT_TRUE(summary.StartsWith("Books split: 2, skipped: 0, failed: 1. Tracks written: 7,")) << summary;
    EXPECT_TRUE(summary.EndsWith("\nFailed: lib/Broken")) << summary;
    EXPECT_EQ(Queue().GetStatus(0), "5 tracks written");
    EXPECT_EQ(Queue().GetStatus(1), "2 tracks written");
    EXPECT_EQ(Queue().GetStatus(2), "failed: Input audio file is corrupt.");
    EXPECT_EQ(Mp3Names(out / "lib/Author/Book 1").size(), 5u);
    EXPECT_EQ(Mp3Names(out / "lib/Book 2"), (std::vector<std::string>{"Track 001.mp3", "Track 002.mp3"}));
    EXPECT_FALSE(fs::exists(out / "lib/Broken"));
    EXPECT_TRUE(m_frame->GetStatusBar()->GetStatusText(0).StartsWith("Books split: 2"));

    // Again: the books split are skipped.
    summary = SplitQueue(out);
    EXPECT_TRUE(summary.StartsWith("Books split: 0, skipped: 2, failed: 1.")) << summary;
    EXPECT_EQ(Queue().GetStatus(0), "skipped: split already");

    // Cleared, the queue leaves Split to the single book; no file listed: none.
    Queue().Clear();
    EXPECT_FALSE(m_frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_SPLIT));
}

TEST_F(LibraryQueueGuiTest, FolderDroppedOnTheFileListIsQueued)
{
    // The event owns its array, as it does when the toolkit sends it.
    auto* folders = new wxString[1]{wxString::FromUTF8((m_library / "Author").string())};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, folders);
    m_frame->GetFileList()->GetEventHandler()->ProcessEvent(drop);
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(0, CLibraryQueuePanel::EColumnBook), "Author/Book 1");
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 0);
}
