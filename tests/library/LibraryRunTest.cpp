/*
 * Tests the library run on books built from MP3 fixtures in a temporary folder. Each test lays out
 * books under lib with Book, finds them with FindLibraryBooks and passes them to RunLibrary with
 * the settings from SetUp. It then checks the result for each book, the events fired and the files
 * left under out. The cases cover a failing book among good ones, second runs that skip, redo or
 * refuse a book, cancelling, dry runs, and whether a thousand books leave descriptors or threads
 * behind. Tracks are cut by time at five seconds, so each track count follows from the fixtures'
 * lengths alone.
 */
#include "library/LibraryRun.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/ProgressInfo.h"
#include "engine/TestSupport.h"
#include "library/RunRecord.h"
#include "localization/LocalStrings.h"

namespace fs = std::filesystem;

namespace {

// Folder of the MP3 fixtures that Book and the thousand-book test copy from.
const fs::path kData = KORVANE_TEST_DATA_DIR;

// Entries of a /proc/self folder: open descriptors, threads.
std::size_t CountEntries(const char* folder)
{
    std::size_t n = 0;
    // Each entry counts once. Comparing a count taken before a run with one taken after shows any
    // descriptor or thread left behind.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

// Writes size pseudo-random bytes. Books use this as a part that the run must report as corrupt
// input.
void Junk(const fs::path& path, std::size_t size)
{
    // The fixed seed gives the same bytes on every run, so whether a junk book fails never varies
    // between runs.
    std::mt19937 random(7);
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < size; ++i) {
        out.put(static_cast<char>(random()));
    }
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    // A missing folder gives an empty list instead of throwing, so a test can check that nothing
    // was written.
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Sorting removes any dependence on the iterator's order. By byte value ".korvane-run" sorts
    // before "Track ...", which the front() and back() checks rely on.
    std::sort(names.begin(), names.end());
    return names;
}

class LibraryRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        // Output goes under out in the temporary folder, with one folder per book that mirrors its
        // path under lib, as the out/A and out/C/D checks show.
        settings.destinationRoot = WideFromPath(dir.Path() / "out");
        settings.split.trackLengthSeconds = 5;
        settings.split.minimumSilenceMs = 0;  // cut by time: the test is about books, not pauses
        settings.split.tagOptions.createTags = true;
        // Two jobs may run books side by side, which is why the first test guards its vector with
        // a mutex.
        settings.jobs = 2;
    }

    // Each fixture becomes Part 1.mp3, Part 2.mp3 and so on in lib/folder. The name "junk" writes
    // 20,000 random bytes instead of copying a file. A folder such as C/D is created nested.
    void Book(const std::string& folder, std::initializer_list<const char*> fixtures)
    {
        int part = 1;
        for (const char* fixture : fixtures) {
            const fs::path path = dir.Path() / "lib" / folder / ("Part " + std::to_string(part++) + ".mp3");
            fs::create_directories(path.parent_path());
            if (std::string(fixture) == "junk") {
                Junk(path, 20'000);
            } else {
                fs::copy_file(kData / fixture, path);
            }
        }
    }

    // The order the scan returns sets the book indices used in events and results, for example 1
    // for B.
    std::vector<TLibraryBook> Books() { return FindLibraryBooks(WideFromPath(dir.Path() / "lib")); }

    CTempDir dir;
    TLibrarySettings settings;
};

}  // namespace

TEST_F(LibraryRunTest, FailedBookLeavesNothingAndTheOthersGoOn)
{
    Book("A", {"speech1.mp3"});
    // Its first part is split into tracks before the second turns out junk.
    Book("B", {"speech1.mp3", "junk"});
    // Two 60 s parts make 120 s, which gives 24 tracks of 5 s each.
    Book("C/D", {"speech2.mp3", "speech3.mp3"});
    const auto books = Books();
    ASSERT_EQ(books.size(), 3u);

    std::mutex mutex;
    std::vector<std::size_t> tracksOfB;
    TLibraryEvents events;
    // Only B's reports (index 1) are kept. They prove B wrote tracks before failing, so its
    // cleanup is really exercised.
    events.track = [&](std::size_t book, const TTrackReport&) {
        std::lock_guard lock(mutex);
        if (book == 1) {
            tracksOfB.push_back(book);
        }
    };
    const auto results = RunLibrary(books, settings, events);
    EXPECT_FALSE(tracksOfB.empty()) << "B failed before it wrote a track: the test shows nothing";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].outcome, EBookSplit);
    EXPECT_EQ(results[1].outcome, EBookFailed);
    // The failure carries the corrupt-input message, and its path is B's folder.
    EXPECT_EQ(results[1].messageId, MessageIdOfTaskStatus(ETaskCorruptInput));
    EXPECT_EQ(results[1].path, books[1].folder);
    EXPECT_EQ(results[2].outcome, EBookSplit);
    EXPECT_EQ(results[2].trackCount, 24);  // 2 x 60 s in 5 s tracks

    const fs::path out = dir.Path() / "out";
    EXPECT_FALSE(fs::exists(out / "B")) << "the failed book's folder stayed";
    const auto names = Names(out / "C/D");
    // 24 tracks plus the run record, .korvane-run.
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), ".korvane-run");
    EXPECT_EQ(names.back(), "Track 024.mp3");

    const TLibrarySummary summary = SummarizeLibrary(results);
    EXPECT_EQ(summary.split, 2);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.failedBooks, std::vector<std::size_t>{1});
    // A's 12 tracks plus C/D's 24. B's tracks do not count.
    EXPECT_EQ(summary.tracks, 36);
    const loc::CLocalStrings strings("en");
    // The elapsed value is 36,000,000,000 * 3 / 2 = 54,000,000,000 units of 100 ns, that is 5400
    // s, shown as 1:30:00. The audio total of 3:00 is A's 60 s plus C/D's 120 s.
    EXPECT_EQ(FormatLibrarySummary(summary, books, 36'000'000'000ull * 3 / 2,
                                   [&strings](int id) { return strings.Get(id); }),
              L"Books split: 2, skipped: 0, failed: 1. Tracks written: 36, audio: 3:00, time taken: 1:30:00.\n"
              L"Failed: B");
}

TEST_F(LibraryRunTest, SecondRunSkipsAndChangedBookNeedsOverwrite)
{
    Book("A", {"speech1.mp3"});
    Book("B", {"speech2.mp3"});
    // The first run splits both books. The write time of A's first track is kept to show later
    // runs do not touch it.
    ASSERT_EQ(RunLibrary(Books(), settings)[0].outcome, EBookSplit);
    const fs::path track = dir.Path() / "out/A/Track 001.mp3";
    const auto written = fs::last_write_time(track);

    // With the same books and settings both are skipped, and A's skip still reports its 12 tracks.
    auto again = RunLibrary(Books(), settings);
    EXPECT_EQ(again[0].outcome, EBookSkipped);
    EXPECT_EQ(again[0].trackCount, 12);
    EXPECT_EQ(again[1].outcome, EBookSkipped);
    EXPECT_EQ(fs::last_write_time(track), written);

    // A track gone: the book is redone (the files are the run's own).
    fs::remove(dir.Path() / "out/B/Track 002.mp3");
    // Deleting one track is enough for B to be split again, and the missing track is written back.
    EXPECT_EQ(RunLibrary(Books(), settings)[1].outcome, EBookSplit);
    EXPECT_TRUE(fs::exists(dir.Path() / "out/B/Track 002.mp3"));

    // Longer tracks: refused and untouched, then redone under overwrite
    // without the earlier run's surplus tracks.
    settings.split.trackLengthSeconds = 20;
    // With 20 s tracks the book no longer matches its earlier run. Without overwrite, A fails with
    // ETextBookChanged and its old tracks keep their write time.
    again = RunLibrary(Books(), settings);
    EXPECT_EQ(again[0].outcome, EBookFailed);
    EXPECT_EQ(again[0].messageId, ETextBookChanged);
    EXPECT_EQ(fs::last_write_time(track), written);
    settings.overwrite = true;
    again = RunLibrary(Books(), settings);
    // 60 s in 20 s tracks gives three tracks. Tracks 004 to 012 from the earlier run must be gone.
    EXPECT_EQ(again[0].outcome, EBookSplit);
    EXPECT_EQ(Names(dir.Path() / "out/A"),
              (std::vector<std::string>{".korvane-run", "Track 001.mp3", "Track 002.mp3", "Track 003.mp3"}));

    // Tracks without a record (another program's, or a single-book run's).
    Book("C", {"speech3.mp3"});
    fs::create_directories(dir.Path() / "out/C");
    // A four-byte file. The size check below shows it was neither replaced nor removed.
    std::ofstream(dir.Path() / "out/C/Track 001.mp3") << "mine";
    settings.overwrite = false;
    again = RunLibrary(Books(), settings);
    EXPECT_EQ(again[2].outcome, EBookFailed);
    EXPECT_EQ(again[2].messageId, ETextTrackExists);
    EXPECT_EQ(fs::file_size(dir.Path() / "out/C/Track 001.mp3"), 4u);
}

TEST_F(LibraryRunTest, CancelRemovesTheRunningBookAndStartsNoOther)
{
    for (const char* name : {"A", "B", "C", "D"}) {
        Book(name, {"speech1.mp3"});
    }
    // With one job, books run one after another in scan order, so the finished events below arrive
    // in that order too.
    settings.jobs = 1;
    std::atomic<bool> cancel{false};
    TLibraryEvents events;
    // Stopped once the second book has written a track.
    events.track = [&cancel](std::size_t book, const TTrackReport&) {
        if (book == 1) {
            cancel = true;
        }
    };
    std::vector<int> finished;
    events.bookFinished = [&finished](const TBookResult& r) { finished.push_back(r.outcome); };
    const auto results = RunLibrary(Books(), settings, events, &cancel);
    // A finishes, B is cancelled after its first track, and C and D are reported as never started.
    EXPECT_EQ(finished, (std::vector<int>{EBookSplit, EBookCancelled, EBookNotStarted, EBookNotStarted}));
    EXPECT_EQ(results[1].trackCount, 0);
    // Only A's folder remains, so the cancelled book's tracks were removed.
    EXPECT_EQ(Names(dir.Path() / "out"), std::vector<std::string>{"A"});
}

TEST_F(LibraryRunTest, DryRunPlansEveryBookAndWritesNothing)
{
    Book("A", {"speech1.mp3", "speech2.mp3"});
    // B holds random bytes, so it fails even without writing.
    Book("B", {"junk"});
    settings.split.dryRun = true;
    const auto results = RunLibrary(Books(), settings);
    EXPECT_EQ(results[0].outcome, EBookSplit);
    EXPECT_EQ(results[0].trackCount, 24);
    EXPECT_EQ(results[0].tracks.size(), 24u);
    // length is in 100 ns units: 120 s for the two 60 s parts.
    EXPECT_EQ(results[0].length / 10'000'000, 120u);
    EXPECT_EQ(results[1].outcome, EBookFailed);
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
}

// A thousand small books: every job's threads end and every descriptor is
// closed: the counts after equal the counts before.
TEST_F(LibraryRunTest, ThousandBooksLeakNoDescriptorOrThread)
{
    // In memory where there is a file system for it: each track is synced
    // to disk, and the test is about what is left open, not about the disk.
    std::error_code ec;
    fs::path root = dir.Path();
    if (fs::is_directory("/dev/shm", ec)) {
        root = fs::path("/dev/shm") / dir.Path().filename();
        fs::create_directory(root);
    }
    // Removes the root when the test ends, even after a failed ASSERT. Only a root under /dev/shm
    // is removed here.
    struct TRemove {
        fs::path path;
        ~TRemove()
        {
            std::error_code e;
            if (path.string().starts_with("/dev/shm/")) {
                fs::remove_all(path, e);
            }
        }
    } removeRoot{root};
    settings.destinationRoot = WideFromPath(root / "out");
    for (int i = 0; i < 1000; ++i) {
        const fs::path path = root / "lib" / ("Book " + std::to_string(i)) / "book.mp3";
        fs::create_directories(path.parent_path());
        fs::copy_file(kData / "tone-8k.mp3", path);
    }
    settings.jobs = 4;
    // 600 s tracks leave one track per tone file, so 1000 books give 1000 tracks.
    settings.split.trackLengthSeconds = 600;
    const auto books = FindLibraryBooks(WideFromPath(root / "lib"));
    ASSERT_EQ(books.size(), 1000u);
    // Counted after the books are laid out, so the difference shows only what RunLibrary leaves
    // open or running.
    const std::size_t descriptors = CountEntries("/proc/self/fd");
    const std::size_t threads = CountEntries("/proc/self/task");
    const auto results = RunLibrary(books, settings);
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    const TLibrarySummary summary = SummarizeLibrary(results);
    EXPECT_EQ(summary.split, 1000);
    EXPECT_EQ(summary.tracks, 1000);
}
