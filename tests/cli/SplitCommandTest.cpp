// Runs korvane-split as a user would: its track list, messages and exit
// statuses.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kData = KORVANE_TEST_DATA_DIR;
const fs::path kGolden = KORVANE_GOLDEN_DIR;

struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (const char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Copies an MP3 file without the ID3v2 tag at its start (ID3v2.4.0 section
// 3.1: ten header bytes, then a syncsafe size of what follows) and the
// 128-byte ID3v1 tag at its end.
void CopyUntagged(const fs::path& from, const fs::path& to)
{
    std::string bytes = ReadText(from);
    if (bytes.size() >= 128 && bytes.compare(bytes.size() - 128, 3, "TAG") == 0) {
        bytes.resize(bytes.size() - 128);
    }
    std::size_t skip = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        skip = 10;
        for (int i = 6; i < 10; ++i) {
            skip += static_cast<std::size_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) & 0x7F)
                    << (7 * (9 - i));
        }
    }
    std::ofstream(to, std::ios::binary) << bytes.substr(skip);
}

class SplitCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("korvane-split-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        // One book in three parts whose names sort naturally, not as text.
        // Untagged: what a tagged book takes from its tags is tested apart.
        CopyUntagged(kData / "speech1.mp3", dir / "Teil 1.mp3");
        CopyUntagged(kData / "speech2.mp3", dir / "Teil 2.mp3");
        CopyUntagged(kData / "speech3.mp3", dir / "Teil 10.mp3");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program in the test directory; standard output and error go
    // to files (so standard error is no terminal: no progress bar).
    TRun Run(const std::vector<std::string>& args) const
    {
        std::string command = "cd " + Quote(dir.string()) + " && " + Quote(KORVANE_SPLIT_EXE);
        for (const std::string& arg : args) {
            command += " " + Quote(arg);
        }
        command += " > " + Quote((dir / "stdout").string()) + " 2> " + Quote((dir / "stderr").string());
        TRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadText(dir / "stdout");
        run.err = ReadText(dir / "stderr");
        return run;
    }

    // "name size" of every file in out/, sorted by name.
    std::string Listing() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(dir / "out")) {
            lines.push_back(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }

    fs::path dir;
};

} // namespace

// The track list of a book, diffed against the golden file. After a
// deliberate change of the engine or the fixtures, look at the difference,
// then regenerate the file with the command below (in a directory holding
// the three parts under these names) and the sizes of out/.
TEST_F(SplitCommandTest, TrackListOfABookMatchesTheGoldenFile)
{
    const TRun run = Run({"-o", "out", "--track-length", "50", "--playlist", "--title", "Kapitel 3 – Überfahrt",
                          "Teil 10.mp3", "Teil 2.mp3", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out + "--\n" + Listing() + "--\n" + ReadText(dir / "out" / "Track.m3u"),
              ReadText(kGolden / "split-speech.txt"));
}

TEST_F(SplitCommandTest, ChecksBeforeTheRunWithTheirMessages)
{
    fs::create_directory(dir / "folder.mp3");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0600), 0);
    fs::create_directory(dir / "old");
    std::ofstream(dir / "old" / "Track 004.mp3") << "old";
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"destination missing", {"-o", "gone", "Teil 1.mp3"}, 3, "korvane-split: Directory gone not found.\n"},
        {"file missing", {"-o", "out", "Teil 1.mp3", "Teil 3.mp3"}, 5, "korvane-split: File Teil 3.mp3 not found.\n"},
        {"a directory is no file", {"-o", "out", "folder.mp3"}, 6, "korvane-split: folder.mp3 is not a regular file.\n"},
        {"a pipe is refused, not waited for", {"-o", "out", "pipe.mp3"}, 6,
         "korvane-split: pipe.mp3 is not a regular file.\n"},
        {"a line break in the prefix", {"-o", "out", "--prefix", "Kapitel\n", "Teil 1.mp3"}, 2,
         "korvane-split: The track prefix must not contain control characters such as line breaks or tabs.\n"},
        {"a track of an earlier run", {"-o", "old", "Teil 1.mp3"}, 7,
         "korvane-split: The track file old/Track 004.mp3 exists already. Use --overwrite to replace the tracks of "
         "an earlier run.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(fs::is_empty(dir / "out"));
    }
    EXPECT_EQ(ReadText(dir / "old" / "Track 004.mp3"), "old");
}

TEST_F(SplitCommandTest, FailuresEndWithTheirMessageAndStatus)
{
    struct TCase {
        const char* name;
        std::string content;  // of "bad.mp3"
        bool blockTrack1;     // a directory stands where track 1 goes
        int status;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"not an MP3 file", std::string(50'000, 'x'), false, 15, "korvane-split: Input audio file is corrupt.\n"},
        {"track cannot be written", ReadText(kData / "tone-cbr.mp3"), true, 13,
         "korvane-split: Error writing file. out/Track 001.mp3: Is a directory\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "bad.mp3", std::ios::binary) << c.content;
        fs::remove_all(dir / "out");
        fs::create_directory(dir / "out");
        if (c.blockTrack1) {
            fs::create_directory(dir / "out" / "Track 001.mp3");
        }
        const TRun run = Run({"-q", "--overwrite", "-o", "out", "bad.mp3"});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SplitCommandTest, RerunsRepeatsAndEmptyBooksAreSaidSo)
{
    // A file given twice is split twice, with a warning.
    TRun run = Run({"-q", "-o", "out", "--preset", "time", "--track-length", "100", "Teil 1.mp3", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "korvane-split: warning: The file Teil 1.mp3 is listed more than once; it is split each time.\n");

    // A rerun into the same directory replaces the tracks only when asked to.
    run = Run({"-q", "-o", "out", "--preset", "time", "--track-length", "100", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 7);
    run = Run({"-q", "--overwrite", "-o", "out", "--preset", "time", "--track-length", "100", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;

    // No frame in any file: no success message.
    std::ofstream(dir / "empty.mp3");
    std::ofstream(dir / "zeros.mp3", std::ios::binary) << std::string(100'000, '\0');
    fs::create_directory(dir / "none");
    run = Run({"-o", "none", "empty.mp3"});
    EXPECT_EQ(run.status, 15);
    EXPECT_EQ(run.err, "korvane-split: No track was written: no MPEG audio frame was found in the files.\n");
    EXPECT_EQ(run.out, "");
    run = Run({"-o", "none", "zeros.mp3"});
    EXPECT_EQ(run.status, 15);
    EXPECT_TRUE(fs::is_empty(dir / "none"));
}

TEST_F(SplitCommandTest, QuietAndOrderOptions)
{
    TRun run = Run({"-q", "-o", "out", "--preset", "time", "--track-length", "100", "Teil 2.mp3", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    // Kept in the given order, split separately: Teil 10 alone gives track 1.
    run = Run({"-o", "out", "--keep-order", "--separate", "--preset", "time", "--track-length", "100", "--prefix",
               "Дорога", "--digits", "1", "Teil 10.mp3", "Teil 1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Wrote \"out/Дорога 1.mp3\": start 0:00.000, length 1:00.029, end of input\n"
              "Wrote \"out/Дорога 2.mp3\": start 1:00.029, length 1:00.029, end of input\n"
              "2 tracks, shortest 1:00, longest 1:00; 0 cuts in pauses, 0 at the track length.\n"
              "The audiobook was successfully split.\n");
}

// A book of about nine minutes whose pauses are all shorter than the
// minimum asked for: the split (and its dry run) gives one long track,
// which the warning names; -q leaves it out.
TEST_F(SplitCommandTest, WarnsWhenNoPauseWasFoundWhereACutWasDue)
{
    std::vector<std::string> parts;
    for (int copy = 0; copy < 3; ++copy) {
        for (const char* part : {"Teil 1.mp3", "Teil 2.mp3", "Teil 10.mp3"}) {
            parts.push_back("Copy " + std::to_string(copy) + " " + part);
            fs::copy_file(dir / part, dir / parts.back());
        }
    }
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        bool warned;
    };
    const std::vector<TCase> cases = {
        {"no pause long enough", {"--min-silence", "4000", "--track-length", "60"}, true},
        {"the same as a dry run", {"--dry-run", "--min-silence", "4000", "--track-length", "60"}, true},
        {"quiet", {"-q", "--min-silence", "4000", "--track-length", "60"}, false},
        {"pauses found", {"--track-length", "60"}, false},
        {"cut by time", {"--preset", "time", "--track-length", "60"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"-o", "out", "--keep-order", "--overwrite"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), parts.begin(), parts.end());
        const TRun run = Run(args);
        EXPECT_EQ(run.status, 0);
        if (c.warned) {
            EXPECT_NE(run.out.find("1 track, shortest 9:00"), std::string::npos) << run.out;
            EXPECT_EQ(run.err.rfind("korvane-split: warning: no pause found where a cut was due: Track 001.mp3 (9:00)", 0),
                      0u)
                << run.err;
            EXPECT_NE(run.err.find("much longer than the wanted 1:00"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST_F(SplitCommandTest, HelpExplainsTheAutomaticNoiseLevel)
{
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: korvane-split [OPTIONS] FILE..."), std::string::npos);
    EXPECT_NE(run.out.find("With auto (the presets' level), Korvane listens to the last minute"), std::string::npos);
    EXPECT_NE(run.out.find("audiobook  pauses over 1400 ms, noise level auto"), std::string::npos);
    for (const char* option : {"--output", "--preset", "--track-length", "--noise", "--min-silence", "--no-silence",
                               "--separate", "--insert-silence", "--playlist", "--prefix", "--tags", "--title",
                               "--album", "--artist", "--genre", "--comment", "--digits", "--keep-order", "--quiet",
                               "--dry-run", "--scan", "--version", "--chapters", "--split-long-chapters",
                               "--no-cover", "--track-total"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    const TRun bad = Run({"--noise", "loud", "Teil 1.mp3"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--noise"), std::string::npos);
}
