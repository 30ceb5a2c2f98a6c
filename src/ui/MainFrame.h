#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "metadata/SourceTags.h"
#include "playback/ClipPlayer.h"
#include "ui/PreviewFrame.h"
#include "ui/SplitRunHost.h"

class CChangeWatch;
class CID3TagPanel;
class CKeyEventHandler;
class CKeyEventProcessor;
class CLibraryQueuePanel;
class CLibraryRunner;
class CListBoxPanel;
class COptionsPanel;
class CSplitPanel;
class CSplitRunner;
class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxModalDialogHook;
class wxNotebook;
class wxScrollEvent;
class wxSlider;
class wxStaticText;
class wxToolBar;

namespace loc {
class CLocalStrings;
}

// The program's only top-level window: a toolbar with the commands and the
// track-length slider, a notebook with the four pages (file list, split
// options, ID3 tag, options) and a status line. It carries out the commands,
// keeps the source and destination directories, mirrors the track length
// between its toolbar and the split options page, and registers the
// keyboard shortcuts (Ctrl+O, Ctrl+S, F1, Delete) on the keyboard processor;
// it has no menu bar and no accelerator table.
//
// Settings: reads "/General/DestinationDirectory" and "/General/SourceDirectory"
// while it is built, writes "/General/Version", the two directories and the
// toolbar's "/SplitOptions/TrackLengthSlider" when it is destroyed (if a
// store exists); the pages read and write their own keys. Closing the frame
// destroys it at once. GUI thread only.
class CMainFrame : public wxFrame, private ISplitRunHost {
public:
    // Command and control ids. The tools' commands are menu/tool events;
    // Ctrl+O, Ctrl+S, F1 and Delete run the same handlers.
    enum EId {
        ID_ADD_FILES = 1,
        ID_REMOVE_FILE = 2,  // Delete key only; no tool
        ID_SPLIT = 3,
        ID_JOIN = 4,         // no control issues it
        ID_HELP = 5,
        ID_ABOUT = 6,
        ID_QUIT = 7,
        ID_TRACK_LENGTH_SLIDER = 8,
        ID_NOTEBOOK = 13,
        ID_PREVIEW = 14,     // tool, Ctrl+P and the split options page's button
        ID_ADD_FOLDER = 15,  // tool "Add Folder": books for the queue
    };

    // Notebook pages.
    enum EPage {
        EPageFileList = 0,
        EPageSplitOptions = 1,
        EPageId3Tag = 2,
        EPageOptions = 3,
        EPageQueue = 4,
    };

    CMainFrame(const std::shared_ptr<loc::CLocalStrings>& strings, std::shared_ptr<CKeyEventProcessor> keyProcessor,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CMainFrame() override;

    // The first time the frame is shown it takes the size that shows every
    // page whole (GTK gives a window its minimum size when it first maps it).
    bool Show(bool show = true) override;

    // Hands one path to the file list (CListBoxPanel::AddFile), which keeps
    // only MP3 files.
    void AddFile(const wxString& path);

    // Adds the books found under a folder to the queue and shows it
    // ("Add Folder", a folder dropped on the file list or the queue); a
    // folder without MP3 files is named in the status line.
    void AddFolder(const std::wstring& folder);

    // What the add-files dialog does with a confirmed selection, and the
    // application with the command line's files: adds the paths in natural
    // order (NumericalStringCompare) and gives the list the focus.
    void AddChosenFiles(const std::vector<wxString>& paths);

    // The tracks a split of `duration` (100 ns units) into tracks of
    // `trackLengthSeconds` makes about: one per full track length, and one
    // more for a remainder longer than the split delay (a shorter one joins
    // the last track); 0 for nothing to split.
    static int EstimateTrackCount(std::int64_t duration, int trackLengthSeconds, int minimumSilenceMs);

    // The name proposed as title from a source path: the part after the last
    // '/' (else after the last '\\'), without its last four characters (the
    // ".mp3") when it is longer than four.
    static wxString TitleProposal(const wxString& path);

    wxString GetSourceDirectory() const override { return m_sourceDirectory; }
    wxString GetDestinationDirectory() const override { return m_destinationDirectory; }

    // The windows, for the split run and for tests.
    wxNotebook* GetNotebook() const { return m_notebook; }
    CListBoxPanel* GetFileList() const { return m_fileList; }
    CSplitPanel* GetSplitPanel() const { return m_splitPanel; }
    CID3TagPanel* GetId3TagPanel() const { return m_id3TagPanel; }
    COptionsPanel* GetOptionsPanel() const { return m_optionsPanel; }
    wxSlider* GetTrackLengthSlider() const { return m_trackLengthSlider; }
    wxStaticText* GetTrackLengthLabel() const { return m_trackLengthLabel; }
    CSplitRunner* GetSplitRunner() const { return m_splitRunner.get(); }
    CLibraryQueuePanel* GetLibraryQueue() const { return m_libraryQueue; }
    CLibraryRunner* GetLibraryRunner() const { return m_libraryRunner.get(); }
    // The preview window while it is open, else null.
    CPreviewFrame* GetPreview() const { return m_preview; }
    // Tells an open preview that the files or options may have changed
    // (CPreviewFrame::SettingsChanged); it compares and says whether its
    // plan is out of date. Called after each change the frame sees.
    void NotifyPreviewOfChange();
    // Tests only: where the preview windows opened from now on play.
    void SetPreviewOutput(TAudioOutput output) { m_previewOutput = std::move(output); }
    // The settings a preview plans with: the book's, with the track prefix
    // and destination the split would use for the track names.
    TSplitRunSettings GetPreviewSettings();

private:
    // The client size that shows every page whole; applied at the first Show.
    wxSize m_naturalClientSize;
    bool m_shownOnce = false;

    // The split runner's host: the pages' settings, the directories, the
    // file list and the status line.
    wxWindow& GetRunWindow() override { return *this; }
    void ShowFileList() override;
    // The book's settings, with the preview's edited cuts when it has some.
    TSplitRunSettings GetRunSettings() override;
    // The files and the pages' options alone.
    TSplitRunSettings GetBookSettings();
    TRunDestinationChoice GetDestinationChoice() const override;
    void SetDestinationDirectory(const wxString& directory) override { m_destinationDirectory = directory; }
    void MarkRunFile(int fileIndex) override;
    void SetRunStatus(const wxString& text) override { SetStatusText(text); }

    void CreateToolBarAndTools();
    void CreatePages();
    void RegisterShortcuts();
    // Whether a shortcut may act now: not while one of the program's modal
    // dialogs (splash, about, help) is open, whose keys reach the processor
    // too.
    bool ShortcutsAllowed() const;

    void OnAddFiles(wxCommandEvent& event);
    void OnAddFolder(wxCommandEvent& event);
    // The Split tool works while the file list or the queue holds something.
    void UpdateSplitTool();
    // The split, tag and options pages' settings, without sources.
    TSplitRunSettings GetPageSettings();
    // The page's settings for the library queue: chapters found in the
    // speech where a book has no marks, or where the user asks for it.
    TSplitRunSettings GetLibrarySettings();
    void OnRemoveFile(wxCommandEvent& event);
    void OnSplit(wxCommandEvent& event);
    void OnPreview(wxCommandEvent& event);
    void OnJoin(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTrackLength(wxScrollEvent& event);
    void OnFileListChanged(wxCommandEvent& event);
    void OnOptionsChanged(wxCommandEvent& event);
    // The status line's second field: total length of the readable listed
    // files and "about N tracks" for the current track length.
    void UpdateTotals();
    struct TListTotals {
        std::int64_t duration = 0;  // 100 ns units
        int tracks = 0;
        bool any = false;           // a listed file was read
    };
    TListTotals ComputeListTotals() const;
    // The tracks a split of the list would make about, as the status line
    // tells them; 0 where the track length does not decide the count
    // (Chapters, "as short as possible").
    int EstimateListTracks() const;
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up switch
    // pages wherever the focus is; Tab goes on from tool to tool.
    void OnCharHook(wxKeyEvent& event);
    // After a modal dialog: the notebook gets the focus unless a shown,
    // enabled control of the frame has it.
    void FocusPageIfLost();

    wxNotebook* m_notebook = nullptr;
    // The slider position the status line last told (-1: none yet).
    int m_shownTrackLengthPosition = -1;
    std::unique_ptr<wxModalDialogHook> m_focusAfterDialogs;
    CListBoxPanel* m_fileList = nullptr;
    wxSlider* m_trackLengthSlider = nullptr;
    wxStaticText* m_trackLengthLabel = nullptr;
    wxToolBar* m_toolBar = nullptr;
    // Proposed and last used destination of the track files.
    wxString m_destinationDirectory;
    // Where the add-files dialog starts: the directory of the last file added.
    wxString m_sourceDirectory;
    // The tags (album, artist, chapters) of the first listed file as the
    // file list's scan found them, as given to the ID3 and split pages;
    // null while the list is empty or the first file is being scanned.
    std::shared_ptr<const TSourceTags> m_shownTags;
    // Split was asked for while the first file was still being scanned: the
    // run starts when its scan is done.
    bool m_splitWhenScanned = false;
    // The status line naming the files of a batch just added, so that a
    // note about the files of the batch that were already listed follows it.
    wxString m_addedStatus;
    // The ID3 and split pages follow the first file's scan.
    void UpdateSourceTags();
    // The application's catalog, shared for the frame's life.
    std::shared_ptr<loc::CLocalStrings> m_strings;
    CID3TagPanel* m_id3TagPanel = nullptr;
    CSplitPanel* m_splitPanel = nullptr;
    COptionsPanel* m_optionsPanel = nullptr;
    std::shared_ptr<CKeyEventProcessor> m_keyProcessor;
    // Keep the shortcuts registered while the frame lives.
    std::array<std::shared_ptr<CKeyEventHandler>, 5> m_shortcuts;
    // The preview window, one at a time; cleared when it is destroyed.
    wxWeakRef<CPreviewFrame> m_preview;
    TAudioOutput m_previewOutput;
    // Tells the preview of each change (NotifyPreviewOfChange); a change
    // the telling causes itself (reading the settings) is none of the user's.
    std::unique_ptr<CChangeWatch> m_changeWatch;
    bool m_previewNotifying = false;
    // Split runs: the worker thread, the run, its messages.
    std::unique_ptr<CSplitRunner> m_splitRunner;
    // The books of the folders added, and the runs of the whole queue.
    CLibraryQueuePanel* m_libraryQueue = nullptr;
    std::unique_ptr<CLibraryRunner> m_libraryRunner;

    wxDECLARE_EVENT_TABLE();
};
