#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "engine/Mp3FileSplitter.h"
#include "engine/SplitRun.h"
#include "ui/SplitRunHost.h"

class CSplitRun;
class CThreadPool;
class wxProgressDialog;
struct TSplitRunResult;

namespace loc {
class CLocalStrings;
}

// Catalog text of the refusal to split into a directory where a track would
// replace one of the book's own source files.
constexpr int kTextTrackWouldReplaceSource = 155;

// The name of the sub directory a run creates for its tracks when the
// options page asks for one: the book's album when it is known (not empty
// once cleaned), else the first source file's name without its extension;
// with every character some file system forbids (* ? \ / : " < >
// |) and every control character made a blank, and blanks and dots trimmed
// at both ends (no hidden directory, nothing Windows drops). `fallback` when
// nothing is left ("..mp3", " .mp3").
std::wstring BookDirectoryName(const std::wstring& firstSourcePath, const std::wstring& fallback,
                               const std::wstring& album = std::wstring());

// The source file a run into `destinationDir` would replace with one of its
// tracks, or an empty string. A track is "<prefix> <number>.mp3" ("<number>.mp3"
// for an empty prefix), the number with at least `trackNumberDigits` digits
// and no more leading zeros than that needs; when a listed entry has that
// form (in any ASCII case) and the track path, spelt as the splitter spells
// it, reaches a source file (any spelling, hard or symbolic link, a file
// system that ignores case), that is such a collision. The splitter refuses
// to overwrite a source as well,
// but only when it reaches that track, after earlier tracks were written;
// checked before the run, the user is told before anything is written.
std::wstring FindSourceUnderTrackName(const std::wstring& destinationDir, const std::wstring& trackPrefix,
                                      int trackNumberDigits, const std::vector<std::wstring>& sourcePaths);

// Where the destination chooser opens: `stored`, the destination of the last
// run, unless it is itself a book's sub directory made by a run (the
// sub-directory of the last run, `lastBookDirectory`, or a directory named
// `bookDirectoryName`, the one this run would make inside it): then its
// parent, so that accepting the chooser as it opens does not put the book's
// directory inside its own ("Book/Book"). Empty names match nothing.
std::wstring DestinationChooserStart(const std::wstring& stored, const std::wstring& bookDirectoryName,
                                     const std::wstring& lastBookDirectory);

// The names of the files in `destinationDir` that a run would replace: those
// spelt as a track of the run ("<prefix> <number>.mp3", see
// FindSourceUnderTrackName) and the playlist `playlistFile` (a bare name;
// empty without playlist), in name order.
std::vector<std::wstring> FilesRunWouldReplace(const std::wstring& destinationDir, const std::wstring& trackPrefix,
                                               int trackNumberDigits, const std::wstring& playlistFile);

// The window's side of a split run (tool "Split", Ctrl+S): the checks and
// the questions before it, the destination (with the optional sub directory
// for the book), the progress dialog, the status line, the final message and
// the error report. The run itself (detector, one split task per file
// chained with the next track number, overall percent, playlist) is
// CSplitRun (engine/SplitRun.h), fed with the host's settings
// (ui/SplitRunHost.h).
//
// Threads: the run's files are split on the frame's one worker thread; every
// notification of the worker reaches the GUI thread as a copy through a
// queue, in the order sent. A thread event wakes the GUI thread for them,
// and a timer fetches them every 100 ms during a run, as a yield of the
// progress dialog may consume the wake-up. No notification is handled
// inside another or inside an update of the progress dialog. The GUI thread never waits for the worker during a run; only
// destruction waits until the worker has left a cancelled file.
class CSplitRunner {
public:
    // Observes the progress dialog: the value, the title and the message it
    // was given (the message it shows when it was given none).
    using TProgressObserver = std::function<void(int value, const wxString& title, const wxString& message)>;

    // host: the window that owns the runner and outlives it; its settings
    // are read when a run starts. Creates the worker thread.
    CSplitRunner(ISplitRunHost& host, std::shared_ptr<loc::CLocalStrings> strings);
    // Cancels a running file and waits until the worker has left it; later
    // notifications are dropped and no message is shown.
    ~CSplitRunner();

    CSplitRunner(const CSplitRunner&) = delete;
    CSplitRunner& operator=(const CSplitRunner&) = delete;

    // Start split: select the file list, check the list, ask for the
    // destination, check files and destination, ask before writing into a
    // directory that holds files, open the progress dialog and start the
    // first file. Any refusal is shown in a message box and the status line,
    // and leaves nothing of the run behind. Ignored while a run is going.
    void StartSplit();

    // Whether a run is going: from its start until its final message (and
    // the error report) has been answered.
    bool IsRunning() const;

    // The run destination with a trailing separator while a run is going;
    // empty otherwise.
    const std::wstring& GetRunDestination() const { return m_runDestination; }

    // Tests only: the decoder of every file of the following runs, and an
    // observer of the progress dialog's updates.
    void SetDecoderFactory(CMp3FileSplitter::TDecoderFactory factory) { m_decoderFactory = std::move(factory); }
    void SetProgressObserver(TProgressObserver observer) { m_progressObserver = std::move(observer); }
    // Tests only: what the final message's "Open Folder" button opens the
    // destination with (wxLaunchDefaultApplication by default).
    void SetFolderOpener(std::function<bool(const wxString& folder)> opener) { m_folderOpener = std::move(opener); }

private:
    // The check messages and the final error: a message box captioned with
    // the program name, OK and the error icon, then the status line.
    void ShowError(const wxString& message);
    void CreateProgressDialog();
    void DestroyProgressDialog();
    // The run's events, on the GUI thread.
    void OnFileStarted(int fileIndex, const std::wstring& fileName, int runPercent);
    void OnProgress(int runPercent);
    // The even loudness measures a file before its split: the dialog says
    // so until the measure is done.
    void OnMeasuringLoudness(const std::wstring& fileName, int runPercent);
    void OnLoudnessMeasured();
    void OnTrackWritten(const std::wstring& fileName);
    void OnFinished(const TSplitRunResult& result);
    // Makes the run and starts it; the progress dialog is up.
    void LaunchRun(TSplitRunSettings settings, CSplitRun::TDispatcher dispatcher, TSplitRunEvents events);
    // The message of a run that ended well: the track count and the folder,
    // a warning naming tracks that found no pause, and a button that opens
    // the folder.
    void ShowSplitDone(const TSplitRunResult& result, const std::wstring& folder);
    // The dialog's Cancel button or close box: the running file stops at its
    // next frame (the dialog's own handler runs too).
    void OnCancelRequest(wxEvent& event);
    // Esc in the progress dialog: as its Cancel button.
    void OnDialogKey(wxKeyEvent& event);
    void OnNotification(wxThreadEvent& event);
    // Runs the queued notices of the worker, oldest first.
    void HandleNotices();
    // "Splitting <file> ..." (or "Finding the chapters of <file> ...") and
    // "Track 7 – file 2 of 3".
    wxString ProgressMessage() const;
    // The chapters of the running file are being found in its speech, and
    // that search has ended (its split follows).
    void OnFindingChapters();
    void OnChaptersFound();
    void UpdateProgressDialog(int value, const wxString& message);

    ISplitRunHost& m_host;
    // Shown only during a run; a child of the host's window.
    wxProgressDialog* m_progressDialog = nullptr;
    std::shared_ptr<loc::CLocalStrings> m_strings;
    // Receives the worker's thread events; its pending events go with it.
    wxEvtHandler m_events;
    std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;  // guarded by m_queueMutex
    // The frame's one worker thread. Declared before the run: the run waits
    // for the worker when it goes, then the pool ends the thread.
    std::unique_ptr<CThreadPool> m_pool;
    std::unique_ptr<CSplitRun> m_run;
    // Set while the chapter marks are moved into pauses before the run;
    // Cancel sets it.
    std::shared_ptr<std::atomic<bool>> m_snapCancel;
    // What the moving did, for the final message (empty: nothing moved).
    std::wstring m_snapReport;
    // Fetches the notices during a run also when a thread event was lost
    // (a yield of the progress dialog consumed its wake-up); owned by m_events.
    wxTimer m_pollTimer;
    // Set while notices are handled or the progress dialog updates.
    bool m_handlingNotices = false;
    bool m_running = false;
    // The run's place, for the progress message.
    int m_fileCount = 0;
    int m_fileIndex = 0;
    std::wstring m_fileName;
    // The run finds chapters in the speech; the running file's search is
    // under way (until it has ended).
    bool m_runFindsChapters = false;
    bool m_findingChapters = false;
    int m_tracksWritten = 0;
    int m_percent = 0;
    std::wstring m_runDestination;
    // What the run said about the sources' tags, shown with its end.
    std::vector<wxString> m_notices;
    CMp3FileSplitter::TDecoderFactory m_decoderFactory;
    TProgressObserver m_progressObserver;
    std::function<bool(const wxString& folder)> m_folderOpener;
    // Of the run going: what its tracks are measured against.
    TCutPolicy m_cutPolicy;
    // Of the run going: its playlist's path (empty without one) and the
    // book's sub directory when the run made it, removed again with the
    // tracks of a cancelled run.
    std::wstring m_playlistPath;
    std::wstring m_madeDirectory;
    // The book's sub directory of the last run (empty without one).
    std::wstring m_lastBookDirectory;
    // Asks after a cancel whether to remove the tracks written; true when they
    // were removed.
    bool OfferRemoval(const TSplitRunResult& result, const wxString& message);
};
