// The split run's rules that need no window: the name of the book's sub
// directory, which directory entries a run would replace with a track, and
// where the destination chooser opens.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Utf8.h"
#include "ui/SplitRunner.h"

namespace fs = std::filesystem;

namespace {

// Each case runs the file path with "Track" as fallback and an optional album: a usable album wins
// over the file name, e.g. "Das Buch: Band 2" turns its colon into a blank next to the existing
// one, giving "Das Buch  Band 2".
TEST(SplitRunnerRulesTest, BookDirectoryIsTheFirstFileNameMadeSafe)
{
    struct TCase {
        const char* name;
        const wchar_t* path;
        const wchar_t* directory;
        // Left empty, the album plays no part and the directory comes from the file name alone.
        const wchar_t* album = L"";
    };
    const std::vector<TCase> cases = {
        {"plain", L"/books/Moby Dick 01.mp3", L"Moby Dick 01"},
        {"upper-case extension", L"/books/part.MP3", L"part"},
        {"only the last extension goes", L"/books/Vol.2.mp3", L"Vol.2"},
        {"forbidden characters become blanks", L"/b/A:B*C?D\"E<F>G|H\\I.mp3", L"A B C D E F G H I"},
        {"control characters become blanks", L"/b/Tab\there.mp3", L"Tab here"},
        {"no hidden directory", L"/b/.hidden book.mp3", L"hidden book"},
        {"trailing dots and blanks trimmed", L"/b/The End. .mp3", L"The End"},
        {"not a dot directory", L"/b/..mp3", L"Track"},
        {"nothing left", L"/b/ :?.mp3", L"Track"},
        {"non-ASCII kept", L"/b/Bücher – Teil 1.mp3", L"Bücher – Teil 1"},
        {"the album names the book", L"/b/part 1.mp3", L"Das Buch  Band 2", L"Das Buch: Band 2"},
        {"an album with nothing usable falls back to the file", L"/b/part 1.mp3", L"part 1", L" ... "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // "Track" is what remains when nothing usable is left, e.g. "/b/ :?.mp3" has the stem "
        // :?", which becomes three blanks and is trimmed to nothing.
        EXPECT_EQ(BookDirectoryName(c.path, L"Track", c.album), c.directory);
    }
}

// The temporary directory stands for the destination that a run would fill with tracks.
class FindSourceUnderTrackNameTest : public ::testing::Test {
protected:
    void Touch(const fs::path& path) { WriteTextFile(path, "x"); }

    // Converts the sources to wide strings and returns the source found in m_dir under one of the
    // run's track names, or an empty string.
    std::wstring Find(const std::wstring& prefix, int digits, const std::vector<fs::path>& sources) const
    {
        std::vector<std::wstring> wide;
        for (const fs::path& source : sources) {
            wide.push_back(WideFromPath(source));
        }
        return FindSourceUnderTrackName(WideFromPath(m_dir.Path()), prefix, digits, wide);
    }

    CTempDir m_dir;
};

// A track name is the prefix, one blank and the number padded with zeros to `digits`. A wider
// number keeps all its digits, so 1000 with padding 3 is "Track 1000", and "Track 01000" is never
// written.
TEST_F(FindSourceUnderTrackNameTest, OnlySourcesUnderNamesTheRunWritesCollide)
{
    struct TCase {
        const char* name;
        const char* file;
        const wchar_t* prefix;
        int digits;
        bool collides;
    };
    const std::vector<TCase> cases = {
        {"first track", "Track 001.mp3", L"Track", 3, true},
        {"a later track", "Track 042.mp3", L"Track", 3, true},
        {"more digits than the padding", "Track 1000.mp3", L"Track", 3, true},
        {"no leading zeros", "Track 7.mp3", L"Track", 1, true},
        {"without prefix", "012.mp3", L"", 3, true},
        {"padding differs", "Track 01.mp3", L"Track", 3, false},
        {"one zero too many", "Track 01000.mp3", L"Track", 3, false},
        {"track 0 is never written", "Track 000.mp3", L"Track", 3, false},
        {"other prefix", "Part 001.mp3", L"Track", 3, false},
        {"no blank after the prefix", "Track001.mp3", L"Track", 3, false},
        // Another case is another file where case counts (a FAT file
        // system would find it under the track's name: then it collides).
        {"other case of the extension", "Track 001.MP3", L"Track", 3, false},
        {"other case of the prefix", "TRACK 001.mp3", L"Track", 3, false},
        {"not a number", "Track 00a.mp3", L"Track", 3, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file made in the directory is itself the source, so a collision returns this very
        // path.
        const fs::path source = m_dir.Path() / c.file;
        Touch(source);
        EXPECT_EQ(Find(c.prefix, c.digits, {source}), c.collides ? WideFromPath(source) : L"");
        // Removed so the next case finds only its own file.
        fs::remove(source);
    }
}

// Collisions are found by file identity, not by name: hard and symbolic links to a source count.
TEST_F(FindSourceUnderTrackNameTest, SameFileUnderAnotherNameCollides)
{
    const fs::path elsewhere = m_dir.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path book = elsewhere / "book.mp3";
    Touch(book);
    const fs::path other = elsewhere / "other.mp3";
    Touch(other);

    // A track name that is just another file: not a source, no collision.
    Touch(m_dir.Path() / "Track 001.mp3");
    // "Track 001.mp3" exists but is not book.mp3, so nothing is found.
    EXPECT_EQ(Find(L"Track", 3, {book}), L"");

    fs::create_hard_link(book, m_dir.Path() / "Track 002.mp3");
    // The answer is the source as given, book, not the track name that reaches it.
    EXPECT_EQ(Find(L"Track", 3, {other, book}), WideFromPath(book));
    fs::remove(m_dir.Path() / "Track 002.mp3");

    fs::create_symlink(other, m_dir.Path() / "Track 003.mp3");
    // The symlink leads to other, so it collides only while other is among the sources.
    EXPECT_EQ(Find(L"Track", 3, {book, other}), WideFromPath(other));
    EXPECT_EQ(Find(L"Track", 3, {book}), L"");
}

TEST_F(FindSourceUnderTrackNameTest, MissingDirectoryHoldsNothing)
{
    // An absent destination yields an empty string rather than a collision.
    EXPECT_EQ(FindSourceUnderTrackName(WideFromPath(m_dir.Path() / "absent"), L"Track", 3, {L"/x.mp3"}), L"");
}

// The chooser opens at the parent when the stored destination is the book directory this run would
// make, or the last run's book directory. Names are compared as whole components, so "Book 2" is
// not "Book", and the root has no parent to open.
TEST(SplitRunnerRulesTest, ChooserOpensAboveTheBookDirectoryOfARun)
{
    struct TCase {
        const char* name;
        const wchar_t* stored;
        const wchar_t* bookDirectory;
        const wchar_t* lastBookDirectory;
        const wchar_t* start;
    };
    const std::vector<TCase> cases = {
        {"an ordinary destination", L"/out", L"Book", L"", L"/out"},
        {"the directory this run would make", L"/out/Book", L"Book", L"", L"/out"},
        {"with a trailing separator", L"/out/Book/", L"Book", L"", L"/out"},
        {"the last run's book directory", L"/out/Other", L"Book", L"/out/Other", L"/out"},
        {"another book's directory of an earlier run", L"/out/Other", L"Book", L"/out/Third", L"/out/Other"},
        {"a name that only begins like it", L"/out/Book 2", L"Book", L"", L"/out/Book 2"},
        {"no book directory", L"/out/Book", L"", L"", L"/out/Book"},
        {"the root stays", L"/", L"", L"/", L"/"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DestinationChooserStart(c.stored, c.bookDirectory, c.lastBookDirectory), c.start);
    }
}

// Unlike the collision test, a different case of the name counts here: "TRACK 003.MP3" is listed,
// while "Track 01.mp3" (wrong padding) and "Track.m3u" (not the playlist) are not.
TEST_F(FindSourceUnderTrackNameTest, FilesRunWouldReplaceAreItsTrackNamesAndPlaylist)
{
    for (const char* name : {"Track 002.mp3", "Track 001.mp3", "TRACK 003.MP3", "Track 01.mp3", "cover.jpg",
                             "Speech book.m3u", "Track.m3u", "notes.txt"}) {
        Touch(m_dir.Path() / name);
    }
    fs::create_directory(m_dir.Path() / "Track 004.mp3");  // a directory is no file to replace
    // The list comes in code-unit order: 'S' before 'T', and "TRACK" before "Track" because 'R'
    // sorts before 'r'.
    const std::vector<std::wstring> expected = {L"Speech book.m3u", L"TRACK 003.MP3", L"Track 001.mp3",
                                                L"Track 002.mp3"};
    EXPECT_EQ(FilesRunWouldReplace(WideFromPath(m_dir.Path()), L"Track", 3, L"Speech book.m3u"), expected);
    // With another prefix and no playlist name, no entry matches, so the list is empty.
    EXPECT_EQ(FilesRunWouldReplace(WideFromPath(m_dir.Path()), L"Part", 3, L""), std::vector<std::wstring>{});
}

} // namespace
