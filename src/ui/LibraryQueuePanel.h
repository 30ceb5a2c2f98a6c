#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/string.h>

#include "library/LibraryScan.h"

class wxButton;
class wxDropFilesEvent;
class wxListCtrl;

namespace loc {
class CLocalStrings;
}

// The notebook page "Queue": the books found in the folders the user added
// ("Add Folder", or a folder dropped here or on the file list), one row per
// book with its name, its number of files, its length and its status, split
// one after another (several at once) by the main window's Split command
// (CLibraryRunner). A book's path under the destination is the added
// folder's own name and the book's path under it. GUI thread only.
class CLibraryQueuePanel : public wxPanel {
public:
    // The columns of the list.
    enum EColumn {
        EColumnBook = 0,
        EColumnFiles = 1,
        EColumnLength = 2,
        EColumnStatus = 3,
    };

    CLibraryQueuePanel(wxWindow* parent, std::shared_ptr<loc::CLocalStrings> strings);

    // Adds the books under `folder` (FindLibraryBooks) that are not queued
    // yet, each with the status "waiting", and returns how many books the
    // folder holds (0: it holds no MP3 file). Reads each file's length from
    // its headers.
    int AddFolder(const std::wstring& folder);
    // Empties the queue (the "Clear Queue" button).
    void Clear();

    const std::vector<TLibraryBook>& GetBooks() const { return m_books; }
    bool IsEmpty() const { return m_books.empty(); }
    void SetStatus(std::size_t book, const wxString& status);
    wxString GetStatus(std::size_t book) const;
    wxListCtrl* GetList() const { return m_list; }

    // Called after every change of the queue.
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // Called with the folders dropped on the page.
    void SetFolderDropHandler(std::function<void(const std::vector<std::wstring>&)> handler)
    {
        m_folderDrop = std::move(handler);
    }

private:
    void OnDropFiles(wxDropFilesEvent& event);

    std::shared_ptr<loc::CLocalStrings> m_strings;
    wxListCtrl* m_list = nullptr;
    wxButton* m_clear = nullptr;
    std::vector<TLibraryBook> m_books;
    std::function<void()> m_changed;
    std::function<void(const std::vector<std::wstring>&)> m_folderDrop;
};
