#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    // Stops the reader thread after the file it reads.
    ~CLibraryQueuePanel() override;

    // Adds the books under `folder` (FindLibraryBooks) that are not queued
    // yet, each with the status "waiting", and returns how many books the
    // folder holds (0: it holds no MP3 file). The rows' lengths show "…"
    // until the reader thread has read them.
    int AddFolder(const std::wstring& folder);
    // Empties the queue (the "Clear Queue" button); lengths still being read
    // for it are dropped.
    void Clear();
    // Whether every queued book's length is shown.
    bool HasAllLengths() const { return m_lengthsPending == 0; }
    // Tests only: how a file's length in ms is read (on the reader thread);
    // by default from its tags and headers (ReadSourceTags).
    void SetLengthReader(std::function<std::uint64_t(const std::wstring& file)> reader);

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
    // A book whose length is to be read; `generation` tells a book of an
    // emptied queue from a book queued again.
    struct TLengthJob {
        std::uint64_t generation = 0;
        std::wstring folder;
        std::vector<std::wstring> files;
    };

    void OnDropFiles(wxDropFilesEvent& event);
    // The reader thread: takes the jobs in order until m_stop.
    void ReadLengths();
    // GUI thread: a book's length arrived.
    void ShowLength(std::uint64_t generation, const std::wstring& folder, std::uint64_t lengthMs);

    std::shared_ptr<loc::CLocalStrings> m_strings;
    wxListCtrl* m_list = nullptr;
    wxButton* m_clear = nullptr;
    std::vector<TLibraryBook> m_books;
    std::function<void()> m_changed;
    std::function<void(const std::vector<std::wstring>&)> m_folderDrop;
    int m_lengthsPending = 0;

    std::mutex m_lengthMutex;
    std::condition_variable m_lengthWake;
    // Guarded by m_lengthMutex.
    std::deque<TLengthJob> m_lengthJobs;
    std::function<std::uint64_t(const std::wstring&)> m_lengthReader;
    std::uint64_t m_generation = 0;
    bool m_stop = false;
    // Started with the first book.
    std::thread m_lengthThread;
};
