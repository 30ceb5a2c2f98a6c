// Runs the korvane-split executable as a user would and reads what it prints.

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Version.h"
#include "mp3/FrameBytes.h"

namespace {

namespace fs = std::filesystem;

// Both directories come from macros defined by the build.
const fs::path kData = KORVANE_TEST_DATA_DIR;
const fs::path kGolden = KORVANE_GOLDEN_DIR;

// status stays -1 when the program did not exit normally, such as when it was killed by a signal.
struct TRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a missing file yields an empty string.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& path, const TBytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TBytes ReadBytes(const fs::path& path)
{
    const std::string text = ReadText(path);
    return TBytes(text.begin(), text.end());
}

// Wraps the argument in single quotes for the shell. Each embedded quote becomes '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (const char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A fresh directory per test, removed afterwards.
class ScanCommandTest : public ::testing::Test {
protected:
    // The pid and test name in the directory name keep concurrent runs and tests apart. remove_all
    // first clears anything left by an earlier run.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("korvane-cli-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program in `cwd` with the arguments; standard output and
    // error are caught in files of the test directory.
    TRun Run(const fs::path& cwd, const std::vector<std::string>& args) const
    {
        // Runs from cwd so relative file names resolve there and appear in messages exactly as
        // given. Output goes to the test directory, so cwd can be the read-only data directory.
        std::string command = "cd " + Quote(cwd.string()) + " && " + Quote(KORVANE_SPLIT_EXE);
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

    fs::path dir;
};

// The report of every fixture, diffed against the golden file. After a
// deliberate change of the report or the fixtures, regenerate it with
//   cd tests/data && korvane-split --scan <the files below> > ../golden/scan-fixtures.txt
TEST_F(ScanCommandTest, ReportsOfTheFixturesMatchTheGoldenFile)
{
    // Compares the whole standard output byte for byte, so any change to the report's wording or
    // layout fails here.
    const TRun run = Run(kData, {"--scan", "tone-cbr.mp3", "tone-vbr.mp3", "tone-info.mp3", "tone-32k.mp3",
                                 "tone-48k.mp3", "tone-22k.mp3", "tone-8k.mp3", "tone-crc.mp3", "tone-mp2.mp3",
                                 "speech1.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadText(kGolden / "scan-fixtures.txt"));
}

// -1 marks a value ffprobe did not deliver.
struct TProbe {
    long frames = -1;
    double seconds = -1;
};

// ffprobe's packet count and duration of the audio stream.
TProbe Probe(const fs::path& file)
{
    // The csv line is read as duration, then packet count. If ffprobe fails, the -1 values remain
    // and the ASSERT_GT on frames stops the case.
    const std::string command = "ffprobe -v error -count_packets -select_streams a:0 "
                                "-show_entries stream=nb_read_packets,duration -of csv=p=0 " +
                                Quote(file.string());
    TProbe probe;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return probe;
    }
    char line[256] = {};
    if (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::sscanf(line, "%lf,%ld", &probe.seconds, &probe.frames);
    }
    ::pclose(pipe);
    return probe;
}

TEST_F(ScanCommandTest, FrameCountsAndDurationsAgreeWithFfprobe)
{
    // The comparison needs ffprobe on the PATH; without it the test is skipped rather than failed.
    if (std::system("ffprobe -version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ffprobe is not installed";
    }
    struct TFixture {
        const char* file;
        double frameSeconds;  // one frame's duration: the allowed difference
    };
    const std::vector<TFixture> fixtures = {
        {"tone-cbr.mp3", 1152 / 44100.0}, {"tone-vbr.mp3", 1152 / 44100.0}, {"tone-info.mp3", 1152 / 44100.0},
        {"tone-32k.mp3", 1152 / 32000.0}, {"tone-48k.mp3", 1152 / 48000.0}, {"tone-22k.mp3", 576 / 22050.0},
        {"tone-8k.mp3", 576 / 8000.0},    {"tone-crc.mp3", 1152 / 44100.0}, {"tone-mp2.mp3", 1152 / 44100.0},
        {"speech1.mp3", 1152 / 44100.0},  {"speech2.mp3", 1152 / 44100.0},  {"speech3.mp3", 1152 / 44100.0},
    };
    // These match the report's "  Frames:" line and its "  Duration: H:MM:SS.mmm" line, each
    // between newlines.
    const std::regex framesLine(R"(\n  Frames: +(\d+)\n)");
    const std::regex durationLine(R"(\n  Duration: +(\d+):(\d\d):(\d\d)\.(\d\d\d)\n)");
    for (const TFixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        const TProbe probe = Probe(kData / f.file);
        ASSERT_GT(probe.frames, 0);
        const TRun run = Run(kData, {"--scan", f.file});
        ASSERT_EQ(run.status, 0) << run.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(run.out, m, framesLine)) << run.out;
        EXPECT_EQ(std::stol(m[1]), probe.frames);
        ASSERT_TRUE(std::regex_search(run.out, m, durationLine)) << run.out;
        // For example, 0:00:06.192 becomes 6.192 s.
        const double seconds = std::stoi(m[1]) * 3600 + std::stoi(m[2]) * 60 + std::stoi(m[3]) + std::stoi(m[4]) / 1000.0;
        // One frame is the tolerance, for example 1152 / 44100, about 26.1 ms, for the 44.1 kHz
        // MPEG-1 files.
        EXPECT_LE(std::fabs(seconds - probe.seconds), f.frameSeconds) << seconds << " s vs ffprobe " << probe.seconds;
    }
}

TEST_F(ScanCommandTest, DamagedFileShowsWhatWasSkipped)
{
    // A fixture with junk spliced in after 100 frames and its ID3v1 tag and
    // the last 200 bytes cut off: the frame before the junk stays (the frame
    // before it announced it), only the cut-off last frame is lost.
    const TBytes source = ReadBytes(kData / "tone-cbr.mp3");
    // Reads the frame header at an offset and returns its frame size. The EXPECT flags an offset
    // that does not hold a valid header.
    const auto frameSizeAt = [&](std::size_t offset) {
        TMpegAudioHeader h;
        EXPECT_TRUE(ParseMpegAudioHeader(ReadHeaderWord(source.data() + offset), h));
        return std::size_t{h.frameSize};
    };
    // The 99 steps reach the start of frame 99 (counting from 0); adding its size gives the offset
    // just after 100 frames.
    std::size_t splice = 239;  // behind the ID3v2 tag
    for (int i = 0; i < 99; ++i) {
        splice += frameSizeAt(splice);
    }
    splice += frameSizeAt(splice);
    // 1049 more steps from frame 100 reach frame 1149, so the fixture holds 1150 frames.
    std::size_t last = splice;
    for (int i = 100; i < 1149; ++i) {
        last += frameSizeAt(last);
    }
    const std::size_t lastSize = frameSizeAt(last);
    // Checks the walked layout: the last frame is followed only by the 128-byte ID3v1 tag.
    ASSERT_EQ(last + lastSize + 128, source.size());

    // Builds 100 frames, then 1000 junk bytes, then the rest, without the tag and the last 200
    // bytes of the final frame.
    TBytes damaged(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(splice));
    const TBytes junk = Junk(1000);
    damaged.insert(damaged.end(), junk.begin(), junk.end());
    damaged.insert(damaged.end(), source.begin() + static_cast<std::ptrdiff_t>(splice), source.end() - 128 - 200);
    WriteBytes(dir / "damaged.mp3", damaged);

    const TRun run = Run(dir, {"--scan", "damaged.mp3"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 1149 is the 1150 frames minus the truncated last one.
    EXPECT_NE(run.out.find("\n  Frames:          1149\n"), std::string::npos) << run.out;
    // The junk plus what remains of the cut frame, both passed over while searching for sync.
    const std::size_t skipped = 1000 + (lastSize - 200);
    // The cut-off frame's header is searched through as a lost sync.
    EXPECT_NE(run.out.find("\n  Skipped bytes:   " + std::to_string(skipped) + " (lost sync 1 times)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\n  ID3v1 tag:       none\n"), std::string::npos) << run.out;
}

TEST_F(ScanCommandTest, FilesWithoutFramesOrUnreadableFail)
{
    // Inputs: an empty file, 20000 bytes from a fixed-seed generator (the same bytes every run), a
    // good copy, a FIFO, a directory, a missing name and a device.
    WriteBytes(dir / "empty.mp3", {});
    std::mt19937 random(7);
    TBytes noise(20000);
    for (std::uint8_t& b : noise) {
        b = static_cast<std::uint8_t>(random());
    }
    WriteBytes(dir / "noise.mp3", noise);
    fs::copy_file(kData / "tone-8k.mp3", dir / "good.mp3");
    ASSERT_EQ(::mkfifo((dir / "pipe.mp3").c_str(), 0600), 0);

    const TRun run = Run(dir, {"--scan", "missing.mp3", "empty.mp3", ".", "good.mp3", "noise.mp3", "pipe.mp3",
                               "/dev/urandom"});
    // Exit status 1: some files failed, but the run still reported the rest.
    EXPECT_EQ(run.status, 1);
    // One message per failing file, in argument order.
    EXPECT_EQ(run.err,
              "korvane-split: cannot open 'missing.mp3': No such file or directory\n"
              "korvane-split: no MPEG audio frame found in 'empty.mp3'\n"
              "korvane-split: cannot open '.': Is a directory\n"
              "korvane-split: no MPEG audio frame found in 'noise.mp3'\n"
              "korvane-split: cannot open 'pipe.mp3': not a regular file\n"
              "korvane-split: cannot open '/dev/urandom': not a regular file\n");
    // The readable files are reported all the same, the good one in full.
    EXPECT_NE(run.out.find("empty.mp3\n  Frames:          0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("good.mp3\n  Frames:          86\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("noise.mp3\n  Frames:          0\n"), std::string::npos) << run.out;
    // Only the three readable regular files count. 86 frames of 576 samples at 8 kHz is 86 × 72 ms
    // = 6.192 s.
    EXPECT_NE(run.out.find("\nTotal: 3 files, 86 frames, 0:00:06.192\n"), std::string::npos) << run.out;
}

TEST_F(ScanCommandTest, LogGoesToStandardErrorOnlyWhenVerbose)
{
    // The log goes to standard error only with -v; standard output must be the same either way.
    const TRun quiet = Run(kData, {"--scan", "tone-info.mp3"});
    EXPECT_EQ(quiet.err, "");
    const TRun verbose = Run(kData, {"-v", "--scan", "tone-info.mp3"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_NE(verbose.err.find("INFO: ID3v2 tag (239 bytes)\n"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("INFO: IsXingFrame: Xing VBR frame found.\n"), std::string::npos) << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out);
}

TEST_F(ScanCommandTest, HelpVersionAndUsageErrors)
{
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string outStart;
        std::string err;
    };
    // Usage errors exit with 2, and a file missing in split mode with 5. Only the start of
    // standard output is given, since the help text goes on.
    const std::vector<TCase> cases = {
        {"help", {"--help"}, 0, "Usage: korvane-split [OPTIONS] FILE...\n"
                             "       korvane-split [OPTIONS] --library SRC -o DEST\n"
                             "       korvane-split --scan FILE...\n", ""},
        {"version", {"-V"}, 0, std::string("korvane-split (Korvane) ") + KORVANE_VERSION_FULL + "\n", ""},
        {"nothing to do", {}, 2, "",
         "korvane-split: no FILE given\nTry 'korvane-split --help' for more information.\n"},
        // Without --scan the files are split.
        {"files without --scan", {"a.mp3"}, 5, "", "korvane-split: File a.mp3 not found.\n"},
        {"scan without files", {"--scan"}, 2, "",
         "korvane-split: --scan needs at least one FILE\nTry 'korvane-split --help' for more information.\n"},
        {"unknown option", {"--sacn", "a.mp3"}, 2, "",
         "korvane-split: unknown option '--sacn'\nTry 'korvane-split --help' for more information.\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TRun run = Run(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        // An empty outStart compares an empty prefix, so any output passes for those cases.
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart);
        EXPECT_EQ(run.err, c.err);
    }
}

}  // namespace
