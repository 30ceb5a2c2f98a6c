#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "engine/Mp3FileSplitter.h"
#include "library/LibraryRun.h"
#include "ui/SplitRunHost.h"

class CLibraryQueuePanel;
class wxProgressDialog;

namespace loc {
class CLocalStrings;
}

// The window's side of splitting the queue (CLibraryQueuePanel) with the
// current settings: the destination asked once (each book goes into its
// folder under it), one progress dialog for the whole queue with the book and
// the track in progress, the status of each row as its book starts and ends,
// and the summary at the end in a message box and the status line. The books
// are split by RunLibrary on a thread of the runner's own (which starts one
// thread per job); what it reports is kept under a mutex and shown by a
// timer on the GUI thread every 100 ms, so no report is handled inside a
// yield of the progress dialog. The dialog's Cancel stops the running books
// (they leave no track) and starts no other. Books refused because their
// folder holds the tracks of an earlier, different run are offered, once the
// queue has ended, to be split again over those tracks (the command's
// --overwrite); the summary then tells how they ended. GUI thread only.
class CLibraryRunner {
public:
    // pageSettings: the split, tag and options pages' settings (no sources).
    CLibraryRunner(ISplitRunHost& host, CLibraryQueuePanel& queue, std::shared_ptr<loc::CLocalStrings> strings,
                   std::function<TSplitRunSettings()> pageSettings);
    // Cancels the running books and waits for them.
    ~CLibraryRunner();

    CLibraryRunner(const CLibraryRunner&) = delete;
    CLibraryRunner& operator=(const CLibraryRunner&) = delete;

    // Asks for the destination and starts the queue. Ignored while a run is
    // going or the queue is empty.
    void Start();
    // From the start until the summary has been answered.
    bool IsRunning() const { return m_running; }
    // The last run's summary (tests).
    const wxString& GetSummary() const { return m_summary; }
    // Tests only: the decoder of every file, and the number of books at once.
    void SetDecoderFactory(CMp3FileSplitter::TDecoderFactory factory) { m_decoderFactory = std::move(factory); }
    void SetJobs(unsigned jobs) { m_jobs = jobs; }

private:
    // What the job threads report, kept for the timer.
    struct TState {
        // Per book of the pass.
    std::vector<int> percent;            // -1 before it starts
        std::vector<bool> started;
        std::vector<std::unique_ptr<TBookResult>> ended;
        std::size_t current = 0;             // the pass's book that started last
        int currentTrack = 0;                // the track it writes
        bool done = false;
    };

    // Splits the books of the queue at `books` (places in m_books) on the
    // runner's thread; `overwrite` replaces what earlier runs left.
    void RunBooks(const std::vector<std::size_t>& books, bool overwrite);
    void OnTimer(wxTimerEvent& event);
    // A pass over the books has ended: offers the refused books once, else
    // shows the summary.
    void Finish();
    void ShowSummary();
    wxString StatusOf(const TBookResult& result) const;

    ISplitRunHost& m_host;
    CLibraryQueuePanel& m_queue;
    std::shared_ptr<loc::CLocalStrings> m_strings;
    std::function<TSplitRunSettings()> m_pageSettings;
    CMp3FileSplitter::TDecoderFactory m_decoderFactory;
    unsigned m_jobs = 0;

    wxEvtHandler m_events;
    wxTimer m_timer;
    wxProgressDialog* m_dialog = nullptr;
    bool m_running = false;
    // Set while the timer's handler runs: the dialog's Update yields, and
    // the timer must not come back in.
    bool m_inTimer = false;
    wxString m_summary;
    std::vector<TLibraryBook> m_books;
    TLibrarySettings m_settings;
    // The queue's places of the books the running pass splits, by their
    // place in the pass.
    std::vector<std::size_t> m_pass;
    bool m_overwritePass = false;
    std::vector<bool> m_shownStarted;
    std::vector<bool> m_shownEnded;
    std::vector<TBookResult> m_results;
    std::chrono::steady_clock::time_point m_start;

    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    TState m_state;  // guarded by m_mutex
    std::thread m_thread;
};
