// The main frame as a real window: the track-length mirror between toolbar
// and split page, the file list's changes in status line, Split tool and
// source directory, the commands, and the settings it writes when it goes.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "ShellTestSupport.h"
#include "TestSupport.h"
#include "Version.h"
#include "ui/Settings.h"
#include "localization/LocalStrings.h"
#include "ui/AboutDialog.h"
#include "ui/HtmlDialog.h"
#include "ui/HtmlWindow.h"
#include "ui/ID3TagPanel.h"
#include "ui/KeyEventProcessor.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/PageIds.h"
#include "ui/SplitPanel.h"
#include "ui/ToolBarFocus.h"

namespace {

// Each test builds a CMainFrame directly, without the application object. The frame gets its own
// English strings and a key processor that the test keeps, so shortcuts can be pressed by calling
// the processor directly.
class MainFrameGuiTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // User directories are pointed into m_dir before the store is opened, so the store file
        // and the dialogs' start folders stay inside the temporary directory.
        IsolateUserDirectories(m_dir.Path());
        settings::OpenStore();  // empty: every window shows its defaults
        m_frame = new CMainFrame(m_strings, m_keys);
        m_frame->Show();
        // The tests use window sizes, focus and simulated input, so they wait until the frame is
        // really on screen.
        ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
    }

    void TearDown() override
    {
        // The base class tears down first. Then the store is closed; the destruction test below
        // closes it itself, and closing it twice is relied on here.
        CGuiTest::TearDown();
        settings::CloseStore();
    }

    // Field 0 carries the messages. Field 1 carries the list's totals, as the status-line test
    // below reads it.
    wxString Status() const { return m_frame->GetStatusBar()->GetStatusText(0); }
    bool SplitEnabled() const { return m_frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_SPLIT); }

    // What a slider sends when the user drags it.
    static void Drag(wxSlider* slider, int position, wxEventType type = wxEVT_SCROLL_THUMBTRACK)
    {
        // SetValue sends no event, so the event a drag would send is built here and processed
        // through the slider's own handler.
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    // A wxEVT_TOOL command with the tool's id, as a click on a toolbar tool sends it.
    void ProcessCommand(int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    wxSlider* PageSlider() const
    {
        // The page's slider is found by its id. The cast gives null if that id names another kind
        // of window.
        return dynamic_cast<wxSlider*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_TRACK_LENGTH));
    }

    CTempDir m_dir;
    std::shared_ptr<loc::CLocalStrings> m_strings = std::make_shared<loc::CLocalStrings>("en");
    // Shared with the frame, which registers its shortcuts in it. The tests call OnKeyDown on it
    // to press a shortcut without the keyboard.
    std::shared_ptr<CKeyEventProcessor> m_keys = std::make_shared<CKeyEventProcessor>();
    CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameGuiTest, StartsWithWelcomeDefaultsAndSplitDisabled)
{
    EXPECT_EQ(m_frame->GetTitle(), "Korvane");
    EXPECT_EQ(Status(), "Welcome to Korvane!");
    EXPECT_FALSE(SplitEnabled());
    // The toolbar slider starts in step with the split page's slider.
    EXPECT_EQ(m_frame->GetTrackLengthSlider()->GetValue(), 17);  // the page's default, 10 minutes
    EXPECT_EQ(m_frame->GetTrackLengthLabel()->GetLabel(), " 10 min ");
    // Five pages; the file-list page is selected.
    EXPECT_EQ(m_frame->GetNotebook()->GetPageCount(), 5u);
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), CMainFrame::EPageFileList);
    // The queue of books has a picture of its own.
    const std::vector<wxString> captions = {"Audiobook MP3 Files", "Split", "ID3 Tag", "Options", "Queue"};
    const std::vector<int> images = {0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(m_frame->GetNotebook()->GetPageText(i), captions[i]);
        EXPECT_EQ(m_frame->GetNotebook()->GetPageImage(i), images[i]);
    }
    // The frame registers exactly five shortcuts with the shared processor.
    EXPECT_EQ(m_keys->GetHandlerCount(), 5u);
    // The client area is at least as wide as the toolbar's best size.
    EXPECT_GE(m_frame->GetClientSize().x, m_frame->GetToolBar()->GetBestSize().x) << "the whole toolbar is visible";
}

TEST_F(MainFrameGuiTest, EitherSliderMovesTheOtherWithLabelAndStatus)
{
    struct TCase {
        const char* name;
        bool fromToolBar;
        int position;
        const char* label;
        const char* status;
    };
    const std::vector<TCase> cases = {
        {"90 s stays in seconds", true, 8, " 90 s ", "Track length: 90 s"},
        {"120 s in minutes", true, 9, " 2 min ", "Track length: 2 min"},
        {"the shortest", false, 0, " 5 s ", "Track length: as short as possible"},
        {"the longest", false, 97, " 90 min ", "Track length: 90 min"},
        {"page at 30 s", false, 5, " 30 s ", "Track length: 30 s"},
        {"toolbar at 25 min", true, 32, " 25 min ", "Track length: 25 min"},
    };
    // Counts only the scroll-changed events whose id is the track-length notification.
    int notifications = 0;
    m_frame->Bind(wxEVT_SCROLL_CHANGED, [&](wxScrollEvent& event) {
        notifications += event.GetId() == ID_TRACK_LENGTH_NOTIFICATION ? 1 : 0;
        // Skip lets the frame's own handlers still see the event.
        event.Skip();
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = notifications;
        // Toolbar cases send the thumb-track event of a drag in progress. Page cases send
        // scroll-changed, as the page's slider reports a finished move.
        Drag(c.fromToolBar ? m_frame->GetTrackLengthSlider() : PageSlider(), c.position,
             c.fromToolBar ? wxEVT_SCROLL_THUMBTRACK : wxEVT_SCROLL_CHANGED);
        // Whichever slider moved, both sliders and the page's stored position agree.
        EXPECT_EQ(m_frame->GetTrackLengthSlider()->GetValue(), c.position);
        EXPECT_EQ(PageSlider()->GetValue(), c.position);
        EXPECT_EQ(m_frame->GetSplitPanel()->GetTrackLengthSliderPosition(), c.position);
        // Position 8 is 90 s and is still shown in seconds. Position 9 is 120 s and is shown as 2
        // min. Position 0 is labelled 5 s, but the status line calls it as short as possible.
        EXPECT_EQ(m_frame->GetTrackLengthLabel()->GetLabel(), c.label);
        EXPECT_EQ(Status(), c.status);
        // A toolbar move reaches the page without a notification coming back.
        EXPECT_EQ(notifications - before, c.fromToolBar ? 0 : 1);
    }

    // A preset that keeps the track length says nothing about it.
    m_frame->SetStatusText("before");
    auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
    ASSERT_NE(presets, nullptr);
    // The podcast preset leaves the track length as it was, so the status line keeps what was set
    // just before.
    presets->SetSelection(CSplitPanel::EPresetPodcast);
    wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
    choice.SetInt(CSplitPanel::EPresetPodcast);
    choice.SetEventObject(presets);
    presets->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(m_frame->GetSplitPanel()->GetPreset(), CSplitPanel::EPresetPodcast);
    EXPECT_EQ(Status(), "before");
}

TEST_F(MainFrameGuiTest, ArrowKeysOnTheToolbarSliderMoveThePageSlider)
{
    wxSlider* slider = m_frame->GetTrackLengthSlider();
    slider->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return slider->HasFocus(); }));
    wxUIActionSimulator simulator;
    // A real Right key on the focused toolbar slider moves it one step, from the default 17 to 18.
    simulator.Char(WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return slider->GetValue() == 18; }));
    // The page's slider follows the native key move, not only moves sent from code.
    EXPECT_TRUE(WaitFor([&] { return PageSlider()->GetValue() == 18; }));
    // One step up from 10 min is 11 min.
    EXPECT_EQ(m_frame->GetTrackLengthLabel()->GetLabel(), " 11 min ");
}

TEST_F(MainFrameGuiTest, FileListChangesShowInStatusSplitToolAndSourceDirectory)
{
    const std::filesystem::path books = m_dir.Path() / "Books";
    const wxString part10 = (books / "Part 10.mp3").string();
    const wxString part9 = (books / "Part 9.mp3").string();
    // Chosen out of order. The files need not exist for the list to accept them.
    m_frame->AddChosenFiles({part10, part9});
    EXPECT_EQ(m_frame->GetFileList()->GetFiles(), (std::vector<wxString>{part9, part10}));
    const wxString added = "Added 2 files: Part 9.mp3, Part 10.mp3.";
    EXPECT_EQ(Status(), added);
    // The source directory is the folder of the chosen files.
    EXPECT_EQ(m_frame->GetSourceDirectory(), books.string()) << "no trailing separator";
    EXPECT_TRUE(SplitEnabled());
    // The list box takes the focus after the files are added.
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetFileList()->GetListBox()->HasFocus(); }));

    // A file without the .mp3 extension is refused, and the status line does not report the
    // refusal.
    m_frame->AddFile("notes.txt");  // refused by the list: nothing changes
    EXPECT_EQ(Status(), added);
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 2);

    // Index 0 is Part 9, the first entry in natural order.
    m_frame->GetFileList()->GetListBox()->SetSelection(0);
    m_frame->GetFileList()->RemoveSelectedFile();
    EXPECT_EQ(Status(), "Removed " + part9 + ".");
    EXPECT_TRUE(SplitEnabled());
    m_frame->GetFileList()->RemoveSelectedFile();
    EXPECT_EQ(Status(), "Removed " + part10 + ".");
    // Removing the last entry disables Split again.
    EXPECT_FALSE(SplitEnabled()) << "the last entry is gone";
    m_frame->AddFile(part9);
    EXPECT_TRUE(SplitEnabled());
    m_frame->GetFileList()->ClearFiles();
    // Clearing the list empties the status line instead of reporting a removal.
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(SplitEnabled());
}

TEST_F(MainFrameGuiTest, DeleteRemovesTheSelectedFileOnlyOnTheFileListPage)
{
    m_frame->AddFile("/books/a.mp3");
    m_frame->AddFile("/books/b.mp3");
    for (int page : {CMainFrame::EPageSplitOptions, CMainFrame::EPageId3Tag, CMainFrame::EPageOptions}) {
        SCOPED_TRACE(page);
        m_frame->GetNotebook()->SetSelection(page);
        // The shortcut is handled on every page, but outside the file-list page it removes
        // nothing.
        EXPECT_TRUE(m_keys->OnKeyDown(CKeyEventProcessor::KeyDelete));
        EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 2);
    }
    m_frame->GetNotebook()->SetSelection(CMainFrame::EPageFileList);
    EXPECT_TRUE(m_keys->OnKeyDown(CKeyEventProcessor::KeyDelete));
    // On the file-list page the selected entry goes. After the two adds that is b, the one added
    // last.
    EXPECT_EQ(m_frame->GetFileList()->GetFiles(), (std::vector<wxString>{"/books/a.mp3"}));
}

TEST_F(MainFrameGuiTest, AddFilesCommandOpensTheFileDialogInTheSourceDirectory)
{
    // The file is added and the list cleared at once. The source directory it leaves behind has to
    // outlast the clearing.
    m_frame->AddFile(wxString(KORVANE_TEST_DATA_DIR) + "/speech1.mp3");
    m_frame->GetFileList()->ClearFiles();
    // The command starts from another page and has to switch to the file list.
    m_frame->GetNotebook()->SetSelection(CMainFrame::EPageOptions);
    wxString message;
    wxString directory;
    wxString wildcard;
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(&dialog);
        if (files == nullptr) {
            return int(wxID_NONE);
        }
        message = files->GetMessage();
        directory = files->GetDirectory();
        wildcard = files->GetWildcard();
        // Answering Cancel means no files are added; only the dialog's set-up is checked.
        return int(wxID_CANCEL);
    });
    ProcessCommand(CMainFrame::ID_ADD_FILES);
    EXPECT_EQ(interceptor.Count("wxFileDialog"), 1);
    EXPECT_EQ(m_frame->GetNotebook()->GetSelection(), CMainFrame::EPageFileList);
    EXPECT_EQ(message, "Add audiobook files");
    // The dialog opens in the folder of the last file added, even though the list is now empty.
    EXPECT_EQ(directory, KORVANE_TEST_DATA_DIR) << "where the last file was added from";
    EXPECT_EQ(wildcard, "MP3 Files (*.mp3)|*.mp3|All Files (*.*)|*.*");
    // (GTK's dialog reports no paths unless it was shown, so what happens
    // with a confirmed choice is AddChosenFiles' test.)
}

TEST_F(MainFrameGuiTest, HelpShowsTheComposedPageAtATimesThreeTenthsTheFrame)
{
    // At 500 by 400, 1.3 times is 650 by 520, the sizes the help window must reach.
    m_frame->SetSize(500, 400);
    wxString title;
    wxString text;
    wxSize size;
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        auto* help = dynamic_cast<CHtmlDialog*>(&dialog);
        if (help == nullptr) {
            return int(wxID_NONE);
        }
        title = help->GetTitle();
        // The dialog's view gives its page as plain text, and the checks below search that text.
        text = help->GetView()->ToText();
        size = help->GetSize();
        return int(wxID_OK);
    });
    EXPECT_TRUE(m_keys->OnKeyDown(CKeyEventProcessor::KeyF1));
    ASSERT_EQ(interceptor.Count("CHtmlDialog"), 1);
    EXPECT_EQ(title, "Korvane Help");
    EXPECT_TRUE(text.Strip(wxString::leading).StartsWith("Korvane " KORVANE_VERSION_SHORT "\n")) << text;
    // String 36 of the program's strings is part of the help page.
    EXPECT_NE(text.Find(m_strings->Get(36)), wxNOT_FOUND);
    EXPECT_NE(text.Find("https://korvane.example.org"), wxNOT_FOUND);
    EXPECT_NE(text.Find("Keyboard Shortcuts"), wxNOT_FOUND);
    // The library: Add Folder and the queue.
    EXPECT_NE(text.Find("A whole library at once\nAdd Folder (or a folder dropped on the file list)"), wxNOT_FOUND)
        << text;
    // These are lower bounds, so a help window larger than 1.3 times the frame also passes.
    EXPECT_GE(size.x, 650);
    EXPECT_GE(size.y, 520);
}

TEST_F(MainFrameGuiTest, HelpOfAFrameLargerThanTheScreenStaysReadableAndOnIt)
{
    // 1.3 times this would be far wider and taller than the test display.
    m_frame->SetSize(2400, 1900);
    // The window manager may change or delay the size, so the test waits until it holds.
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetSize().x == 2400; }));
    wxSize size;
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        if (dynamic_cast<CHtmlDialog*>(&dialog) == nullptr) {
            return int(wxID_NONE);
        }
        size = dialog.GetSize();
        return int(wxID_OK);
    });
    EXPECT_TRUE(m_keys->OnKeyDown(CKeyEventProcessor::KeyF1));
    ASSERT_EQ(interceptor.Count("CHtmlDialog"), 1);
    // GetFromWindow returns a negative value when no display is found, and the maximum with 0 then
    // falls back to the first display.
    const int display = std::max(wxDisplay::GetFromWindow(m_frame), 0);
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    // The width is capped, whatever the frame's size.
    EXPECT_LE(size.x, 900) << "lines of a readable length";
    EXPECT_LE(size.y, area.height) << "no taller than the screen's work area";
}

TEST_F(MainFrameGuiTest, AboutToolShowsTheAboutBoxAndQuitClosesTheFrame)
{
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        if (dynamic_cast<CAboutDialog*>(&dialog) == nullptr) {
            return int(wxID_NONE);
        }
        EXPECT_EQ(dialog.GetTitle(), "About Korvane");
        // The About box is a child of the frame, not a free-standing window.
        EXPECT_EQ(dialog.GetParent(), m_frame);
        return int(wxID_OK);
    });
    ProcessCommand(CMainFrame::ID_ABOUT);
    EXPECT_EQ(interceptor.Count("CAboutDialog"), 1);

    // Quit closes the frame; the test waits until no top-level window is left.
    ProcessCommand(CMainFrame::ID_QUIT);
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    // Once the frame is gone, F1 is no longer handled by any shortcut.
    EXPECT_EQ(m_keys->OnKeyDown(CKeyEventProcessor::KeyF1), false) << "the shortcuts went with the frame";
}

TEST_F(MainFrameGuiTest, CtrlTabAndCtrlPageKeysSwitchPagesAlsoFromASlider)
{
    struct TCase {
        const char* name;
        int key;
        int modifiers;
        int from;
        int to;
    };
    // Page Up/Down and Tab with Ctrl move one page in either direction. From the first page
    // Ctrl+Page Up goes to the queue page, and from the queue page Ctrl+Tab goes to the first.
    const std::vector<TCase> cases = {
        {"Ctrl+Page Down", WXK_PAGEDOWN, wxMOD_CONTROL, CMainFrame::EPageSplitOptions, CMainFrame::EPageId3Tag},
        {"Ctrl+Page Up", WXK_PAGEUP, wxMOD_CONTROL, CMainFrame::EPageSplitOptions, CMainFrame::EPageFileList},
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, CMainFrame::EPageSplitOptions, CMainFrame::EPageId3Tag},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, CMainFrame::EPageSplitOptions,
         CMainFrame::EPageFileList},
        {"Ctrl+Page Up wraps round", WXK_PAGEUP, wxMOD_CONTROL, CMainFrame::EPageFileList, CMainFrame::EPageQueue},
        {"Ctrl+Tab wraps round", WXK_TAB, wxMOD_CONTROL, CMainFrame::EPageQueue, CMainFrame::EPageFileList},
    };
    wxNotebook* notebook = m_frame->GetNotebook();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        notebook->SetSelection(c.from);
        // On the split page the key starts on its slider, which takes Page
        // Up/Down as its own steps.
        wxWindow* start = c.from == CMainFrame::EPageSplitOptions ? static_cast<wxWindow*>(PageSlider()) : notebook;
        start->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return start->HasFocus(); }));
        wxUIActionSimulator simulator;
        simulator.Char(c.key, c.modifiers);
        // The keys go through the real input path, so the wait allows up to five seconds.
        EXPECT_TRUE(WaitFor([&] { return notebook->GetSelection() == c.to; }, 5000));
        PumpEvents();
        // The page slider is still at its default of 17, so the key switched pages instead of
        // moving the slider.
        EXPECT_EQ(PageSlider()->GetValue(), 17) << "the slider kept its value";
    }
}

TEST_F(MainFrameGuiTest, TabReachesEveryToolOfTheToolbar)
{
    wxToolBar* toolBar = m_frame->GetToolBar();
    wxUIActionSimulator simulator;
    // Without a window manager the keyboard follows the pointer.
    simulator.MouseMove(m_frame->GetScreenRect().GetPosition() + m_frame->GetSize() / 2);
    m_frame->GetNotebook()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetNotebook()->HasFocus(); }));
    // Backwards from the page into the toolbar, then through it.
    std::vector<int> visited;
    // Up to 20 Shift+Tab steps. The loop stops once the focus has left the toolbar after visiting
    // at least one tool.
    for (int i = 0; i < 20; ++i) {
        const int before = FocusedToolPosition(*toolBar);
        simulator.Char(WXK_TAB, wxMOD_SHIFT);
        // Leaving the toolbar from its first tool may change no tool position, so a timeout here
        // is expected and its result is not checked.
        WaitFor([&] { return FocusedToolPosition(*toolBar) != before; }, 2000);
        const int now = FocusedToolPosition(*toolBar);
        if (now < 0 && !visited.empty()) {
            break;
        }
        if (now >= 0) {
            visited.push_back(now);
        }
    }
    // Climbs from the slider up to the window that is the toolbar's direct child, because that
    // window, not the slider, is the toolbar's control tool.
    wxWindow* sliderBox = m_frame->GetTrackLengthSlider();
    while (sliderBox->GetParent() != toolBar) {
        sliderBox = sliderBox->GetParent();
    }
    // Shift+Tab goes backwards, so these tools are listed from the toolbar's end to its start.
    const std::vector<int> expected = {
        toolBar->GetToolPos(CMainFrame::ID_QUIT), toolBar->GetToolPos(CMainFrame::ID_ABOUT),
        toolBar->GetToolPos(CMainFrame::ID_HELP), toolBar->GetToolPos(sliderBox->GetId()),
        toolBar->GetToolPos(CMainFrame::ID_ADD_FOLDER), toolBar->GetToolPos(CMainFrame::ID_ADD_FILES),
    };  // Split and Preview are disabled without files
    EXPECT_EQ(visited, expected);

    // The About tool, reached so and pressed, opens the About box and
    // nothing else.
    m_frame->GetNotebook()->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetNotebook()->HasFocus(); }));
    const int about = toolBar->GetToolPos(CMainFrame::ID_ABOUT);
    // At most six steps to reach About, the number of tools in the list above.
    for (int i = 0; i < 6 && FocusedToolPosition(*toolBar) != about; ++i) {
        const int before = FocusedToolPosition(*toolBar);
        simulator.Char(WXK_TAB, wxMOD_SHIFT);
        WaitFor([&] { return FocusedToolPosition(*toolBar) != before; }, 2000);
    }
    ASSERT_EQ(FocusedToolPosition(*toolBar), about);
    CDialogInterceptor interceptor([](wxDialog&) { return int(wxID_OK); });
    // Space presses the focused About tool.
    simulator.Char(WXK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return !interceptor.Answered().empty(); }));
    PumpEvents();
    // Only the About box opened, so the key did not also start another command.
    EXPECT_EQ(interceptor.Answered(), (std::vector<std::string>{"CAboutDialog"}));
}

TEST_F(MainFrameGuiTest, RemovingTheChapteredBookSaysTheChaptersAreFoundInTheSpeech)
{
    // A book whose chapters come from a CUE sheet beside it.
    const std::filesystem::path dir = m_dir.Path() / "cue";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3", dir / "book.mp3");
    // The CUE sheet gives the book two chapters with titles.
    WriteTextFile(dir / "book.cue", "FILE \"book.mp3\" MP3\n"
                                    "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:30:00\n");
    m_frame->AddChosenFiles({wxString::FromUTF8((dir / "book.mp3").string())});
    auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
    ASSERT_NE(presets, nullptr);
    // Always offered: as the book's own once the list's scan has read its
    // marks, else as found in the speech.
    EXPECT_TRUE(presets->IsItemEnabled(CSplitPanel::EPresetChapters));
    // Once the scan has read the sheet, the chapters item takes the label of string 250.
    ASSERT_TRUE(WaitFor([&] { return presets->GetString(CSplitPanel::EPresetChapters) == m_strings->Get(250); }));
    presets->SetSelection(CSplitPanel::EPresetChapters);
    wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
    choice.SetInt(CSplitPanel::EPresetChapters);
    choice.SetEventObject(presets);
    presets->GetEventHandler()->ProcessEvent(choice);

    // A book with its own marks is not split by chapters found in the speech.
    EXPECT_FALSE(m_frame->GetSplitPanel()->IsFindChapters());

    // With the book gone, the chapters preset stays chosen but falls back to finding chapters in
    // the speech, under string 382. String 556 in the status line says so.
    m_frame->GetFileList()->ClearFiles();
    EXPECT_EQ(m_frame->GetSplitPanel()->GetPreset(), CSplitPanel::EPresetChapters);
    EXPECT_TRUE(m_frame->GetSplitPanel()->IsFindChapters());
    EXPECT_EQ(presets->GetString(CSplitPanel::EPresetChapters), m_strings->Get(382));
    EXPECT_EQ(Status(), m_strings->Get(556));
}

TEST_F(MainFrameGuiTest, ShortcutsWaitWhileAModalDialogIsOpen)
{
    // The about box is up: F1 must not stack a help window on it, nor
    // Ctrl+O a file dialog.
    std::vector<std::string> opened;
    // Records every dialog that opens. The About box really shows; every other dialog is
    // cancelled.
    CDialogInterceptor interceptor([&](wxDialog& dialog) {
        opened.push_back(DialogClass(dialog));
        return dynamic_cast<CAboutDialog*>(&dialog) != nullptr ? int(wxID_NONE) : int(wxID_CANCEL);
    });
    // This is queued before the About command, so it runs from inside the About box's modal loop.
    m_frame->CallAfter([&] {
        auto* about = FindChild<CAboutDialog>(m_frame);
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(WaitFor([&] { return about->IsModal(); }));
        m_keys->OnKeyDown(CKeyEventProcessor::KeyF1);
        // Ctrl is pressed before O, so the processor sees Ctrl+O.
        m_keys->OnKeyDown(CKeyEventProcessor::KeyCtrl);
        m_keys->OnKeyDown('O');
        // Ending the modal loop lets the ProcessCommand call below return.
        about->EndModal(wxID_OK);
    });
    ProcessCommand(CMainFrame::ID_ABOUT);
    // Neither the help window nor a file dialog opened while the About box was up.
    EXPECT_EQ(opened, (std::vector<std::string>{"CAboutDialog"}));
    // Afterwards they act again.
    EXPECT_TRUE(m_keys->OnKeyDown(CKeyEventProcessor::KeyF1));
    // The help window now opens; the interceptor cancels it at once.
    EXPECT_EQ(opened, (std::vector<std::string>{"CAboutDialog", "CHtmlDialog"}));
}

TEST_F(MainFrameGuiTest, DestructionWritesVersionDirectoriesAndToolbarSlider)
{
    // The path gives the source directory written on destruction.
    m_frame->AddFile("/books/Moby Dick/part 1.mp3");
    Drag(m_frame->GetTrackLengthSlider(), 40);
    // Destroy is deferred, so events are pumped until the frame is really gone, and the file is
    // read only after the store is closed.
    m_frame->Destroy();
    PumpEvents();
    settings::CloseStore();
    const std::string file = ReadTextFile(settings::StoreFilePath());
    EXPECT_NE(file.find("Version=" KORVANE_VERSION_FULL), std::string::npos) << file;
    EXPECT_NE(file.find("SourceDirectory=/books/Moby Dick"), std::string::npos) << file;
    EXPECT_NE(file.find("DestinationDirectory="), std::string::npos) << file;
    EXPECT_NE(file.find("TrackLengthSlider=40"), std::string::npos) << file;
}

TEST_F(MainFrameGuiTest, NothingIsWrittenWithoutAStore)
{
    // With the store closed and its file removed, nothing should recreate the file.
    settings::CloseStore();  // as after start-up with saving off
    std::filesystem::remove(settings::StoreFilePath());
    Drag(m_frame->GetTrackLengthSlider(), 40);
    m_frame->Destroy();
    PumpEvents();
    EXPECT_FALSE(std::filesystem::exists(settings::StoreFilePath()));
}

TEST_F(MainFrameGuiTest, StatusLineTotalsTheListAndEstimatesTheTracks)
{
    namespace fs = std::filesystem;
    const fs::path book = m_dir.Path() / "book";
    fs::create_directories(book);
    // Two copies of the same recording, about 30 s each, make a total of about one minute.
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", book / "a.mp3");  // 30.04 s
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", book / "b.mp3");
    // An MP3 name with no audio in it, added later to check how an unreadable file is reported.
    WriteTextFile(book / "c.mp3", std::string(3000, 'x'));
    m_frame->AddChosenFiles({wxString::FromUTF8((book / "a.mp3").string()),
                             wxString::FromUTF8((book / "b.mp3").string())});
    EXPECT_EQ(Status(), "Added 2 files: a.mp3, b.mp3.") << "all of them, not only the last";
    auto totals = [this] { return m_frame->GetStatusBar()->GetStatusText(1); };
    // 10 s tracks: a minute in six.
    Drag(m_frame->GetTrackLengthSlider(), 1, wxEVT_SCROLL_CHANGED);
    // The scan runs in the background, so the totals are waited for.
    EXPECT_TRUE(WaitFor([&] { return totals() == wxString::FromUTF8("0:01:00 in total – about 6 tracks"); }))
        << totals();
    // Updated with the track length: 30 s tracks.
    Drag(m_frame->GetTrackLengthSlider(), 5, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(totals(), wxString::FromUTF8("0:01:00 in total – about 2 tracks"));
    // At position 0 only the total is shown, without an estimate.
    Drag(m_frame->GetTrackLengthSlider(), 0, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(totals(), "0:01:00 in total") << "as short as possible: no estimate";

    // An unreadable file is told in the status line when its scan ends and
    // adds nothing; a second add of a listed file is refused.
    m_frame->AddFile(wxString::FromUTF8((book / "c.mp3").string()));
    EXPECT_TRUE(WaitFor([&] { return Status().StartsWith(wxString::FromUTF8((book / "c.mp3").string())); }));
    EXPECT_EQ(Status(), wxString::FromUTF8((book / "c.mp3").string()) + " cannot be read (no MPEG audio found).");
    // The unreadable file stays in the list but adds nothing to the total.
    EXPECT_EQ(totals(), "0:01:00 in total");
    m_frame->AddFile(wxString::FromUTF8((book / "a.mp3").string()));
    EXPECT_EQ(Status(), wxString::FromUTF8((book / "a.mp3").string()) + " is already in the list.");
    // The repeated add is refused, so the count stays at three: a, b and the unreadable c.
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 3);
    // Several at once (the same files chosen again): one word after the
    // batch, not lost behind the status of the file added last.
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", book / "d.mp3");
    m_frame->AddChosenFiles({wxString::FromUTF8((book / "d.mp3").string()),
                             wxString::FromUTF8((book / "a.mp3").string()),
                             wxString::FromUTF8((book / "b.mp3").string())});
    // d is added and the two repeats are refused. Only the refusals are told in the status line,
    // and the count grows by one.
    EXPECT_EQ(Status(), "2 of the files are already in the list; they were not added again.");
    EXPECT_EQ(m_frame->GetFileList()->GetFileCount(), 4);
    // Added and refused in one batch: both told.
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", book / "e.mp3");
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", book / "f.mp3");
    m_frame->AddChosenFiles({wxString::FromUTF8((book / "f.mp3").string()),
                             wxString::FromUTF8((book / "d.mp3").string()),
                             wxString::FromUTF8((book / "e.mp3").string())});
    // e and f are added in natural order, and d is refused because it is already listed.
    EXPECT_EQ(Status(), "Added 2 files: e.mp3, f.mp3. " + wxString::FromUTF8((book / "d.mp3").string()) +
                            " is already in the list.");
}

// The ID3 page proposes what the first file's tags say, as the list's
// scan read them; the run is handed the same tags instead of reading them
// again on the GUI thread.
TEST_F(MainFrameGuiTest, FirstFilesTagsReachTheId3PageAndTheRunFromTheScan)
{
    namespace fs = std::filesystem;
    const fs::path data = KORVANE_TEST_DATA_DIR;
    // tone-cbr.mp3 sorts before tone-vbr.mp3, so it is the first file; its tags give the album
    // hint checked below.
    m_frame->AddChosenFiles({wxString::FromUTF8((data / "tone-vbr.mp3").string()),
                             wxString::FromUTF8((data / "tone-cbr.mp3").string())});  // "Tone bursts / Fixtures"
    CListBoxPanel* list = m_frame->GetFileList();
    auto* album = dynamic_cast<wxTextCtrl*>(m_frame->GetId3TagPanel()->FindWindow(ID_ID3_ALBUM));
    ASSERT_NE(album, nullptr);
    // Waiting for entry 1's details means the scan has reached both files.
    ASSERT_TRUE(WaitFor([&] { return list->GetSourceDetails(1) != nullptr; }));
    EXPECT_EQ(album->GetHint(), "Fixtures") << "natural order: tone-cbr.mp3 comes first";
    // The settings a preview would run with carry the first file's tags, the same ones the scan
    // stored for entry 0.
    const TSplitRunSettings settings = m_frame->GetPreviewSettings();
    EXPECT_EQ(settings.firstSourceTags, list->GetSourceDetails(0)->tags);

    // The file without tags first: nothing to propose.
    list->GetListBox()->SetSelection(1);
    wxCommandEvent up(wxEVT_BUTTON, ID_BUTTON_UP);
    list->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(album->GetHint(), "");

    list->ClearFiles();
    // After clearing there is no first file, so the hint stays empty.
    EXPECT_EQ(album->GetHint(), "");
}

} // namespace
