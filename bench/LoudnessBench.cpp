// loudness_bench [-w WINDOW_S] [-d DECODED_S] [-a WHOLE_UP_TO_S] FILE...: each file's integrated
// loudness and peak measured whole and on the windows the even loudness
// measures a long source with (kLongFileSampling, or the windows given), the
// difference, and the CPU time of each measure.
// What the windows' accuracy on real voices is checked with.
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Utf8.h"
#include "loudness/FileLoudness.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: loudness_bench FILE...\n");
        return 2;
    }
    TLoudnessSampling sampling = kLongFileSampling;
    int first = 1;
    while (first + 1 < argc && argv[first][0] == '-') {
        const double value = std::atof(argv[first + 1]);
        if (std::strcmp(argv[first], "-w") == 0) {
            sampling.windowSeconds = value;
        } else if (std::strcmp(argv[first], "-d") == 0) {
            sampling.decodedSeconds = value;
        } else if (std::strcmp(argv[first], "-a") == 0) {
            sampling.wholeUpToSeconds = value;
        }
        first += 2;
    }
    std::printf("%-40s %9s %9s %7s %7s %7s %6s %6s %6s\n", "file", "whole", "windows", "diff", "peak", "peak w",
                "share", "cpu", "cpu w");
    for (int i = first; i < argc; ++i) {
        const std::wstring path = FromUtf8(argv[i]);
        double t0 = CpuSeconds();
        const TFileLoudness whole = MeasureFileLoudness(path);
        double t1 = CpuSeconds();
        const TFileLoudness windows = MeasureFileLoudness(path, nullptr, false, &sampling);
        double t2 = CpuSeconds();
        std::printf("%-40s %9.2f %9.2f %+7.2f %7.3f %7.3f %5.0f%% %6.2f %6.2f\n", argv[i], whole.integratedLufs,
                    windows.integratedLufs, windows.integratedLufs - whole.integratedLufs, whole.peak, windows.peak,
                    windows.decodedShare * 100, t1 - t0, t2 - t1);
    }
    return 0;
}
