/*
 * RunLibrary starts jobs that share an atomic counter; each job takes the next book's index from
 * it and calls RunBook. RunBook checks the sources and skips a book whose matching earlier run is
 * still on disk. It refuses changed or unrecorded destinations unless overwrite is set, then runs
 * PlanSplitRun and writes a run record. For a book that failed or was cancelled, it removes the
 * files this run reported and any folders MakeFolders created; folderMutex serialises folder
 * changes across jobs. Each job writes only its own book's slot in the results vector, and
 * SummarizeLibrary and FormatLibrarySummary turn those slots into counts and text.
 */
#include "library/LibraryRun.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/Log.h"
#include "base/Utf8.h"
#include "library/RunRecord.h"
#include "localization/LocalStrings.h"
#include "metadata/SourceTags.h"

namespace fs = std::filesystem;

namespace {

// The file names an earlier run recorded are all in the folder.
bool RecordedFilesPresent(const std::wstring& folder, const TRunRecord& record)
{
    std::vector<std::string> names = record.tracks;
    if (!record.playlist.empty()) {
        names.push_back(record.playlist);
    }
    for (const std::string& name : names) {
        std::error_code ec;
        if (!fs::is_regular_file(PathFromWide(folder) / fs::path(name), ec)) {
            return false;
        }
    }
    // A record with no tracks never counts as complete. For example, empty tracks with a playlist
    // that is present still gives false.
    return !record.tracks.empty();
}

// The playlist's file name as the run names it, "" without one.
std::string PlaylistFileName(const TSplitRunSettings& settings)
{
    if (!settings.createPlaylist) {
        return {};
    }
    // An explicit playlistName wins over the name derived from prefix and album. Both go through
    // SanitizeTrackPrefix.
    const std::wstring base =
        settings.playlistName.empty()
            ? PlaylistBaseName(SanitizeTrackPrefix(settings.trackPrefix), settings.tagOptions.album)
            : SanitizeTrackPrefix(settings.playlistName);
    return PathFromWide(base + L".m3u").string();
}

// What this run wrote, as a record (to keep, or to remove again).
TRunRecord WrittenFiles(TRunRecord record, const TSplitRunSettings& settings, const std::vector<TTrackReport>& tracks)
{
    // The record passed in is `wanted`, so its sources and settings carry over; only the file
    // names and the total length are replaced.
    record.tracks.clear();
    record.length = 0;
    for (const TTrackReport& track : tracks) {
        // Only bare file names are kept. RecordedFilesPresent joins them with the destination
        // folder again.
        record.tracks.push_back(PathFromWide(track.path).filename().string());
        record.length += track.length;
    }
    record.playlist = PlaylistFileName(settings);
    return record;
}

// Jobs make and remove folders one at a time: a failed book's empty parent
// folder must not go while another book's job makes its own folder in it.
std::mutex folderMutex;

// Makes the folder and those above it that are missing; returns the ones
// it made, deepest first, so that a failed book can take them away again.
std::vector<fs::path> MakeFolders(const fs::path& folder, std::error_code& ec)
{
    std::lock_guard lock(folderMutex);
    std::vector<fs::path> made;
    // Climbs until it reaches an existing ancestor, so `made` holds only missing folders, deepest
    // first. For example, root/a/b with only root present gives [root/a/b, root/a]. A root path is
    // its own parent, which ends the loop there.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path()) {
            break;
        }
    }
    // Only create_directories decides ec; an error from exists just stops the climb above.
    fs::create_directories(folder, ec);
    return made;
}

void RemoveIfEmpty(const std::vector<fs::path>& folders)
{
    std::lock_guard lock(folderMutex);
    for (const fs::path& folder : folders) {
        std::error_code ec;
        // Deepest first, so removing a child can leave its parent empty for the next pass. A
        // folder that still holds anything stays.
        if (fs::is_empty(folder, ec) && !ec) {
            fs::remove(folder, ec);
        }
    }
}

// The index, notices and other fields already set are kept; only the failure fields change.
TBookResult Failed(TBookResult result, int messageId, std::wstring path, std::wstring detail = {})
{
    result.outcome = EBookFailed;
    result.messageId = messageId;
    result.path = std::move(path);
    result.detail = std::move(detail);
    return result;
}

TBookResult RunBook(std::size_t index, const TLibraryBook& book, const TLibrarySettings& library,
                    const TLibraryEvents& events, const std::atomic<bool>* cancel)
{
    TBookResult result;
    result.index = index;
    // Cancelled before its turn, the book keeps the default outcome EBookNotStarted.
    if (cancel != nullptr && *cancel) {
        return result;
    }
    const bool dryRun = library.split.dryRun;
    TSplitRunSettings settings = library.split;
    settings.sourcePaths = book.files;
    settings.destinationDir = BookDestination(library.destinationRoot, book);
    const std::wstring& destination = settings.destinationDir;
    // Only the first source file's tags are read, and only when a flag asks for them.
    if ((library.albumFromSources || library.artistFromSources) && !book.files.empty()) {
        const TSourceTags source = ReadSourceTags(book.files.front());
        if (library.albumFromSources) {
            settings.tagOptions.album = source.album;
        }
        if (library.artistFromSources) {
            settings.tagOptions.artist = source.artist;
        }
    }
    if (library.playlistNamedAfterBook) {
        settings.playlistName = BookName(book);
    }

    // The sources first: a book whose files went away fails before its
    // destination is made.
    TSplitRunSettings sourcesOnly = settings;
    sourcesOnly.dryRun = true;
    const TRunCheck check = CheckSplitRun(sourcesOnly);
    if (check.result != ERunCheckOk) {
        return Failed(std::move(result), check.messageId, check.path);
    }

    const TRunRecord wanted = MakeRunRecord(settings);
    TRunRecord earlier;
    const bool hasRecord = ReadRunRecord(destination, earlier);
    // A matching run whose files have gone falls through and is split again.
    const bool sameRun = hasRecord && IsSameRun(earlier, wanted);
    if (sameRun && RecordedFilesPresent(destination, earlier)) {
        LogInfo(L"Library: {} is split already; skipped", BookLabel(book));
        result.outcome = EBookSkipped;
        result.trackCount = static_cast<int>(earlier.tracks.size());
        result.length = earlier.length;
        return result;
    }
    // The files of the same run are ours to replace; other files only when
    // the user said so.
    if (!sameRun && !library.overwrite) {
        // If a record exists but differs, the refusal is ETextBookChanged on the folder. Without a
        // record, an existing track with the prefix gives ETextTrackExists on that track.
        int refusal = 0;
        std::wstring path;
        if (hasRecord) {
            refusal = ETextBookChanged;
            path = destination;
        } else {
            path = FindExistingTrack(destination, SanitizeTrackPrefix(settings.trackPrefix));
            refusal = path.empty() ? 0 : ETextTrackExists;
        }
        // In a dry run a refusal becomes a notice and planning goes on, so the user sees every
        // book that would be refused.
        if (refusal != 0 && !dryRun) {
            return Failed(std::move(result), refusal, path);
        }
        if (refusal != 0) {
            result.notices.emplace_back(refusal, path);
        }
    }

    std::vector<fs::path> madeFolders;
    if (!dryRun) {
        // Here a record implies the same run or overwrite, so the earlier recorded files may be
        // removed before new ones are written.
        if (hasRecord) {
            RemoveRecordedRun(destination, earlier);
        }
        std::error_code ec;
        // madeFolders lists only folders created now, so cleanup never takes a folder that existed
        // before.
        madeFolders = MakeFolders(PathFromWide(destination), ec);
        if (ec) {
            return Failed(std::move(result), ETextFolderNotMade, destination, FromUtf8(ec.message()));
        }
    }
    if (events.bookStarted) {
        events.bookStarted(index);
    }

    TSplitRunEvents runEvents;
    runEvents.notice = [&result](int id, const std::wstring& path) { result.notices.emplace_back(id, path); };
    if (events.progress) {
        // Each event carries the book's index so the front end can tell concurrent books apart.
        runEvents.progress = [&events, index](int percent) { events.progress(index, percent); };
    }
    if (events.track) {
        runEvents.track = [&events, index](const TTrackReport& track) { events.track(index, track); };
    }
    TSplitRunResult run = PlanSplitRun(settings, std::move(runEvents), cancel);
    // Built even for a failed or cancelled run, because it lists what the cleanup below removes.
    const TRunRecord written = WrittenFiles(wanted, settings, run.tracks);
    result.tracks = std::move(run.tracks);
    result.trackCount = static_cast<int>(result.tracks.size());
    result.length = written.length;

    int failure = 0;
    std::wstring detail;
    // A success with no tracks fails. A cancellation leaves failure at 0 and is handled further
    // down. Only a real success writes the record, and a write error there also fails the book.
    if (run.status == ETaskOk && result.trackCount == 0) {
        failure = ETextNoTrackWritten;
    } else if (run.status != ETaskOk) {
        failure = run.status == ETaskCancelled ? 0 : run.messageId;
        detail = run.detail;
    } else if (!dryRun) {
        const std::string error = WriteRunRecord(destination, written);
        if (!error.empty()) {
            failure = ETextWriteError;
            detail = destination + L": " + FromUtf8(error);
        }
    }
    if (run.status == ETaskOk && failure == 0) {
        LogInfo(L"Library: {} split into {} tracks", BookLabel(book), result.trackCount);
        result.outcome = EBookSplit;
        return result;
    }
    // Whole books only: what this run wrote of a book that did not end goes.
    if (!dryRun) {
        RemoveRecordedRun(destination, written);
        RemoveIfEmpty(madeFolders);
    }
    // A book that did not finish reports no tracks, so only complete books add to the summary.
    result.tracks.clear();
    result.trackCount = 0;
    result.length = 0;
    if (run.status == ETaskCancelled) {
        LogInfo(L"Library: {} cancelled; its tracks were removed", BookLabel(book));
        result.outcome = EBookCancelled;
        return result;
    }
    LogError(L"Library: {} failed", BookLabel(book));
    return Failed(std::move(result), failure, book.folder, detail);
}

}  // namespace

unsigned DefaultLibraryJobs()
{
    // hardware_concurrency may give 0 when unknown, so at least one job runs.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<TBookResult> RunLibrary(const std::vector<TLibraryBook>& books, const TLibrarySettings& settings,
                                    const TLibraryEvents& events, const std::atomic<bool>* cancel)
{
    std::vector<TBookResult> results(books.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each index is taken exactly once, in order, until the counter passes the end, and each
        // job writes only its own slot.
        for (std::size_t i = next++; i < books.size(); i = next++) {
            try {
                // An exception ends only this book; the job goes on with the next index.
                results[i] = RunBook(i, books[i], settings, events, cancel);
            } catch (const std::exception& e) {
                LogError(L"Library: {} failed: {}", BookLabel(books[i]), FromUtf8(e.what()));
                TBookResult failed;
                failed.index = i;
                results[i] = Failed(std::move(failed), ETextUnexpectedError, books[i].folder);
            }
            if (events.bookFinished) {
                events.bookFinished(results[i]);
            }
        }
    };
    // Never more jobs than books. With no books this is 0, and work runs once and finds nothing.
    const std::size_t jobs =
        std::min<std::size_t>(settings.jobs != 0 ? settings.jobs : DefaultLibraryJobs(), books.size());
    if (jobs <= 1) {
        work();
        return results;
    }
    {
        // The jthreads join when the vector leaves this scope, so results is complete before it is
        // returned.
        std::vector<std::jthread> threads;
        for (std::size_t j = 0; j < jobs; ++j) {
            threads.emplace_back(work);
        }
    }
    return results;
}

TLibrarySummary SummarizeLibrary(const std::vector<TBookResult>& results)
{
    TLibrarySummary summary;
    for (const TBookResult& result : results) {
        // Not-started and cancelled books both count as cancelled; only split books add tracks and
        // length.
        switch (static_cast<EBookOutcome>(result.outcome)) {
        case EBookSplit:
            ++summary.split;
            summary.tracks += result.trackCount;
            summary.length += result.length;
            break;
        case EBookSkipped:
            ++summary.skipped;
            break;
        case EBookFailed:
            ++summary.failed;
            summary.failedBooks.push_back(result.index);
            break;
        case EBookCancelled:
        case EBookNotStarted:
            ++summary.cancelled;
            break;
        }
    }
    return summary;
}

std::wstring FormatLibrarySummary(const TLibrarySummary& summary, const std::vector<TLibraryBook>& books,
                                  std::uint64_t elapsed, const std::function<std::wstring(int)>& text)
{
    std::wstring line = loc::FormatText(text(ETextLibrarySummary), summary.split, summary.skipped, summary.failed,
                                        summary.tracks, FormatTrackTime(summary.length), FormatTrackTime(elapsed));
    if (!summary.failedBooks.empty()) {
        std::wstring names;
        for (const std::size_t i : summary.failedBooks) {
            // An index outside books adds an empty name instead of failing.
            names += (names.empty() ? L"" : L", ") + (i < books.size() ? BookLabel(books[i]) : std::wstring());
        }
        line += L"\n" + loc::FormatText(text(ETextBooksFailed), names);
    }
    return line;
}

std::wstring BookLabel(const TLibraryBook& book)
{
    return book.relativePath.empty() ? BookName(book) : book.relativePath;
}
