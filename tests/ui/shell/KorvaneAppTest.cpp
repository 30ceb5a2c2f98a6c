// The application object as wx's application: start-up with command-line
// files, key events that no window handles reaching the shortcuts whatever
// control has the focus, and the settings store over several runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stockitem.h>
#include <wx/translation.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "Version.h"
#include "app/Korvane.h"
#include "base/Utf8.h"
#include "ui/Settings.h"
#include "ui/HtmlDialog.h"
#include "ui/HtmlWindow.h"
#include "ui/ID3TagPanel.h"
#include "ui/KeyEventProcessor.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/OptionsPanel.h"
#include "ui/PageIds.h"
#include "ui/SplitPanel.h"
#include "ui/SplitRunner.h"

namespace {

namespace fs = std::filesystem;

// Every test copies its audio from this directory or names files in it directly, so the data files
// are never changed.
const fs::path kData = KORVANE_TEST_DATA_DIR;

// Each test runs the real start-up path of the application object up to its main loop. Settings
// are kept in a file under the test's temporary directory, and a test may write that file before
// it calls Start.
class KorvaneAppTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // When the base class skipped the test, the environment is left alone and the test body
        // does not run.
        if (IsSkipped()) {
            return;
        }
        // This is set before any Start, so the settings path the program computes follows the
        // variable into m_dir. The value holds for as long as m_config lives.
        m_config = std::make_unique<CScopedEnv>("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str());
    }

    void TearDown() override
    {
        // The base class tears down first. Then the settings store is closed, so a store left open
        // by a test or by a failed Start does not reach the next test.
        CGuiTest::TearDown();
        settings::CloseStore();
    }

    // This relies on the test program installing a CKorvane as wx's application object.
    static CKorvane& App() { return *static_cast<CKorvane*>(wxTheApp); }

    // One program run up to the main loop; the splash has come and gone.
    CMainFrame* Start(const std::vector<wxString>& arguments = {})
    {
        // A failed start is reported here, and the frame is still checked for null, so the caller
        // can stop with one failure instead of crashing.
        EXPECT_TRUE(App().Start(arguments));
        CMainFrame* frame = App().GetMainFrame();
        EXPECT_NE(frame, nullptr);
        if (frame != nullptr) {
            // Raise brings the frame forward so simulated keys reach it. The width check waits
            // until the frame's screen rectangle has its real size, not just until the frame is
            // shown.
            frame->Raise();
            EXPECT_TRUE(WaitFor([&] { return frame->IsShownOnScreen() && frame->GetScreenRect().width > 1; }));
        }
        return frame;
    }

    // The user closes the window; the program ends.
    void Close(CMainFrame* frame)
    {
        // Closing goes through the frame's own close handling, as a user's click would.
        frame->Close();
        // Top-level windows are destroyed with a delay, so the test waits until the list of them
        // is empty.
        EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
        // No main loop ends the run here, so OnExit is called by hand. By the time Close returns,
        // the settings tests below find what the run saved.
        App().OnExit();
    }

    // The path comes from the settings module, so it follows XDG_CONFIG_HOME as set in SetUp.
    fs::path ConfigFile() const { return settings::StoreFilePath(); }

    // m_dir is declared before m_config, so the environment variable is restored before the
    // temporary directory is removed, because members are destroyed in reverse order.
    CTempDir m_dir;
    std::unique_ptr<CScopedEnv> m_config;
};

TEST_F(KorvaneAppTest, CommandLineFilesAreListedInNaturalOrder)
{
    // As a shell's glob passes them: "Part 10" before "Part 9". A path
    // relative to the working directory is listed as absolute, so it still
    // names the file after the add-files dialog changed directory.
    const fs::path book = m_dir.Path() / "book";
    // A folder under the temporary directory, so the files can get names that sort differently by
    // text and by number.
    fs::create_directories(book);
    for (const char* name : {"Part 9.mp3", "Part 10.mp3", "Part 11.mp3"}) {
        fs::copy_file(kData / "speech1.mp3", book / name);
    }
    // The path relative to the working directory is the last argument; it checks that relative
    // paths are turned into absolute ones.
    const fs::path relative = fs::relative(book / "Part 9.mp3", fs::current_path());
    // Arguments are given out of order. A README (not an MP3) and an empty string are also passed;
    // neither may reach the list.
    CMainFrame* frame = Start({(book / "Part 10.mp3").string(), (book / "Part 11.mp3").string(),
                               (kData / "README.md").string(), "", relative.string()});
    ASSERT_NE(frame, nullptr);
    // Three entries in natural order: the refused README and the skipped empty argument leave no
    // entry, and the relative Part 9 is listed by its absolute path.
    EXPECT_EQ(frame->GetFileList()->GetFiles(),
              (std::vector<wxString>{(book / "Part 9.mp3").string(), (book / "Part 10.mp3").string(),
                                     (book / "Part 11.mp3").string()}));
    // The count in the status line is three, so refused arguments are not counted as added.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Added 3 files: Part 9.mp3, Part 10.mp3, Part 11.mp3.");
    // The Split tool is enabled because the list is no longer empty.
    EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_SPLIT));
    EXPECT_EQ(wxTopLevelWindows.size(), 1u) << "the splash is gone";
    EXPECT_EQ(App().GetTopWindow(), frame);
    Close(frame);
    // No settings file existed before this run, and none exists after it.
    EXPECT_FALSE(fs::exists(ConfigFile())) << "a first start saves nothing";
}

// wx converts argv with the locale's charset, drops what fails (a Latin-1
// name in a UTF-8 locale) and loses GTK's options to gtk_init; the program
// takes its files from the native arguments.
TEST(NativeFileArgumentsTest, KeepsFilesWxDroppedOrConvertedAndSkipsGtkOptions)
{
    // native holds the raw arguments, fromWx what wx made of them, and files the names expected
    // from NativeFileArguments.
    struct TCase {
        const char* name;
        std::vector<std::string> native;
        std::vector<wxString> fromWx;
        std::vector<std::wstring> files;
    };
    // The last two cases show both kinds of GTK option. "--display :1" is dropped together with
    // its separate value. "--class=x" is dropped on its own. In the last case the first x is the
    // option's value and the second is a file, so one x remains, just as in wx's list.
    const std::vector<TCase> cases = {
        {"plain", {"a.mp3", "b.mp3"}, {"a.mp3", "b.mp3"}, {L"a.mp3", L"b.mp3"}},
        {"Latin-1 name dropped by wx", {"a.mp3", "caf\xE9.mp3", "b.mp3"}, {"a.mp3", "b.mp3"},
         {L"a.mp3", L"caf\xDCE9.mp3", L"b.mp3"}},
        {"UTF-8 name converted by wx", {"caf\xC3\xA9.mp3", "b.mp3"}, {wxString::FromUTF8("café.mp3"), "b.mp3"},
         {L"café.mp3", L"b.mp3"}},
        {"GTK's options taken out", {"--display", ":1", "a.mp3", "--class=x", "caf\xE9.mp3"}, {"a.mp3"},
         {L"a.mp3", L"caf\xDCE9.mp3"}},
        {"a file named like a GTK option value", {"--name", "x", "x"}, {"x"}, {L"x"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is wide strings. A native name that is not UTF-8 still gives an entry, as the
        // Latin-1 cases show, instead of being dropped.
        EXPECT_EQ(NativeFileArguments(c.native, c.fromWx), c.files);
    }
}

TEST_F(KorvaneAppTest, CommandLineFileWithNameThatIsNoUtf8IsListedAndOpened)
{
    // The name is built by joining byte strings, so the file on disk gets a name that is not valid
    // UTF-8.
    const std::string native = (m_dir.Path() / "caf").string() + "\xE9.mp3";
    fs::copy_file(kData / "speech1.mp3", fs::path(native));
    // The argument is passed in the wide form the program itself would make from the native bytes.
    CMainFrame* frame = Start({wxString(WideFromNative(native))});
    ASSERT_NE(frame, nullptr);
    const std::vector<wxString> files = frame->GetFileList()->GetFiles();
    ASSERT_EQ(files.size(), 1u);
    // Converting the listed entry back gives the very bytes of the created file, so the entry
    // names that file and not a look-alike.
    EXPECT_EQ(PathFromWide(files[0].ToStdWstring()).native(), native);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(),
              wxString::FromUTF8("Added " + (m_dir.Path() / "café.mp3").string() + "."));
    // Source info appears only after the list's background scan has finished with the file.
    ASSERT_TRUE(WaitFor([&] { return frame->GetFileList()->GetSourceInfo(0) != nullptr; }));
    // A successful scan shows the file was opened by its native path.
    EXPECT_EQ(frame->GetFileList()->GetSourceInfo(0)->result, ESourceScanOk) << "the scan opened it";
    Close(frame);
}

TEST_F(KorvaneAppTest, WithoutArgumentsTheListStaysEmpty)
{
    // Start with no arguments.
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Nothing is listed, and the status line keeps the welcome text.
    EXPECT_EQ(frame->GetFileList()->GetFileCount(), 0);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Welcome to Korvane!");
    Close(frame);
}

TEST_F(KorvaneAppTest, ShortcutsWorkWhateverControlHasTheFocus)
{
    // Four files are listed. Three targets below are on the file-list page, and each of them
    // deletes one file, so four leaves one and Delete always has something to remove.
    CMainFrame* frame = Start({(kData / "speech1.mp3").string(), (kData / "speech2.mp3").string(),
                               (kData / "speech3.mp3").string(), (kData / "tone-cbr.mp3").string()});
    ASSERT_NE(frame, nullptr);
    // The control is a function because it is looked up after its page has been selected, each
    // time it is needed.
    struct TFocus {
        const char* name;
        int page;
        std::function<wxWindow*()> control;
    };
    const std::vector<TFocus> targets = {
        {"notebook tabs", CMainFrame::EPageFileList, [&] { return frame->GetNotebook(); }},
        {"file list", CMainFrame::EPageFileList, [&] { return frame->GetFileList()->GetListBox(); }},
        {"toolbar slider", CMainFrame::EPageFileList, [&] { return frame->GetTrackLengthSlider(); }},
        {"split page slider", CMainFrame::EPageSplitOptions,
         [&] { return frame->GetSplitPanel()->FindWindow(ID_SPLIT_TRACK_LENGTH); }},
        {"ID3 title field", CMainFrame::EPageId3Tag, [&] { return frame->GetId3TagPanel()->FindWindow(ID_ID3_TITLE); }},
        {"language choice", CMainFrame::EPageOptions,
         [&] { return frame->GetOptionsPanel()->FindWindow(ID_OPTIONS_LANGUAGE); }},
    };
    // The help window opens for real and is closed with Escape: keys that
    // reach the program while it is up are what once made a single F1
    // come back for a second help window. Other dialogs are answered at
    // once.
    int helpWindows = 0;
    wxUIActionSimulator simulator;
    // Returning wxID_NONE lets the help dialog really show. Every other dialog is answered with
    // Cancel at once.
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        auto* help = dynamic_cast<CHtmlDialog*>(&dialog);
        if (help == nullptr) {
            return int(wxID_CANCEL);
        }
        ++helpWindows;
        // This runs from the dialog's own modal loop. It waits until the help view has the focus,
        // so the Escape goes to the dialog and not to the frame.
        help->CallAfter([help, &simulator] {
            WaitFor([help] { return help->IsShownOnScreen() && help->GetView()->HasFocus(); });
            // Without a window manager the keyboard may follow the pointer.
            simulator.MouseMove(help->GetScreenRect().GetPosition() + help->GetSize() / 2);
            simulator.Char(WXK_ESCAPE);
            // Waiting for the modal loop to end means the next simulated key cannot land in the
            // closing dialog.
            WaitFor([help] { return !help->IsModal(); });
        });
        return int(wxID_NONE);
    });
    // Lets the key's events arrive, and any repeat of them, then checks the
    // count.
    auto settle = [] { WaitFor([] { return false; }, 250); };
    auto focus = [&](const TFocus& target) {
        // The page is selected first, because a control on a hidden page cannot take the focus.
        frame->GetNotebook()->SetSelection(target.page);
        wxWindow* control = target.control();
        // A missing control is recorded as a failure instead of crashing, and the key checks for
        // that target then go on without it.
        if (control == nullptr) {
            ADD_FAILURE() << "no control";
            return;
        }
        control->SetFocus();
        // The ASSERT only leaves the lambda. The key checks that follow still run and fail on
        // their own.
        ASSERT_TRUE(WaitFor([&] { return control->HasFocus(); }));
    };
    // Puts the pointer over the frame, for the reason given in the help dialog's callback above.
    simulator.MouseMove(frame->GetScreenRect().GetPosition() + frame->GetSize() / 2);
    for (const TFocus& target : targets) {
        SCOPED_TRACE(target.name);
        // Enabled controls only take the focus; the ID3 fields are locked
        // under their default settings.
        if (target.control() != nullptr) {
            // The parent is enabled as well, because a control inside a disabled parent stays
            // unable to take the focus.
            target.control()->GetParent()->Enable();
            target.control()->Enable();
        }

        focus(target);
        // The count from before the key, so each target checks for exactly one more help window.
        const int helps = helpWindows;
        simulator.Char(WXK_F1);
        EXPECT_TRUE(WaitFor([&] { return helpWindows == helps + 1; })) << "F1";
        settle();
        // After settling, the count must still be one more; a repeated event would have opened a
        // second help window.
        EXPECT_EQ(helpWindows, helps + 1) << "F1 once";

        focus(target);
        // Dialogs are counted by their class name, as the interceptor records them.
        const int fileDialogs = interceptor.Count("wxFileDialog");
        simulator.Char('O', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&] { return interceptor.Count("wxFileDialog") == fileDialogs + 1; })) << "Ctrl+O";
        settle();
        EXPECT_EQ(interceptor.Count("wxFileDialog"), fileDialogs + 1) << "Ctrl+O once";
        // Ctrl+O switches to the file-list page from whatever page was showing.
        EXPECT_EQ(frame->GetNotebook()->GetSelection(), CMainFrame::EPageFileList);

        focus(target);
        const int files = frame->GetFileList()->GetFileCount();
        simulator.Char(WXK_DELETE);
        // Delete acts only on the file-list page. On the other pages the count has to stay the
        // same.
        if (target.page == CMainFrame::EPageFileList) {
            EXPECT_TRUE(WaitFor([&] { return frame->GetFileList()->GetFileCount() == files - 1; })) << "Delete";
            settle();
            EXPECT_EQ(frame->GetFileList()->GetFileCount(), files - 1) << "one file per Delete";
        } else {
            settle();
            EXPECT_EQ(frame->GetFileList()->GetFileCount(), files) << "Delete on another page";
        }
    }
    Close(frame);
}

TEST_F(KorvaneAppTest, KeysWorkAtOnceAfterTheFinalMessageOfASplit)
{
    const fs::path book = m_dir.Path() / "book";
    fs::create_directories(book);
    // A copy in its own folder, so the tracks of the split go into a subfolder of the temporary
    // directory.
    fs::copy_file(kData / "speech1.mp3", book / "speech1.mp3");
    CMainFrame* frame = Start({(book / "speech1.mp3").string()});
    ASSERT_NE(frame, nullptr);
    // The folder opener is replaced, so the end of the run calls this lambda instead of opening
    // the output folder.
    frame->GetSplitRunner()->SetFolderOpener([](const wxString&) { return true; });
    // Into a folder beside the book: no directory dialog.
    for (int id : {ID_OPTIONS_DEFAULT_DST_IS_SRC_DIR, ID_OPTIONS_CREATE_SUB_DIR}) {
        // Both boxes are on the options page. A missing box fails the test before the split
        // starts.
        auto* box = dynamic_cast<wxCheckBox*>(frame->GetOptionsPanel()->FindWindow(id));
        ASSERT_NE(box, nullptr);
        box->SetValue(true);
    }
    // The final message opens for real and is closed with Return, as a
    // user closes it; the help is answered at once.
    wxUIActionSimulator simulator;
    int messages = 0;
    int helps = 0;
    // Help dialogs are only counted and answered at once. Message dialogs really show, and Return
    // closes them after half a second. Every other dialog is cancelled.
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        if (dynamic_cast<CHtmlDialog*>(&dialog) != nullptr) {
            ++helps;
            return int(wxID_OK);
        }
        if (dynamic_cast<wxMessageDialog*>(&dialog) == nullptr) {
            return int(wxID_CANCEL);
        }
        ++messages;
        // The call is posted to the application, so it runs from within the message box's modal
        // loop.
        wxTheApp->CallAfter([&simulator] {
            WaitFor([] { return false; }, 500);
            simulator.Char(WXK_RETURN);
        });
        return int(wxID_NONE);
    });
    // Starts the split as the toolbar's Split tool would, with the one listed file.
    wxCommandEvent split(wxEVT_TOOL, CMainFrame::ID_SPLIT);
    frame->GetEventHandler()->ProcessEvent(split);
    // Splitting runs in the background, so the test waits up to two minutes for it to end.
    ASSERT_TRUE(WaitFor([&] { return !frame->GetSplitRunner()->IsRunning(); }, 120000));
    // Exactly one message box: the final one.
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        // The focus has to be on a control inside the frame, not on the frame itself and not lost.
        // Otherwise the keys that follow would not reach the shortcuts.
        return focus != nullptr && focus != frame && frame->IsDescendant(focus);
    }, 5000)) << "the focus is back in the window";

    // The pointer over the window: without a window manager the keyboard
    // follows it.
    simulator.MouseMove(frame->GetScreenRect().GetPosition() + frame->GetSize() / 2);
    simulator.Char(WXK_F1);
    // F1 reaches the help shortcut with no click or other input needed first.
    EXPECT_TRUE(WaitFor([&] { return helps == 1; }, 5000)) << "F1 at once";
    Close(frame);
}

TEST_F(KorvaneAppTest, SettingsAreKeptOnlyFromRunsWithSavingOn)
{
    const fs::path source = m_dir.Path() / "Books";
    // The settings file is written before the start, with saving switched on and a track-length
    // position of 20.
    WriteTextFile(ConfigFile(), "[General]\nSourceDirectory=" + source.string() +
                                    "\nDestinationDirectory=/tracks\n[SplitOptions]\nTrackLengthSlider=20\n"
                                    "[Options]\nSaveSettings=1\n");

    // Saving on: the stored values come back, this run's are written.
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSourceDirectory(), source.string());
    EXPECT_EQ(frame->GetDestinationDirectory(), "/tracks");
    EXPECT_EQ(frame->GetTrackLengthSlider()->GetValue(), 20);
    frame->GetTrackLengthSlider()->SetValue(30);
    // SetValue sends no event, so the frame hears about the new value only through this
    // scroll-changed event from the slider.
    wxScrollEvent moved(wxEVT_SCROLL_CHANGED, CMainFrame::ID_TRACK_LENGTH_SLIDER, 30);
    moved.SetEventObject(frame->GetTrackLengthSlider());
    frame->GetTrackLengthSlider()->GetEventHandler()->ProcessEvent(moved);
    Close(frame);
    const std::string saved = ReadTextFile(ConfigFile());
    EXPECT_NE(saved.find("TrackLengthSlider=30"), std::string::npos) << saved;
    // The run writes its own version, besides the values it was started with and the one it
    // changed.
    EXPECT_NE(saved.find("Version=" KORVANE_VERSION_FULL), std::string::npos) << saved;
    EXPECT_NE(saved.find("SourceDirectory=" + source.string()), std::string::npos) << saved;
    EXPECT_NE(saved.find("SaveSettings=1"), std::string::npos) << saved;

    // Saving off: the last saved values are loaded, nothing is written.
    std::string off = saved;
    // The 14 is the length of "SaveSettings=1", so only the digit changes.
    off.replace(off.find("SaveSettings=1"), 14, "SaveSettings=0");
    WriteTextFile(ConfigFile(), off);
    frame = Start();
    ASSERT_NE(frame, nullptr);
    // With saving off, the values last saved still come back: 30 from the first run.
    EXPECT_EQ(frame->GetTrackLengthSlider()->GetValue(), 30);
    frame->AddFile((kData / "speech1.mp3").string());
    frame->GetTrackLengthSlider()->SetValue(40);
    frame->GetTrackLengthSlider()->GetEventHandler()->ProcessEvent(moved);
    Close(frame);
    // The file is unchanged byte for byte, although a file was added and the slider moved.
    EXPECT_EQ(ReadTextFile(ConfigFile()), off);
}

TEST_F(KorvaneAppTest, PauseBasedWithTheShortestTracksSurvivesARestart)
{
    // Preset=3 is read back as the pause-based preset, as the checks below show.
    WriteTextFile(ConfigFile(), "[SplitOptions]\nPreset=3\nTrackLengthSlider=0\n[Options]\nSaveSettings=1\n");
    // Run 0 reads the file as written here. Run 1 reads the file that run 0 saved, so the values
    // must come through a save and a reload.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "as written" : "as the program saved it");
        CMainFrame* frame = Start();
        ASSERT_NE(frame, nullptr);
        // The pause-based preset with slider position 0 is kept as is, not replaced by another
        // preset or length.
        EXPECT_EQ(frame->GetSplitPanel()->GetPreset(), CSplitPanel::EPresetPauseBased);
        EXPECT_EQ(frame->GetSplitPanel()->GetTrackLengthSliderPosition(), 0);
        EXPECT_EQ(frame->GetTrackLengthSlider()->GetValue(), 0);
        Close(frame);
        const std::string saved = ReadTextFile(ConfigFile());
        EXPECT_NE(saved.find("Preset=3"), std::string::npos) << saved;
        EXPECT_NE(saved.find("TrackLengthSlider=0"), std::string::npos) << saved;
    }
}

TEST_F(KorvaneAppTest, TheStoredLanguageIsAppliedAtStart)
{
    // Only the language is stored. Everything else keeps its defaults.
    WriteTextFile(ConfigFile(), "[Options]\nLanguage=de\n");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // The program's own strings are German: a notebook tab and the welcome text.
    EXPECT_EQ(frame->GetNotebook()->GetPageText(CMainFrame::EPageOptions), "Optionen");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Willkommen bei Korvane!");
    // wx's own texts too, although the test runs in the C locale: the stock
    // buttons of message boxes and of the progress dialog, its time labels.
    EXPECT_EQ(wxGetTranslation("Elapsed time:"), wxString::FromUTF8("Benötigte Zeit:"));
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Abbrechen");
    EXPECT_EQ(wxGetStockLabel(wxID_YES, wxSTOCK_NOFLAGS), "Ja");
    // The button has no label of its own, so its text comes from the stock label. It is a child of
    // the frame and goes when the frame closes.
    auto* button = new wxButton(frame, wxID_CANCEL);
    EXPECT_EQ(button->GetLabelText(), "Abbrechen");
    Close(frame);

    // Back in English with the next start in English.
    WriteTextFile(ConfigFile(), "[Options]\nLanguage=en\n");
    frame = Start();
    ASSERT_NE(frame, nullptr);
    // wx's stock labels are English again after the restart.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Cancel");
    Close(frame);
}

// Builds a bare key event of the given type. Only the key code and timestamp are set; everything
// else keeps its default.
wxKeyEvent Key(wxEventType type, int keyCode, long timestamp)
{
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    event.SetTimestamp(timestamp);
    return event;
}

TEST(KeyEventRouterTest, PassesEachKeyPressOnceAndNothingElse)
{
    // events are routed in order; helps is how often the F1 shortcut ran in the end.
    struct TCase {
        const char* name;
        std::vector<wxKeyEvent> events;
        int helps;  // times the F1 shortcut ran
    };
    // A key-down with the same code and the same nonzero timestamp counts as the same press. It is
    // dropped even after a release and another key in between. A timestamp of 0 is never taken for
    // a repeat, and different timestamps mean separate presses.
    const std::vector<TCase> cases = {
        {"one press", {Key(wxEVT_KEY_DOWN, WXK_F1, 100)}, 1},
        {"the same press from the parent window",
         {Key(wxEVT_KEY_DOWN, WXK_F1, 100), Key(wxEVT_KEY_DOWN, WXK_F1, 100)}, 1},
        {"... also after its release and another key in between",
         {Key(wxEVT_KEY_DOWN, WXK_F1, 100), Key(wxEVT_KEY_UP, WXK_F1, 106), Key(wxEVT_KEY_UP, WXK_ESCAPE, 900),
          Key(wxEVT_KEY_DOWN, WXK_F1, 100)},
         1},
        {"two presses", {Key(wxEVT_KEY_DOWN, WXK_F1, 100), Key(wxEVT_KEY_DOWN, WXK_F1, 180)}, 2},
        {"events made in code have no timestamp",
         {Key(wxEVT_KEY_DOWN, WXK_F1, 0), Key(wxEVT_KEY_DOWN, WXK_F1, 0)}, 2},
        {"characters are not key presses", {Key(wxEVT_CHAR, WXK_F1, 100)}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new processor and router for each case, so nothing remembered from one case reaches
        // the next.
        CKeyEventProcessor processor;
        int helps = 0;
        // The first argument says whether Ctrl must be held, as the Ctrl+O test below shows.
        auto shortcut = processor.AddHandler(false, CKeyEventProcessor::KeyF1);
        shortcut->SetCallback([&] { ++helps; });
        CKeyEventRouter router;
        for (const wxKeyEvent& event : c.events) {
            // Route reports true for every key-down and key-up, even one it drops as a repeat, and
            // false for character events.
            EXPECT_EQ(router.Route(&processor, event), event.GetEventType() != wxEVT_CHAR);
        }
        EXPECT_EQ(helps, c.helps);
    }
}

TEST(KeyEventRouterTest, ReleasingCtrlReachesTheProcessor)
{
    CKeyEventProcessor processor;
    int adds = 0;
    auto shortcut = processor.AddHandler(true, 'O');
    shortcut->SetCallback([&] { ++adds; });
    CKeyEventRouter router;
    // Ctrl is pressed and released.
    router.Route(&processor, Key(wxEVT_KEY_DOWN, WXK_CONTROL, 10));
    router.Route(&processor, Key(wxEVT_KEY_UP, WXK_CONTROL, 20));
    // So this O comes with no Ctrl held and runs nothing. The key-up of Ctrl has to reach the
    // processor for that.
    router.Route(&processor, Key(wxEVT_KEY_DOWN, 'O', 30));
    EXPECT_EQ(adds, 0);
    // Ctrl is held this time, so the O that follows runs the Ctrl+O shortcut once.
    router.Route(&processor, Key(wxEVT_KEY_DOWN, WXK_CONTROL, 40));
    router.Route(&processor, Key(wxEVT_KEY_DOWN, 'O', 50));
    EXPECT_EQ(adds, 1);
    wxCommandEvent command(wxEVT_MENU, 'O');
    // An event that is not a key event is not routed.
    EXPECT_FALSE(router.Route(&processor, command));
    // The result for a key event is the same when there is no processor.
    EXPECT_TRUE(router.Route(nullptr, Key(wxEVT_KEY_DOWN, 'O', 60)));
}

} // namespace
