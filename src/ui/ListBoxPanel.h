#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "engine/SourceScan.h"
#include "loudness/FileLoudness.h"
#include "ui/FileListView.h"
#include "ui/SourceDetails.h"
#include "ui/SourceDetailsDialog.h"

class wxBitmapButton;
class wxContextMenuEvent;
class wxDropFilesEvent;
class wxListEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;
class wxThreadEvent;

namespace loc {
class CLocalStrings;
}

// "1:02:03" from 100 ns units, rounded to the second.
std::wstring FormatSourceDuration(std::int64_t duration);

// The first notebook page: the ordered list of source MP3 files that form
// one audiobook. The order is the split order; the user reorders it with
// the up and down buttons, removes the selected entry or clears the list,
// and adds files by dropping them from the desktop (the main frame adds
// those from its file dialog and the command line through AddFile).
//
// Every change of the list sends one EVT_FILE_LIST_CHANGED (ui/PageEvents.h)
// through the page's own event handler; it travels up to the main frame and
// is handled before the operation returns. A click that cannot apply (no
// selection, first or last entry) changes nothing and sends nothing.
//
// Each row shows the file's name (its full path as the tooltip), its length,
// its audio format, the title and album, the author and the number of
// chapter marks its tags name, read by a scan (engine/SourceScan.h,
// ui/SourceDetails.h) on the page's own worker thread when the file is
// added, so that a long file or a hostile tag does not hold up the window;
// a file that cannot be read is marked "unreadable". The scan keeps all the
// file's tags (cover and chapters too): the ID3 tag page and the split run
// take them from here and never read a tag on the GUI thread. A double
// click or the context menu's "Show Tags and Chapters" shows them.
// Once a file is scanned, a second worker of the page measures its
// integrated loudness as the even loudness of a split does (the windows of
// a long file included), at the lowest scheduling priority, so that it
// neither holds up the scans nor takes time from a split; the Loudness
// column shows "…" until then. A file removed meanwhile is not measured on
// (its measure stops), and no result reaches a row it was not made for.
// When a scan is done the page sends the event with 2 and the path. A file
// already listed (the same path, or the same file under another path: a
// link) is not added again: the event goes with 0 and the path, and its
// extra long counts the files refused so (AddFiles sends one such event
// after the whole batch, naming the first). AddFiles that adds more than
// one file sends, before that, one event with 3, the count as extra long
// and the paths of the added files, one per line, as string.
// The paths are kept exactly as passed in. The four buttons start disabled;
// every accepted AddFile enables them, emptying the list disables them
// (their state does not follow the selection). GUI thread only.
class CListBoxPanel : public wxPanel {
public:
    // parent: the main frame's notebook. The catalog is kept for the
    // details window. Registers the page as a target for files dropped
    // from the desktop.
    CListBoxPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                  wxWindowID id = wxID_ANY);

    // Adds the path if it names an MP3 file: longer than four characters,
    // ending in ".mp3" in any case ("A.MP3" yes, ".mp3" and "x.mp3 " no);
    // anything else is ignored without a word. The entry goes directly
    // after the selected entry, or at the end when none is selected, and
    // becomes the selection; sends the event with +1 and the path.
    void AddFile(const wxString& path);

    // Files that arrive together (chosen, dropped, named on the command
    // line): added as AddFile does, in natural order ("Part 9" before
    // "Part 10"), each after the one before; those already listed are told
    // in one event at the end.
    void AddFiles(std::vector<std::wstring> paths);

    // Removes the selected entry and returns its path; selects the entry
    // that followed it, else the new last entry. Sends the event with -1 and
    // the path. Without a selection: returns an empty string, sends nothing.
    // (The main frame's Delete shortcut runs this too.)
    wxString RemoveSelectedFile();

    // Empties the list and sends the event with -1 and an empty string, also
    // when the list was empty already.
    void ClearFiles();

    // The four buttons together.
    void EnableButtons();
    void DisableButtons();

    // Read access for the main frame: the paths in split order.
    int GetFileCount() const;
    wxString GetFile(int index) const;
    std::vector<wxString> GetFiles() const;
    // The scan of the file at `index`; null while it is still running.
    const TSourceInfo* GetSourceInfo(int index) const;
    // What the scan found in the tags of the file at `index`; null while
    // the scan is running. A file that cannot be read has empty tags.
    const TSourceDetails* GetSourceDetails(int index) const;
    // The loudness measured in the file at `index`; null until it is.
    const TFileLoudness* GetLoudness(int index) const;
    // The same with the file's size and modification time before the
    // measure, for a split that may take it instead of measuring again.
    const TKnownLoudness* GetKnownLoudness(int index) const;

    // Opens the window that shows the tags, cover and chapters of the file
    // at `index` (one such window at a time: it is replaced). Does nothing
    // while the file is being scanned.
    void ShowSourceDetails(int index);
    // The window opened by ShowSourceDetails while it is open, else null.
    CSourceDetailsDialog* GetSourceDetailsDialog() const { return m_detailsDialog; }
    // Whether the empty list's drop hint is drawn (the list is empty).
    bool IsDropHintShown() const { return m_entries.empty(); }

    // The list control itself, for giving it the focus (after the file
    // dialog) and for reading; change the list only through the operations
    // above, which send the events.
    CFileListView* GetListBox() const { return m_list; }

    // Folders dropped on the page go here (the main frame queues their
    // books); without a handler they are ignored.
    void SetFolderDropHandler(std::function<void(const std::vector<std::wstring>&)> handler)
    {
        m_folderDrop = std::move(handler);
    }

    ~CListBoxPanel() override;

private:
    void OnButtonUp(wxCommandEvent& event);
    void OnButtonDown(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonClear(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);

    void OnScanned(wxThreadEvent& event);
    void OnMeasured(wxThreadEvent& event);
    void OnListMotion(wxMouseEvent& event);
    void OnListSize(wxSizeEvent& event);
    void OnRowsPaint(wxPaintEvent& event);
    void OnRowActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Spreads the list's width over the columns: the fixed ones keep their
    // width, the text columns share what is left beyond their own.
    void StretchColumns();

    void SwapEntries(int first, int second);
    void SendFileListChanged(const wxString& path, int change, long refused = 0);
    enum EInsert { EInserted, EAlreadyListed, ENotMp3 };
    EInsert Insert(const wxString& path);
    void ShowRow(int row);
    // The worker: scans the queued files one after another.
    void ScanLoop();
    // The measuring worker: measures the queued files one after another.
    void MeasureLoop();
    // Takes the files of these entries out of the measuring (all: every
    // file), stopping the measure running on one of them.
    void StopMeasuring(const std::vector<std::uint64_t>& ids, bool all);

    // What the worker finds out about one file.
    struct TScanResult {
        TSourceInfo info;
        // From the file's tags; empty when it has none.
        TSourceDetails details;
    };

    // One listed file. `id` finds the row of a scan result after the rows
    // have moved.
    struct TEntry {
        std::uint64_t id = 0;
        wxString path;
        // The file's identity (st_dev, st_ino) when it could be read.
        bool identified = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool scanned = false;
        TScanResult scan;
        bool measured = false;
        TKnownLoudness measure;
    };
    // The Loudness column's text for the entry.
    wxString LoudnessText(const TEntry& entry) const;

    std::vector<TEntry> m_entries;
    std::uint64_t m_nextId = 1;
    // For the details window, which is made after construction.
    std::shared_ptr<loc::CLocalStrings> m_strings;
    wxWeakRef<CSourceDetailsDialog> m_detailsDialog;
    wxString m_textDropHint;
    wxString m_textShowDetails;
    wxString m_textUnreadable;
    wxString m_textScanning;
    wxString m_textKbits;
    wxString m_textVbr;
    wxString m_textMono;
    wxString m_textStereo;
    wxString m_textLufs;
    wxString m_textSilent;

    // Scan queue, shared with the worker thread.
    std::mutex m_scanMutex;
    std::condition_variable m_scanWake;
    std::deque<std::pair<std::uint64_t, std::wstring>> m_scanQueue;  // guarded by m_scanMutex
    std::atomic<bool> m_stop{false};
    std::thread m_scanThread;

    // Measuring queue, shared with the measuring worker; the entry it
    // measures and the flag that stops that measure, under m_measureMutex.
    std::mutex m_measureMutex;
    std::condition_variable m_measureWake;
    std::deque<std::pair<std::uint64_t, std::wstring>> m_measureQueue;
    std::uint64_t m_measuringId = 0;
    std::atomic<bool> m_measureCancel{false};
    std::thread m_measureThread;

    CFileListView* m_list = nullptr;
    wxBitmapButton* m_buttonUp = nullptr;
    wxBitmapButton* m_buttonDown = nullptr;
    wxBitmapButton* m_buttonDelete = nullptr;
    wxBitmapButton* m_buttonClear = nullptr;

    std::function<void(const std::vector<std::wstring>&)> m_folderDrop;

    wxDECLARE_EVENT_TABLE();
};
