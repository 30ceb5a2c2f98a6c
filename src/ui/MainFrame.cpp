#include "ui/MainFrame.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/arrstr.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>

#include "Version.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "ui/Settings.h"
#include "engine/NumericalStringCompare.h"
#include "engine/SourceScan.h"
#include "engine/SplitRun.h"
#include "localization/LocalStrings.h"
#include "ui/AboutDialog.h"
#include "ui/ChangeWatch.h"
#include "ui/HtmlDialog.h"
#include "ui/ID3TagPanel.h"
#include "ui/KeyEventProcessor.h"
#include "ui/LibraryQueuePanel.h"
#include "ui/LibraryRunner.h"
#include "ui/ListBoxPanel.h"
#include "ui/OptionsPanel.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"
#include "ui/Resources.h"
#include "ui/ToolkitPath.h"
#include "ui/SplitPanel.h"
#include "ui/SplitRunner.h"
#include "ui/ToolBarFocus.h"
#include "ui/ToolBarStaticBox.h"
#include "ui/WheelWithFocus.h"

namespace {

const wxSize kToolBitmapSize(48, 48);
const wxSize kTabImageSize(32, 32);
constexpr int kMinimumFrameWidth = 668;
constexpr int kMinimumSliderWidth = 120;
// Pixels per scroll step of a page that does not fit the frame.
constexpr int kPageScrollStep = 10;
// The smallest the frame may be made, besides the toolbar's width: room for
// the notebook's tabs and about 300 pixels of a page (a screen of 1024 x 600
// less a panel holds it), and a file list a third of a wide page wide (it
// scrolls its columns itself).
constexpr int kMinimumClientHeight = 360;
constexpr int kMinimumListWidth = 200;
// About 100 characters of the help text per line.
constexpr int kHelpMaximumWidth = 900;

// Catalog texts of the file list's status.
constexpr int kTextCannotRead = 291;      // "%s cannot be read (%s)."
constexpr int kTextNoAudio = 292;         // "no MPEG audio found"
constexpr int kTextAlreadyListed = 293;   // "%s is already in the list."
constexpr int kTextSeveralAlreadyListed = 235;  // "%d of the files are already in the list; ..."
constexpr int kTextTotalAndTracks = 294;  // "%s in total – about %d tracks"
constexpr int kTextTotal = 295;           // "%s in total"
constexpr int kTextNotRegularFile = 297;  // "not a regular file"
constexpr int kTextAddedSeveral = 424;    // "Added %d files: %s."
constexpr int kTextWaitingForScan = 431;  // "Reading %s …; the split starts when it is read."
// The queue of books.
constexpr int kTextAddFolder = 351;       // "Add Folder"
constexpr int kTextAddFolderHelp = 352;
constexpr int kTextNoBooks = 353;         // "%s holds no MP3 files."
constexpr int kTextQueue = 366;           // "Queue"
constexpr int kTextChooseLibrary = 367;   // "Choose a folder of audiobooks"
constexpr int kTextHelpLibrary = 490;     // the help page's section on Add Folder and the queue
constexpr int kTextSplit = 11;            // "Split"
constexpr int kTextCancel = 440;          // "Cancel"
constexpr int kTextManyTracks = 442;      // "This split would write about %d tracks. Split anyway?"
constexpr int kTextTrackLengthStatus = 459;  // "Track length: %s"
constexpr int kTextHelpFoundChapters = 555;
constexpr int kTextChaptersFoundNow = 556; // "The list has no chapter marks now: ..."

// A split into more tracks than this asks first: a slip of the track
// length (5 s instead of 10 min) would otherwise start thousands of files.
constexpr int kTracksWithoutQuestion = 500;

// Gives the keyboard focus back to the main frame's page once a modal
// dialog has closed, when the focus went nowhere with it (GTK leaves it
// with no widget when the focused one was in a window now gone, such as
// the progress dialog's Cancel button).
class CFocusAfterDialogs : public wxModalDialogHook {
public:
    explicit CFocusAfterDialogs(std::function<void(wxDialog*)> restore) : m_restore(std::move(restore))
    {
        Register();
    }
    ~CFocusAfterDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog* /*dialog*/) override { return wxID_NONE; }
    void Exit(wxDialog* dialog) override { m_restore(dialog); }

private:
    std::function<void(wxDialog*)> m_restore;
};

// Why a listed file cannot be split, for the status line.
std::wstring ScanFailureReason(const TSourceInfo& info, const loc::CLocalStrings& text)
{
    switch (static_cast<ESourceScanResult>(info.result)) {
    case ESourceCannotOpen:
    case ESourceReadError:
        return info.reason;
    case ESourceNoAudio:
        return text.Get(kTextNoAudio);
    case ESourceNotRegularFile:
        return text.Get(kTextNotRegularFile);
    case ESourceScanOk:
    case ESourceCancelled:
        break;
    }
    return std::wstring();
}

} // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_MENU(CMainFrame::ID_ADD_FILES, CMainFrame::OnAddFiles)
    EVT_MENU(CMainFrame::ID_ADD_FOLDER, CMainFrame::OnAddFolder)
    EVT_MENU(CMainFrame::ID_REMOVE_FILE, CMainFrame::OnRemoveFile)
    EVT_MENU(CMainFrame::ID_SPLIT, CMainFrame::OnSplit)
    EVT_MENU(CMainFrame::ID_PREVIEW, CMainFrame::OnPreview)
    EVT_BUTTON(ID_SPLIT_PREVIEW, CMainFrame::OnPreview)
    EVT_MENU(CMainFrame::ID_JOIN, CMainFrame::OnJoin)
    EVT_MENU(CMainFrame::ID_HELP, CMainFrame::OnHelp)
    EVT_MENU(CMainFrame::ID_ABOUT, CMainFrame::OnAbout)
    EVT_MENU(CMainFrame::ID_QUIT, CMainFrame::OnQuit)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_COMMAND_SCROLL(CMainFrame::ID_TRACK_LENGTH_SLIDER, CMainFrame::OnTrackLength)
    EVT_COMMAND_SCROLL(ID_TRACK_LENGTH_NOTIFICATION, CMainFrame::OnTrackLength)
    EVT_COMMAND(wxID_ANY, EVT_FILE_LIST_CHANGED, CMainFrame::OnFileListChanged)
    EVT_COMMAND(wxID_ANY, EVT_OPTIONS_CHANGED, CMainFrame::OnOptionsChanged)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(const std::shared_ptr<loc::CLocalStrings>& strings,
                       std::shared_ptr<CKeyEventProcessor> keyProcessor, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, strings->Get(0), pos, size, wxDEFAULT_FRAME_STYLE, "frame")
    , m_strings(strings)
    , m_keyProcessor(std::move(keyProcessor))
{
    const loc::CLocalStrings& text = *m_strings;
    LogInfo(L"{} {}", text.Get(0), text.Get(4));
    if (settings::HasStore()) {
        LogInfo(L"Persistent settings loaded");
    } else {
        LogInfo(L"Persistent settings NOT found");
    }

    const std::wstring documents = wxStandardPaths::Get().GetDocumentsDir().ToStdWstring();
    m_destinationDirectory = settings::Read(settings::kGeneralDestinationDirectory, documents);
    m_sourceDirectory = settings::Read(settings::kGeneralSourceDirectory, documents);

    SetIcons(res::LoadIconBundle("application"));
    // Field 0: messages; field 1: the listed files' total length and the
    // tracks a split would make.
    CreateStatusBar(2, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, 0, "status_line");
    const int statusWidths[] = {-3, -2};
    SetStatusWidths(2, statusWidths);
    CreateToolBarAndTools();

    auto* top = new wxBoxSizer(wxVERTICAL);
    const wxSize toolBarBest = m_toolBar->GetBestSize();
    top->SetMinSize(wxSize(std::max(toolBarBest.x, FromDIP(kMinimumFrameWidth)),
                           std::max(toolBarBest.y, FromDIP(kMinimumClientHeight))));
    CreatePages();
    top->Add(m_notebook->GetParent(), wxSizerFlags(1).Expand().Border(wxALL, 0));
    SetSizer(top);
    // The frame opens at the size that shows every page and all columns of
    // the file list whole (wx keeps a fitted size within the screen's work
    // area). Then the option pages scroll and the list may get narrower:
    // the frame may be made as small as the minimum above, and a page that
    // no longer fits gets scroll bars instead of being cut off.
    top->Fit(this);
    m_naturalClientSize = GetClientSize();
    m_fileList->GetListBox()->SetMinSize(wxSize(FromDIP(kMinimumListWidth), -1));
    const int scrollStep = FromDIP(kPageScrollStep);
    wxScrolledWindow* const optionPages[] = {m_splitPanel, m_id3TagPanel, m_optionsPanel};
    for (wxScrolledWindow* page : optionPages) {
        page->SetScrollRate(scrollStep, scrollStep);
        page->InvalidateBestSize();
    }
    SetMinClientSize(top->ComputeFittingClientSize(this));
    SetClientSize(m_naturalClientSize);

    m_trackLengthSlider->SetValue(m_splitPanel->GetTrackLengthSliderPosition());
    wxScrollEvent fromNoWindow(wxEVT_SCROLL_CHANGED, wxID_ANY);
    OnTrackLength(fromNoWindow);

    m_id3TagPanel->SetProposalsForced(m_optionsPanel->IsSplitAllFilesSeparately());
    if (m_optionsPanel->IsDefaultDstIsSrcDir()) {
        m_destinationDirectory = m_sourceDirectory;
    }

    m_splitRunner = std::make_unique<CSplitRunner>(static_cast<ISplitRunHost&>(*this), m_strings);
    m_libraryRunner = std::make_unique<CLibraryRunner>(static_cast<ISplitRunHost&>(*this), *m_libraryQueue, m_strings,
                                                       [this] { return GetLibrarySettings(); });
    RegisterShortcuts();
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    // An open preview hears of every change on the pages and the toolbar.
    m_changeWatch = std::make_unique<CChangeWatch>(this, [this] { NotifyPreviewOfChange(); });
    // Only for the frame's own dialogs: the preview's leave its focus alone.
    m_focusAfterDialogs = std::make_unique<CFocusAfterDialogs>([this](wxDialog* dialog) {
        if (dialog != nullptr && wxGetTopLevelParent(dialog->GetParent()) == this) {
            CallAfter(&CMainFrame::FocusPageIfLost);
        }
    });
    SetStatusText(text.Get(34));
    m_notebook->SetFocus();
}

void CMainFrame::FocusPageIfLost()
{
    if (!IsShown()) {
        return;
    }
    // Another dialog still open keeps the focus.
    for (wxWindow* window : wxTopLevelWindows) {
        const auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) {
            return;
        }
    }
    wxWindow* focus = FindFocus();
    if (focus != nullptr && focus != this && IsDescendant(focus) && focus->IsShownOnScreen() && focus->IsEnabled()) {
        return;
    }
    // A window with the X focus gone elsewhere takes it back.
    Raise();
    m_notebook->SetFocus();
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // Before the focused control sees the key: a slider takes Ctrl+Page
    // Up/Down as its own page step, a text field Ctrl+Tab as a Tab.
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (key == WXK_TAB && (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) &&
        MoveFocusWithinToolBar(*m_toolBar, modifiers == wxMOD_NONE)) {
        return;
    }
    int step = 0;
    if (key == WXK_TAB && modifiers == wxMOD_CONTROL) {
        step = 1;
    } else if (key == WXK_TAB && modifiers == (wxMOD_CONTROL | wxMOD_SHIFT)) {
        step = -1;
    } else if (key == WXK_PAGEDOWN && modifiers == wxMOD_CONTROL) {
        step = 1;
    } else if (key == WXK_PAGEUP && modifiers == wxMOD_CONTROL) {
        step = -1;
    }
    if (step == 0) {
        event.Skip();
        return;
    }
    const int count = static_cast<int>(m_notebook->GetPageCount());
    m_notebook->SetSelection((m_notebook->GetSelection() + step + count) % count);
    m_notebook->SetFocus();
}

bool CMainFrame::Show(bool show)
{
    const bool changed = wxFrame::Show(show);
    if (show && !m_shownOnce) {
        m_shownOnce = true;
        SetClientSize(m_naturalClientSize);
    }
    return changed;
}

CMainFrame::~CMainFrame()
{
    m_changeWatch.reset();
    if (settings::HasStore()) {
        settings::Write(settings::kGeneralVersion, m_strings->Get(4));
        settings::Write(settings::kGeneralDestinationDirectory, m_destinationDirectory.ToStdWstring());
        settings::Write(settings::kGeneralSourceDirectory, m_sourceDirectory.ToStdWstring());
        settings::Write(settings::kSplitOptionsTrackLengthSlider, m_trackLengthSlider->GetValue());
    }
    LogInfo(L"{} {} closed", m_strings->Get(0), m_strings->Get(4));
    // Unregisters the shortcuts; the pages are destroyed with their parent
    // after this and write their own settings then.
    for (auto& shortcut : m_shortcuts) {
        shortcut.reset();
    }
    // Cancels a running file and waits for the worker, before the pages go.
    m_libraryRunner.reset();
    m_splitRunner.reset();
}

void CMainFrame::CreateToolBarAndTools()
{
    const loc::CLocalStrings& text = *m_strings;
    m_toolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    m_toolBar->SetMargins(2, 2);

    auto addTool = [&](int id, int label, int shortHelp, int longHelp, const char* bitmap) {
        const std::string name = bitmap;
        m_toolBar->AddTool(id, text.Get(label), res::LoadBitmapBundle(name, kToolBitmapSize),
                           res::LoadBitmapBundle(name + "_inactive", kToolBitmapSize), wxITEM_NORMAL,
                           text.Get(shortHelp), text.Get(longHelp));
    };

    addTool(ID_ADD_FILES, 5, 6, 7, "tb_add");
    addTool(ID_ADD_FOLDER, kTextAddFolder, kTextAddFolder, kTextAddFolderHelp, "tb_add_folder");
    m_toolBar->AddSeparator();
    m_toolBar->AddSeparator();
    addTool(ID_SPLIT, 11, 12, 13, "tb_split");
    m_toolBar->EnableTool(ID_SPLIT, false);
    addTool(ID_PREVIEW, 320, 321, 322, "tb_preview");
    m_toolBar->EnableTool(ID_PREVIEW, false);
    m_toolBar->AddSeparator();

    auto* box = new CToolBarStaticBox(m_toolBar, text.Get(20));
    m_trackLengthSlider = new wxSlider(box->GetItemParent(), ID_TRACK_LENGTH_SLIDER, 0, 0,
                                       CSplitPanel::kTrackLengthPositions - 1, wxDefaultPosition, wxDefaultSize,
                                       wxSL_HORIZONTAL | wxSL_BOTH | wxSL_AUTOTICKS, wxDefaultValidator, text.Get(20));
    wxSize sliderSize = m_trackLengthSlider->GetBestSize();
    sliderSize.x = std::max(sliderSize.x, FromDIP(kMinimumSliderWidth));
    sliderSize.y = std::max(sliderSize.y, 5);
    m_trackLengthSlider->SetMinSize(sliderSize);
    TakeWheelOnlyWithFocus(m_trackLengthSlider, nullptr);
    box->AddItem(m_trackLengthSlider, 0);
    // Created with the widest text it will show, and kept at that size.
    m_trackLengthLabel = new wxStaticText(box->GetItemParent(), wxID_ANY, fmt::format(L" {} {} ", 9999, text.Get(52)),
                                          wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    m_trackLengthLabel->SetMinSize(m_trackLengthLabel->GetBestSize());
    box->AddItem(m_trackLengthLabel, 0);
    m_toolBar->AddControl(box);

    m_toolBar->AddSeparator();
    m_toolBar->AddSeparator();
    addTool(ID_HELP, 23, 23, 24, "tb_help");
    addTool(ID_ABOUT, 25, 25, 26, "tb_info");
    addTool(ID_QUIT, 27, 27, 28, "tb_quit");
    m_toolBar->Realize();
}

void CMainFrame::CreatePages()
{
    const loc::CLocalStrings& text = *m_strings;
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN,
                              "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(panel, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    sizer->Add(m_notebook, wxSizerFlags(1).Expand().Border(wxALL, 0));
    panel->SetSizer(sizer);

    wxVector<wxBitmapBundle> images;
    for (const char* name : {"tab_audiofiles", "tab_split_options", "tab_id3", "tab_options", "tab_queue"}) {
        images.push_back(res::LoadBitmapBundle(name, kTabImageSize));
    }
    m_notebook->SetImages(images);

    m_fileList = new CListBoxPanel(m_notebook, m_strings);
    m_notebook->InsertPage(EPageFileList, m_fileList, text.Get(29), true, 0);
    m_splitPanel = new CSplitPanel(m_notebook, m_strings);
    m_id3TagPanel = new CID3TagPanel(m_notebook, m_strings);
    m_optionsPanel = new COptionsPanel(m_notebook, m_strings);
    m_notebook->AddPage(m_splitPanel, text.Get(31), false, 1);
    m_notebook->AddPage(m_id3TagPanel, text.Get(30), false, 2);
    m_notebook->AddPage(m_optionsPanel, text.Get(32), false, 3);
    m_libraryQueue = new CLibraryQueuePanel(m_notebook, m_strings);
    m_notebook->AddPage(m_libraryQueue, text.Get(kTextQueue), false, 4);
    m_libraryQueue->SetChangeHandler([this] { UpdateSplitTool(); });
    m_libraryQueue->SetFolderDropHandler([this](const std::vector<std::wstring>& folders) {
        for (const std::wstring& folder : folders) {
            AddFolder(folder);
        }
    });
    m_fileList->SetFolderDropHandler([this](const std::vector<std::wstring>& folders) {
        for (const std::wstring& folder : folders) {
            AddFolder(folder);
        }
    });
}

void CMainFrame::RegisterShortcuts()
{
    struct TShortcut {
        bool ctrl;
        int keyCode;
        void (CMainFrame::*handler)(wxCommandEvent&);
    };
    const TShortcut shortcuts[] = {
        {true, 'O', &CMainFrame::OnAddFiles},
        {true, 'S', &CMainFrame::OnSplit},
        {true, 'P', &CMainFrame::OnPreview},
        {false, CKeyEventProcessor::KeyF1, &CMainFrame::OnHelp},
        {false, CKeyEventProcessor::KeyDelete, &CMainFrame::OnRemoveFile},
    };
    for (std::size_t i = 0; i < m_shortcuts.size(); ++i) {
        const TShortcut& shortcut = shortcuts[i];
        m_shortcuts[i] = m_keyProcessor->AddHandler(shortcut.ctrl, shortcut.keyCode);
        m_shortcuts[i]->SetCallback([this, handler = shortcut.handler] {
            if (!ShortcutsAllowed()) {
                return;
            }
            wxCommandEvent event;
            (this->*handler)(event);
        });
    }
}

bool CMainFrame::ShortcutsAllowed() const
{
    // The progress dialog is application-modal but no modal dialog to wx.
    if (m_splitRunner != nullptr && m_splitRunner->IsRunning()) {
        return false;
    }
    if (m_libraryRunner != nullptr && m_libraryRunner->IsRunning()) {
        return false;
    }
    for (wxWindow* window : wxTopLevelWindows) {
        const auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) {
            return false;
        }
    }
    return true;
}

void CMainFrame::AddFile(const wxString& path)
{
    m_fileList->AddFile(path);
}

void CMainFrame::AddChosenFiles(const std::vector<wxString>& paths)
{
    std::vector<std::wstring> files;
    files.reserve(paths.size());
    for (const wxString& path : paths) {
        files.push_back(path.ToStdWstring());
    }
    m_fileList->AddFiles(std::move(files));
    m_fileList->GetListBox()->SetFocus();
}

wxString CMainFrame::TitleProposal(const wxString& path)
{
    int slash = path.Find('/', true);
    if (slash == wxNOT_FOUND) {
        slash = path.Find('\\', true);
    }
    wxString name = slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
    if (name.length() > 4) {
        name.RemoveLast(4);
    }
    // A text for the title field: a name that is no UTF-8 reads as Latin-1.
    return DisplayText(name.ToStdWstring());
}

void CMainFrame::ShowFileList()
{
    m_notebook->SetSelection(EPageFileList);
}

TSplitRunSettings CMainFrame::GetRunSettings()
{
    TSplitRunSettings settings = GetBookSettings();
    // The plan as edited in the preview: its marks are the cuts. Marks are
    // kept per file, so cuts edited for another list of files would land
    // in the wrong places: the user chooses between discarding them and
    // not splitting (no files).
    if (m_preview != nullptr && m_preview->HasEdits() && !m_preview->EditsBelongTo(settings.sourcePaths)) {
        if (!m_preview->ConfirmDiscardEdits()) {
            settings.sourcePaths.clear();
            return settings;
        }
    }
    if (m_preview != nullptr && m_preview->HasOwnPlan()) {
        m_preview->ApplyEdits(settings);
    }
    return settings;
}

TSplitRunSettings CMainFrame::GetBookSettings()
{
    std::vector<std::wstring> sources;
    for (const wxString& file : m_fileList->GetFiles()) {
        sources.push_back(file.ToStdWstring());
    }
    if (sources.empty()) {
        return TSplitRunSettings{};
    }
    // The title proposal comes from the first file before the tag options
    // are read for the run.
    m_id3TagPanel->SetTitleProposal(TitleProposal(sources.front()));
    TSplitRunSettings settings = GetPageSettings();
    // The list has measured its files: the even loudness takes those
    // measures while the files stay as they were.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (const TKnownLoudness* known = m_fileList->GetKnownLoudness(static_cast<int>(i))) {
            settings.knownLoudness[sources[i]] = *known;
        }
    }
    settings.sourcePaths = std::move(sources);
    // The first file's tags as its scan read them: the run does not read
    // them again, and nothing reads them on the GUI thread.
    if (const TSourceDetails* details = m_fileList->GetSourceDetails(0)) {
        settings.firstSourceTags = details->tags;
    }
    return settings;
}

TSplitRunSettings CMainFrame::GetLibrarySettings()
{
    // The page decides from the listed book's marks; each queued book goes
    // by its own.
    TSplitRunSettings settings = GetPageSettings();
    settings.findChapters = m_splitPanel->IsFindChaptersAsked();
    settings.findChaptersWithoutMarks = settings.splitAtChapters;
    return settings;
}

TSplitRunSettings CMainFrame::GetPageSettings()
{
    TSplitRunSettings settings;
    m_id3TagPanel->GetTagOptions(settings.tagOptions);
    settings.trackLengthSeconds = static_cast<std::uint32_t>(std::max(m_splitPanel->GetTrackLength(), 0));
    settings.noiseLevelIndex = m_splitPanel->GetNoiseLevel();
    settings.minimumSilenceMs = static_cast<std::uint32_t>(std::max(m_splitPanel->GetMinimumSilenceDuration(), 0));
    settings.splitPosition = m_splitPanel->GetSplitPosition();
    settings.insertSilence = m_splitPanel->GetInsertSilence();
    settings.splitAtChapters = m_splitPanel->IsSplitAtChapters();
    settings.splitLongChapters = m_splitPanel->IsSplitLongChapters();
    settings.findChapters = m_splitPanel->IsFindChapters();
    settings.recognizeHeadings = m_splitPanel->IsRecognizeHeadings();
    settings.snapMarksMs = m_splitPanel->GetSnapMarksMs();
    settings.bestPauseWindowSeconds = m_splitPanel->GetBestPauseSeconds();
    // Tracks run on into the next file only when files are merged and not
    // split separately.
    settings.mergeBeforeSplit = m_optionsPanel->IsMergeBeforeSplit() && !m_optionsPanel->IsSplitAllFilesSeparately();
    settings.createPlaylist = m_optionsPanel->IsCreatePlayListFile();
    settings.evenLoudness = m_optionsPanel->IsEvenLoudness();
    settings.replayGain = m_optionsPanel->IsReplayGain();
    return settings;
}

TRunDestinationChoice CMainFrame::GetDestinationChoice() const
{
    return {m_optionsPanel->IsDefaultDstIsSrcDir(), m_optionsPanel->IsCreateSplitSubDir()};
}

void CMainFrame::MarkRunFile(int fileIndex)
{
    m_fileList->GetListBox()->SetSelection(fileIndex);
}

void CMainFrame::OnAddFiles(wxCommandEvent& /*event*/)
{
    const loc::CLocalStrings& text = *m_strings;
    m_notebook->SetSelection(EPageFileList);
    const wxString wildcard = text.Get(48) + " (*.mp3)|*.mp3|" + text.Get(49) + " (*.*)|*.*";
    wxFileDialog dialog(this, text.Get(46), m_sourceDirectory, wxEmptyString, wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE | wxFD_CHANGE_DIR, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // wx reads the chooser's names as UTF-8 only and would lose a Latin-1
    // name; the chooser's own bytes keep it.
    std::vector<wxString> chosen;
    for (const std::wstring& path : ChosenPaths(dialog)) {
        chosen.emplace_back(path);
    }
    if (chosen.empty()) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& path : paths) {
            chosen.emplace_back(PathFromToolkit(path));
        }
    }
    AddChosenFiles(chosen);
}

void CMainFrame::OnRemoveFile(wxCommandEvent& /*event*/)
{
    if (m_notebook->GetSelection() == EPageFileList) {
        m_fileList->RemoveSelectedFile();
    }
}

void CMainFrame::OnSplit(wxCommandEvent& /*event*/)
{
    // The queue when it is shown, or when there is no single book to split.
    if (!m_libraryQueue->IsEmpty() &&
        (m_notebook->GetSelection() == EPageQueue || m_fileList->GetFileCount() == 0)) {
        m_notebook->SetSelection(EPageQueue);
        m_libraryRunner->Start();
        return;
    }
    if (!m_splitRunner->IsRunning() && m_fileList->GetFileCount() > 0 &&
        m_fileList->GetSourceDetails(0) == nullptr) {
        // The run needs the first file's tags (its album names the book's
        // folder); they come with its scan, which is still running.
        m_splitWhenScanned = true;
        SetStatusText(loc::FormatText(m_strings->Get(kTextWaitingForScan),
                                      DisplayText(m_fileList->GetFile(0).ToStdWstring())));
        return;
    }
    if (!m_splitRunner->IsRunning() && m_fileList->GetFileCount() > 0) {
        const int tracks = EstimateListTracks();
        if (tracks > kTracksWithoutQuestion) {
            const loc::CLocalStrings& text = *m_strings;
            wxMessageDialog question(this, loc::FormatText(text.Get(kTextManyTracks), tracks), text.Get(0),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
            question.SetYesNoLabels(wxString(text.Get(kTextSplit)), wxString(text.Get(kTextCancel)));
            if (question.ShowModal() != wxID_YES) {
                return;
            }
        }
    }
    m_splitRunner->StartSplit();
}

void CMainFrame::OnAddFolder(wxCommandEvent& /*event*/)
{
    wxDirDialog dialog(this, m_strings->Get(kTextChooseLibrary), m_sourceDirectory, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST,
                       wxDefaultPosition, wxDefaultSize, wxDirDialogNameStr);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // The chooser's own bytes: wx reads them as UTF-8 only.
    const std::vector<std::wstring> chosen = ChosenPaths(dialog);
    AddFolder(chosen.empty() ? PathFromToolkit(dialog.GetPath()) : chosen.front());
}

void CMainFrame::AddFolder(const std::wstring& folder)
{
    if (m_libraryQueue->AddFolder(folder) == 0) {
        SetStatusText(loc::FormatText(m_strings->Get(kTextNoBooks), DisplayText(folder)));
        return;
    }
    m_sourceDirectory = ToolkitFromPath(folder);
    m_notebook->SetSelection(EPageQueue);
}

void CMainFrame::UpdateSplitTool()
{
    m_toolBar->EnableTool(ID_SPLIT, !m_fileList->GetFileCount() == 0 || !m_libraryQueue->IsEmpty());
}

TSplitRunSettings CMainFrame::GetPreviewSettings()
{
    TSplitRunSettings settings = GetBookSettings();
    settings.trackPrefix = m_strings->Get(ETextTrack);
    settings.destinationDir = PathFromToolkit(m_destinationDirectory);
    return settings;
}

void CMainFrame::OnPreview(wxCommandEvent& /*event*/)
{
    if (m_fileList->GetFileCount() == 0) {
        return;
    }
    if (m_preview != nullptr) {
        m_preview->Raise();
        m_preview->Replan();
        return;
    }
    m_preview = new CPreviewFrame(this, m_strings, [this] { return GetPreviewSettings(); }, m_previewOutput);
    m_preview->SetSplitAction([this] {
        wxCommandEvent split;
        OnSplit(split);
    });
    m_preview->Show();
}

void CMainFrame::NotifyPreviewOfChange()
{
    if (m_preview == nullptr || m_previewNotifying) {
        return;
    }
    // Reading the settings may touch the pages (the title proposal), which
    // report that too.
    m_previewNotifying = true;
    m_preview->SettingsChanged();
    m_previewNotifying = false;
}

void CMainFrame::OnJoin(wxCommandEvent& /*event*/)
{
    LogInfo(L"Start join with {} {}", m_strings->Get(0), m_strings->Get(4));
}

void CMainFrame::OnHelp(wxCommandEvent& /*event*/)
{
    const loc::CLocalStrings& text = *m_strings;
    const wxString html = "<h4><b>" + text.Get(0) + " " + text.Get(3) + "</b></h4>" + text.Get(36) + "<br><br>" +
                          "<a href=\"" + text.Get(83) + "\">" + text.Get(83) + "</a>" + text.Get(91) + text.Get(257) +
                          text.Get(kTextHelpFoundChapters) +
                          text.Get(kTextHelpLibrary);
    wxSize size(static_cast<int>(GetSize().x * 1.3), static_cast<int>(GetSize().y * 1.3));
    // Lines of a readable length also beside a maximised frame.
    size.DecTo(wxSize(FromDIP(kHelpMaximumWidth), size.y));
    // Never larger than the screen the frame is on, so the OK button stays
    // reachable also when the frame is maximised.
    const int display = wxDisplay::GetFromWindow(this);
    if (display != wxNOT_FOUND) {
        const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
        size.DecTo(area.GetSize());
    }
    CHtmlDialog dialog(html, this, wxID_ANY, text.Get(90), wxDefaultPosition, size,
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog.ShowModal();
}

void CMainFrame::OnAbout(wxCommandEvent& /*event*/)
{
    CAboutDialog dialog(m_strings, this, wxID_ANY, m_strings->Get(25));
    dialog.ShowModal();
}

void CMainFrame::OnQuit(wxCommandEvent& /*event*/)
{
    Close(false);
}

void CMainFrame::OnClose(wxCloseEvent& /*event*/)
{
    Destroy();
}

void CMainFrame::OnTrackLength(wxScrollEvent& event)
{
    if (m_trackLengthLabel == nullptr || m_splitPanel == nullptr) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    const bool fromToolBar = event.GetEventObject() == m_trackLengthSlider;
    if (fromToolBar) {
        m_splitPanel->SetTrackLengthSliderPosition(m_trackLengthSlider->GetValue());
    }
    const int seconds = m_splitPanel->GetTrackLength();
    wxString label;
    if (seconds > 90) {
        label = fmt::format(L" {} {} ", seconds / 60, text.Get(52));
    } else {
        label = fmt::format(L" {} {} ", seconds, text.Get(53));
    }
    m_trackLengthLabel->SetLabel(label);
    // Told only when the length changed: a preset that keeps it, or the
    // first update while the frame is built, says nothing about it.
    const int position = m_splitPanel->GetTrackLengthSliderPosition();
    if (m_shownTrackLengthPosition >= 0 && position != m_shownTrackLengthPosition) {
        SetStatusText(loc::FormatText(text.Get(kTextTrackLengthStatus),
                                      m_splitPanel->GetTrackLengthText().Strip(wxString::both).ToStdWstring()));
    }
    m_shownTrackLengthPosition = position;
    if (!fromToolBar) {
        m_trackLengthSlider->SetValue(m_splitPanel->GetTrackLengthSliderPosition());
    }
    UpdateTotals();
}

int CMainFrame::EstimateTrackCount(std::int64_t duration, int trackLengthSeconds, int minimumSilenceMs)
{
    const std::int64_t seconds = (std::max<std::int64_t>(duration, 0) + 5000000) / 10000000;
    if (seconds == 0 || trackLengthSeconds <= 0) {
        return 0;
    }
    const std::int64_t full = seconds / trackLengthSeconds;
    const std::int64_t rest = seconds - full * trackLengthSeconds;
    // A remainder shorter than the split delay joins the last track.
    const std::int64_t delay = ComputeSplitDelay(static_cast<std::uint32_t>(trackLengthSeconds),
                                                 static_cast<std::uint32_t>(std::max(minimumSilenceMs, 0))) /
                               1000;
    return static_cast<int>(full == 0 || rest > delay ? full + 1 : full);
}

CMainFrame::TListTotals CMainFrame::ComputeListTotals() const
{
    TListTotals totals;
    if (m_fileList == nullptr || m_splitPanel == nullptr || m_optionsPanel == nullptr) {
        return totals;
    }
    const bool separately = !m_optionsPanel->IsMergeBeforeSplit() || m_optionsPanel->IsSplitAllFilesSeparately();
    const int length = m_splitPanel->GetTrackLengthSliderPosition() == 0 ? 0 : m_splitPanel->GetTrackLength();
    const int silence = m_splitPanel->GetMinimumSilenceDuration();
    for (int i = 0; i < m_fileList->GetFileCount(); ++i) {
        const TSourceInfo* info = m_fileList->GetSourceInfo(i);
        if (info == nullptr || info->result != ESourceScanOk) {
            continue;
        }
        totals.any = true;
        totals.duration += info->duration;
        if (separately) {
            totals.tracks += EstimateTrackCount(info->duration, length, silence);
        }
    }
    if (!separately) {
        totals.tracks = EstimateTrackCount(totals.duration, length, silence);
    }
    return totals;
}

int CMainFrame::EstimateListTracks() const
{
    // Chapters cut at their marks, "as short as possible" at every pause:
    // the track length tells nothing of their count.
    if (m_splitPanel->IsSplitAtChapters() || m_splitPanel->GetTrackLengthSliderPosition() == 0) {
        return 0;
    }
    return ComputeListTotals().tracks;
}

void CMainFrame::UpdateTotals()
{
    if (m_fileList == nullptr || m_splitPanel == nullptr || m_optionsPanel == nullptr ||
        GetStatusBar()->GetFieldsCount() < 2) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    const TListTotals listTotals = ComputeListTotals();
    const int length = m_splitPanel->GetTrackLengthSliderPosition() == 0 ? 0 : m_splitPanel->GetTrackLength();
    wxString totals;
    if (listTotals.any) {
        const std::wstring duration = FormatSourceDuration(listTotals.duration);
        totals = length == 0 ? loc::FormatText(text.Get(kTextTotal), duration)
                             : loc::FormatText(text.Get(kTextTotalAndTracks), duration, listTotals.tracks);
    }
    SetStatusText(totals, 1);
}

void CMainFrame::OnFileListChanged(wxCommandEvent& event)
{
    const loc::CLocalStrings& text = *m_strings;
    const wxString path = event.GetString();
    if (event.GetInt() == 0) {
        const long refused = event.GetExtraLong();
        const wxString told = refused > 1 ? loc::FormatText(text.Get(kTextSeveralAlreadyListed), refused)
                                          : loc::FormatText(text.Get(kTextAlreadyListed), path.ToStdWstring());
        // After the files of the same batch that were added.
        SetStatusText(m_addedStatus.empty() ? told : m_addedStatus + " " + told);
        m_addedStatus.clear();
        return;
    }
    m_addedStatus.clear();
    if (event.GetInt() == 2) {
        // A scan is done: a file that cannot be read is told now, not only
        // when a split reaches it.
        for (int i = 0; i < m_fileList->GetFileCount(); ++i) {
            const TSourceInfo* info = m_fileList->GetSourceInfo(i);
            if (m_fileList->GetFile(i) == path && info != nullptr && info->result != ESourceScanOk) {
                SetStatusText(
                    loc::FormatText(text.Get(kTextCannotRead), path.ToStdWstring(), ScanFailureReason(*info, text)));
            }
        }
        UpdateSourceTags();
        UpdateTotals();
        if (m_splitWhenScanned && m_fileList->GetFileCount() > 0 && m_fileList->GetSourceDetails(0) != nullptr) {
            m_splitWhenScanned = false;
            // After this event: the run opens modal dialogs.
            CallAfter([this] {
                wxCommandEvent split;
                OnSplit(split);
            });
        }
        return;
    }
    if (event.GetInt() == 3) {
        // Several files added at once: all of them named, not only the last.
        wxString names;
        for (const wxString& added : wxSplit(path, '\n', '\0')) {
            names += (names.empty() ? "" : ", ") + wxString(DisplayText(added.AfterLast('/').ToStdWstring()));
        }
        SetStatusText(loc::FormatText(text.Get(kTextAddedSeveral), event.GetExtraLong(), names.ToStdWstring()));
        m_addedStatus = GetStatusBar()->GetStatusText();
        return;
    }
    wxString status;
    if (!path.empty()) {
        if (event.GetInt() == 1) {
            status = loc::FormatText(text.Get(50), path.ToStdWstring());
            m_sourceDirectory = ToolkitFromPath(WideFromPath(PathFromWide(path.ToStdWstring()).parent_path()));
        } else {
            status = loc::FormatText(text.Get(51), path.ToStdWstring());
        }
    }
    SetStatusText(status);
    if (m_fileList->GetFileCount() > 0) {
        m_toolBar->EnableTool(ID_SPLIT, true);
        m_toolBar->EnableTool(ID_PREVIEW, true);
        m_id3TagPanel->SetTitleProposal(TitleProposal(m_fileList->GetFile(0)));
    } else {
        m_splitWhenScanned = false;
        UpdateSplitTool();
        m_toolBar->EnableTool(ID_PREVIEW, false);
    }
    UpdateSourceTags();
    UpdateTotals();
}

void CMainFrame::UpdateSourceTags()
{
    // The scan read the tags on the file list's worker: a large or hostile
    // tag never holds up the window.
    const TSourceDetails* details = m_fileList->GetFileCount() > 0 ? m_fileList->GetSourceDetails(0) : nullptr;
    const std::shared_ptr<const TSourceTags> tags = details != nullptr ? details->tags : nullptr;
    if (tags == m_shownTags) {
        return;
    }
    m_shownTags = tags;
    m_id3TagPanel->SetSourceTags(details != nullptr ? *details : TSourceDetails());
    if (m_splitPanel->SetBookHasChapterMarks(tags != nullptr && !tags->chapters.empty())) {
        // After the list's change; alone when the list was cleared.
        const wxString status = GetStatusBar()->GetStatusText();
        const wxString gone = m_strings->Get(kTextChaptersFoundNow);
        SetStatusText(status.empty() ? gone : status + " " + gone);
    }
}

void CMainFrame::OnOptionsChanged(wxCommandEvent& /*event*/)
{
    UpdateTotals();
    m_id3TagPanel->SetProposalsForced(m_optionsPanel->IsSplitAllFilesSeparately());
}
