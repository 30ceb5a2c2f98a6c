// The queue of books in the main window, under the test display: a folder
// added lists its books (one row each: name, files, length, status), Split
// runs the whole queue into the chosen directory with the current settings,
// each row tells how its book ended, and the summary closes the run. The
// modal dialogs are answered through wx's testing hooks (wxTEST_DIALOG).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>

#include "GuiTest.h"
#include "MainFrameTest.h"
#include "base/Utf8.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "ui/LibraryQueuePanel.h"
#include "ui/LibraryRunner.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"

namespace fs = std::filesystem;

namespace {

// Toolbar slider position of 30 s tracks.
constexpr int kThirtySeconds = 5;

// Answers the destination folder dialog with OK and a fixed folder. The qualified call bypasses
// virtual dispatch, so only the path kept by the wx base class is set and no toolkit override of
// SetPath runs.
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

// Answers a message box with the given button, OK unless told otherwise, and copies its text into
// the caller's string. Only a pointer is kept, so the string must outlive the wxTEST_DIALOG that
// uses this answer.
class CAnswerMessage : public wxExpectModalBase<wxMessageDialog, CAnswerMessage> {
public:
    explicit CAnswerMessage(wxString& message, int answer = wxID_OK) : m_message(&message), m_answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        return m_answer;
    }

private:
    wxString* m_message;
    int m_answer;
};

// Opens the next book's files as they are, but holds the job thread at the
// first frame of the file opened `heldFile`-th (from 0) until released.
class CHeldBook {
public:
    // The state is shared with the factory lambda and with every decoder it makes, so it stays
    // alive as long as any of them does. The destructor releases, so a job thread still held is
    // not left waiting once the test ends.
    explicit CHeldBook(int heldFile) : m_state(std::make_shared<TState>()) { m_state->heldFile = heldFile; }
    ~CHeldBook() { Release(); }

    CMp3FileSplitter::TDecoderFactory Factory() const
    {
        std::shared_ptr<TState> state = m_state;
        // Each call counts one opened file. The post-increment compares the count from before, so
        // with heldFile 3 the files opened as 0, 1 and 2 get no state and decode freely, the
        // fourth gets the shared state, and any later one runs free again. The counter is atomic
        // because several jobs may open files at once.
        return [state](std::istream& source) -> std::unique_ptr<IMp3Decoder> {
            const bool held = state->opened++ == state->heldFile;
            return std::make_unique<CDecoder>(source, held ? state : nullptr);
        };
    }

    // Becomes true as soon as the held decoder enters its first Decode, which is before it starts
    // waiting. A test can therefore see it while the job is still blocked.
    bool Reached() const { return m_state->reached; }

    void Release()
    {
        {
            // The flag is set under the mutex so the waiting decoder cannot check the predicate,
            // miss the change and then sleep through the notify. Calling Release again, for
            // example from the destructor, only sets the flag once more.
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->wake.notify_all();
    }

private:
    struct TState {
        // Index, from 0, of the opened file whose decoder waits.
        int heldFile = 0;
        std::atomic<int> opened{0};
        std::atomic<bool> reached{false};
        std::mutex mutex;
        std::condition_variable wake;
        // Guarded by mutex and read by the wait predicate.
        bool released = false;
    };

    class CDecoder : public IMp3Decoder {
    public:
        CDecoder(std::istream& source, std::shared_ptr<TState> state) : m_decoder(source), m_state(std::move(state)) {}

        int Decode(TDecodedFrame& frame, std::uint32_t flags) override
        {
            // Only the first Decode on a held decoder waits, because reached is set before the
            // lock is taken. After a release or the time-out, this call and every later one go
            // straight to the real decoder.
            if (m_state && !m_state->reached) {
                m_state->reached = true;
                std::unique_lock lock(m_state->mutex);
                // Bounded, so a failed test cannot hang the job forever.
                m_state->wake.wait_for(lock, std::chrono::minutes(2), [this] { return m_state->released; });
            }
            return m_decoder.Decode(frame, flags);
        }

    private:
        // The real decoder on the same stream, so a held book gives the same frames as one that is
        // not held.
        CMpg123Mp3Decoder m_decoder;
        std::shared_ptr<TState> m_state;
    };

    std::shared_ptr<TState> m_state;
};

wxProgressDialog* ShownProgressDialog()
{
    // Returns the first shown progress dialog among the top-level windows. It returns null before
    // the run has shown one or after it has closed.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxProgressDialog*>(window); dialog != nullptr && dialog->IsShown()) {
            return dialog;
        }
    }
    return nullptr;
}

// Every name in the folder and below it.
std::vector<std::string> AllNames(const fs::path& directory)
{
    std::vector<std::string> names;
    // With the error_code overloads, a folder that does not exist gives an empty list instead of
    // an exception, so the empty check on a book folder also passes when the folder was never
    // created.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(directory, ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Only the .mp3 files directly in the folder, with a case-sensitive extension check. The names are
// sorted so comparisons do not depend on the order the directory lists them.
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

// Builds a library of four folders. Author/Book 1 has three parts, Book 2 has one file, Broken
// holds one file of noise bytes, and Notes holds text only. Adding the whole library therefore
// queues three books and leaves out Notes.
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
        // A fixed seed gives the same noise file on every run, so Broken always fails in the same
        // way.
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
        // copy_file does not create parent folders, hence the line above, and it throws if the
        // target already exists.
        fs::copy_file(from, to);
    }

    CLibraryQueuePanel& Queue() const { return *m_frame->GetLibraryQueue(); }
    wxString Cell(long row, int column) const { return Queue().GetList()->GetItemText(row, column); }

    void Split()
    {
        // Sends the event a click on the Split tool would send, with the toolbar as its source.
        // ProcessEvent handles it before returning.
        wxCommandEvent event(wxEVT_TOOL, CMainFrame::ID_SPLIT);
        event.SetEventObject(m_frame->GetToolBar());
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    // Split with the destination chosen; returns the summary shown.
    wxString SplitQueue(const fs::path& out)
    {
        wxString summary;
        // The expected dialogs are matched in order: first the destination folder, then the
        // summary shown after the run. The wait of up to 120000 ms lets the runner finish, so the
        // summary box appears inside the block.
        wxTEST_DIALOG(
            {
                Split();
                EXPECT_TRUE(WaitFor([this] { return !m_frame->GetLibraryRunner()->IsRunning(); }, 120000));
            },
            CAnswerDirectory(out), CAnswerMessage(summary));
        return summary;
    }

    // Root of the test library. Its own name shows up as the "lib/" prefix of each book when the
    // whole library is added.
    fs::path m_library;
};

}  // namespace

TEST_F(LibraryQueueGuiTest, FolderListsItsBooksAndSplitRunsTheQueue)
{
    SetTrackLength(kThirtySeconds);
    m_frame->AddFolder(WideFromPath(m_library));
    m_frame->AddFolder(WideFromPath(m_library));  // queued once
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), CMainFrame::EPageQueue);
    // Book 1, Book 2 and Broken, each once although the folder was added twice.
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 3);
    // Lengths fill in after AddFolder returns, so the rows are compared only once every length is
    // known.
    ASSERT_TRUE(WaitFor([this] { return Queue().HasAllLengths(); }));
    const std::vector<std::vector<wxString>> rows = {
        {"lib/Author/Book 1", "3", "3:00", "waiting"},
        {"lib/Book 2", "1", "1:00", "waiting"},
        {"lib/Broken", "1", "0:00", "waiting"},
    };
    // Only name, files and length are compared. The status column is checked later through
    // GetStatus.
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

    // Two jobs, so two books may be split at the same time.
    m_frame->GetLibraryRunner()->SetJobs(2);
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    wxString summary = SplitQueue(out);
    // The 7 tracks written are the 5 and 2 of the two row statuses below.
    EXPECT_TRUE(summary.StartsWith("Books split: 2, skipped: 0, failed: 1. Tracks written: 7,")) << summary;
    EXPECT_TRUE(summary.EndsWith("\nFailed: lib/Broken")) << summary;
    EXPECT_EQ(Queue().GetStatus(0), "5 tracks written");
    EXPECT_EQ(Queue().GetStatus(1), "2 tracks written");
    EXPECT_EQ(Queue().GetStatus(2), "failed: Input audio file is corrupt.");
    EXPECT_EQ(Mp3Names(out / "lib/Author/Book 1").size(), 5u);
    EXPECT_EQ(Mp3Names(out / "lib/Book 2"), (std::vector<std::string>{"Track 001.mp3", "Track 002.mp3"}));
    // A book that fails leaves no output folder behind.
    EXPECT_FALSE(fs::exists(out / "lib/Broken"));
    EXPECT_TRUE(m_frame->GetStatusBar()->GetStatusText(0).StartsWith("Books split: 2"));

    // Again: the books split are skipped.
    summary = SplitQueue(out);
    // The tracks of both good books already match this run, so both are skipped, while Broken
    // fails again.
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
    // The drop goes to the file list's own handler, as a real drop would.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, folders);
    m_frame->GetFileList()->GetEventHandler()->ProcessEvent(drop);
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 1);
    // The row name is the dropped folder plus the book below it.
    EXPECT_EQ(Cell(0, CLibraryQueuePanel::EColumnBook), "Author/Book 1");
    // A dropped folder is queued and does not go into the file list.
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 0);
}

TEST_F(LibraryQueueGuiTest, LengthsAreReadBesideTheWindowAndFillInTheirRows)
{
    // Each file's length waits for the test: were the lengths read on the
    // window's thread, AddFolder would not come back before the release.
    struct TReads {
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
        std::atomic<int> count{0};
    };
    auto reads = std::make_shared<TReads>();
    // Every read blocks until release, for at most 30 s, and then reports 60000, which shows as
    // 1:00.
    Queue().SetLengthReader([reads](const std::wstring&) -> std::uint64_t {
        ++reads->count;
        std::unique_lock lock(reads->mutex);
        reads->wake.wait_for(lock, std::chrono::seconds(30), [&] { return reads->released; });
        return 60'000;
    });
    const auto release = [reads] {
        {
            std::lock_guard lock(reads->mutex);
            reads->released = true;
        }
        reads->wake.notify_all();
    };

    const auto before = std::chrono::steady_clock::now();
    m_frame->AddFolder(WideFromPath(m_library));
    // A read blocks until release, so AddFolder coming back quickly shows that lengths are read on
    // other threads.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 3);
    ASSERT_TRUE(WaitFor([&] { return reads->count > 0; }));
    PumpEvents();
    for (long row = 0; row < 3; ++row) {
        // A pending length shows as an ellipsis.
        EXPECT_EQ(Cell(row, CLibraryQueuePanel::EColumnLength), L"…");
    }
    EXPECT_FALSE(Queue().HasAllLengths());

    // Emptied while a length is read: nothing comes back into the new rows
    // but their own lengths.
    Queue().Clear();
    m_frame->AddFolder(WideFromPath(m_library / "Book 2"));
    release();
    ASSERT_TRUE(WaitFor([this] { return Queue().HasAllLengths(); }));
    PumpEvents();
    ASSERT_EQ(Queue().GetList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(0, CLibraryQueuePanel::EColumnBook), "Book 2");
    EXPECT_EQ(Cell(0, CLibraryQueuePanel::EColumnLength), "1:00");
}

TEST_F(LibraryQueueGuiTest, CancelKeepsFinishedBooksAndLeavesNothingOfTheRunningOne)
{
    SetTrackLength(kThirtySeconds);
    m_frame->AddFolder(WideFromPath(m_library));
    m_frame->GetLibraryRunner()->SetJobs(1);
    // One job: Book 1's three files, then Book 2's file, held in its first frame.
    CHeldBook held(3);
    m_frame->GetLibraryRunner()->SetDecoderFactory(held.Factory());
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    wxString summary;
    // Cancel is clicked while the job is still held, so the request is in place before Book 2
    // decodes any frame. Releasing afterwards lets the thread return and stop. Only the folder
    // dialog and the summary are expected.
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitFor([&] { return held.Reached(); }, 60000));
            ASSERT_TRUE(WaitFor([this] { return Queue().GetStatus(1) == L"splitting …"; }));
            EXPECT_EQ(Queue().GetStatus(0), "5 tracks written");
            wxProgressDialog* progress = ShownProgressDialog();
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->GetMessage().StartsWith(L"Book 2 of 3: lib/Book 2 – track 1")) << progress->GetMessage();
            wxWindow* button = progress->FindWindow(wxID_CANCEL);
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            held.Release();
            EXPECT_TRUE(WaitFor([this] { return !m_frame->GetLibraryRunner()->IsRunning(); }, 120000));
        },
        CAnswerDirectory(out), CAnswerMessage(summary));
    // Only Book 1 is counted. The held book and the one never started are both reported as
    // cancelled, not failed.
    EXPECT_TRUE(summary.StartsWith("Books split: 1, skipped: 0, failed: 0. Tracks written: 5,")) << summary;
    EXPECT_EQ(Queue().GetStatus(0), "5 tracks written");
    EXPECT_EQ(Queue().GetStatus(1), "cancelled");
    EXPECT_EQ(Queue().GetStatus(2), "cancelled");
    EXPECT_EQ(Mp3Names(out / "lib/Author/Book 1").size(), 5u);
    // Neither a track nor a temporary file of the running book, nor of the
    // one not started.
    EXPECT_EQ(AllNames(out / "lib/Book 2"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(out / "lib/Broken"));
}

TEST_F(LibraryQueueGuiTest, BooksOverAnEarlierDifferentRunAreOfferedToBeReplaced)
{
    SetTrackLength(kThirtySeconds);
    m_frame->AddFolder(WideFromPath(m_library / "Author"));
    m_frame->AddFolder(WideFromPath(m_library / "Book 2"));
    m_frame->GetLibraryRunner()->SetJobs(2);
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    // The first run writes tracks for both books at 30 s. The changed slider below makes their
    // folders hold tracks of another run.
    EXPECT_TRUE(SplitQueue(out).StartsWith("Books split: 2,"));
    const std::vector<std::string> first = Mp3Names(out / "Book 2");
    ASSERT_EQ(first.size(), 2u);

    // Other settings: each book's folder holds the tracks of another run.
    struct TCase {
        const char* name;
        int trackLength;  // slider position
        int answer;
        const char* summary;
        const char* status;
    };
    const std::vector<TCase> cases = {
        {"kept", kThirtySeconds + 3, wxID_NO, "Books split: 0, skipped: 0, failed: 2.",
         "failed: The sources or settings of the book changed since its tracks in "},
        {"replaced", kThirtySeconds + 3, wxID_YES, "Books split: 2, skipped: 0, failed: 0.", " tracks written"},
    };
    // The cases are run in order: "kept" must come first, because after "replaced" the folders
    // match the new settings and the question would not be asked.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetTrackLength(c.trackLength);
        wxString question;
        wxString summary;
        // Three dialogs in order: the destination folder, the question answered with the case's
        // button, then the summary.
        wxTEST_DIALOG(
            {
                Split();
                EXPECT_TRUE(WaitFor([this] { return !m_frame->GetLibraryRunner()->IsRunning(); }, 120000));
            },
            CAnswerDirectory(out), CAnswerMessage(question, c.answer), CAnswerMessage(summary));
        // The question lists the names of the affected books, one per line, after the text.
        EXPECT_EQ(question, "The folders of 2 books hold tracks of an earlier run with other files or settings. "
                            "Split these books again and replace those tracks?\nAuthor/Book 1\nBook 2");
        EXPECT_TRUE(summary.StartsWith(c.summary)) << summary;
        EXPECT_TRUE(Queue().GetStatus(1).Contains(c.status)) << Queue().GetStatus(1);
    }
    // Replaced: the 90-second tracks of the last run only.
    EXPECT_EQ(Mp3Names(out / "Book 2"), std::vector<std::string>{"Track 001.mp3"});
}
