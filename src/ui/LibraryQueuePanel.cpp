/*
 * Lists the book folders queued for a library run. AddFolder finds the books under a folder, adds
 * a row for each one not yet queued, and queues its files for a worker thread that adds up their
 * lengths. The worker takes jobs under m_lengthMutex, calls the reader without holding the lock,
 * and hands each total back to the GUI thread through CallAfter. Clear bumps a generation counter
 * so that jobs and totals from before it are dropped. The destructor stops and joins the worker,
 * and dropped folders go to the m_folderDrop callback.
 */
#include "ui/LibraryQueuePanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "base/Utf8.h"
#include "engine/TrackReport.h"
#include "library/LibraryRun.h"
#include "localization/LocalStrings.h"
#include "metadata/SourceTags.h"
#include "ui/PageIds.h"
#include "ui/ToolkitPath.h"

namespace {

// Ids of the localized texts looked up in m_strings.
constexpr int kTextBook = 354;
constexpr int kTextFiles = 355;
constexpr int kTextLength = 356;
constexpr int kTextStatus = 357;
constexpr int kTextWaiting = 358;
constexpr int kTextClearQueue = 365;

// The length column of a book whose length is still being read.
constexpr const wchar_t* kLengthPending = L"…";

// What the user sees of a path: a name that is no UTF-8 reads as Latin-1.
wxString Shown(const std::wstring& path)
{
    return wxString(DisplayText(path));
}

}  // namespace

CLibraryQueuePanel::CLibraryQueuePanel(wxWindow* parent, std::shared_ptr<loc::CLocalStrings> strings)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "queue"),
      m_strings(std::move(strings))
{
    const loc::CLocalStrings& text = *m_strings;
    m_list = new wxListCtrl(this, ID_QUEUE_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                            wxDefaultValidator, "queue_list");
    m_list->AppendColumn(text.Get(kTextBook), wxLIST_FORMAT_LEFT, FromDIP(260));
    m_list->AppendColumn(text.Get(kTextFiles), wxLIST_FORMAT_RIGHT, FromDIP(60));
    m_list->AppendColumn(text.Get(kTextLength), wxLIST_FORMAT_RIGHT, FromDIP(80));
    m_list->AppendColumn(text.Get(kTextStatus), wxLIST_FORMAT_LEFT, FromDIP(220));
    m_clear = new wxButton(this, ID_QUEUE_CLEAR, text.Get(kTextClearQueue));
    m_clear->Enable(false);
    m_clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Clear(); });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(5)));
    sizer->Add(m_clear, wxSizerFlags(0).Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(5)));
    SetSizer(sizer);

    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CLibraryQueuePanel::OnDropFiles, this);
    m_list->DragAcceptFiles(true);
    m_list->Bind(wxEVT_DROP_FILES, &CLibraryQueuePanel::OnDropFiles, this);
    // The default reader takes a file's length in milliseconds from its tags; SetLengthReader
    // replaces it under the mutex, which is why the worker copies it while locked.
    m_lengthReader = [](const std::wstring& file) -> std::uint64_t { return ReadSourceTags(file).lengthMs; };
}

CLibraryQueuePanel::~CLibraryQueuePanel()
{
    {
        // Setting m_stop under the lock lets the worker see it both in its wait and after each
        // file; the join must finish before the members the worker uses go away.
        std::lock_guard lock(m_lengthMutex);
        m_stop = true;
        m_lengthJobs.clear();
    }
    m_lengthWake.notify_all();
    if (m_lengthThread.joinable()) {
        m_lengthThread.join();
    }
}

void CLibraryQueuePanel::SetLengthReader(std::function<std::uint64_t(const std::wstring& file)> reader)
{
    std::lock_guard lock(m_lengthMutex);
    m_lengthReader = std::move(reader);
}

void CLibraryQueuePanel::ReadLengths()
{
    std::unique_lock lock(m_lengthMutex);
    for (;;) {
        // The predicate also covers jobs pushed before the worker first waits, and spurious
        // wakeups.
        m_lengthWake.wait(lock, [this] { return m_stop || !m_lengthJobs.empty(); });
        if (m_stop) {
            return;
        }
        TLengthJob job = std::move(m_lengthJobs.front());
        m_lengthJobs.pop_front();
        // A copy, so that a SetLengthReader call while the lock is released cannot swap the
        // function during a read.
        const auto reader = m_lengthReader;
        std::uint64_t lengthMs = 0;
        for (const std::wstring& file : job.files) {
            // The lock is released around each slow file read, so AddFolder and Clear on the GUI
            // thread do not block on it.
            lock.unlock();
            lengthMs += reader(file);
            lock.lock();
            // A cleared queue or a closing window: the rest is not wanted.
            if (m_stop || job.generation != m_generation) {
                break;
            }
        }
        if (m_stop) {
            return;
        }
        // A partial sum cut short by Clear fails this test and is dropped.
        if (job.generation == m_generation) {
            // Queued to the GUI thread; the panel joins this thread before it
            // goes, and its pending calls go with it.
            CallAfter([this, generation = job.generation, folder = std::move(job.folder), lengthMs] {
                ShowLength(generation, folder, lengthMs);
            });
        }
    }
}

void CLibraryQueuePanel::ShowLength(std::uint64_t generation, const std::wstring& folder, std::uint64_t lengthMs)
{
    {
        std::lock_guard lock(m_lengthMutex);
        // A total queued by CallAfter before a Clear still arrives here and is ignored.
        if (generation != m_generation) {
            return;
        }
    }
    // The row is found by folder, because rows are appended and deleted together with m_books, so
    // a book's index is its row.
    const auto at = std::find_if(m_books.begin(), m_books.end(),
                                 [&folder](const TLibraryBook& b) { return b.folder == folder; });
    if (at == m_books.end()) {
        return;
    }
    const long row = static_cast<long>(at - m_books.begin());
    // Milliseconds to 100 ns units: 1,500 ms times 10,000 gives 15,000,000.
    m_list->SetItem(row, EColumnLength, wxString(FormatTrackTime(lengthMs * 10'000)));
    --m_lengthsPending;
}

int CLibraryQueuePanel::AddFolder(const std::wstring& folder)
{
    std::wstring root = folder;
    // Trailing slashes are removed but a lone "/" is kept: "/books//" becomes "/books".
    while (root.size() > 1 && root.back() == L'/') {
        root.pop_back();
    }
    std::vector<TLibraryBook> found = FindLibraryBooks(root);
    TLibraryBook rootBook;
    rootBook.folder = root;
    const std::wstring rootName = BookName(rootBook);
    // One redraw for all the rows, not one per row.
    m_list->Freeze();
    for (TLibraryBook& book : found) {
        // The relative path gets the root's BookName in front of it; a book in the root itself
        // shows just that name.
        book.relativePath = book.relativePath.empty() ? rootName : rootName + L"/" + book.relativePath;
        // Folders already queued are skipped, yet the return value still counts them, because it
        // is found.size().
        const bool queued = std::any_of(m_books.begin(), m_books.end(),
                                        [&book](const TLibraryBook& b) { return b.folder == book.folder; });
        if (queued) {
            continue;
        }
        const long row = m_list->InsertItem(m_list->GetItemCount(), Shown(BookLabel(book)));
        m_list->SetItem(row, EColumnFiles, wxString::Format("%zu", book.files.size()));
        m_list->SetItem(row, EColumnLength, kLengthPending);
        m_list->SetItem(row, EColumnStatus, m_strings->Get(kTextWaiting));
        {
            std::lock_guard lock(m_lengthMutex);
            m_lengthJobs.push_back(TLengthJob{m_generation, book.folder, book.files});
        }
        ++m_lengthsPending;
        m_books.push_back(std::move(book));
    }
    m_list->Thaw();
    // The worker starts with the first job and then stays running until the destructor.
    if (m_lengthsPending > 0) {
        if (!m_lengthThread.joinable()) {
            m_lengthThread = std::thread([this] { ReadLengths(); });
        }
        m_lengthWake.notify_one();
    }
    m_clear->Enable(!m_books.empty());
    if (m_changed) {
        m_changed();
    }
    return static_cast<int>(found.size());
}

void CLibraryQueuePanel::Clear()
{
    {
        std::lock_guard lock(m_lengthMutex);
        // With a new generation, a job being read stops after its current file, and its result is
        // discarded.
        ++m_generation;
        m_lengthJobs.clear();
    }
    // Totals already queued for the GUI thread are filtered out by generation, so they never
    // decrement this.
    m_lengthsPending = 0;
    m_list->DeleteAllItems();
    m_books.clear();
    m_clear->Enable(false);
    if (m_changed) {
        m_changed();
    }
}

void CLibraryQueuePanel::SetStatus(std::size_t book, const wxString& status)
{
    // An index past the queued books is ignored, and GetStatus returns an empty string for it.
    if (book < m_books.size()) {
        m_list->SetItem(static_cast<long>(book), EColumnStatus, status);
    }
}

wxString CLibraryQueuePanel::GetStatus(std::size_t book) const
{
    return book < m_books.size() ? m_list->GetItemText(static_cast<long>(book), EColumnStatus) : wxString();
}

void CLibraryQueuePanel::OnDropFiles(wxDropFilesEvent& event)
{
    std::vector<std::wstring> folders;
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        // Only directories are kept; when the drop contains no folder, the callback is not called.
        if (wxDirExists(files[i])) {
            folders.push_back(PathFromToolkit(files[i]));
        }
    }
    if (!folders.empty() && m_folderDrop) {
        m_folderDrop(folders);
    }
}
