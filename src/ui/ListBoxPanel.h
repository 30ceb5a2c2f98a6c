#pragma once

#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>

class wxBitmapButton;
class wxDropFilesEvent;
class wxListBox;

namespace loc {
class CLocalStrings;
}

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
// The list box is the only store of the paths: entries are full paths,
// exactly as passed in, duplicates allowed. The four buttons start disabled;
// every accepted AddFile enables them, emptying the list disables them
// (their state does not follow the selection). GUI thread only.
class CListBoxPanel : public wxPanel {
public:
    // parent: the main frame's notebook. The catalog is read only here.
    // Registers the page as a target for files dropped from the desktop.
    CListBoxPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                  wxWindowID id = wxID_ANY);

    // Adds the path if it names an MP3 file: longer than four characters,
    // ending in ".mp3" in any case ("A.MP3" yes, ".mp3" and "x.mp3 " no);
    // anything else is ignored without a word. The entry goes directly
    // after the selected entry, or at the end when none is selected, and
    // becomes the selection; sends the event with +1 and the path.
    void AddFile(const wxString& path);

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

    // The list control itself, for giving it the focus (after the file
    // dialog) and for reading; change the list only through the operations
    // above, which send the events.
    wxListBox* GetListBox() const { return m_list; }

private:
    void OnButtonUp(wxCommandEvent& event);
    void OnButtonDown(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonClear(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);

    void SwapEntries(int first, int second);
    void SendFileListChanged(const wxString& path, int change);

    wxListBox* m_list = nullptr;
    wxBitmapButton* m_buttonUp = nullptr;
    wxBitmapButton* m_buttonDown = nullptr;
    wxBitmapButton* m_buttonDelete = nullptr;
    wxBitmapButton* m_buttonClear = nullptr;

    wxDECLARE_EVENT_TABLE();
};
