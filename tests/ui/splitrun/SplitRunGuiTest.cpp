// Split runs from the main window, end to end under the test display: the
// files are listed, the options clicked on their page, Split is given as the
// tool gives it, and the modal dialogs (directory, questions, messages, the
// save dialog of the error report) are answered through wx's testing hooks
// (wxTEST_DIALOG), which also fail a test on any dialog it did not expect.
// The progress dialog is no modal dialog to wx; its Cancel button is
// clicked through the X server. The tracks are compared byte for byte with
// what korvane-split writes with the same settings.
//
// With KORVANE_SCREENSHOT_DIR set, the progress dialog is captured into
// that directory while a run is held, and SplitRunScreenshots shows the
// messages for real and captures them (ImageMagick's import).

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "GuiTest.h"
#include "MainFrameTest.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "ui/Settings.h"
#include "base/Utf8.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "engine/Id3TagOptions.h"
#include "engine/SourceScan.h"
#include "localization/LocalStrings.h"
#include "metadata/SourceTags.h"
#include "ui/ID3TagPanel.h"
#include "ui/KeyEventProcessor.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/OptionsPanel.h"
#include "ui/PageIds.h"
#include "ui/SplitPanel.h"
#include "ui/SplitRunner.h"

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<std::uint8_t>;

const std::vector<std::string> kBook = {"speech1.mp3", "speech2.mp3", "speech3.mp3"};
// Toolbar slider position of 30 s tracks: two or three per fixture file.
constexpr int kThirtySeconds = 5;

TBytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The .mp3 files of a directory, by name.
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

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// A capture of the whole test display, when asked for one.
void Screenshot(const std::string& name)
{
    const char* directory = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (directory == nullptr) {
        return;
    }
    // Let the windows draw themselves (for a look by eye only).
    for (int i = 0; i < 20; ++i) {
        PumpEvents();
        wxMilliSleep(25);
    }
    const std::string command =
        "import -window root " + Quoted((fs::path(directory) / (name + ".png")).string()) + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Holds the split worker at one frame of one file until released, so that
// a test can act on a run that is surely in the middle of that file.
class CGate {
public:
    CGate(int fileIndex, int frameIndex) : m_state(std::make_shared<TState>())
    {
        m_state->fileIndex = fileIndex;
        m_state->frameIndex = frameIndex;
    }
    ~CGate() { Release(); }

    // The decoder of each file the splitter opens, counted from 0.
    CMp3FileSplitter::TDecoderFactory Factory() const
    {
        std::shared_ptr<TState> state = m_state;
        return [state](std::istream& source) -> std::unique_ptr<IMp3Decoder> {
            const int file = state->filesOpened++;
            return std::make_unique<CGatedDecoder>(source, file == state->fileIndex ? state : nullptr);
        };
    }

    bool Reached() const { return m_state->reached; }

    void Release()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->wake.notify_all();
    }

private:
    struct TState {
        int fileIndex = 0;
        int frameIndex = 0;
        std::atomic<int> filesOpened{0};
        std::atomic<bool> reached{false};
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
    };

    class CGatedDecoder : public IMp3Decoder {
    public:
        CGatedDecoder(std::istream& source, std::shared_ptr<TState> state)
            : m_decoder(source), m_state(std::move(state))
        {
        }

        int Decode(TDecodedFrame& frame, std::uint32_t flags) override
        {
            if (m_state && m_decoded++ == m_state->frameIndex) {
                m_state->reached = true;
                std::unique_lock lock(m_state->mutex);
                // Bounded, so a failed test cannot hang the worker forever.
                m_state->wake.wait_for(lock, std::chrono::minutes(2), [this] { return m_state->released; });
            }
            return m_decoder.Decode(frame, flags);
        }

    private:
        CMpg123Mp3Decoder m_decoder;
        std::shared_ptr<TState> m_state;
        int m_decoded = 0;
    };

    std::shared_ptr<TState> m_state;
};

// What a message box looked like.
struct TSeenMessage {
    bool shown = false;
    wxString message;
    wxString caption;
    long style = 0;
    wxWindow* parent = nullptr;
    wxString yesLabel;
    wxString noLabel;
    wxString cancelLabel;
};

// Answers one message box and notes what it showed.
class CExpectMessage : public wxExpectModalBase<wxMessageDialog, CExpectMessage> {
public:
    CExpectMessage(int answer, TSeenMessage& seen) : m_answer(answer), m_seen(&seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        m_seen->shown = true;
        m_seen->message = dialog->GetMessage();
        m_seen->caption = dialog->GetCaption();
        m_seen->style = dialog->GetMessageDialogStyle();
        m_seen->parent = dialog->GetParent();
        m_seen->yesLabel = dialog->GetYesLabel();
        m_seen->noLabel = dialog->GetNoLabel();
        m_seen->cancelLabel = dialog->GetCancelLabel();
        return m_answer;
    }

private:
    int m_answer;
    TSeenMessage* m_seen;
};

// Answers the destination dialog with a directory, or cancels it (empty).
class CExpectDirectory : public wxExpectModalBase<wxDirDialog, CExpectDirectory> {
public:
    CExpectDirectory(const fs::path& path, wxString& message) : m_path(path), m_message(&message) {}

protected:
    int OnInvoked(wxDirDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        if (m_path.empty()) {
            return wxID_CANCEL;
        }
        // GTK's dialog reports the folder the user accepted; the base class
        // holds what GetPath returns.
        dialog->wxDirDialogBase::SetPath(wxString::FromUTF8(m_path.string()));
        return wxID_OK;
    }

private:
    fs::path m_path;
    wxString* m_message;
};

// Confirms the error report's save dialog with a path and keeps the log
// lines as they stand when the report is written.
class CExpectSaveReport : public wxExpectModalBase<wxFileDialog, CExpectSaveReport> {
public:
    CExpectSaveReport(const fs::path& path, std::vector<std::wstring>& lines) : m_path(path), m_lines(&lines) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        *m_lines = GetLogLines();
        const wxString path = wxString::FromUTF8(m_path.string());
        dialog->SetPath(path);
        // GTK's file chooser takes the name in its own time.
        EXPECT_TRUE(WaitFor([&] { return dialog->GetPath() == path; }, 5000));
        return wxID_OK;
    }

private:
    fs::path m_path;
    std::vector<std::wstring>* m_lines;
};

// Counts the modal dialogs that appear, answering each with Cancel.
class CNoDialogs : public wxModalDialogHook {
public:
    CNoDialogs() { Register(); }
    ~CNoDialogs() override { Unregister(); }
    int Count() const { return m_count; }

protected:
    int Enter(wxDialog* /*dialog*/) override
    {
        ++m_count;
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    int m_count = 0;
};

// Answers every message box with OK and keeps what each said; other modal
// dialogs are cancelled.
class CRecordMessages : public wxModalDialogHook {
public:
    CRecordMessages() { Register(); }
    ~CRecordMessages() override { Unregister(); }
    const std::vector<wxString>& Messages() const { return m_messages; }
    int Others() const { return m_others; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog); message != nullptr) {
            m_messages.push_back(message->GetMessage());
            return wxID_OK;
        }
        ++m_others;
        return wxID_CANCEL;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    std::vector<wxString> m_messages;
    int m_others = 0;
};

TBytes ReportBytes(const std::vector<std::wstring>& lines)
{
    TBytes out = {0xFF, 0xFE};
    auto unit = [&out](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (const std::wstring& line : lines) {
        if (line.size() <= 1) {
            continue;
        }
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const auto c = static_cast<std::uint32_t>(line[i]);
            if (c > 0xFFFF) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        }
        unit('\r');
        unit('\n');
    }
    return out;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SplitRunGuiTest : public CMainFrameTest {
protected:
    void SetUp() override
    {
        CMainFrameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_book = m_dir.Path() / "book";
        fs::create_directories(m_book);
        for (const std::string& name : kBook) {
            fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / name, m_book / name);
        }
        ClearLog();
    }

    void TearDown() override
    {
        m_gate.reset();
        CMainFrameTest::TearDown();
    }

    CSplitRunner& Runner() const { return *m_frame->GetSplitRunner(); }
    bool Running() const { return Runner().IsRunning(); }
    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }

    // A click on a check box of the options page, as the user gives it.
    void ClickOption(int id)
    {
        m_frame->GetNotebook()->SetSelection(CMainFrame::EPageOptions);
        auto* box = dynamic_cast<wxCheckBox*>(m_frame->GetOptionsPanel()->FindWindow(id));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(WaitFor([box] { return box->IsShownOnScreen(); }));
        const bool before = box->IsChecked();
        wxUIActionSimulator simulator;
        simulator.MouseMove(box->ClientToScreen(wxPoint(std::min(10, box->GetSize().x / 2), box->GetSize().y / 2)));
        PumpEvents();
        simulator.MouseClick();
        ASSERT_TRUE(WaitFor([&] { return box->IsChecked() != before; }));
    }

    void UseSourceDirectoryWithBookDirectory()
    {
        ClickOption(ID_OPTIONS_DEFAULT_DST_IS_SRC_DIR);
        ClickOption(ID_OPTIONS_CREATE_SUB_DIR);
    }

    // What the tool "Split" sends.
    void Split()
    {
        wxCommandEvent event(wxEVT_TOOL, CMainFrame::ID_SPLIT);
        event.SetEventObject(m_frame->GetToolBar());
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    bool WaitForRunEnd() { return WaitFor([this] { return !Running(); }, 120000); }

    void CancelHeldRun(const std::function<void(wxProgressDialog*)>& cancel);

    wxProgressDialog* ProgressDialog() const
    {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<wxProgressDialog*>(window); dialog != nullptr && dialog->IsShown()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // korvane-split over the same files with the settings the pages hold,
    // into `out`.
    void SplitWithCommand(const fs::path& directory, const std::vector<std::string>& names, const fs::path& out)
    {
        const CSplitPanel& split = *m_frame->GetSplitPanel();
        const COptionsPanel& options = *m_frame->GetOptionsPanel();
        TId3TagOptions tags;
        m_frame->GetId3TagPanel()->GetTagOptions(tags);
        ASSERT_EQ(tags.trackNumberPosition, 1) << "the command puts the number after the title";
        const char* noise[] = {"low", "medium", "high", "auto"};
        const char* kinds[] = {"v1", "v2", "both"};

        std::string command = Quoted(KORVANE_SPLIT_EXE) + " -q --keep-order -o " + Quoted(out.string());
        command += " --track-length " + std::to_string(split.GetTrackLength());
        command += std::string(" --noise ") + noise[split.GetNoiseLevel()];
        command += split.GetMinimumSilenceDuration() == 0
                       ? std::string(" --no-silence")
                       : " --min-silence " + std::to_string(split.GetMinimumSilenceDuration());
        command += split.GetInsertSilence() ? " --insert-silence" : "";
        command += options.IsMergeBeforeSplit() && !options.IsSplitAllFilesSeparately() ? "" : " --separate";
        command += options.IsCreatePlayListFile() ? " --playlist" : "";
        command += options.IsEvenLoudness() ? " --even-loudness" : "";
        command += options.IsReplayGain() ? " --replaygain" : "";
        command += " --prefix " + Quoted(ToUtf8(m_strings->Get(22)));
        command += std::string(" --tags ") + (tags.createTags ? kinds[tags.version] : "none");
        command += " --digits " + std::to_string(tags.trackNumberDigits);
        command += " --title " + Quoted(ToUtf8(tags.title)) + " --album " + Quoted(ToUtf8(tags.album));
        command += " --artist " + Quoted(ToUtf8(tags.artist)) + " --genre " + Quoted(ToUtf8(tags.genre));
        command += " --comment " + Quoted(ToUtf8(tags.comment));
        for (const std::string& name : names) {
            command += " " + Quoted((directory / name).string());
        }
        fs::create_directories(out);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    fs::path m_book;
    std::unique_ptr<CGate> m_gate;
};

TEST_F(SplitRunGuiTest, BookSplitIntoItsOwnDirectoryAsTheCommandSplitsIt)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    ClickOption(ID_OPTIONS_CREATE_PLAYLIST);

    std::vector<std::pair<int, wxString>> shown;
    Runner().SetProgressObserver(
        [&](int value, const wxString& title, const wxString&) { shown.emplace_back(value, title); });
    std::vector<wxString> opened;
    Runner().SetFolderOpener([&](const wxString& folder) {
        opened.push_back(folder);
        return true;
    });
    TSeenMessage success;
    wxTEST_DIALOG(
        {
            Split();
            // Application-modal: the frame takes no input during the run.
            EXPECT_NE(ProgressDialog(), nullptr);
            EXPECT_FALSE(m_frame->IsEnabled());
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectMessage(wxID_YES, success));

    // No directory dialog: the tracks went into the book's own directory
    // beside the sources, created for the run and named after the album
    // the sources' tags give.
    const fs::path tracks = m_book / "Speech book";
    ASSERT_TRUE(fs::is_directory(tracks));
    EXPECT_EQ(Mp3Names(m_book), kBook) << "the sources stay as they were, alone";
    const std::vector<std::string> names = Mp3Names(tracks);
    ASSERT_GE(names.size(), 5u) << "three minutes in tracks of about 30 s";
    EXPECT_EQ(names.front(), "Track 001.mp3");

    // The same tracks, byte for byte, as korvane-split writes them.
    const fs::path reference = m_dir.Path() / "reference";
    SplitWithCommand(m_book, kBook, reference);
    EXPECT_EQ(Mp3Names(reference), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadBytes(tracks / name) == ReadBytes(reference / name));
    }
    std::string playlist;
    for (const std::string& name : names) {
        playlist += name + "\n";
    }
    // The playlist is named like the book's directory.
    EXPECT_EQ(ReadTextFile(tracks / "Speech book.m3u"), playlist);
    EXPECT_TRUE(ReadBytes(tracks / "Speech book.m3u") == ReadBytes(reference / "Track.m3u"));

    // The count and the folder, and a button that opens the folder.
    EXPECT_EQ(success.message, "The audiobook was successfully split.\n\nTracks: " + std::to_string(names.size()) +
                                   ". Folder: " + tracks.string());
    EXPECT_EQ(opened, std::vector<wxString>{tracks.string()});
    EXPECT_EQ(success.caption, "Korvane");
    EXPECT_TRUE(success.style & wxICON_INFORMATION);
    EXPECT_EQ(success.style & (wxOK | wxCANCEL | wxYES_NO), wxYES_NO);
    EXPECT_EQ(success.parent, m_frame);
    EXPECT_EQ(Status(), "The audiobook was successfully split.");
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_TRUE(Runner().GetRunDestination().empty());
    EXPECT_EQ(m_frame->GetDestinationDirectory(), m_book.string()) << "the chosen directory, not the book's";
    EXPECT_EQ(m_frame->GetFileList()->GetListBox()->GetSelection(), 2) << "the last file split";

    // The dialog never showed its end during the run; the title counts to
    // the end, in steps that never go back.
    ASSERT_FALSE(shown.empty());
    int titlePercent = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].first, 0);
        EXPECT_LE(shown[i].first, 99);
        if (i > 0) {
            EXPECT_GE(shown[i].first, shown[i - 1].first);
        }
        long percent = 0;
        if (shown[i].second != "Progress Information") {
            ASSERT_TRUE(shown[i].second.StartsWith("Progress Information "));
            ASSERT_TRUE(shown[i].second.AfterLast(' ').BeforeLast('%').ToLong(&percent)) << shown[i].second;
        }
        EXPECT_LE(percent, 100);
        titlePercent = std::max(titlePercent, static_cast<int>(percent));
    }
    EXPECT_GE(titlePercent, 95);

    const std::vector<std::wstring> log = GetLogLines();
    EXPECT_TRUE(Contains(log, L"INFO: Using adaptive audio processor\n")) << "the Audiobook preset's automatic level";
    EXPECT_TRUE(Contains(log, L"INFO: Destination directory is " + WideFromPath(tracks) + L"/\n"));
    EXPECT_TRUE(Contains(log, L"INFO: Splitting succesfully finished\n"));
}

// A run held in the second file, cancelled by `cancel` (which acts on the
// progress dialog as the user does); the tracks written so far stay, with
// their playlist, and the message says how many there are and where.
void SplitRunGuiTest::CancelHeldRun(const std::function<void(wxProgressDialog*)>& cancel)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    ClickOption(ID_OPTIONS_CREATE_PLAYLIST);
    // Held in the second file, about 39 s into it.
    m_gate = std::make_unique<CGate>(1, 1500);
    Runner().SetDecoderFactory(m_gate->Factory());

    CRecordMessages dialogs;
    Split();
    ASSERT_TRUE(WaitFor([this] { return m_gate->Reached(); }, 60000));
    wxProgressDialog* progress = ProgressDialog();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(WaitFor([&] { return progress->GetMessage().StartsWith("Splitting speech2.mp3 ...\nTrack "); }))
        << progress->GetMessage();
    EXPECT_TRUE(progress->GetMessage().EndsWith(" – file 2 of 3")) << progress->GetMessage();
    long track = 0;
    EXPECT_TRUE(progress->GetMessage().AfterLast('\n').AfterFirst(' ').BeforeFirst(' ').ToLong(&track));
    EXPECT_GE(track, 3) << "the first file made two tracks or more";
    EXPECT_TRUE(progress->GetTitle().StartsWith("Progress Information "));
    EXPECT_LE(progress->GetValue(), 99);
    EXPECT_GE(progress->GetValue(), 33) << "a third of the run lies before the second file";
    EXPECT_EQ(progress->GetSize().x, static_cast<int>(m_frame->GetSize().x * 0.8));
    const wxPoint dialogCentre = progress->GetScreenRect().GetPosition() + progress->GetSize() / 2;
    const wxPoint frameCentre = m_frame->GetScreenRect().GetPosition() + m_frame->GetSize() / 2;
    // Within what a window manager's borders shift.
    EXPECT_LE(std::abs(dialogCentre.x - frameCentre.x), 16);
    EXPECT_LE(std::abs(dialogCentre.y - frameCentre.y), 16);
    EXPECT_EQ(m_frame->GetFileList()->GetListBox()->GetSelection(), 1);
    EXPECT_FALSE(m_frame->IsEnabled());
    Screenshot("splitrun-progress");

    // The shortcuts rest during a run: Ctrl+S starts no second run, Ctrl+O
    // opens no file dialog, Delete removes nothing.
    for (int key : {int('S'), int('O')}) {
        m_keys->OnKeyDown(CKeyEventProcessor::KeyCtrl);
        m_keys->OnKeyDown(key);
        m_keys->OnKeyUp(CKeyEventProcessor::KeyCtrl);
    }
    m_keys->OnKeyDown(CKeyEventProcessor::KeyDelete);
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 3);
    EXPECT_EQ(ProgressDialog(), progress);

    auto* cancelButton = dynamic_cast<wxButton*>(progress->FindWindow(wxID_CANCEL));
    ASSERT_NE(cancelButton, nullptr);
    ASSERT_TRUE(WaitFor([cancelButton] { return cancelButton->IsShownOnScreen(); }));
    cancel(progress);
    // The dialog takes the cancel: its button goes grey.
    ASSERT_TRUE(WaitFor([cancelButton] { return !cancelButton->IsEnabled(); }));
    m_gate->Release();
    ASSERT_TRUE(WaitForRunEnd());

    const fs::path tracks = m_book / "Speech book";
    const std::vector<std::string> written = Mp3Names(tracks);
    const wxString told = wxString::Format("Cancelled by user! %d tracks were completed; they are in %s/.",
                                           static_cast<int>(written.size()), tracks.string());
    // Asked whether to remove them; not answered "Remove Tracks": kept.
    EXPECT_EQ(dialogs.Messages(), std::vector<wxString>{told + "\n\nRemove the tracks of the cancelled run?"});
    EXPECT_EQ(dialogs.Others(), 0);
    EXPECT_EQ(Status(), told);
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_TRUE(m_frame->IsEnabled());
    EXPECT_TRUE(Contains(GetLogLines(), L"INFO: Splitting cancelled by user\n"));

    // The tracks written before the cancel are those of a whole run, and
    // the playlist lists them.
    const fs::path reference = m_dir.Path() / "reference";
    SplitWithCommand(m_book, kBook, reference);
    const std::vector<std::string> all = Mp3Names(reference);
    ASSERT_GE(written.size(), 2u) << "the first file's tracks and one of the second";
    ASSERT_LT(written.size(), all.size()) << "the third file was not split";
    std::string playlist;
    for (std::size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(written[i]);
        EXPECT_EQ(written[i], all[i]);
        EXPECT_TRUE(ReadBytes(tracks / written[i]) == ReadBytes(reference / all[i]));
        playlist += written[i] + "\n";
    }
    EXPECT_EQ(ReadTextFile(tracks / "Speech book.m3u"), playlist);
}

TEST_F(SplitRunGuiTest, CancelButtonKeepsTheTracksWrittenSoFarAndTheirPlaylist)
{
    CancelHeldRun([](wxProgressDialog* progress) {
        wxWindow* button = progress->FindWindow(wxID_CANCEL);
        wxUIActionSimulator simulator;
        simulator.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        PumpEvents();
        simulator.MouseClick();
    });
}

TEST_F(SplitRunGuiTest, EscCancelsTheRunAsTheButtonDoes)
{
    CancelHeldRun([](wxProgressDialog* progress) {
        // The pointer over the dialog: a display without window manager
        // gives keys to the window under it.
        wxUIActionSimulator simulator;
        simulator.MouseMove(progress->GetScreenRect().GetPosition() + wxPoint(10, 10));
        PumpEvents();
        simulator.Char(WXK_ESCAPE);
    });
}

// Runs started from inside the event loop and then left alone, as after a
// shortcut: the loop waits in poll() for the worker's notices with no input
// to wake it. Every run must reach its end by itself, also with the machine
// busy (the later half of the runs beside threads that spin). A stalled run
// is woken by a watchdog after 15 s and counted.
TEST_F(SplitRunGuiTest, RunsFinishWithoutFurtherInputAlsoUnderLoad)
{
    const fs::path dir = m_dir.Path() / "short";
    fs::create_directories(dir);
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-8k.mp3", dir / "a.mp3");
    AddFiles(dir, {"a.mp3"});
    UseSourceDirectoryWithBookDirectory();
    CRecordMessages messages;

    std::atomic<bool> load{false};
    std::atomic<bool> stop{false};
    std::vector<std::thread> burners;
    for (int i = 0; i < 2; ++i) {
        burners.emplace_back([&] {
            while (!stop) {
                if (!load) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }

    constexpr int kRuns = 40;
    int stalled = 0;
    for (int run = 0; run < kRuns; ++run) {
        load = run >= kRuns / 2;
        fs::remove_all(dir / "a");
        wxGUIEventLoop loop;
        bool started = false;
        std::mutex mutex;
        std::condition_variable ended;
        bool over = false;
        std::atomic<bool> woken{false};
        // Checked whenever the loop runs out of events; asks for no more
        // idle time, so the loop really sleeps in between.
        auto onIdle = [&](wxIdleEvent& event) {
            event.Skip();
            if ((started && !Running()) || woken) {
                loop.Exit();
            }
        };
        m_frame->Bind(wxEVT_IDLE, onIdle);
        wxTheApp->CallAfter([&] {
            Split();
            started = true;
        });
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(15), [&] { return over; })) {
                woken = true;
                wxWakeUpIdle();
            }
        });
        loop.Run();
        {
            std::lock_guard lock(mutex);
            over = true;
        }
        ended.notify_all();
        watchdog.join();
        m_frame->Unbind(wxEVT_IDLE, onIdle);
        if (woken) {
            ++stalled;
            ASSERT_TRUE(WaitForRunEnd());
        }
    }
    stop = true;
    for (std::thread& burner : burners) {
        burner.join();
    }
    EXPECT_EQ(stalled, 0) << "of " << kRuns << " runs";
    EXPECT_EQ(messages.Messages().size(), static_cast<std::size_t>(kRuns));
    for (const wxString& message : messages.Messages()) {
        EXPECT_TRUE(message.StartsWith("The audiobook was successfully split.")) << message;
    }
    EXPECT_EQ(messages.Others(), 0);
}

TEST_F(SplitRunGuiTest, CorruptFileEndsWithItsMessageAndTheOfferedReport)
{
    const fs::path junk = m_dir.Path() / "junk";
    fs::create_directories(junk);
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "This is no MPEG audio at all.\n";
    }
    WriteTextFile(junk / "broken.mp3", text);
    AddFiles(junk, {"broken.mp3"});
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    const fs::path report = m_dir.Path() / "report.log";

    wxString dialogMessage;
    TSeenMessage error;
    TSeenMessage question;
    std::vector<std::wstring> reported;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectDirectory(out, dialogMessage), CExpectMessage(wxID_OK, error),
        CExpectMessage(wxID_YES, question), CExpectSaveReport(report, reported));

    EXPECT_EQ(dialogMessage, "Select the destination directory");
    EXPECT_EQ(m_frame->GetDestinationDirectory(), out.string());

    EXPECT_EQ(error.message, "Input audio file is corrupt.");
    EXPECT_EQ(error.caption, "Korvane");
    EXPECT_TRUE(error.style & wxICON_ERROR);
    EXPECT_EQ(error.parent, m_frame);
    EXPECT_EQ(Status(), "Input audio file is corrupt.");
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_EQ(question.message, "Would you like to save the log file?");
    EXPECT_TRUE(Mp3Names(out).empty());

    // The report holds the run's log, the error last but the report's own
    // line, in UTF-16LE with CR LF; the buffer is empty after it.
    ASSERT_TRUE(fs::exists(report));
    EXPECT_TRUE(Contains(reported, L"ERROR: Input audio file is corrupt.\n"));
    EXPECT_TRUE(Contains(reported, L"INFO: Destination directory is " + WideFromPath(out) + L"/\n"));
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(reported.back().starts_with(L"INFO: Creating error report for Korvane "));
    const TBytes bytes = ReadBytes(report);
    EXPECT_TRUE(bytes == ReportBytes(reported));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_TRUE(GetLogLines().empty());
}

TEST_F(SplitRunGuiTest, NonEmptyDestinationIsQuestionedOnceForTheWholeRun)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    WriteTextFile(out / ".notes", "kept");  // a hidden file counts
    wxString dialogMessage;
    TSeenMessage question;
    const wxString before = Status();

    // Cancel: nothing of the run remains, the status line is left alone.
    wxTEST_DIALOG(Split(), CExpectDirectory(out, dialogMessage), CExpectMessage(wxID_CANCEL, question));
    EXPECT_EQ(question.message, "Directory " + out.string() +
                                    " is not empty. Overwrite existing files if necessary?\n\nNone of its files has "
                                    "the name of a track or of the playlist of this run.");
    EXPECT_EQ(question.caption, "Korvane");
    EXPECT_TRUE(question.style & wxICON_WARNING);
    EXPECT_EQ(question.style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
    EXPECT_FALSE(Running());
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(Mp3Names(out).empty());

    // OK: three files, one question.
    TSeenMessage success;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectDirectory(out, dialogMessage), CExpectMessage(wxID_OK, question),
        CExpectMessage(wxID_NO, success));
    EXPECT_EQ(success.message, "The audiobook was successfully split.\n\nTracks: " +
                                   std::to_string(Mp3Names(out).size()) + ". Folder: " + out.string());
    EXPECT_GE(Mp3Names(out).size(), 5u);
    EXPECT_EQ(ReadTextFile(out / ".notes"), "kept");

    // Again: the question names the tracks the run would replace.
    const std::vector<std::string> tracks = Mp3Names(out);
    wxTEST_DIALOG(Split(), CExpectDirectory(out, dialogMessage), CExpectMessage(wxID_CANCEL, question));
    wxString names;
    for (const std::string& name : tracks) {
        names += (names.empty() ? "" : ", ") + name;
    }
    EXPECT_TRUE(question.message.EndsWith(wxString::Format("\n\n%d of its files would be replaced: ",
                                                           static_cast<int>(tracks.size())) + names))
        << question.message;
}

TEST_F(SplitRunGuiTest, CancelledRunsTracksAreRemovedWhenAsked)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    ClickOption(ID_OPTIONS_CREATE_PLAYLIST);
    m_gate = std::make_unique<CGate>(1, 1500);
    Runner().SetDecoderFactory(m_gate->Factory());
    TSeenMessage question;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitFor([this] { return m_gate->Reached(); }, 60000));
            wxProgressDialog* progress = ProgressDialog();
            ASSERT_NE(progress, nullptr);
            wxWindow* button = progress->FindWindow(wxID_CANCEL);
            ASSERT_NE(button, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
            m_gate->Release();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectMessage(wxID_YES, question));
    EXPECT_TRUE(question.message.EndsWith("\n\nRemove the tracks of the cancelled run?")) << question.message;
    EXPECT_TRUE(question.style & wxYES_NO);
    // The book's directory the run made goes with its tracks and playlist;
    // the sources stay.
    const fs::path tracks = m_book / "Speech book";
    EXPECT_FALSE(fs::exists(tracks));
    EXPECT_EQ(Mp3Names(m_book), kBook);
    EXPECT_EQ(Status(), "The tracks of the cancelled run were removed from " + tracks.string() + ".");
}

TEST_F(SplitRunGuiTest, PlaylistIsNamedAfterTheAlbumAndAFolderNotShownIsTold)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    ClickOption(ID_OPTIONS_CREATE_PLAYLIST);
    Runner().SetFolderOpener([](const wxString&) { return false; });
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    wxString dialogMessage;
    TSeenMessage success;
    TSeenMessage notShown;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectDirectory(out, dialogMessage), CExpectMessage(wxID_YES, success), CExpectMessage(wxID_OK, notShown));
    // No book directory: the playlist still takes the album's name.
    EXPECT_TRUE(fs::exists(out / "Speech book.m3u"));
    EXPECT_FALSE(fs::exists(out / "Track.m3u"));
    const wxString told = "The folder " + out.string() + " could not be opened: no file manager was found to show it.";
    EXPECT_EQ(notShown.message, told);
    EXPECT_TRUE(notShown.style & wxICON_WARNING);
    EXPECT_EQ(Status(), told);
}

// The loudness options as the user ticks them: each file gets its gain and
// each track its ReplayGain tags, the same tracks byte for byte as the
// command writes with --even-loudness --replaygain. A file the list has
// measured and that stayed as it was is not measured again; the others are,
// the progress dialog telling each measure with its bar moving, then the
// file's split.
TEST_F(SplitRunGuiTest, LoudnessOptionsGiveTheCommandsTracks)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    ClickOption(ID_OPTIONS_EVEN_LOUDNESS);
    ClickOption(ID_OPTIONS_REPLAY_GAIN);
    const CListBoxPanel& list = *m_frame->GetFileList();
    ASSERT_TRUE(WaitFor([&] { return list.GetLoudness(0) && list.GetLoudness(1) && list.GetLoudness(2); }, 60000));
    for (const char* changed : {"speech2.mp3", "speech3.mp3"}) {
        fs::last_write_time(m_book / changed, fs::last_write_time(m_book / changed) + std::chrono::seconds(2));
    }
    std::vector<std::pair<int, wxString>> shown;
    Runner().SetProgressObserver(
        [&](int value, const wxString&, const wxString& message) { shown.emplace_back(value, message); });
    {
        // The success message, and a notice for each file whose gain its
        // peaks hold back.
        CRecordMessages dialogs;
        Split();
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(dialogs.Others(), 0);
        ASSERT_FALSE(dialogs.Messages().empty());
    }
    const fs::path tracks = m_book / "Speech book";
    const std::vector<std::string> names = Mp3Names(tracks);
    ASSERT_GE(names.size(), 5u);
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const auto& s) {
        return s.second.StartsWith("Measuring the loudness of speech1.mp3");
    })) << "the list's measure was taken";
    for (const std::string source : {"speech2.mp3", "speech3.mp3"}) {
        SCOPED_TRACE(source);
        const wxString measuring = wxString::FromUTF8("Measuring the loudness of " + source + "…");
        std::set<int> values;
        std::size_t last = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].second == measuring) {
                values.insert(shown[i].first);
                last = i;
            }
        }
        EXPECT_GE(values.size(), 5u) << "the bar moves while the file is measured";
        ASSERT_LT(last + 1, shown.size());
        EXPECT_TRUE(shown[last + 1].second.StartsWith("Splitting")) << shown[last + 1].second;
    }
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].first, shown[i - 1].first) << shown[i].second;
    }

    const fs::path reference = m_dir.Path() / "reference";
    SplitWithCommand(m_book, kBook, reference);
    ASSERT_NE(ReadTextFile(reference / names.front()).find("REPLAYGAIN_ALBUM_GAIN"), std::string::npos);
    const fs::path plain = m_dir.Path() / "plain";
    ClickOption(ID_OPTIONS_EVEN_LOUDNESS);
    ClickOption(ID_OPTIONS_REPLAY_GAIN);
    SplitWithCommand(m_book, kBook, plain);
    EXPECT_EQ(Mp3Names(reference), names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadBytes(tracks / name) == ReadBytes(reference / name));
        EXPECT_FALSE(ReadBytes(tracks / name) == ReadBytes(plain / name));
    }
}

// A book without chapter marks, read by real voices with spoken headings
// (tests/e2e/chapter_book.py builds it; the test gui.FoundChaptersSplit
// hands its path over in KORVANE_CHAPTER_BOOK, skipped without): the
// Chapters preset is offered as found in the speech, the progress dialog
// tells the search, and the tracks start at the headings and are titled
// after them.
TEST_F(SplitRunGuiTest, BookWithoutMarksIsSplitAtTheChaptersFoundInItsSpeech)
{
    const char* book = std::getenv("KORVANE_CHAPTER_BOOK");
    if (book == nullptr) {
        GTEST_SKIP() << "run through the test gui.FoundChaptersSplit, which builds the book";
    }
    fs::copy_file(book, m_book / "chapters.mp3");
    AddFiles(m_book, {"chapters.mp3"});
    ASSERT_TRUE(WaitFor([this] { return m_frame->GetFileList()->GetSourceDetails(0) != nullptr; }, 30000));
    auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
    ASSERT_NE(presets, nullptr);
    EXPECT_TRUE(presets->IsItemEnabled(CSplitPanel::EPresetChapters));
    EXPECT_EQ(presets->GetString(CSplitPanel::EPresetChapters), m_strings->Get(382));
    presets->SetSelection(CSplitPanel::EPresetChapters);
    wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
    choice.SetInt(CSplitPanel::EPresetChapters);
    choice.SetEventObject(presets);
    presets->GetEventHandler()->ProcessEvent(choice);
    ASSERT_TRUE(m_frame->GetSplitPanel()->IsFindChapters());
    UseSourceDirectoryWithBookDirectory();

    // The dialog's text at each update.
    std::vector<wxString> told;
    Runner().SetProgressObserver([&](int, const wxString&, const wxString& message) { told.push_back(message); });
    {
        CRecordMessages dialogs;
        Split();
        ASSERT_TRUE(WaitForRunEnd());
        EXPECT_EQ(dialogs.Others(), 0);
    }
    const wxString searching = loc::FormatText(m_strings->Get(554), L"chapters.mp3");
    const auto lastSearch =
        std::find_if(told.rbegin(), told.rend(), [&](const wxString& m) { return m.StartsWith(searching); });
    ASSERT_NE(lastSearch, told.rend());
    // Once the search has ended the dialog tells the split, before its
    // first track is written.
    const wxString splitting = loc::FormatText(m_strings->Get(ETextSplittingFile), L"chapters.mp3") + L"\n" +
                               loc::FormatText(m_strings->Get(281), 1, 1, 1);
    EXPECT_NE(std::find(lastSearch.base(), told.end(), splitting), told.end());

    fs::path tracks;
    for (const auto& entry : fs::directory_iterator(m_book)) {
        if (entry.is_directory()) {
            tracks = entry.path();
        }
    }
    const std::vector<std::string> names = Mp3Names(tracks);
    ASSERT_EQ(names.size(), 3u) << tracks;
    const std::vector<std::wstring> titles = {L"Prologue", L"Chapter 56", L"Chapter 57"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ReadSourceTags(WideFromPath(tracks / names[i])).title.rfind(titles[i], 0), 0u);
    }
}

// A book whose CUE sheet puts a chapter mark 1.3 s before a pause
// (speech1.mp3 pauses from 26.156 s to 28.012 s). With "Move chapter marks
// into the nearest pause within" 3 s the second track starts in that pause
// and the final message names the moved mark; with the box off the mark
// stays inside the speech.
TEST_F(SplitRunGuiTest, ChapterMarkMovedIntoThePauseWhenAsked)
{
    struct TCase {
        bool snap;
        double leastCut;  // s, where the first track may end
        double mostCut;
    };
    const TCase cases[] = {{true, 26.1, 28.1}, {false, 24.7, 25.0}};
    UseSourceDirectoryWithBookDirectory();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.snap ? "snapped" : "as marked");
        const fs::path book = m_dir.Path() / (c.snap ? "snapped" : "marked");
        fs::create_directories(book);
        fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3", book / "book.mp3");
        WriteTextFile(book / "book.cue", "FILE \"book.mp3\" MP3\n"
                                         "  TRACK 01 AUDIO\n    TITLE \"Anfang\"\n    INDEX 01 00:00:00\n"
                                         "  TRACK 02 AUDIO\n    TITLE \"Kapitel 2\"\n    INDEX 01 00:24:64\n");
        m_frame->GetFileList()->ClearFiles();
        AddFiles(book, {"book.mp3"});
        ASSERT_TRUE(WaitFor([this] { return m_frame->GetFileList()->GetSourceDetails(0) != nullptr; }, 30000));
        auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
        ASSERT_NE(presets, nullptr);
        presets->SetSelection(CSplitPanel::EPresetChapters);
        wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
        choice.SetInt(CSplitPanel::EPresetChapters);
        choice.SetEventObject(presets);
        presets->GetEventHandler()->ProcessEvent(choice);
        ASSERT_FALSE(m_frame->GetSplitPanel()->IsFindChapters());
        m_frame->GetSplitPanel()->SetSnapMarks(c.snap, 3);
        EXPECT_EQ(m_frame->GetSplitPanel()->GetSnapMarksMs(), c.snap ? 3000u : 0u);
        TSeenMessage done;
        wxTEST_DIALOG(
            {
                Split();
                ASSERT_TRUE(WaitForRunEnd());
            },
            CExpectMessage(wxID_NO, done));

        fs::path tracks;
        for (const auto& entry : fs::directory_iterator(book)) {
            if (entry.is_directory()) {
                tracks = entry.path();
            }
        }
        const std::vector<std::string> names = Mp3Names(tracks);
        ASSERT_EQ(names.size(), 2u) << tracks;
        const std::atomic<bool> cancel{false};
        const double firstTrack =
            static_cast<double>(ScanSourceFile(WideFromPath(tracks / names[0]), cancel).duration) / 1e7;
        EXPECT_GT(firstTrack, c.leastCut);
        EXPECT_LT(firstTrack, c.mostCut);
        const wxString moved = loc::FormatText(m_strings->Get(547), 1, 2);
        EXPECT_EQ(done.message.Contains(moved), c.snap) << done.message;
        EXPECT_EQ(done.message.Contains("\"Kapitel 2\" moved from 0:24 to 0:2"), c.snap) << done.message;
    }
}

TEST_F(SplitRunGuiTest, CancelledDirectoryDialogAndEmptyListDoNothing)
{
    CNoDialogs none;
    Split();
    EXPECT_EQ(none.Count(), 0) << "an empty list: no dialog at all";

    AddFiles(m_book, kBook);
    m_frame->GetNotebook()->SetSelection(CMainFrame::EPageOptions);
    const wxString destination = m_frame->GetDestinationDirectory();
    const wxString status = Status();
    wxString dialogMessage;
    wxTEST_DIALOG(Split(), CExpectDirectory({}, dialogMessage));
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), CMainFrame::EPageFileList);
    EXPECT_EQ(m_frame->GetDestinationDirectory(), destination);
    EXPECT_EQ(Status(), status);
    EXPECT_FALSE(Running());
    EXPECT_EQ(ProgressDialog(), nullptr);
}

// Split pressed before the first file's scan is done: the run needs its
// tags, which the scan reads off the GUI thread, so it waits for them and
// then starts by itself (here up to the destination dialog).
TEST_F(SplitRunGuiTest, SplitAskedForDuringTheFirstScanStartsWhenItIsDone)
{
    CNoDialogs none;
    const wxString first = wxString::FromUTF8((m_book / kBook[0]).string());
    // No event is handled between the two: the scan's result waits.
    m_frame->AddChosenFiles({first});
    ASSERT_EQ(m_frame->GetFileList()->GetSourceDetails(0), nullptr);
    Split();
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(Status(), wxString::FromUTF8("Reading ") + first +
                            wxString::FromUTF8(" … the split starts as soon as it has been read."));
    EXPECT_TRUE(WaitFor([&] { return none.Count() == 1; })) << "the destination dialog, once";
    PumpEvents();
    EXPECT_EQ(none.Count(), 1);
    EXPECT_FALSE(Running());
}

TEST_F(SplitRunGuiTest, ChecksRefuseTheRunWithTheirMessage)
{
    struct TCase {
        const char* name;
        // Prepares the book and returns the destination to choose.
        std::function<fs::path()> prepare;
        std::function<wxString()> message;
    };
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    const std::vector<TCase> cases = {
        {"destination gone",
         [&] { return m_dir.Path() / "gone"; },
         [&] { return "Directory " + (m_dir.Path() / "gone").string() + " not found."; }},
        {"source gone",
         [&] {
             fs::rename(m_book / "speech2.mp3", m_book / "moved.mp3");
             return out;
         },
         [&] { return "File " + (m_book / "speech2.mp3").string() + " not found."; }},
        {"a source that is a directory",
         [&] {
             fs::rename(m_book / "moved.mp3", m_book / "speech2.mp3");
             fs::remove(m_book / "speech3.mp3");
             fs::create_directory(m_book / "speech3.mp3");
             return out;
         },
         [&] { return (m_book / "speech3.mp3").string() + " is not a regular file."; }},
        {"a source under a track name in the destination",
         [&] {
             fs::remove(m_book / "speech3.mp3");
             fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "speech3.mp3", m_book / "speech3.mp3");
             fs::create_hard_link(m_book / "speech2.mp3", out / "Track 004.mp3");
             return out;
         },
         [&] {
             return "Splitting into this directory would overwrite the source file " + (m_book / "speech2.mp3").string() +
                    " with a track. Please choose another destination directory.";
         }},
    };
    AddFiles(m_book, kBook);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path destination = c.prepare();
        wxString dialogMessage;
        TSeenMessage error;
        const TBytes source = ReadBytes(m_book / "speech2.mp3");
        wxTEST_DIALOG(Split(), CExpectDirectory(destination, dialogMessage),
                      CExpectMessage(wxID_OK, error));
        EXPECT_EQ(error.message, c.message());
        EXPECT_EQ(error.caption, "Korvane");
        EXPECT_TRUE(error.style & wxICON_ERROR);
        EXPECT_EQ(Status(), c.message());
        EXPECT_FALSE(Running());
        EXPECT_EQ(ProgressDialog(), nullptr);
        EXPECT_TRUE(ReadBytes(m_book / "speech2.mp3") == source);
    }
    EXPECT_EQ(Mp3Names(out), std::vector<std::string>{"Track 004.mp3"}) << "nothing was written";
}

TEST_F(SplitRunGuiTest, EmptyFilesEndNormallyWithProgressWithinBounds)
{
    const fs::path empty = m_dir.Path() / "empty";
    fs::create_directories(empty);
    const std::vector<std::string> names = {"a.mp3", "b.mp3", "c.mp3"};
    for (const std::string& name : names) {
        WriteTextFile(empty / name, "");
    }
    AddFiles(empty, names);
    UseSourceDirectoryWithBookDirectory();
    std::vector<std::pair<int, wxString>> shown;
    Runner().SetProgressObserver(
        [&](int value, const wxString& title, const wxString&) { shown.emplace_back(value, title); });
    TSeenMessage success;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectMessage(wxID_OK, success));
    // No file held a frame: no success is reported.
    EXPECT_EQ(success.message, "No track was written: no MPEG audio frame was found in the files.");
    EXPECT_TRUE(success.style & wxICON_WARNING);
    EXPECT_EQ(Status(), "No track was written: no MPEG audio frame was found in the files.");
    EXPECT_TRUE(Mp3Names(empty / "a").empty());
    ASSERT_FALSE(shown.empty());
    for (const auto& [value, title] : shown) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 99);
        long percent = 0;
        if (title.AfterLast(' ').BeforeLast('%').ToLong(&percent)) {
            EXPECT_LE(percent, 100) << title;
        }
    }
}

// The messages as a user sees them, for a look by eye: only with
// KORVANE_SCREENSHOT_DIR set. Each message box is shown for real, captured
// and closed with the Return key.
class CShowAndCapture : public wxModalDialogHook {
public:
    explicit CShowAndCapture(std::vector<std::string> names) : m_names(std::move(names)) { Register(); }
    ~CShowAndCapture() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_next >= m_names.size() || dynamic_cast<wxMessageDialog*>(dialog) == nullptr) {
            return wxID_CANCEL;
        }
        const std::string name = m_names[m_next++];
        wxTheApp->CallAfter([name] {
            Screenshot(name);
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
};

// Speech without a pause, as a quiet book looks to a fixed noise level set
// too high: eleven minutes of frames too loud to be silence (MPEG-1 Layer
// III headers, 26 ms each) per file.
class CPauselessDecoder : public IMp3Decoder {
public:
    int Decode(TDecodedFrame& frame, std::uint32_t) override
    {
        if (m_left == 0) {
            return EDecodeEndOfFile;
        }
        --m_left;
        frame.data = m_frame.data();
        frame.size = static_cast<std::uint32_t>(m_frame.size());
        frame.duration = 261'224;
        frame.bitrate = 128;
        frame.level = 2000.0f;
        frame.bytesConsumed = frame.size;
        return EDecodeOk;
    }

private:
    std::uint32_t m_left = 11 * 60 * 1000 / 26;
    std::array<std::uint8_t, 8> m_frame = {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0};
};

TEST_F(SplitRunGuiTest, TrackThatFoundNoPauseIsNamedInTheFinalMessage)
{
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    Runner().SetDecoderFactory([](std::istream&) { return std::make_unique<CPauselessDecoder>(); });
    TSeenMessage done;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectMessage(wxID_NO, done));
    // The book's folder takes the album of the sources' tags.
    const fs::path tracks = m_book / "Speech book";
    EXPECT_EQ(Mp3Names(tracks), std::vector<std::string>{"Track 001.mp3"});
    EXPECT_EQ(done.message, "The audiobook was split, but no pause was found where a cut was due.\n\nTracks: 1. "
                            "Folder: " + tracks.string() + "\nMuch longer than the wanted track length: "
                            "Track 001.mp3 (33:09)");
    EXPECT_TRUE(done.style & wxICON_WARNING);
    EXPECT_EQ(Status(), "The audiobook was split, but no pause was found where a cut was due.");
}

// A book from an old collection: folder and file named in Latin-1 (the lone
// byte 0xE9) on a UTF-8 system, without tags. The source is found and split
// whole; the book's folder, a name Korvane makes, takes the readable UTF-8
// name "Livre dé" beside it.
TEST_F(SplitRunGuiTest, SourceNamedInLatin1IsSplitIntoAReadablyNamedBookFolder)
{
    const fs::path books(m_dir.Path().string() + "/Livres \xE9");
    fs::create_directories(books);
    const std::string source = books.string() + "/Livre d\xE9.mp3";
    TBytes audio = ReadBytes(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3");
    audio.erase(audio.end() - 128, audio.end());       // ID3v1
    audio.erase(audio.begin(), audio.begin() + 239);   // ID3v2
    {
        std::ofstream out(source, std::ios::binary);
        out.write(reinterpret_cast<const char*>(audio.data()), static_cast<std::streamsize>(audio.size()));
    }
    m_frame->AddChosenFiles({wxString(WideFromNative(source))});
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    TSeenMessage done;
    wxTEST_DIALOG(
        {
            Split();
            ASSERT_TRUE(WaitForRunEnd());
        },
        CExpectMessage(wxID_NO, done));
    const fs::path tracks = books / "Livre d\xC3\xA9";
    ASSERT_EQ(Mp3Names(tracks), std::vector<std::string>{"Track 001.mp3"});
    const TBytes track = ReadBytes(tracks / "Track 001.mp3");
    EXPECT_NE(std::search(track.begin(), track.end(), audio.begin(), audio.end()), track.end())
        << "every frame reached the track";
    EXPECT_TRUE(done.message.Contains(wxString::FromUTF8("Folder: " + m_dir.Path().string() +
                                                         "/Livres \xC3\xA9/Livre d\xC3\xA9")))
        << done.message;
}

TEST_F(SplitRunGuiTest, SplitRunScreenshots)
{
    if (std::getenv("KORVANE_SCREENSHOT_DIR") == nullptr) {
        GTEST_SKIP() << "set KORVANE_SCREENSHOT_DIR to capture the run's messages";
    }
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);
    UseSourceDirectoryWithBookDirectory();
    {
        CShowAndCapture capture({"splitrun-success"});
        Split();
        ASSERT_TRUE(WaitForRunEnd());
    }
    const fs::path junk = m_dir.Path() / "junk";
    fs::create_directories(junk);
    WriteTextFile(junk / "broken.mp3", std::string(20000, 'x'));
    m_frame->GetFileList()->ClearFiles();
    AddFiles(junk, {"broken.mp3"});
    {
        CShowAndCapture capture({"splitrun-error", "splitrun-report-question"});
        Split();
        ASSERT_TRUE(WaitForRunEnd());
    }
    fs::create_hard_link(m_book / "speech1.mp3", m_book / "Speech book" / "Track 009.mp3");
    m_frame->GetFileList()->ClearFiles();
    AddFiles(m_book, kBook);
    {
        CShowAndCapture capture({"splitrun-refused"});
        Split();
    }
}

// Silence as MPEG-2.5 Layer III frames (8 kHz, 8 kbit/s, mono: 72 bytes
// and 72 ms each): 70,000 of them make 5,040 s.
void WriteLongSilence(const fs::path& path, int frames)
{
    std::array<char, 72> frame{};
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xE3);  // sync, MPEG 2.5, Layer III, no CRC
    frame[2] = static_cast<char>(0x18);  // 8 kbit/s, 8000 Hz, no padding
    frame[3] = static_cast<char>(0xC0);  // single channel
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < frames; ++i) {
        out.write(frame.data(), static_cast<std::streamsize>(frame.size()));
    }
}

TEST_F(SplitRunGuiTest, SplitIntoMoreThanFiveHundredTracksAsksFirst)
{
    WriteLongSilence(m_book / "long.mp3", 70000);
    AddFiles(m_book, {"long.mp3"});
    ASSERT_TRUE(WaitFor([this] { return !m_frame->GetStatusBar()->GetStatusText(1).empty(); }));
    SetTrackLength(1);  // 10 s: 504 tracks

    TSeenMessage question;
    wxString directoryMessage;
    wxTEST_DIALOG(Split(), CExpectMessage(wxID_NO, question));
    EXPECT_EQ(question.message, "This split would write about 504 tracks. Split anyway?");
    EXPECT_EQ(question.yesLabel, "Split");
    EXPECT_EQ(question.noLabel, "Cancel");
    EXPECT_TRUE(question.style & wxNO_DEFAULT);
    EXPECT_FALSE(Running());

    // Confirmed, the run goes on to its destination (not chosen here).
    wxTEST_DIALOG(Split(), CExpectMessage(wxID_YES, question), CExpectDirectory({}, directoryMessage));
    EXPECT_EQ(directoryMessage, "Select the destination directory");

    // 45 s tracks are 112: no question. Nor for "as short as possible",
    // where the track length says nothing of the count.
    for (int position : {6, 0}) {
        SCOPED_TRACE(position);
        SetTrackLength(position);
        directoryMessage.clear();
        wxTEST_DIALOG(Split(), CExpectDirectory({}, directoryMessage));
        EXPECT_FALSE(directoryMessage.empty());
    }
}

TEST_F(SplitRunGuiTest, ButtonsOfTheRunSpeakTheProgramsLanguage)
{
    // The frame again, in German.
    m_frame->Destroy();
    PumpEvents();
    m_strings->SetLanguage("de");
    m_frame = new CMainFrame(m_strings, m_keys);
    m_frame->Show();
    ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
    AddFiles(m_book, kBook);
    SetTrackLength(kThirtySeconds);

    // The question before writing into a folder that holds files.
    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    WriteTextFile(out / "notes.txt", "kept");
    wxString directoryMessage;
    TSeenMessage question;
    wxTEST_DIALOG(Split(), CExpectDirectory(out, directoryMessage), CExpectMessage(wxID_CANCEL, question));
    EXPECT_TRUE(question.message.StartsWith("Der Ordner")) << question.message;
    EXPECT_EQ(question.cancelLabel, "Abbrechen");

    // The progress dialog, held in the first file.
    UseSourceDirectoryWithBookDirectory();
    m_gate = std::make_unique<CGate>(0, 200);
    Runner().SetDecoderFactory(m_gate->Factory());
    CRecordMessages dialogs;
    Split();
    ASSERT_TRUE(WaitFor([this] { return m_gate->Reached(); }, 60000));
    wxProgressDialog* progress = ProgressDialog();
    ASSERT_NE(progress, nullptr);
    wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "Abbrechen");
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(click);
    m_gate->Release();
    ASSERT_TRUE(WaitForRunEnd());
}

}  // namespace
