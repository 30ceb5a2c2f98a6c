/*
 * Runs a split of one or more source files on a pool worker, with every callback delivered on the
 * owner thread. CheckSplitRun refuses bad input and works out each file's share of the progress
 * bar. CSplitRun::Start then settles the settings, reads cover and chapter marks, builds the
 * detector and starts one CSplitTask for the first file. Each task's handler posts notices through
 * the dispatcher to Handle, which forwards progress and tracks to the events and, on a file's good
 * final status, starts the next file with the track number and chapter title carried on. EndRun
 * writes album ReplayGain, track totals and the playlist, then reports through events.finished.
 * The shared block (mutex, task count, cancel flag, track loudness) and the alive token let worker
 * closures outlive or stop touching the run safely.
 */
#include "engine/SplitRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "Version.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "chapters/ChapterFinder.h"
#include "chapters/HeadingRecognizer.h"
#include "detection/SplitPointDetectorFsm.h"
#include "engine/FoundChapters.h"
#include "engine/Id3TagWriter.h"
#include "engine/NumericalStringCompare.h"
#include "engine/PlayListFile.h"
#include "engine/ReplayGainTags.h"
#include "engine/SplitTask.h"
#include "engine/ThreadPool.h"
#include "engine/WorkQueue.h"
#include "loudness/EvenLoudness.h"
#include "loudness/FileLoudness.h"
#include "loudness/LoudnessMeter.h"
#include "loudness/SideInfoGain.h"

namespace fs = std::filesystem;

namespace {

// The split delay never exceeds 30 seconds, however long the wanted track length.
constexpr std::uint32_t kMaxSplitDelayMs = 30'000;
// The split delay is this share of the wanted track length, in milliseconds (see
// ComputeSplitDelay).
constexpr double kSplitDelayShare = 0.15;
// Characters that SanitizeTrackPrefix turns into spaces in track prefixes and playlist names.
constexpr std::wstring_view kForbiddenInNames = L"*?\\/:\"<>|";
// The even loudness's measure of a file, as the first part of the file's
// share of the run: on windows it costs a few times as much as a split, and
// a good deal less than a chapter search.
constexpr int kMeasurePercent = 60;
// With a chapter search the measure takes only this part of the file's share, leaving the rest to
// the search and the split.
constexpr int kMeasurePercentBeforeSearch = 20;

} // namespace

// Each ETaskStatus value has its own message id; a value outside the enum falls through to the
// unexpected error message.
int MessageIdOfTaskStatus(int status)
{
    switch (static_cast<ETaskStatus>(status)) {
    case ETaskOk:
        return ETextSuccess;
    case ETaskCancelled:
        return ETextCancelled;
    case ETaskReadError:
        return ETextReadError;
    case ETaskWriteError:
        return ETextWriteError;
    case ETaskOpenError:
        return ETextOpenError;
    case ETaskCorruptInput:
        return ETextCorruptInput;
    case ETaskEngineError:
        return ETextEngineError;
    case ETaskUnexpectedError:
        return ETextUnexpectedError;
    case ETaskDecoderError:
        return ETextDecoderError;
    case ETaskSilenceDetectionFailed:
        return ETextSilenceDetectionFailed;
    }
    return ETextUnexpectedError;
}

// Replaces each forbidden character by a space, so the length is unchanged: "Part 1/2: A" becomes
// "Part 1 2  A". Control characters are not touched here; CheckSplitRun refuses a prefix holding
// them.
std::wstring SanitizeTrackPrefix(std::wstring prefix)
{
    for (wchar_t& c : prefix) {
        if (kForbiddenInNames.find(c) != std::wstring_view::npos) {
            c = L' ';
        }
    }
    return prefix;
}

// Picks the playlist's name: the prefix without leading dots, spaces and tabs; if nothing is left,
// the album sanitized and stripped the same way; if that is empty too, "Playlist". For example,
// prefix ". " with album "Book: One" gives "Book  One".
std::wstring PlaylistBaseName(const std::wstring& sanitizedPrefix, const std::wstring& album)
{
    // Strips only the leading run of dots and blanks, so the name never starts with a dot or a
    // blank; a name made only of them becomes empty.
    auto visible = [](std::wstring name) {
        const std::size_t first = name.find_first_not_of(L". \t");
        return first == std::wstring::npos ? std::wstring() : name.substr(first);
    };
    std::wstring name = visible(sanitizedPrefix);
    if (name.empty()) {
        name = visible(SanitizeTrackPrefix(album));
    }
    return name.empty() ? std::wstring(L"Playlist") : name;
}

// Cutting by time (minimum silence 0) gets no delay. Otherwise the delay is 15% of the track
// length in milliseconds, floored and capped: 120 s gives 18,000 ms, 600 s gives 90,000 ms, capped
// to 30,000.
std::uint32_t ComputeSplitDelay(std::uint32_t trackLengthSeconds, std::uint32_t minimumSilenceMs)
{
    if (minimumSilenceMs == 0) {
        return 0;
    }
    const double delay = std::floor(static_cast<double>(trackLengthSeconds) * kSplitDelayShare * 1000.0);
    return delay >= kMaxSplitDelayMs ? kMaxSplitDelayMs : static_cast<std::uint32_t>(delay);
}

// Builds cumulative shares with one more entry than there are files: entry i is where file i
// starts, the last is 1. Sizes {100, 300} give {0, 0.25, 1}. When every file is empty each counts
// as one, so {0, 0} gives {0, 0.5, 1}; no sizes give {0}, left unscaled.
std::vector<double> ComputeFileFractions(const std::vector<std::uint64_t>& sizes)
{
    std::vector<double> fractions(sizes.size() + 1, 0.0);
    double total = 0.0;
    for (const std::uint64_t size : sizes) {
        total += static_cast<double>(size);
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        sum += total > 0.0 ? static_cast<double>(sizes[i]) : 1.0;
        fractions[i + 1] = sum;
    }
    const double scale = total > 0.0 ? total : static_cast<double>(sizes.size());
    if (scale > 0.0) {
        for (double& f : fractions) {
            f /= scale;
        }
    }
    return fractions;
}

// Maps a percent of one file into the run: floor(share * filePercent + before * 100), clamped to
// 0..100. With fractions {0, 0.25, 1}, file 1 at 50% gives 0.75 * 50 + 25 = 62.5, so 62. A file
// index outside the fractions gives 0.
int ComputeRunPercent(const std::vector<double>& fractions, int fileIndex, int filePercent)
{
    if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) + 1 >= fractions.size()) {
        return 0;
    }
    const double before = fractions[static_cast<std::size_t>(fileIndex)];
    const double share = fractions[static_cast<std::size_t>(fileIndex) + 1] - before;
    const double p = std::floor(share * filePercent + before * 100.0);
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

// Takes the text after the last '/'; a backslash counts only when the path holds no '/' at all. A
// path without either is returned whole.
std::wstring FileNameOfPath(const std::wstring& path)
{
    std::size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos) {
        slash = path.find_last_of(L'\\');
    }
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Checks in a fixed order and stops at the first refusal, returning its result, message id and
// path: no sources, a control character in the prefix, a missing destination (skipped on a dry
// run), a source that is missing or not a regular file, a source that cannot be opened or sized,
// and an unreadable destination. Fractions are filled only when every check passes.
TRunCheck CheckSplitRun(const TSplitRunSettings& settings)
{
    TRunCheck check;
    if (settings.sourcePaths.empty()) {
        check.result = ERunNoFiles;
        return check;
    }
    for (const wchar_t c : settings.trackPrefix) {
        // Refuses C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            return TRunCheck{ERunBadPrefix, ETextPrefixControl, {}, {}};
        }
    }
    std::error_code ec;
    const fs::path destination = PathFromWide(settings.destinationDir);
    // A dry run writes nothing, so it needs no destination.
    if (!settings.dryRun && (settings.destinationDir.empty() || !fs::is_directory(destination, ec))) {
        return TRunCheck{ERunDestinationNotFound, ETextDirectoryNotFound, settings.destinationDir, {}};
    }
    for (const std::wstring& source : settings.sourcePaths) {
        const fs::file_status status = fs::status(PathFromWide(source), ec);
        if (!fs::exists(status)) {
            return TRunCheck{ERunFileNotFound, ETextFileNotFound, source, {}};
        }
        // Checked before anything opens it: opening a pipe waits for a
        // writer, and a device may never end.
        if (!fs::is_regular_file(status)) {
            return TRunCheck{ERunFileNotRegular, ETextNotRegularFile, source, {}};
        }
    }
    std::vector<std::uint64_t> sizes;
    for (const std::wstring& source : settings.sourcePaths) {
        const fs::path path = PathFromWide(source);
        // Opened at its end, so tellg gives the file's size in bytes; a failed open or a negative
        // position refuses the source.
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
        if (!file || size < 0) {
            return TRunCheck{ERunFileNotOpened, ETextFileNotOpened, source, {}};
        }
        sizes.push_back(static_cast<std::uint64_t>(size));
    }
    // The destination is listed only to learn whether it can be read; a dry run skips it.
    fs::directory_iterator listing;
    if (!settings.dryRun) {
        listing = fs::directory_iterator(destination, ec);
    }
    if (ec) {
        return TRunCheck{ERunDestinationNotOpened, ETextDirectoryNotOpened, settings.destinationDir, {}};
    }
    check.fractions = ComputeFileFractions(sizes);
    return check;
}

// Returns true at the first entry that is not a directory; an entry whose type cannot be read also
// counts as a file. A directory that cannot be listed, or holds only directories, gives false.
bool DirectoryHoldsFiles(const std::wstring& directory)
{
    std::error_code ec;
    for (fs::directory_iterator it(PathFromWide(directory), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) {
            return true;
        }
    }
    return false;
}

// Compares every pair once, each source against those before it, by equal text or by
// filesystem::equivalent (which only reports true for two existing paths naming one file). Returns
// the later source of the first pair found, or an empty string when all differ.
std::wstring FindRepeatedSource(const std::vector<std::wstring>& sources)
{
    for (std::size_t i = 0; i < sources.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code ec;
            if (sources[i] == sources[j] || fs::equivalent(PathFromWide(sources[i]), PathFromWide(sources[j]), ec)) {
                return sources[i];
            }
        }
    }
    return {};
}

// Looks for tracks named prefix, one space, digits, ".mp3" (just digits and ".mp3" without a
// prefix). With prefix "Book", "Book 002.mp3" counts, while "Book 2a.mp3" and "Book .mp3" do not,
// since the digits must be present and all digits. Returns the directory joined with the first
// name after SortNumerically, or an empty string when none match.
std::wstring FindExistingTrack(const std::wstring& directory, const std::wstring& sanitizedPrefix)
{
    const std::wstring head = sanitizedPrefix.empty() ? std::wstring() : sanitizedPrefix + L" ";
    constexpr std::wstring_view kExtension = L".mp3";
    std::vector<std::wstring> found;
    std::error_code ec;
    for (fs::directory_iterator it(PathFromWide(directory), ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring name = WideFromPath(it->path().filename());
        if (name.size() <= head.size() + kExtension.size() || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
            continue;
        }
        const std::wstring_view digits =
            std::wstring_view(name).substr(head.size(), name.size() - head.size() - kExtension.size());
        if (std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; })) {
            found.push_back(name);
        }
    }
    if (found.empty()) {
        return {};
    }
    SortNumerically(found);
    std::wstring path = directory;
    // Adds a '/' only when missing, so "out/" and "out" both give "out/Book 1.mp3".
    if (!path.empty() && path.back() != L'/') {
        path += L'/';
    }
    return path + found.front();
}

// The prefix is sanitized once here and used for every track and the playlist name.
CSplitRun::CSplitRun(TSplitRunSettings settings, CThreadPool& pool, TDispatcher dispatcher, TSplitRunEvents events)
    : settings(std::move(settings)), pool(pool), dispatcher(std::move(dispatcher)), events(std::move(events))
{
    trackPrefix = SanitizeTrackPrefix(this->settings.trackPrefix);
}

// Marks the run cancelled, stops the running task, then waits until every started task has sent
// its final status; the handler counts a task out only after that, so no worker touches the shared
// block's count after the run's members are gone.
CSplitRun::~CSplitRun()
{
    shared->cancelled = true;
    if (task) {
        task->Cancel();
    }
    std::unique_lock lock(shared->mutex);
    shared->idle.wait(lock, [this] { return shared->tasksInFlight == 0; });
}

// Without a text event the run still logs readable text for the few ids it needs itself; any other
// id comes back as "(id)", e.g. "(42)".
std::wstring CSplitRun::Text(int id) const
{
    if (events.text) {
        return events.text(id);
    }
    switch (id) {
    case ETextProgramName:
        return L"Korvane";
    case ETextFullVersion:
        return KORVANE_VERSION_FULL_W;
    case ETextChapterByPlace:
        return L"Chapter";
    default:
        return fmt::format(L"({})", id);
    }
}

// Chapters-only means splitting at chapters without splitting long ones; pauses are sought only
// when a minimum silence is set and the run is not chapters-only.
TCutPolicy CutPolicyOf(const TSplitRunSettings& settings)
{
    TCutPolicy policy;
    policy.trackLengthSeconds = settings.trackLengthSeconds;
    policy.chaptersOnly = settings.splitAtChapters && !settings.splitLongChapters;
    policy.pausesSought = settings.minimumSilenceMs != 0 && !policy.chaptersOnly;
    return policy;
}

// A run starts once: a second call returns ERunNoFiles with message 0 and changes nothing. A
// refused check leaves the run unstarted.
TRunCheck CSplitRun::Start()
{
    if (started) {
        return TRunCheck{ERunNoFiles, 0, {}, {}};
    }
    TRunCheck check = CheckSplitRun(settings);
    if (check.result != ERunCheckOk) {
        return check;
    }
    started = true;
    fractions = check.fractions;

    // Finding chapters implies cutting at them.
    if (settings.findChapters) {
        settings.splitAtChapters = true;
    }
    ReadSourceTagsOfRun();
    chunks.Clear();
    if (settings.splitAtChapters && !settings.splitLongChapters) {
        // Only the marks cut: a detector that cuts by time at a length no
        // book reaches.
        settings.minimumSilenceMs = 0;
        // 0xFFFFFFFF / 1000 is 4,294,967 s, the longest length whose milliseconds still fit in 32
        // bits.
        settings.trackLengthSeconds = 0xFFFFFFFFu / 1000;
    }
    TDetectorSettings detectorSettings;
    detectorSettings.noiseLevelIndex = settings.noiseLevelIndex;
    detectorSettings.splitPosition = settings.splitPosition;
    detectorSettings.minimumSilenceMs = settings.minimumSilenceMs;
    detectorSettings.trackLengthSeconds = settings.trackLengthSeconds;
    detectorSettings.bestPauseWindowSeconds = settings.bestPauseWindowSeconds;
    detector = CreateDetector(detectorSettings).fsm;
    // Taken after the chapters-only change, so a chapters-only run gets no delay (its minimum
    // silence is 0).
    splitDelay = ComputeSplitDelay(settings.trackLengthSeconds, settings.minimumSilenceMs);
    LogInfo(L"Start split with {} {}", Text(ETextProgramName), Text(ETextFullVersion));

    runDestination = settings.destinationDir;
    // Trailing slashes are cut to one: "out//" gives "out/", "/" stays "/", and an empty
    // destination (possible only on a dry run) becomes "/".
    while (runDestination.size() > 1 && runDestination.back() == L'/') {
        runDestination.pop_back();
    }
    if (runDestination.empty() || runDestination.back() != L'/') {
        runDestination += L'/';
    }
    // The playlist exists only when files are really written.
    if (settings.createPlaylist && !settings.dryRun) {
        // The desktop program names it like the book's folder.
        playlist = std::make_unique<CPlayListFile>(
            runDestination, settings.playlistName.empty() ? PlaylistBaseName(trackPrefix, settings.tagOptions.album)
                                                          : SanitizeTrackPrefix(settings.playlistName));
        playlist->SetProtectedPaths(settings.sourcePaths);
    }
    running = true;
    // The first file starts with track number 1; if the task cannot start, the run ends at once
    // and events.finished is called within Start.
    if (!StartFile(1, 0)) {
        EndRun(ETaskUnexpectedError, 0, 1);
    }
    return check;
}

// Fills the cover from the first source and, when marks are read, one chapter list per source;
// then decides between given marks, read marks and a chapter search.
void CSplitRun::ReadSourceTagsOfRun()
{
    TId3TagOptions& tags = settings.tagOptions;
    // A cover is copied only when ID3 tags of version 1 or 2 are written.
    const bool wantCover = tags.copyCover && tags.createTags && (tags.version == 1 || tags.version == 2);
    // Marks given with the settings replace the sources' own.
    const bool readMarks = settings.splitAtChapters && (settings.findChapters || !settings.chapterMarks);
    for (std::size_t i = 0; i < settings.sourcePaths.size(); ++i) {
        // Without marks to read, only the first source is read, and only for its cover; with
        // neither, no source is read.
        if (!readMarks && (i > 0 || !wantCover)) {
            break;
        }
        const std::wstring& path = settings.sourcePaths[i];
        // Tags already read for the first source by the caller are reused instead of read again.
        TSourceTags source =
            i == 0 && settings.firstSourceTags ? *settings.firstSourceTags : ReadSourceTags(path);
        if (i == 0 && wantCover) {
            tags.cover = source.cover;
            if (source.refusedCoverBytes != 0 && events.notice) {
                events.notice(ETextCoverTooLarge, path);
            }
        }
        if (!readMarks) {
            continue;
        }
        if (settings.findChapters) {
            chapters.emplace_back();  // found by the task, on the worker
            continue;
        }
        if (!source.chapterProblems.empty() && events.notice) {
            events.notice(ETextChaptersLeftOut, source.cueSheetPath.empty() ? path : source.cueSheetPath);
        }
        chapters.push_back(std::move(source.chapters));
    }
    // A book without marks of its own has its chapters found, when asked.
    if (!settings.findChapters && settings.findChaptersWithoutMarks && settings.splitAtChapters &&
        !settings.chapterMarks &&
        std::all_of(chapters.begin(), chapters.end(), [](const auto& c) { return c.empty(); })) {
        LogInfo(L"No chapter marks in the sources; the chapters are found in the speech");
        settings.findChapters = true;
        // One empty entry per source, so every file gets a chapter finder in StartFile.
        chapters.assign(settings.sourcePaths.size(), {});
    }
    if (settings.findChapters) {
        if (settings.recognizeHeadings && !CHeadingRecognizer::IsModelInstalled() && events.notice &&
            !settings.sourcePaths.empty()) {
            LogWarn(L"No English speech model; chapters are found from the pauses alone");
            events.notice(ETextNoSpeechModel, settings.sourcePaths.front());
        }
    } else if (settings.splitAtChapters && settings.chapterMarks) {
        // Marks handed over with the settings replace whatever the sources held.
        chapters = *settings.chapterMarks;
    } else if (settings.splitAtChapters) {
        const bool none = std::all_of(chapters.begin(), chapters.end(), [](const auto& c) { return c.empty(); });
        if (none) {
            LogWarn(L"No chapter marks in the sources; only the other options cut");
            if (events.notice && !settings.sourcePaths.empty()) {
                events.notice(ETextNoChapters, settings.sourcePaths.front());
            }
        }
    }
}

// Only asks: the run ends when the worker's final status reaches Handle. The flag also keeps a
// next file from starting if the running one finishes well first.
void CSplitRun::Cancel()
{
    cancelRequested = true;
    shared->cancelled = true;
    if (task) {
        task->Cancel();
    }
}

bool CSplitRun::StartFile(int firstTrackNumber, int fileIndex)
{
    const auto index = static_cast<std::size_t>(fileIndex);
    const std::wstring& source = settings.sourcePaths[index];
    const bool last = index + 1 == settings.sourcePaths.size();
    // A file closes its last track at its end unless files are merged and more follow, in which
    // case the track runs on into the next file.
    const bool finishAtEnd = !settings.mergeBeforeSplit || last;
    LogInfo(L"Destination directory is {}", runDestination);

    // The worker's side: copy the record, hand it to the owner thread, and
    // after a final status count the task out. It touches only what it holds.
    std::weak_ptr<int> token = alive;
    std::shared_ptr<TShared> state = shared;
    TDispatcher dispatch = dispatcher;
    auto handler = [this, token, state, dispatch](TProgressInfo info) {
        TNotice notice{info.type, info.fileIndex, info.percent,
                       info.fileName != nullptr ? std::wstring(info.fileName) : std::wstring(),
                       info.trackNumber, info.status, info.track != nullptr ? *info.track : TTrackReport{}, {}};
        // The track's file index is set from the notice, whatever the task's track report held.
        notice.track.fileIndex = info.fileIndex;
        if (info.detail != nullptr) {
            notice.detail = info.detail;
        }
        dispatch([this, token, notice] {
            if (!token.expired()) {
                Handle(notice);
            }
        });
        // The final status is counted out only after its notice is posted, so the destructor's
        // wait also covers the post.
        if (info.type == EInfoStatus) {
            {
                std::lock_guard lock(state->mutex);
                --state->tasksInFlight;
            }
            state->idle.notify_all();
        }
    };

    // The detector and chunks are the run's own, handed to each file's task in turn; the task is
    // told whether to finish at its end and which number its first track gets.
    auto next = std::make_shared<CSplitTask>(
        detector, chunks, finishAtEnd, fileIndex, source.c_str(), runDestination.c_str(), trackPrefix.c_str(),
        firstTrackNumber, settings.insertSilence ? static_cast<int>(kInsertedSilenceMs) : 0, settings.tagOptions,
        std::move(handler), splitDelay);
    next->SetProtectedPaths(settings.sourcePaths);
    if (index < chapters.size()) {
        // The title of the track that runs on into this file: that of the
        // last mark the audio of the files merged before it reached; a mark
        // past the end of its file starts no track and names none.
        const bool continuing = settings.mergeBeforeSplit && index > 0;
        if (settings.findChapters) {
            // The files of a run are one book, merged or split each on its
            // own: a file that starts inside a chapter carries it on (its
            // first track takes the chapter's title, a first sentence at its
            // start is no heading), and numbers by place count on.
            const bool followsFile = index > 0;
            TChapterSearchOptions options;
            options.recognizeHeadings = settings.recognizeHeadings;
            options.fullAnalysis = settings.fullAnalysis;
            const std::wstring placeTitle = Text(ETextChapterByPlace);
            options.placeTitle = placeTitle;
            // The first file, or a file that follows none, gets a fresh carry; later files share
            // the previous one, so chapters and their numbering go on across files.
            if (!foundCarry || !followsFile) {
                foundCarry = std::make_shared<TFoundChapterCarry>();
            }
            // The finders run one after the other on the pool's one worker:
            // each reads what the one before left in the carry.
            next->SetChapterFinder(
                [source, options, placeTitle, followsFile, carry = foundCarry](
                    const std::atomic<bool>& cancel, const std::function<void(int)>& progress) {
                    TChapterSearchOptions o = options;
                    o.cancel = &cancel;
                    o.progress = progress;
                    return MarksOfFoundChapters(FindChapters(source, o), followsFile, placeTitle, *carry);
                },
                followsFile ? runningChapterTitle : L"", followsFile ? runningChapterFoundBy : L"");
        } else {
            next->SetChapters(chapters[index], continuing ? runningChapterTitle : L"");
        }
    }
    next->SetReservoirCarry(reservoir);
    next->SetPartialTrack(partialTrack);
    if (settings.decoderFactory) {
        next->SetDecoderFactory(settings.decoderFactory);
    }
    next->SetDryRun(settings.dryRun);
    // The worker is idle between files: the time line holds everything the
    // files before this one gave.
    fileStarts.push_back(timeline->bufferStart + timeline->buffered);
    next->SetTrackTimeline(timeline);
    next->SetFrameObserver(settings.frameObserver);
    next->SetFullAnalysis(settings.fullAnalysis);
    next->SetSparseLevels(settings.sparseLevels);
    SetUpGain(*next, fileIndex);
    if (settings.replayGain && !settings.dryRun) {
        SetUpReplayGain(*next);
    }
    // The count is raised before Start, so a final status sent at once still has a task to count
    // out; a failed start takes it back and lets the caller end the run.
    task = next;
    {
        std::lock_guard lock(shared->mutex);
        ++shared->tasksInFlight;
    }
    if (!task->Start(pool)) {
        std::lock_guard lock(shared->mutex);
        --shared->tasksInFlight;
        return false;
    }
    if (events.fileStarted) {
        // Reported at 0% of the file's share, e.g. with fractions {0, 0.25, 1} file 1 starts the
        // bar at 25.
        events.fileStarted(fileIndex, FileNameOfPath(source), ComputeRunPercent(fractions, fileIndex, 0));
    }
    return true;
}

// Sets up this file's gain: a fixed gain from gainDb, or with even loudness a measure on the pool
// that chooses the steps. A frame transform applies the steps to each frame, and a wrapped frame
// observer reports levels as they will sound.
void CSplitRun::SetUpGain(CSplitTask& next, int fileIndex)
{
    const int fixedSteps = GainStepsOfDecibels(settings.gainDb);
    if (!settings.evenLoudness && fixedSteps == 0) {
        return;  // a plain split: no transform, no extra work per frame
    }
    // The gain of this file: written by the measure (on the worker, before
    // the split), read by the transform and the observer (on the worker).
    struct TFileGain {
        int steps = 0;
        bool refusedNoticed = false;
    };
    auto gain = std::make_shared<TFileGain>();
    // With even loudness the steps stay 0 until the measure sets them.
    gain->steps = settings.evenLoudness ? 0 : fixedSteps;
    const std::wstring source = settings.sourcePaths[static_cast<std::size_t>(fileIndex)];
    std::weak_ptr<int> token = alive;
    TDispatcher dispatch = dispatcher;

    if (settings.evenLoudness) {
        std::shared_ptr<TShared> state = shared;
        // The measure's part of the file's share of the run.
        const int measureShare = settings.findChapters ? kMeasurePercentBeforeSearch : kMeasurePercent;
        std::optional<TKnownLoudness> known;
        // A loudness measured before for this path may spare the measure.
        if (const auto found = settings.knownLoudness.find(source); found != settings.knownLoudness.end()) {
            known = found->second;
        }
        pool.Schedule([this, gain, source, fileIndex, token, dispatch, state, measureShare, known] {
            const std::wstring name = FileNameOfPath(source);
            // Maps the measure's share (0 to 1) into the file's percent: half measured with a 60%
            // share gives 30.
            const TMeasureProgress progress = [this, token, dispatch, fileIndex, name, measureShare](double share) {
                const int filePercent = static_cast<int>(share * measureShare);
                dispatch([this, token, fileIndex, name, filePercent] {
                    // Progress that arrives after the run ended is dropped.
                    if (token.expired() || !running) {
                        return;
                    }
                    const int runPercent = ComputeRunPercent(fractions, fileIndex, filePercent);
                    if (events.measuringLoudness) {
                        events.measuringLoudness(fileIndex, name, runPercent);
                    }
                    if (events.progress) {
                        events.progress(runPercent);
                    }
                });
            };
            TFileStamp stamp;
            // Reused only for a good earlier measure whose file stamp still matches the file on
            // disk.
            const bool reuse = known && known->loudness.result == EMeasureOk && ReadFileStamp(source, stamp) &&
                               stamp == known->stamp;
            if (reuse) {
                LogInfo(L"Even loudness: {} was measured before and has not changed since", source);
            }
            const TFileLoudness measured =
                reuse ? known->loudness
                      : MeasureFileLoudness(source, &state->cancelled, false, &kLongFileSampling, &progress);
            TSourceLoudness found;
            found.measured = measured.result == EMeasureOk;
            if (found.measured) {
                const TEvenGain even = ChooseEvenGain(measured.integratedLufs, measured.peakBound);
                found.lufs = measured.integratedLufs;
                found.peak = measured.peak;
                found.gainSteps = even.steps;
                found.heldBack = even.heldBack;
                gain->steps = even.steps;
                LogInfo(L"Even loudness: {} has {:.1f} LUFS, peak {:.3f}: {:+} steps ({:+.1f} dB){}", source,
                        found.lufs, found.peak, even.steps, even.steps * kGainStepDb,
                        even.heldBack ? L", held back to avoid clipping" : L"");
            } else if (measured.result != EMeasureCancelled) {
                LogWarn(L"Even loudness: {} could not be measured; its frames keep their gain", source);
            }
            // A cancelled measure reports nothing; a failed one still reports, with measured false
            // and 0 steps.
            if (measured.result == EMeasureCancelled) {
                return;
            }
            dispatch([this, token, fileIndex, found, source] {
                if (token.expired()) {
                    return;
                }
                if (events.loudness) {
                    events.loudness(fileIndex, found);
                }
                if (found.heldBack && events.notice) {
                    events.notice(ETextGainHeldBack, source);
                }
            });
        });
    }

    next.SetFrameTransform([this, gain, source, token, dispatch](std::uint8_t* frame, std::uint32_t size) {
        // With 0 steps frames pass unchanged; that covers both a file not measured yet and one
        // that could not be measured.
        if (gain->steps == 0) {
            return;
        }
        const int result = ApplyGainSteps(std::span<std::uint8_t>(frame, size), gain->steps);
        // Frames of other layers are copied unchanged; the notice is posted once per file.
        if (result == EGainNotLayer3 && !gain->refusedNoticed) {
            gain->refusedNoticed = true;
            LogWarn(L"Gain: {} holds frames other than Layer III; they are copied unchanged", source);
            dispatch([this, token, source] {
                if (!token.expired() && events.notice) {
                    events.notice(ETextGainNotLayer3, source);
                }
            });
        }
    });
    if (settings.frameObserver) {
        // The levels as the tracks will sound: the gain scales the samples
        // by 2^(steps/4), their mean square by 2^(steps/2); the threshold
        // moves with them, so the cuts stay where the detector put them.
        next.SetFrameObserver([observer = settings.frameObserver, gain](const TFrameLevel& frame) {
            if (gain->steps == 0) {
                observer(frame);
                return;
            }
            TFrameLevel scaled = frame;
            // For example, 4 steps double the samples and multiply their mean square by 4.
            scaled.level = LevelAfterGain(frame.level, gain->steps);
            scaled.threshold = LevelAfterGain(frame.threshold, gain->steps);
            scaled.gainSteps = gain->steps;
            observer(scaled);
        });
    }
}

// With even loudness the measure takes the first part of the file's share and the rest is scaled
// after it: with 60, percent 50 becomes 60 + 50 * 40 / 100 = 80.
int CSplitRun::PercentAfterMeasure(int percent) const
{
    if (!settings.evenLoudness) {
        return percent;
    }
    const int measured = settings.findChapters ? kMeasurePercentBeforeSearch : kMeasurePercent;
    return measured + percent * (100 - measured) / 100;
}

// Each written track is measured, tagged with its own ReplayGain, and its peak and block powers
// are kept by path for the album.
void CSplitRun::SetUpReplayGain(CSplitTask& next)
{
    std::shared_ptr<TShared> state = shared;
    next.SetTrackFinisher([state](int fd, const std::wstring& path) {
        // The track's blocks count towards the album's loudness. A long
        // track is measured on windows, as a long source is; its peak is
        // then the bound (a player that keeps the peak below full scale
        // must not be told less than the track holds).
        const TFileLoudness measured =
            MeasureDescriptorLoudness(fd, path, &state->cancelled, true, &kLongFileSampling);
        TShared::TTrackLoudness found;
        if (measured.result == EMeasureOk) {
            found.tagged = InsertTagFrames(fd, RenderReplayGainFrames(EReplayGainTrack,
                                                                      ReplayGainDb(measured.integratedLufs),
                                                                      measured.peakBound));
            found.peak = measured.peakBound;
            found.blocks = measured.blockPowers;
        }
        std::lock_guard lock(state->mutex);
        state->trackLoudness[path] = std::move(found);
    });
}

// Takes the measures out under the lock, gathers the blocks of every tagged track in track order
// for one gated album loudness and the highest peak, then inserts the album frames in each track.
// Returns the paths of tracks not measured, not tagged, or not patched.
std::vector<std::wstring> CSplitRun::TagReplayGainAlbum()
{
    std::map<std::wstring, TShared::TTrackLoudness> measured;
    {
        std::lock_guard lock(shared->mutex);
        measured.swap(shared->trackLoudness);
    }
    std::vector<double> album;
    double albumPeak = 0;
    for (const TTrackReport& track : tracks) {
        const auto found = measured.find(track.path);
        if (found != measured.end() && found->second.tagged) {
            album.insert(album.end(), found->second.blocks.begin(), found->second.blocks.end());
            albumPeak = std::max(albumPeak, found->second.peak);
        }
    }
    const double albumLufs = CLoudnessMeter::GatedLoudness(album);
    const std::string frames = RenderReplayGainFrames(EReplayGainAlbum, ReplayGainDb(albumLufs), albumPeak);
    std::vector<std::wstring> failed;
    for (TTrackReport& track : tracks) {
        const auto found = measured.find(track.path);
        // The name must still stand for the track written; its identity
        // then follows the write, for the total patch after it.
        if (found == measured.end() || !found->second.tagged || !InsertTagFramesAt(track.path, frames, track.file)) {
            failed.push_back(track.path);
        }
    }
    LogInfo(L"ReplayGain: album {:.1f} LUFS, peak {:.3f}, {} tracks tagged", albumLufs, albumPeak,
            tracks.size() - failed.size());
    return failed;
}

void CSplitRun::Handle(const TNotice& notice)
{
    // Notices posted before the run ended but handled after it are ignored.
    if (!running) {
        return;
    }
    switch (notice.type) {
    // The task's percent first goes through the search's share (with a chapter search), then the
    // measure's share, then the file's fraction of the run.
    case EInfoProgress:
        if (events.progress) {
            events.progress(ComputeRunPercent(fractions, notice.fileIndex,
                                              PercentAfterMeasure(settings.findChapters
                                                                      ? SplitPercentAfterSearch(notice.percent)
                                                                      : notice.percent)));
        }
        return;
    case EInfoFindingChapters: {
        // The search is the first part of the file's share of the run.
        const int runPercent =
            ComputeRunPercent(fractions, notice.fileIndex, PercentAfterMeasure(SearchPercentOfFile(notice.percent)));
        if (events.findingChapters) {
            events.findingChapters(notice.fileIndex, runPercent);
        }
        if (events.progress) {
            events.progress(runPercent);
        }
        return;
    }
    // The search is over: the split starts at its own 0%.
    case EInfoChaptersFound: {
        const int runPercent = ComputeRunPercent(fractions, notice.fileIndex,
                                                 PercentAfterMeasure(SplitPercentAfterSearch(0)));
        if (events.chaptersFound) {
            events.chaptersFound(notice.fileIndex, runPercent);
        }
        if (events.progress) {
            events.progress(runPercent);
        }
        return;
    }
    // Every track is kept for the album tags, the totals and the result; a dry run only logs it,
    // without the playlist or trackWritten.
    case EInfoFileWritten: {
        const std::wstring name = FileNameOfPath(notice.fileName);
        ++tracksWritten;
        tracks.push_back(notice.track);
        if (settings.dryRun) {
            LogInfo(L"Planned \"{}\"", notice.fileName);
        } else {
            LogInfo(L"Wrote \"{}\"", notice.fileName);
            if (playlist) {
                playlist->Add(name);
            }
            if (events.trackWritten) {
                events.trackWritten(notice.fileName, name);
            }
        }
        if (events.track) {
            events.track(notice.track);
        }
        return;
    }
    case EInfoStatus:
        break;
    default:
        return;
    }

    const auto nextIndex = static_cast<std::size_t>(notice.fileIndex) + 1;
    // A good file with more to come starts the next one; its notice's track number is the number
    // the next file's first track takes.
    if (notice.status == ETaskOk && nextIndex < settings.sourcePaths.size()) {
        if (task) {
            // The worker has handed its final status over and no longer
            // touches the task.
            runningChapterTitle = task->ChapterTitleAtEnd();
            runningChapterFoundBy = task->ChapterFoundByAtEnd();
        }
        if (cancelRequested) {
            EndRun(ETaskCancelled, notice.fileIndex, notice.trackNumber);
        } else if (!StartFile(notice.trackNumber, static_cast<int>(nextIndex))) {
            EndRun(ETaskUnexpectedError, static_cast<int>(nextIndex), notice.trackNumber);
        }
        return;
    }
    // A failure, a cancel, or the last file's status ends the run with the worker's detail.
    endDetail = notice.detail;
    EndRun(notice.status, notice.fileIndex, notice.trackNumber);
}

void CSplitRun::EndRun(int status, int fileIndex, int nextTrackNumber)
{
    // The task that sent the final status is released here, on the owner
    // thread; the worker has handed the notice over and touches it no more.
    task.reset();
    running = false;
    // A file the run was to write and could not (the playlist, a track's
    // total) fails a run that went well: the path and the reason. Each
    // failure is logged; the first one is told.
    std::wstring fileFailure;
    // Album ReplayGain is written only after a run that went well and wrote files.
    if (status == ETaskOk && settings.replayGain && !settings.dryRun) {
        for (const std::wstring& path : TagReplayGainAlbum()) {
            if (events.notice) {
                events.notice(ETextReplayGainFailed, path);
            }
        }
    }
    const TId3TagOptions& tags = settings.tagOptions;
    // Track totals are patched only on a good real run with ID3 tags of version 1 or 2, using the
    // final track count.
    if (status == ETaskOk && !settings.dryRun && tags.numberOfTotal && tags.createTags &&
        (tags.version == 1 || tags.version == 2)) {
        for (const TTrackReport& track : tracks) {
            std::wstring reason;
            if (!PatchTrackTotal(track.path, static_cast<unsigned>(tracks.size()), track.file, &reason) &&
                fileFailure.empty()) {
                fileFailure = track.path + L": " + reason;
            }
        }
    }
    // A playlist is written whatever the status, so tracks written before a failure or cancel are
    // still listed.
    if (playlist) {
        if (!playlist->Write() && fileFailure.empty()) {
            fileFailure = playlist->GetFailure();
        }
        playlist.reset();
    }
    // A file failure turns a good run into a write error; a run already failed keeps its own
    // status and detail.
    if (status == ETaskOk && !fileFailure.empty()) {
        status = ETaskWriteError;
        endDetail = fileFailure;
    }

    switch (status) {
    case ETaskOk:
        LogInfo(L"Splitting succesfully finished");
        break;
    case ETaskCancelled:
        LogInfo(L"Splitting cancelled by user");
        break;
    default:
        if (events.text) {
            LogError(events.text(MessageIdOfTaskStatus(status)));
        } else {
            LogError(L"Split run ended with status {}", status);
        }
        break;
    }
    TSplitRunResult result{status, MessageIdOfTaskStatus(status), fileIndex, tracksWritten, nextTrackNumber,
                           std::move(tracks), std::move(fileStarts), {}};
    result.detail = status == ETaskOk ? std::wstring() : endDetail;
    // The status stays ok, but the message tells that nothing was written.
    if (status == ETaskOk && tracksWritten == 0) {
        // Every file was empty or held no frame: no success to report.
        LogWarn(L"No track was written");
        result.messageId = ETextNoTrackWritten;
    }
    // The lists were moved into the result; clearing leaves them empty for certain.
    tracks.clear();
    fileStarts.clear();
    if (events.finished) {
        // Copied: the receiver may destroy the run inside the call.
        const auto finished = events.finished;
        finished(result);
    }
}

// Runs a split to its end on the calling thread: a one-thread pool does the work, and the queue
// runs every dispatched notice here, so events.finished fills the result. The caller's finished
// event still runs after.
TSplitRunResult PlanSplitRun(TSplitRunSettings settings, TSplitRunEvents events, const std::atomic<bool>* cancel)
{
    std::optional<TSplitRunResult> result;
    const auto finished = events.finished;
    events.finished = [&result, finished](const TSplitRunResult& r) {
        result = r;
        if (finished) {
            finished(r);
        }
    };
    // Destroyed in reverse: the run (which waits for the worker), the
    // queue, the pool.
    CThreadPool pool(1);
    CWorkQueue queue;
    CSplitRun run(std::move(settings), pool, [&queue](std::function<void()> work) { queue.Post(std::move(work)); },
                  std::move(events));
    const TRunCheck check = run.Start();
    // A refused check ends it with ETaskOpenError and the check's message; nothing was started.
    if (check.result != ERunCheckOk) {
        TSplitRunResult failed;
        failed.status = ETaskOpenError;
        failed.messageId = check.messageId;
        return failed;
    }
    bool cancelSent = false;
    // A run that failed inside Start has its result already, so the loop is skipped.
    while (!result) {
        // Runs posted work, waiting up to 100 ms, so the cancel flag is checked at least that
        // often.
        queue.RunOne(std::chrono::milliseconds(100));
        // The flag is passed on once.
        if (cancel != nullptr && *cancel && !cancelSent) {
            cancelSent = true;
            run.Cancel();
        }
    }
    return *result;
}
