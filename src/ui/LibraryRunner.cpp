/*
 * Drives a split of the queued books from the GUI thread. Start asks for the destination, fixes
 * the settings and hands every queued book to RunBooks, which opens the progress dialog and runs
 * RunLibrary on one worker thread. The worker's callbacks only write TState under m_mutex. On each
 * tick, OnTimer copies that state into the row statuses and the dialog, keyed by a book's place in
 * the pass (m_pass) and mapped back to its place in the queue. Once the worker sets done, Finish
 * joins it and either starts one more pass with overwrite over the refused books, or ends with
 * ShowSummary, which clears m_running.
 */
#include "ui/LibraryRunner.h"

#include <algorithm>

#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "localization/LocalStrings.h"
#include "ui/LibraryQueuePanel.h"
#include "ui/ToolkitPath.h"

namespace {

constexpr int kTextProgressTitle = 33;     // "Progress Information"
constexpr int kTextSplitting = 359;        // "splitting …"
constexpr int kTextTracksWritten = 360;    // "%d tracks written"
constexpr int kTextSkipped = 361;          // "skipped: split already"
constexpr int kTextFailed = 362;           // "failed: %s"
constexpr int kTextCancelled = 363;        // "cancelled"
constexpr int kTextBookAndTrack = 364;     // "Book %d of %d: %s – track %d"
constexpr int kTextWaiting = 358;          // "waiting"
constexpr int kTextChooseDestination = 368;
constexpr int kTextOfferOverwrite = 491;   // "The folders of %d books hold tracks of an earlier run ..."
constexpr int kTextReplaceTracks = 492;    // "Replace Tracks"
constexpr int kTextKeepTracks = 493;       // "Keep Tracks"
constexpr int kProgressMaximum = 100;
// The bar's value while a pass runs is capped one short of the maximum; Finish destroys the dialog
// rather than filling it.
constexpr int kProgressMaximumDuringRun = 99;
constexpr double kProgressDialogWidthShare = 0.8;
constexpr int kTextCancel = 440;  // "Cancel"
// The timer's period, which sets how often the worker's reports reach the dialog and the rows.
constexpr int kTimerMs = 100;

}  // namespace

CLibraryRunner::CLibraryRunner(ISplitRunHost& host, CLibraryQueuePanel& queue,
                               std::shared_ptr<loc::CLocalStrings> strings,
                               std::function<TSplitRunSettings()> pageSettings)
    : m_host(host), m_queue(queue), m_strings(std::move(strings)), m_pageSettings(std::move(pageSettings)),
      m_timer(&m_events)
{
    // m_timer posts to m_events, so OnTimer runs on the GUI thread even though the runner is not a
    // window.
    m_events.Bind(wxEVT_TIMER, &CLibraryRunner::OnTimer, this);
}

CLibraryRunner::~CLibraryRunner()
{
    // The timer is stopped before the worker is cancelled and joined, so no tick reads m_state or
    // the dialog during teardown.
    m_timer.Stop();
    m_cancel = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_dialog != nullptr) {
        m_dialog->Destroy();
    }
}

void CLibraryRunner::Start()
{
    if (m_running || m_queue.IsEmpty()) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    wxDirDialog chooser(&m_host.GetRunWindow(), text.Get(kTextChooseDestination), m_host.GetDestinationDirectory(),
                        wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, wxDirDialogNameStr);
    if (chooser.ShowModal() != wxID_OK) {
        return;
    }
    // The chooser's own bytes: wx reads them as UTF-8 only.
    const std::vector<std::wstring> chosen = ChosenPaths(chooser);
    // The host keeps the destination; the settings below read it back through PathFromToolkit, and
    // a later Start offers it as the chooser's default.
    m_host.SetDestinationDirectory(chosen.empty() ? chooser.GetPath() : ToolkitFromPath(chosen.front()));

    m_settings = TLibrarySettings{};
    m_settings.split = m_pageSettings();
    m_settings.split.trackPrefix = text.Get(ETextTrack);
    m_settings.split.decoderFactory = m_decoderFactory;
    m_settings.destinationRoot = PathFromToolkit(m_host.GetDestinationDirectory());
    // Each book is named by its own files' tags and its playlist after its folder.
    m_settings.albumFromSources = true;
    m_settings.artistFromSources = true;
    m_settings.playlistNamedAfterBook = true;
    m_settings.jobs = m_jobs;

    // The run works on this copy, and every place in m_pass, m_results and the shown flags indexes
    // it.
    m_books = m_queue.GetBooks();
    const std::size_t count = m_books.size();
    m_shownStarted.assign(count, false);
    m_shownEnded.assign(count, false);
    m_results.assign(count, TBookResult{});
    for (std::size_t i = 0; i < count; ++i) {
        m_queue.SetStatus(i, text.Get(kTextWaiting));
        // Each result knows its queue place, so Finish can list refused books by index.
        m_results[i].index = i;
    }
    m_summary.clear();
    m_running = true;
    m_start = std::chrono::steady_clock::now();
    std::vector<std::size_t> all(count);
    for (std::size_t i = 0; i < count; ++i) {
        all[i] = i;
    }
    LogInfo(L"Library: splitting {} books into {}", count, m_settings.destinationRoot);
    // The first pass takes every book, without overwrite.
    RunBooks(all, false);
}

void CLibraryRunner::RunBooks(const std::vector<std::size_t>& books, bool overwrite)
{
    const loc::CLocalStrings& text = *m_strings;
    // m_pass maps a place in this pass to a place in m_books; a second pass holds only the refused
    // books, e.g. {1, 4}, so pass place 0 is queue place 1.
    m_pass = books;
    m_overwritePass = overwrite;
    const std::size_t count = books.size();
    {
        std::lock_guard lock(m_mutex);
        // The state is reset under the lock so the timer never sees the last pass's vectors; a
        // percent of -1 marks a book not yet started, which counts as 0 in the average.
        m_state = TState{};
        m_state.percent.assign(count, -1);
        m_state.started.assign(count, false);
        m_state.ended.resize(count);
    }
    std::vector<TLibraryBook> passBooks;
    for (const std::size_t book : books) {
        // Clearing the shown flags lets a book refused in the first pass show "splitting" and its
        // new result again.
        m_shownStarted[book] = false;
        m_shownEnded[book] = false;
        passBooks.push_back(m_books[book]);
    }
    m_cancel = false;

    m_dialog = new wxProgressDialog(
        text.Get(kTextProgressTitle),
        loc::FormatText(text.Get(kTextBookAndTrack), books.front() + 1, m_books.size(),
                        DisplayText(BookLabel(m_books[books.front()])), 1),
        kProgressMaximum, &m_host.GetRunWindow(), wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_ELAPSED_TIME);
    const int width = static_cast<int>(m_host.GetRunWindow().GetSize().GetWidth() * kProgressDialogWidthShare);
    m_dialog->SetMinSize(wxSize(width, -1));
    m_dialog->SetSize(wxSize(width, m_dialog->GetSize().GetHeight()));
    m_dialog->CentreOnParent();
    if (wxWindow* button = m_dialog->FindWindow(wxID_CANCEL); button != nullptr) {
        // wx labels it in the system's language.
        button->SetLabel(text.Get(kTextCancel));
    }
    // Skip lets the dialog handle its own abort too; m_cancel is seen by the worker at once,
    // without waiting for the next tick.
    m_dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_cancel = true;
        event.Skip();
    }, wxID_CANCEL);

    TLibraryEvents events;
    // These callbacks run off the GUI thread; they only store under m_mutex and touch no window,
    // and `book` is the place in passBooks.
    events.bookStarted = [this](std::size_t book) {
        std::lock_guard lock(m_mutex);
        m_state.started[book] = true;
        m_state.percent[book] = 0;
        m_state.current = book;
        m_state.currentTrack = 1;
    };
    events.progress = [this](std::size_t book, int percent) {
        std::lock_guard lock(m_mutex);
        m_state.percent[book] = percent;
    };
    events.track = [this](std::size_t book, const TTrackReport& track) {
        std::lock_guard lock(m_mutex);
        if (book == m_state.current) {
            m_state.currentTrack = static_cast<int>(track.trackNumber) + 1;
        }
    };
    events.bookFinished = [this](const TBookResult& result) {
        std::lock_guard lock(m_mutex);
        m_state.ended[result.index] = std::make_unique<TBookResult>(result);
        m_state.percent[result.index] = 100;
    };
    TLibrarySettings settings = m_settings;
    settings.overwrite = overwrite;
    // Assigning to a joinable std::thread would call std::terminate, so any earlier pass's thread
    // is joined first.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_thread = std::thread([this, passBooks = std::move(passBooks), settings = std::move(settings), events] {
        // done is set only after RunLibrary returns, so the Finish it triggers joins a thread that
        // is already ending.
        RunLibrary(passBooks, settings, events, &m_cancel);
        std::lock_guard lock(m_mutex);
        m_state.done = true;
    });
    m_timer.Start(kTimerMs);
}

wxString CLibraryRunner::StatusOf(const TBookResult& r) const
{
    const loc::CLocalStrings& text = *m_strings;
    // A book the worker never started shows the same text as a cancelled one.
    switch (static_cast<EBookOutcome>(r.outcome)) {
    case EBookSplit:
        return loc::FormatText(text.Get(kTextTracksWritten), r.trackCount);
    case EBookSkipped:
        return text.Get(kTextSkipped);
    case EBookFailed: {
        // The failure's own catalog text is filled with the path, and any detail follows after a
        // space.
        std::wstring reason = loc::FormatText(text.Get(r.messageId), DisplayText(r.path));
        if (!r.detail.empty()) {
            reason += L" " + DisplayText(r.detail);
        }
        return loc::FormatText(text.Get(kTextFailed), reason);
    }
    case EBookCancelled:
    case EBookNotStarted:
        return text.Get(kTextCancelled);
    }
    return wxString();
}

void CLibraryRunner::OnTimer(wxTimerEvent&)
{
    // m_inTimer blocks re-entry: Update below yields, and a tick could arrive inside it.
    if (!m_running || m_inTimer) {
        return;
    }
    m_inTimer = true;
    const loc::CLocalStrings& text = *m_strings;
    bool done = false;
    int value = 0;
    wxString message;
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_pass.size(); ++i) {
            const std::size_t book = m_pass[i];
            // ended and started are indexed by pass place i, while m_results and the flags use
            // queue place book; a book that both started and ended within one tick shows only its
            // result.
            if (m_state.ended[i] && !m_shownEnded[book]) {
                m_shownEnded[book] = true;
                m_results[book] = *m_state.ended[i];
                // The worker reports its place in the pass, so the index is set back to the queue
                // place.
                m_results[book].index = book;
                m_queue.SetStatus(book, StatusOf(m_results[book]));
            } else if (m_state.started[i] && !m_shownStarted[book] && !m_shownEnded[book]) {
                m_shownStarted[book] = true;
                m_queue.SetStatus(book, text.Get(kTextSplitting));
            }
            value += std::max(m_state.percent[i], 0);
        }
        // This averages the pass's percents, e.g. 100, 50, -1 and -1 give (100 + 50 + 0 + 0) / 4 =
        // 37; the max with 1 avoids a division by zero.
        value /= static_cast<int>(std::max<std::size_t>(m_pass.size(), 1));
        const std::size_t current = m_pass[m_state.current];
        message = loc::FormatText(text.Get(kTextBookAndTrack), current + 1, m_books.size(),
                                  DisplayText(BookLabel(m_books[current])), m_state.currentTrack);
        done = m_state.done;
    }
    // After done or a cancel the dialog is no longer updated; Finish closes it.
    if (!done && m_dialog != nullptr && !m_cancel) {
        // Update returns false once the user has pressed the dialog's Cancel.
        if (!m_dialog->Update(std::min(value, kProgressMaximumDuringRun), message)) {
            m_cancel = true;
        }
    }
    m_inTimer = false;
    // Finish runs after m_inTimer is cleared, because it may start another pass whose ticks must
    // get through.
    if (done) {
        Finish();
    }
}

void CLibraryRunner::Finish()
{
    m_timer.Stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_dialog != nullptr) {
        m_dialog->Hide();
        // Destroy rather than delete: wx frees the top-level window once its pending events are
        // handled.
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
    // The books refused over an earlier run's tracks, offered once, unless
    // the user stopped the queue.
    std::vector<std::size_t> refused;
    // The offer is made only after the first pass, so refusals in the overwrite pass go straight
    // to the summary.
    if (!m_overwritePass && !m_cancel) {
        for (const TBookResult& result : m_results) {
            if (result.outcome == EBookFailed &&
                (result.messageId == ETextBookChanged || result.messageId == ETextTrackExists)) {
                refused.push_back(result.index);
            }
        }
    }
    if (!refused.empty()) {
        const loc::CLocalStrings& text = *m_strings;
        std::wstring names;
        for (const std::size_t book : refused) {
            names += L"\n" + DisplayText(BookLabel(m_books[book]));
        }
        wxMessageDialog question(&m_host.GetRunWindow(),
                                 loc::FormatText(text.Get(kTextOfferOverwrite), refused.size()) + names,
                                 text.Get(ETextProgramName), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        question.SetYesNoLabels(wxString(text.Get(kTextReplaceTracks)), wxString(text.Get(kTextKeepTracks)));
        if (question.ShowModal() == wxID_YES) {
            LogInfo(L"Library: splitting {} books again over the tracks of earlier runs", refused.size());
            for (const std::size_t book : refused) {
                m_queue.SetStatus(book, text.Get(kTextWaiting));
            }
            // In the overwrite pass, Finish skips the offer and shows the summary, whose results
            // for these books then come from this pass.
            RunBooks(refused, true);
            return;
        }
    }
    ShowSummary();
}

void CLibraryRunner::ShowSummary()
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    // Microseconds times 10 give 100 ns units, e.g. 2 s elapsed is 2,000,000 µs, or 20,000,000
    // units.
    const auto units =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) * 10;
    const TLibrarySummary summary = SummarizeLibrary(m_results);
    const loc::CLocalStrings& text = *m_strings;
    m_summary = DisplayText(FormatLibrarySummary(summary, m_books, units, [&text](int id) { return text.Get(id); }));
    LogInfo(L"Library: {}", m_summary.ToStdWstring());
    // The status line gets only the summary's first line.
    m_host.SetRunStatus(m_summary.BeforeFirst('\n'));
    wxMessageBox(m_summary, text.Get(ETextProgramName),
                 wxOK | (summary.failed != 0 ? wxICON_WARNING : wxICON_INFORMATION), &m_host.GetRunWindow());
    // m_running is cleared only after the box is closed, so IsRunning stays true and Start stays
    // ignored until the summary has been answered.
    m_running = false;
}
