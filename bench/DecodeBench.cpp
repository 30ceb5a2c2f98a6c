// decode_bench [FILE.mp3] [ROUNDS]
//
// Times our decode-and-measure pass (every frame of the file through
// CMpg123Mp3Decoder, flags 0, as the split engine drives it) against
// `mpg123 -q -t -4 -m FILE` (decode at a quarter of the rate, mono, no
// output) in the same run, alternating the two ROUNDS times (default 3), and
// prints both times and their ratio from the best round of each. Target:
// ours at most 0.9 x mpg123's.
//
// Without FILE it uses, and first makes if missing, a 60-minute 128 kbit/s
// 44.1 kHz joint-stereo speech-like file in the build directory (python3,
// sox and lame; a few minutes once).
//
// It also counts heap allocations between the 100th and the last frame:
// nothing is to be allocated per frame.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "base/Log.h"
#include "decoding/Mpg123Mp3Decoder.h"

extern char** environ;

// Counting allocator: every malloc-family call of the process, libmpg123's
// included, goes through these while `g_counting` is on. Not with the
// sanitizers, which bring their own allocator.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}
namespace {
std::atomic<long> g_allocations{0};
}
extern "C" void* malloc(std::size_t n) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
#else
long Allocations() { return -1; }
#endif

namespace {

struct TTimes {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

int Shell(const std::string& command)
{
    std::fprintf(stderr, "+ %s\n", command.c_str());
    return std::system(command.c_str());
}

// Two speech-like channels of 2 minutes (seeds 7 and 8), repeated to an hour.
bool MakeLongFile(const std::string& path)
{
    const std::string dir = KORVANE_BINARY_DIR;
    const std::string gen = std::string("python3 '") + KORVANE_SOURCE_DIR + "/tests/data/gen-speech.py'";
    const std::string tmp = path + ".tmp";
    const std::string left = dir + "/bench-left.wav";
    const std::string right = dir + "/bench-right.wav";
    const bool ok =
        Shell(gen + " 7 120 44100 '" + left + "' /dev/null") == 0 &&
        Shell(gen + " 8 120 44100 '" + right + "' /dev/null") == 0 &&
        Shell("sox -R -D -M '" + left + "' '" + right + "' -t raw -e signed -b 16 - repeat 29 | "
              "lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b 128 - '" + tmp + "'") == 0 &&
        std::rename(tmp.c_str(), path.c_str()) == 0;
    std::remove(left.c_str());
    std::remove(right.c_str());
    return ok;
}

struct TOurRun {
    TTimes times;
    long frames = 0;
    double levelSum = 0;
    long allocationsPerFrames = 0;  // between the 100th and the last frame
    int result = 0;
};

TOurRun RunOurs(const std::string& path)
{
    TOurRun run;
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    const auto wall0 = std::chrono::steady_clock::now();
    {
        std::ifstream in(path, std::ios::binary);
        CMpg123Mp3Decoder decoder(in);
        TDecodedFrame frame;
        long allocAt100 = 0;
        long allocAtLast = 0;
        for (;;) {
            run.result = decoder.Decode(frame, 0);
            if (run.result == EDecodeOk) {
                ++run.frames;
                run.levelSum += frame.level;
                if (run.frames == 100) allocAt100 = Allocations();
                allocAtLast = Allocations();
            } else if (run.result != EDecodeInvalidFrame) {
                break;
            }
        }
        run.allocationsPerFrames = allocAtLast - allocAt100;
    }
    run.times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    run.times.cpu = CpuSeconds(RUSAGE_SELF) - cpu0;
    return run;
}

TTimes RunMpg123(const std::string& path)
{
    TTimes times;
    std::vector<std::string> args = {"mpg123", "-q", "-t", "-4", "-m", path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
    const auto wall0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "mpg123", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start mpg123\n");
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    times.cpu = CpuSeconds(RUSAGE_CHILDREN) - cpu0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mpg123 failed\n");
        std::exit(1);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    SetLogEcho(false);
    std::string path = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (path.empty()) {
        path = std::string(KORVANE_BINARY_DIR) + "/bench-speech-60min.mp3";
        if (!Exists(path) && !MakeLongFile(path)) {
            std::fprintf(stderr, "could not make %s\n", path.c_str());
            return 1;
        }
    }
    if (!Exists(path)) {
        std::fprintf(stderr, "no such file: %s\n", path.c_str());
        return 1;
    }

    // Warm the page cache so that neither side pays the disk.
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> block(1 << 20);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        }
    }

    TTimes bestOurs{1e30, 1e30};
    TTimes bestTheirs{1e30, 1e30};
    TOurRun last;
    for (int r = 0; r < rounds; ++r) {
        last = RunOurs(path);
        const TTimes theirs = RunMpg123(path);
        std::printf("round %d: ours %.3f s wall, %.3f s cpu; mpg123 %.3f s wall, %.3f s cpu\n", r + 1,
                    last.times.wall, last.times.cpu, theirs.wall, theirs.cpu);
        bestOurs.wall = std::min(bestOurs.wall, last.times.wall);
        bestOurs.cpu = std::min(bestOurs.cpu, last.times.cpu);
        bestTheirs.wall = std::min(bestTheirs.wall, theirs.wall);
        bestTheirs.cpu = std::min(bestTheirs.cpu, theirs.cpu);
    }

    std::printf("file: %s\n", path.c_str());
    std::printf("frames: %ld, mean level %.1f, last result %d\n", last.frames,
                last.frames > 0 ? last.levelSum / last.frames : 0.0, last.result);
    std::printf("allocations from frame 100 to the last frame: %ld\n", last.allocationsPerFrames);
    std::printf("ours (decode and measure): %.3f s wall, %.3f s cpu\n", bestOurs.wall, bestOurs.cpu);
    std::printf("mpg123 -q -t -4 -m:        %.3f s wall, %.3f s cpu\n", bestTheirs.wall, bestTheirs.cpu);
    const double ratio = bestOurs.wall / bestTheirs.wall;
    std::printf("ratio ours/mpg123: %.3f wall, %.3f cpu (target <= 0.9)\n", ratio, bestOurs.cpu / bestTheirs.cpu);
    return last.result == EDecodeEndOfFile ? 0 : 1;
}
