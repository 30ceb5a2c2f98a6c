#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/SplitRun.h"
#include "library/LibraryScan.h"

// Splitting a library: each book (LibraryScan.h) is one split run of its own
// (PlanSplitRun: its own detector, frame buffer and worker), into its folder
// under the destination, with the library's settings and its own album,
// author, cover and chapters. Up to `jobs` books run at once. A book that
// fails is reported and the others go on. A book whose destination holds the
// record of a complete earlier run with the same sources and settings
// (RunRecord.h) is skipped; a book that failed or was cancelled leaves no
// track of this run behind.

// Catalog texts of the library's reports (the front end shows them).
enum ELibraryTextId : int {
    ETextBookChanged = 347,     // "The sources or settings of the book changed since its tracks in %s were written."
    ETextLibrarySummary = 348,  // "Books split: %d, skipped: %d, failed: %d. Tracks written: %d, audio: %s, time taken: %s."
    ETextBooksFailed = 349,     // "Failed: %s"
    ETextFolderNotMade = 350,   // "Could not create the directory %s."
};

// How a book ended.
enum EBookOutcome : int {
    EBookSplit = 0,       // its tracks written (planned, in a dry run) and its record kept
    EBookSkipped = 1,     // the same sources and settings as a complete earlier run: nothing written
    EBookFailed = 2,      // messageId, path and detail say why; no track of this run is left
    EBookCancelled = 3,   // stopped while it ran; no track of this run is left
    EBookNotStarted = 4,  // the library was stopped before its turn
};

struct TBookResult {
    // The book's place in the list given to RunLibrary.
    std::size_t index = 0;
    int outcome = EBookNotStarted;
    // EBookFailed: the catalog text, filled with `path`; `detail` (may be
    // empty) is the system's reason to show after it.
    int messageId = 0;
    std::wstring path;
    std::wstring detail;
    // The tracks written (planned, in a dry run), in order.
    std::vector<TTrackReport> tracks;
    // Tracks written and their audio, 100 ns units; for a skipped book
    // those of the earlier run.
    int trackCount = 0;
    std::uint64_t length = 0;
    // What the user should know about the book (a cover too large, chapter
    // marks left out; in a dry run also why the split would refuse it): a
    // catalog text and the path it names.
    std::vector<std::pair<int, std::wstring>> notices;
};

struct TLibrarySettings {
    // The settings every book is split with. Each book's run gets its own
    // sources and destination; `dryRun` plans every book and writes nothing.
    TSplitRunSettings split;
    // The folder the books' folders are made in.
    std::wstring destinationRoot;
    // Take each book's album (artist) from its first file's tags, as a single
    // book does when none was given; false keeps split.tagOptions' for all.
    bool albumFromSources = true;
    bool artistFromSources = true;
    // Name each book's playlist after its folder (the desktop program's way).
    bool playlistNamedAfterBook = false;
    // Replace what an earlier run left in a book's destination: tracks of a
    // run with other sources or settings, or tracks without a record. Without
    // it such a book fails and nothing of it is touched.
    bool overwrite = false;
    // Books at once; 0: one per processor core.
    unsigned jobs = 0;
};

// What RunLibrary tells its front end. Each may be empty. Called on the job
// threads, several at once: the front end serialises what it shares.
struct TLibraryEvents {
    std::function<void(std::size_t book)> bookStarted;
    // The book's run percent (0 to 100).
    std::function<void(std::size_t book, int percent)> progress;
    // A track was written (planned).
    std::function<void(std::size_t book, const TTrackReport& track)> track;
    // Once per book, also for books skipped or not started.
    std::function<void(const TBookResult& result)> bookFinished;
};

// The number of jobs when none is asked for: the processor cores, at least 1.
unsigned DefaultLibraryJobs();

// Splits the books and returns one result per book, in the books' order.
// Blocks until every job has ended (threads joined, runs released). Once
// `cancel` (may be null) is true, running books are cancelled (their tracks
// removed) and books not started are not started.
std::vector<TBookResult> RunLibrary(const std::vector<TLibraryBook>& books, const TLibrarySettings& settings,
                                    const TLibraryEvents& events = {}, const std::atomic<bool>* cancel = nullptr);

struct TLibrarySummary {
    int split = 0;
    int skipped = 0;
    int failed = 0;
    int cancelled = 0;   // stopped while running, or not started
    // The failed books' places in the list.
    std::vector<std::size_t> failedBooks;
    // Of the books split now.
    int tracks = 0;
    std::uint64_t length = 0;  // 100 ns units
};

TLibrarySummary SummarizeLibrary(const std::vector<TBookResult>& results);

// The summary as the user reads it: ETextLibrarySummary, and on a second
// line ETextBooksFailed with the failed books' paths under the library.
// `text` is the catalog's lookup; `elapsed` in 100 ns units.
std::wstring FormatLibrarySummary(const TLibrarySummary& summary, const std::vector<TLibraryBook>& books,
                                  std::uint64_t elapsed, const std::function<std::wstring(int)>& text);

// What the user calls a book in reports: its path under the library, or the
// library folder's own name for the root.
std::wstring BookLabel(const TLibraryBook& book);
