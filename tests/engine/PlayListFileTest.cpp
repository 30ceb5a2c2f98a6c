/*
 * Tests CPlayListFile, which gathers track names through Add and writes them as an .m3u file named
 * after a base name, one line per entry, either when Write is called or when the object is
 * destroyed. The tests check the written bytes, including UTF-8 and names that are not UTF-8. They
 * also check that an existing list is replaced and that a failed write is logged only once. Other
 * tests check that links, hard links to protected sources and folders are never written through,
 * and that mpg123 can play the tracks the list names. Each test works in the fixture's temporary
 * directory, with a log it can inspect.
 */
#include "engine/PlayListFile.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"

namespace {

class PlayListFileTest : public ::testing::Test {
protected:
    // Log echo is turned off and the log is cleared, so GetLogLines holds only this test's lines;
    // TearDown clears it again so nothing leaks into the next test.
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }

    // The trailing slash matters: the directory and the file name are joined directly, as the
    // expected error line "missing/" + "Track.m3u" shows.
    std::wstring Dir() const { return WideFromPath(dir.Path()) + L"/"; }

    CTempDir dir;
};

TEST_F(PlayListFileTest, WritesOneLinePerEntryWhenDropped)
{
    // fileName and content are raw bytes, so a case can expect bytes that are not UTF-8.
    struct TCase {
        const char* name;
        std::wstring baseName;
        std::vector<std::wstring> entries;
        std::string fileName; // bytes
        std::string content;  // bytes
    };
    // In the last case the wide character 0xDCE9 must come out as the single byte 0xE9, both in
    // the file name and in its line.
    const std::vector<TCase> cases = {
        {"two tracks", L"Track", {L"Track 001.mp3", L"Track 002.mp3"},
         "Track.m3u", "Track 001.mp3\nTrack 002.mp3\n"},
        {"no track gives an empty file", L"Track", {}, "Track.m3u", ""},
        {"empty prefix", L"", {L"001.mp3"}, ".m3u", "001.mp3\n"},
        {"non-ASCII names stay UTF-8", L"Дорога",
         {L"Дорога 001.mp3", L"Kapitel 3 – Überfahrt 002.mp3", L"\U0001F3A7 003.mp3"},
         "\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB3\xD0\xB0.m3u",
         "\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB3\xD0\xB0 001.mp3\n"
         "Kapitel 3 \xE2\x80\x93 \xC3\x9C" "berfahrt 002.mp3\n"
         "\xF0\x9F\x8E\xA7 003.mp3\n"},
        {"an entry names its file by its bytes, also where they are no UTF-8", L"Livre\xDCE9",
         {L"Livre\xDCE9 001.mp3"}, "Livre\xE9.m3u", "Livre\xE9 001.mp3\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.Path() / c.fileName;
        // "two tracks" and "no track" share Track.m3u, so the earlier case's file must go first,
        // or the exists check below would see it.
        std::filesystem::remove(path);
        {
            CPlayListFile list(Dir(), c.baseName);
            for (const std::wstring& entry : c.entries) {
                list.Add(entry);
            }
            // The inner block ends the list's life; only its destructor writes the file.
            EXPECT_FALSE(std::filesystem::exists(path)) << "written before the end of the run";
        }
        EXPECT_EQ(ReadFileBytes(path), ToBytes(c.content));
    }
    // No case may log anything.
    EXPECT_TRUE(GetLogLines().empty());
}

TEST_F(PlayListFileTest, ReplacesAnExistingPlaylist)
{
    const auto path = dir.Path() / "Track.m3u";
    // The old list has more lines than the new one, so a write that did not truncate would leave
    // "Old 002.mp3" behind.
    std::ofstream(path) << "Old 001.mp3\nOld 002.mp3\nOld 003.mp3\n";
    {
        CPlayListFile list(Dir(), L"Track");
        list.Add(L"Track 001.mp3");
    }
    EXPECT_EQ(ReadFileBytes(path), ToBytes("Track 001.mp3\n"));
}

TEST_F(PlayListFileTest, LogsAPlaylistThatCannotBeWritten)
{
    const std::wstring missing = Dir() + L"missing/";
    {
        CPlayListFile list(missing, L"Track");
        list.Add(L"Track 001.mp3");
        // The directory does not exist, so Write fails; the log line carries the system's text for
        // that error.
        EXPECT_FALSE(list.Write());
    }
    const std::wstring line =
        L"ERROR: PlayListFile: Could not create file " + missing + L"Track.m3u: No such file or directory\n";
    // Once: the destructor does not try again.
    EXPECT_EQ(GetLogLines(), (std::vector<std::wstring>{line}));
}

TEST_F(PlayListFileTest, NeverWritesThroughWhatStandsInItsPlace)
{
    namespace fs = std::filesystem;
    struct TCase {
        const char* name;
        std::function<void(const fs::path& list, const fs::path& outside)> trap;
        bool protectOutside;  // `outside` is a source of the run
        std::wstring reason;  // "" when the playlist is written
    };
    // A link to an unprotected file, or a dangling one, is replaced by a regular file rather than
    // followed. A link or hard link to a protected source, or a folder, makes Write fail with a
    // reason.
    const std::vector<TCase> cases = {
        {"a link to a file outside",
         [](const fs::path& list, const fs::path& outside) { fs::create_symlink(outside, list); }, false, L""},
        {"a dangling link", [](const fs::path& list, const fs::path&) { fs::create_symlink("/nowhere/x", list); },
         false, L""},
        {"a link to a source of the run",
         [](const fs::path& list, const fs::path& outside) { fs::create_symlink(outside, list); }, true,
         L"it would replace the source file "},
        {"a source of the run under its name",
         [](const fs::path& list, const fs::path& outside) { fs::create_hard_link(outside, list); }, true,
         L"it would replace the source file "},
        {"a folder", [](const fs::path& list, const fs::path&) { fs::create_directory(list); }, false,
         L"Is a directory"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh root, so one trap cannot affect the next.
        CTempDir root;
        const fs::path out = root.Path() / "out";
        fs::create_directory(out);
        const fs::path list = out / "Track.m3u";
        const fs::path outside = root.Path() / "book.mp3";
        std::ofstream(outside) << "the book";
        c.trap(list, outside);
        // The log is cleared after the trap is set, so only Write's line is counted.
        ClearLog();

        CPlayListFile playlist(WideFromPath(out) + L"/", L"Track");
        if (c.protectOutside) {
            playlist.SetProtectedPaths({WideFromPath(outside)});
        }
        playlist.Add(L"Track 001.mp3");
        const bool written = playlist.Write();

        EXPECT_EQ(ReadFileBytes(outside), ToBytes("the book"));
        EXPECT_EQ(written, c.reason.empty());
        if (c.reason.empty()) {
            EXPECT_FALSE(fs::is_symlink(list));
            EXPECT_EQ(ReadFileBytes(list), ToBytes("Track 001.mp3\n"));
            EXPECT_TRUE(playlist.GetFailure().empty());
        } else {
            // rfind(..., 0) == 0 is a prefix test: the reason starts with the list's path and may
            // go on, for example with the source's name.
            EXPECT_EQ(playlist.GetFailure().rfind(WideFromPath(list) + L": " + c.reason, 0), 0u)
                << ToUtf8(playlist.GetFailure());
            ASSERT_EQ(GetLogLines().size(), 1u);
            EXPECT_EQ(GetLogLines()[0].rfind(L"ERROR: PlayListFile: Could not", 0), 0u);
        }
        std::size_t entries = 0;
        // Exactly one entry in out means the list or the trap is there, and no temporary file is
        // left.
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(out)) ++entries;
        EXPECT_EQ(entries, 1u) << "no temporary file is left";
    }
}

// A player finds the tracks through the playlist: mpg123 opens each line
// relative to the playlist's directory, so the bytes must be the file names'.
TEST_F(PlayListFileTest, Mpg123PlaysTheListedNonAsciiTracks)
{
    const auto folder = dir.Path() / PathFromWide(L"Hörbuch");
    std::filesystem::create_directory(folder);
    const std::wstring track = L"Дорога – Überfahrt 001.mp3";
    std::filesystem::copy_file(std::filesystem::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3",
                               folder / PathFromWide(track));
    {
        CPlayListFile list(WideFromPath(folder) + L"/", L"Дорога");
        list.Add(track);
    }
    std::string output;
    const auto list = folder / PathFromWide(L"Дорога.m3u");
    // "cd /" makes mpg123 resolve each line against the playlist's folder, not the working
    // directory; -@ reads the list and -t decodes without output.
    ASSERT_EQ(RunCommand("cd / && mpg123 -t -@ '" + list.string() + "'", output), 0) << output;
    EXPECT_NE(output.find("Decoding of " + ToUtf8(track) + " finished."), std::string::npos) << output;
    EXPECT_EQ(output.find("failed to open"), std::string::npos) << output;
}

} // namespace
