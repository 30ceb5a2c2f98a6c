/*
 * Runs the --library mode of the headless command: checks the options, finds the books under the
 * source directory, splits them through RunLibrary on a worker thread and prints a line per book
 * and a final summary. The calling thread polls the interrupt guard every 50 ms and turns a signal
 * into the library's stop flag. CBookPrinter gets results from the book threads through the
 * bookFinished event and prints them in book order under a mutex. Exit codes tell usage errors,
 * missing input, an unopened destination, cancellation and failed books apart.
 */
#include "cli/LibraryCommand.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "base/Utf8.h"
#include "cli/InterruptGuard.h"
#include "library/LibraryRun.h"
#include "library/LibraryScan.h"
#include "localization/LocalStrings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = "korvane-split";
constexpr unsigned kMaxJobs = 256;
constexpr int kTextNoBooks = 353;  // "%s holds no MP3 files."

// Looks up message `id`, fills in `path` and returns UTF-8 for the output streams.
std::string Text(const loc::CLocalStrings& strings, int id, const std::wstring& path = {})
{
    return ToUtf8(loc::FormatText(strings.Get(id), path));
}

// Prints the books' lines in the books' order as they end: a book's line
// waits for those of the books before it.
class CBookPrinter {
public:
    // `ended` starts with one empty slot per book; the printer keeps references, so the books,
    // options, strings and streams must outlive it.
    CBookPrinter(const std::vector<TLibraryBook>& books, const TSplitCommandOptions& split,
                 const TSplitRunSettings& settings, const loc::CLocalStrings& strings, std::ostream& out,
                 std::ostream& err)
        : books(books), split(split), settings(settings), strings(strings), out(out), err(err),
          ended(books.size())
    {
    }

    // Called from book threads, so the lock covers both storing and printing. A result is stored
    // at its index, then each finished result from `next` on is printed and released until a gap;
    // e.g. books ending as 2, 0, 1: book 2 waits, 0 prints, then 1 and 2 print together.
    void Add(const TBookResult& result)
    {
        std::lock_guard lock(mutex);
        ended[result.index] = result;
        for (; next < ended.size() && ended[next]; ++next) {
            Print(*ended[next]);
            ended[next].reset();
        }
    }

private:
    void Print(const TBookResult& r)
    {
        const std::string label = ToUtf8(BookLabel(books[r.index]));
        // Failed and cancelled books always go to err, even with quiet; EBookNotStarted prints
        // nothing.
        switch (static_cast<EBookOutcome>(r.outcome)) {
        case EBookSplit:
            if (!split.quiet) {
                fmt::print(out, "{}: {} track{}, {}{}\n", label, r.trackCount, r.trackCount == 1 ? "" : "s",
                           ToUtf8(FormatTrackTime(r.length)), split.dryRun ? " planned" : "");
            }
            break;
        case EBookSkipped:
            if (!split.quiet) {
                fmt::print(out, "{}: skipped, split already ({} track{})\n", label, r.trackCount,
                           r.trackCount == 1 ? "" : "s");
            }
            break;
        case EBookFailed: {
            std::string reason = Text(strings, r.messageId, r.path);
            if (!r.detail.empty()) {
                reason += " " + ToUtf8(r.detail);
            }
            // Two failure messages get a hint that --overwrite lets the run go on.
            if (r.messageId == ETextBookChanged) {
                reason += " Use --overwrite to split it again.";
            } else if (r.messageId == ETextTrackExists) {
                reason += " Use --overwrite to replace the tracks of an earlier run.";
            }
            fmt::print(err, "{}: {}: {}\n", kProgram, label, reason);
            break;
        }
        case EBookCancelled:
            fmt::print(err, "{}: {}: {}\n", kProgram, label, Text(strings, ETextCancelled));
            break;
        case EBookNotStarted:
            break;
        }
        // Warnings follow only a split book and only when not quiet: the stored notices first,
        // then NoPauseWarning's text, if any, from the cut summary under the run's cut policy.
        if (!split.quiet && r.outcome == EBookSplit) {
            for (const auto& [id, path] : r.notices) {
                fmt::print(err, "{}: {}: warning: {}\n", kProgram, label, Text(strings, id, path));
            }
            const TCutSummary cuts = SummarizeCuts(r.tracks, CutPolicyOf(settings));
            const std::string warning = NoPauseWarning(r.tracks, cuts, settings.trackLengthSeconds);
            if (!warning.empty()) {
                fmt::print(err, "{}: {}: warning: {}\n", kProgram, label, warning);
            }
        }
        // Both streams are flushed per book so lines show as books end rather than at exit.
        out.flush();
        err.flush();
    }

    const std::vector<TLibraryBook>& books;
    const TSplitCommandOptions& split;
    const TSplitRunSettings& settings;
    const loc::CLocalStrings& strings;
    std::ostream& out;
    std::ostream& err;
    std::mutex mutex;
    std::vector<std::optional<TBookResult>> ended;
    // Index of the first book whose line has not been printed yet.
    std::size_t next = 0;
};

}  // namespace

void DeclareLibraryOptions(CCommandLine& commandLine, TLibraryCommandOptions& o)
{
    commandLine.AddValue(0, "library", "SRC",
                         "split every folder under SRC that holds MP3 files as one book, into DIR/<its path "
                         "under SRC>",
                         o.library);
    commandLine.AddValue('j', "jobs", "N", "with --library: split N books at once (default: one per core)", o.jobs);
}

int RunLibraryCommand(const TLibraryCommandOptions& o, const TSplitCommandOptions& split,
                      const CCommandLine& commandLine, const loc::CLocalStrings& strings, std::ostream& out,
                      std::ostream& err)
{
    // Prints the message with a --help hint and yields EExitUsage for the caller to return.
    auto usage = [&err](const std::string& message) {
        fmt::print(err, "{}: {}\nTry '{} --help' for more information.\n", kProgram, message, kProgram);
        return static_cast<int>(EExitUsage);
    };
    if (!commandLine.Operands().empty()) {
        return usage("--library takes no FILE operands");
    }
    if (o.library.empty()) {
        return usage("--library needs a directory");
    }
    // A sheet of marks or of tracks belongs to one book.
    for (const char* option : {"cue", "save-cue", "snap"}) {
        // These options are refused outright in library mode, before any file is touched.
        if (commandLine.WasGiven(option)) {
            return usage(fmt::format("--{} works on one book, not with --library", option));
        }
    }
    TLibrarySettings library;
    if (commandLine.WasGiven("jobs")) {
        unsigned jobs = 0;
        const char* end = o.jobs.data() + o.jobs.size();
        // --jobs must be a whole decimal number from 1 to kMaxJobs with nothing after it: "4x"
        // stops from_chars at 'x', and "0", "300" and "-1" fail too. Without --jobs, library.jobs
        // keeps its default.
        const auto [ptr, ec] = std::from_chars(o.jobs.data(), end, jobs);
        if (o.jobs.empty() || ec != std::errc() || ptr != end || jobs < 1 || jobs > kMaxJobs) {
            return usage(fmt::format("invalid value '{}' for --jobs (1 to {})", o.jobs, kMaxJobs));
        }
        library.jobs = jobs;
    }
    const std::string error = MakeSplitOptionSettings(split, commandLine, strings, library.split);
    if (!error.empty()) {
        return usage(error);
    }
    // Album and artist come from each book's sources unless the option was given, even with an
    // empty value.
    library.albumFromSources = !commandLine.WasGiven("album");
    library.artistFromSources = !commandLine.WasGiven("artist");
    library.overwrite = split.overwrite;
    library.destinationRoot = library.split.destinationDir;
    const std::wstring source = WideFromNative(o.library);

    std::error_code ec;
    // Errors from is_directory go into ec and count as no directory.
    if (!fs::is_directory(PathFromWide(source), ec)) {
        fmt::print(err, "{}: {}\n", kProgram, Text(strings, ETextDirectoryNotFound, source));
        return EExitFileNotFound;
    }
    // With an error code, equivalent gives false when a path does not exist, so a destination not
    // made yet passes this check.
    if (fs::equivalent(PathFromWide(source), PathFromWide(library.destinationRoot), ec)) {
        return usage("--output must not be the --library directory itself: its tracks would be new books");
    }
    const std::vector<TLibraryBook> books = FindLibraryBooks(source, library.destinationRoot);
    if (books.empty()) {
        fmt::print(err, "{}: {}\n", kProgram, Text(strings, kTextNoBooks, source));
        return EExitFileNotFound;
    }
    // A dry run neither creates the destination nor checks that it can be opened.
    if (!split.dryRun) {
        fs::create_directories(PathFromWide(library.destinationRoot), ec);
        if (ec || !fs::is_directory(PathFromWide(library.destinationRoot), ec)) {
            fmt::print(err, "{}: {}\n", kProgram, Text(strings, ETextDirectoryNotOpened, library.destinationRoot));
            return EExitDestinationNotOpened;
        }
    }

    CBookPrinter printer(books, split, library.split, strings, out, err);
    TLibraryEvents events;
    events.bookFinished = [&printer](const TBookResult& result) { printer.Add(result); };

    // The books run on their own threads; this one turns a stop signal into
    // the library's cancel flag.
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::vector<TBookResult> results;
    // Held in an optional so it can be reset right after the run, restoring the earlier handlers
    // before the summary is printed.
    std::optional<CInterruptGuard> guard(std::in_place);
    const auto start = std::chrono::steady_clock::now();
    {
        // The jthread joins at the end of this block, after `results` is written, so the summary
        // below reads a finished vector.
        std::jthread worker([&] {
            results = RunLibrary(books, library, events, &stop);
            done = true;
        });
        // Only this loop raises stop; RunLibrary sees it through the pointer it was given, and the
        // loop keeps waiting until the worker sets done.
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (CInterruptGuard::Interrupted()) {
                stop = true;
            }
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    guard.reset();

    const TLibrarySummary summary = SummarizeLibrary(results);
    // Elapsed time in 100 ns units: microseconds times 10, e.g. 2.5 s gives 25,000,000.
    const auto units = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) * 10;
    // The summary is printed even with --quiet when a book failed, and then goes to err.
    if (!split.quiet || summary.failed != 0) {
        const std::string text =
            ToUtf8(FormatLibrarySummary(summary, books, units, [&strings](int id) { return strings.Get(id); }));
        fmt::print(summary.failed != 0 ? err : out, "{}\n", text);
        if (split.dryRun && !split.quiet) {
            fmt::print(out, "Dry run: nothing was written.\n");
        }
    }
    // A stop signal decides the exit code ahead of failed books.
    if (stop) {
        fmt::print(err, "{}: {}\n", kProgram, Text(strings, ETextCancelled));
        return kExitRunBase + static_cast<int>(ETaskCancelled);
    }
    return summary.failed != 0 ? kExitBooksFailed : EExitOk;
}
