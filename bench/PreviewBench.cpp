// preview_bench FILE.mp3... [--rounds N]
// preview_bench --once full|sparse|levels FILE.mp3...
//
// Times what the preview window waits for, against `mpg123 -q -t -4 -m` over
// the same files (decode at a quarter of the rate, mono, no output: the
// analysis a split needs) in the same run, alternating the two N times
// (default 3), and prints the best round of each and their ratio:
// - the plan: PlanSplitPreview with the automatic noise level, 1.4 s pauses
//   and 10-minute tracks, every frame's level collected for the plot;
// - playing 6 s around the last planned cut to libout123's dummy output
//   (the files are walked from their start to find it).
// The preview's goal: a plan in a few seconds for a long book, playback
// that starts at once.
//
// With --once, one plan of the same settings and nothing else, for a
// timer outside (bench/preview-speed.sh): "full" decodes every frame for
// the plot, "sparse" is the plan as the window shows it first (the split's
// own decoding), "levels" that plan and then the levels it left out.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/PreviewLevels.h"
#include "engine/SplitPreview.h"
#include "playback/ClipPlayer.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

int main(int argc, char** argv)
{
    SetLogEcho(false);
    int rounds = 3;
    std::string once;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--once" && i + 1 < argc) {
            once = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: preview_bench FILE.mp3... [--rounds N]\n");
        return 2;
    }

    TSplitRunSettings settings;
    std::string mpg123 = "mpg123 -q -t -4 -m";
    for (const std::string& file : files) {
        settings.sourcePaths.push_back(FromUtf8(file));
        mpg123 += " " + Quoted(file);
    }
    settings.destinationDir = L"/nonexistent";
    settings.trackLengthSeconds = 600;
    settings.noiseLevelIndex = kNoiseLevelAutomatic;
    settings.minimumSilenceMs = 1400;

    if (!once.empty()) {
        TPreviewOptions options;
        options.everyLevel = once == "full";
        TSplitPreviewResult result = PlanSplitPreview(settings, nullptr, options);
        if (result.run.status != ETaskOk) {
            std::fprintf(stderr, "plan failed: status %d\n", result.run.status);
            return 1;
        }
        const std::size_t unmeasured = result.preview.GetUnmeasuredCount();
        if (once == "levels") {
            const CSplitPreview reading = result.preview;
            ReadMissingLevels(reading, nullptr, [&result](TLevelBatch batch, int /*percent*/) {
                result.preview.SetLevels(batch.first, batch.levels);
            });
        }
        std::printf("%zu tracks, %zu frames, %zu not decoded by the plan, %zu left\n", result.preview.GetTracks().size(),
                    result.preview.GetFrames().size(), unmeasured, result.preview.GetUnmeasuredCount());
        return 0;
    }

    double bestPlan = 1e9, bestMpg123 = 1e9, bestPlay = 1e9;
    std::size_t tracks = 0, frames = 0;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(mpg123.c_str()) != 0) {
            std::fprintf(stderr, "mpg123 failed\n");
            return 1;
        }
        bestMpg123 = std::min(bestMpg123, Seconds(start));

        start = std::chrono::steady_clock::now();
        const TSplitPreviewResult result = PlanSplitPreview(settings);
        bestPlan = std::min(bestPlan, Seconds(start));
        if (result.run.status != ETaskOk) {
            std::fprintf(stderr, "plan failed: status %d\n", result.run.status);
            return 1;
        }
        tracks = result.preview.GetTracks().size();
        frames = result.preview.GetFrames().size();

        const int cuts = result.preview.GetCutCount();
        if (cuts > 0) {
            const std::uint64_t cut = result.preview.GetCutTime(cuts - 1);
            CClipPlayer player(TAudioOutput{"dummy", ""});
            start = std::chrono::steady_clock::now();
            const int played = player.PlayNow(TClip{settings.sourcePaths, cut - 30'000'000, cut + 30'000'000});
            bestPlay = std::min(bestPlay, Seconds(start));
            if (played != EPlayOk) {
                std::fprintf(stderr, "playback failed: %d\n", played);
                return 1;
            }
        }
    }
    std::printf("%-44s %7.2f s\n", "mpg123 -q -t -4 -m (reference)", bestMpg123);
    std::printf("%-44s %7.2f s  ratio %.2f  (%zu tracks, %zu frames)\n", "preview plan (automatic, 10 min)", bestPlan,
                bestPlan / bestMpg123, tracks, frames);
    std::printf("%-44s %7.2f s  ratio %.3f\n", "6 s around the last cut to dummy output", bestPlay,
                bestPlay / bestMpg123);
    return 0;
}
