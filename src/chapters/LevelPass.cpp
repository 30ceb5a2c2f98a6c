#include "chapters/LevelPass.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>

#include "base/Log.h"
#include "base/Utf8.h"
#include "chapters/LevelTrack.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "mp3/MpegAudioHeader.h"

namespace {

// The passes report progress in this many steps at most.
constexpr int kProgressSteps = 100;
// Progress of the sparse pass: its first pass over the file up to this
// share, each later one half of what is left.
constexpr int kFirstPassPercent = 70;
// A rough probe misses the ringing of the frames before it: it reads a
// quiet frame at about its level, a voiced one a little lower. It counts
// as maybe quiet up to this many codes (1 dB) above the line.
constexpr int kRoughMargin = 6;
// Stretches to hear exactly that lie closer than this are heard as one:
// each start costs the decoder's priming, some ten frames.
constexpr std::size_t kMergeGapFrames = 16;
// Rounds of exact hearing after the first pass: the edges of the runs of
// quiet probes, then those long enough whole, then the runs that may close
// an announcement after them; a probe that read quiet where the frame is
// not, or the reverse, asks for another.
constexpr int kMaxRounds = 12;
// The quiet stretches worth hearing are judged against the profile learned
// so far with this share of margin (percent), which the sample's pauses cut
// by the end of a stretch may have shortened.
constexpr std::uint32_t kPlanSharePercent = 90;

enum EFrameWork { ECount, EProbe, EExact };

struct TRegion {
    std::size_t from = 0;
    std::size_t to = 0;  // exclusive
};

// One pass over the file from its start: `work(index, position)` says what
// becomes of audio frame `index` (from 0) that starts near byte `position`,
// `take` gets it decoded or counted and may stop the pass (false). Frames
// from `stopAt` on are not read. Progress runs from `progressFrom` towards
// `progressTo` by the bytes read.
int RunPass(const std::wstring& path, const TChapterSearchOptions& options, std::uint32_t silenceFlags,
            std::size_t stopAt, int progressFrom, int progressTo,
            const std::function<int(std::size_t index, std::uint64_t position)>& work,
            const std::function<bool(std::size_t index, const TDecodedFrame& frame, int work)>& take)
{
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(PathFromWide(path), ec);
    std::ifstream input(PathFromWide(path), std::ios::binary);
    if (!input || ec) {
        LogError(L"Chapters: Could not open {}", path);
        return EChapterSearchReadError;
    }
    CMpg123Mp3Decoder decoder(input);
    TDecodedFrame frame;
    std::uint64_t consumed = 0;
    std::size_t index = 0;
    int shown = -1;
    while (index < stopAt) {
        if (options.cancel != nullptr && *options.cancel) {
            return EChapterSearchCancelled;
        }
        const int what = work(index, consumed);
        const std::uint32_t flags = what == ECount   ? std::uint32_t{EDecodeCountOnly}
                                    : what == EProbe ? std::uint32_t{EDecodeRough} | silenceFlags
                                                     : silenceFlags;
        const int rc = decoder.Decode(frame, flags);
        consumed += frame.bytesConsumed;
        if (rc == EDecodeEndOfFile) {
            break;
        }
        if (rc == EDecodeOk) {
            if (!take(index, frame, what)) {
                return EChapterSearchOk;
            }
            ++index;
        } else if (rc != EDecodeInvalidFrame) {
            return index > 0 ? EChapterSearchOk : EChapterSearchReadError;
        }
        const int percent =
            progressFrom + (size > 0 ? static_cast<int>(consumed * static_cast<std::uint64_t>(progressTo - progressFrom) /
                                                        size)
                                     : 0);
        if (options.progress && percent != shown) {
            shown = percent;
            options.progress(std::min(percent, progressTo));
        }
    }
    return EChapterSearchOk;
}

// Every frame heard: the reference the sparse pass is measured against.
TLevelPass HearAll(const std::wstring& path, const TChapterSearchOptions& options, std::uint32_t silenceFlags)
{
    TLevelPass pass;
    CLevelTrack track;
    pass.result = RunPass(
        path, options, silenceFlags, std::numeric_limits<std::size_t>::max(), 0, kProgressSteps,
        [](std::size_t, std::uint64_t) { return int{EExact}; },
        [&](std::size_t, const TDecodedFrame& frame, int) {
            track.Add(frame.duration, frame.level);
            return true;
        });
    CLevelTrack::THistogram histogram{};
    for (std::size_t i = 0; i < track.Frames(); ++i) {
        ++histogram[track.Code(i)];
    }
    pass.line = CLevelTrack::ThresholdOf(histogram);
    pass.pauses = track.FindPauses(kCountedPauseMs, pass.line);
    pass.profile = LearnPauseProfile(pass.pauses);
    pass.lengthMs = track.LengthMs();
    pass.decodedShare = 1.0;
    return pass;
}

// The sparse pass over one file; see LevelPass.h.
class CSparsePass {
public:
    CSparsePass(const std::wstring& path, const TChapterSearchOptions& options, const TSparseLevelOptions& sparse)
        : path(path), options(options), sparse(sparse)
    {
    }

    TLevelPass Run();

private:
    int HearFirst();
    std::vector<TSpeechPause> SamplePauses(const std::vector<TSpeechPause>& pauses) const;
    std::vector<TRegion> Plan(std::uint32_t longMs, std::uint32_t closingMs) const;
    int HearExactly(const std::vector<TRegion>& regions, int progressFrom, int progressTo);

    std::uint8_t ProbeCode(std::size_t probe) const
    {
        const std::uint8_t heard = track.Code(probe * spacing);
        return heard != CLevelTrack::kUnheard ? heard : probeCodes[probe];
    }
    bool MaybeQuiet(std::size_t probe) const { return int{ProbeCode(probe)} < int{threshold} + kRoughMargin; }
    bool InStretch(std::size_t frame) const;

    const std::wstring& path;
    const TChapterSearchOptions& options;
    const TSparseLevelOptions& sparse;

    CLevelTrack track;
    // The rough level codes of frames 0, spacing, 2 spacing, ...
    std::vector<std::uint8_t> probeCodes;
    std::size_t spacing = 1;
    std::uint32_t frameDuration = 1;  // of the first frame, 100 ns
    std::size_t headFrames = 1;
    // The sample: stretches of frames heard exactly, in order.
    std::vector<TRegion> stretches;
    std::uint8_t threshold = 0;
    bool formatChanged = false;
    std::size_t decoded = 0;
};

TLevelPass CSparsePass::Run()
{
    TLevelPass pass;
    pass.result = HearFirst();
    if (pass.result != EChapterSearchOk) {
        return pass;
    }
    if (formatChanged) {
        LogInfo(L"Chapters: The file changes its format; every frame is heard");
        return HearAll(path, options, EDecodeSkipSilence);
    }
    const std::size_t frames = track.Frames();
    int progress = kFirstPassPercent;
    auto nextProgress = [&] {
        const int from = progress;
        progress += (kProgressSteps - 1 - progress) / 2;
        return from;
    };
    if (track.LengthMs() < sparse.minimumSparseMs) {
        stretches = {TRegion{0, frames}};
        const int from = nextProgress();
        pass.result = HearExactly({TRegion{0, frames}}, from, progress);
        if (pass.result != EChapterSearchOk) {
            return pass;
        }
    }

    CLevelTrack::THistogram histogram{};
    for (const TRegion& s : stretches) {
        for (std::size_t i = s.from; i < s.to; ++i) {
            ++histogram[track.Code(i)];
        }
    }
    histogram[CLevelTrack::kUnheard] = 0;
    threshold = sparse.line != 0 ? sparse.line : CLevelTrack::ThresholdOf(histogram);

    std::uint32_t planLongMs = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t planClosingMs = planLongMs;
    for (int round = 0;; ++round) {
        pass.pauses = track.FindPauses(kCountedPauseMs, threshold);
        pass.profile = LearnPauseProfile(SamplePauses(pass.pauses));
        planLongMs = std::min(planLongMs, pass.profile.longMs / 100 * kPlanSharePercent);
        planClosingMs = std::min(planClosingMs, pass.profile.closingMs / 100 * kPlanSharePercent);
        const std::vector<TRegion> regions = Plan(planLongMs, planClosingMs);
        if (regions.empty()) {
            break;
        }
        if (round == kMaxRounds) {
            LogWarn(L"Chapters: {} quiet stretches left unheard after {} rounds", regions.size(), round);
            break;
        }
        const int from = nextProgress();
        pass.result = HearExactly(regions, from, progress);
        if (pass.result != EChapterSearchOk) {
            return pass;
        }
    }
    pass.line = threshold;
    pass.lengthMs = track.LengthMs();
    pass.decodedShare = frames > 0 ? static_cast<double>(decoded) / static_cast<double>(frames) : 1.0;
    LogInfo(L"Chapters: Sparse level pass: {} of {} frames decoded ({:.1f} %), a probe every {} frames, line at {}",
            decoded, frames, 100.0 * pass.decodedShare, spacing, threshold);
    if (options.progress) {
        options.progress(kProgressSteps);
    }
    return pass;
}

// The first pass: every frame counted; the head and the sample's stretches
// heard exactly, a rough probe every `spacing` frames elsewhere.
int CSparsePass::HearFirst()
{
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(PathFromWide(path), ec);
    constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t tailBytes = 0;  // by the first frame's bitrate; Plan hears what a VBR file's tail lacks
    std::uint32_t first = 0;  // the first frame's header word
    // The sample's stretches, placed by bytes: `count` of `length` bytes
    // each, centred in equal parts of the file.
    std::uint64_t count = 1;
    std::uint64_t length = 0;
    std::uint64_t current = kNone;  // the stretch last heard
    auto stretchAt = [&](std::uint64_t position) {
        if (length == 0 || size == 0) {
            return kNone;
        }
        const std::uint64_t part = std::min(position * count / size, count - 1);
        const std::uint64_t centre = size * (2 * part + 1) / (2 * count);
        const std::uint64_t distance = position > centre ? position - centre : centre - position;
        return distance < length / 2 ? part : kNone;
    };
    return RunPass(
        path, options, EDecodeSkipSilence, std::numeric_limits<std::size_t>::max(), 0, kFirstPassPercent,
        [&](std::size_t index, std::uint64_t position) {
            if (index < headFrames || position + tailBytes >= size) {
                return int{EExact};
            }
            const std::uint64_t stretch = stretchAt(position);
            if (stretch != kNone) {
                if (stretch != current) {
                    current = stretch;
                    stretches.push_back(TRegion{index, index + 1});
                }
                stretches.back().to = index + 1;
                return int{EExact};
            }
            return index % spacing == 0 ? int{EProbe} : int{ECount};
        },
        [&](std::size_t index, const TDecodedFrame& frame, int what) {
            if (frame.size >= 4) {
                const std::uint32_t word = ReadHeaderWord(frame.data);
                if (index == 0) {
                    first = word;
                } else if (!IsSamePrimingFormat(first, word)) {
                    formatChanged = true;
                    return false;
                }
            }
            if (index == 0 && frame.duration > 0) {
                frameDuration = frame.duration;
                spacing = std::max<std::size_t>(1, std::uint64_t{sparse.probeSpacingMs} * 10'000 / frame.duration);
                headFrames = std::max<std::size_t>(1, std::uint64_t{sparse.headMs} * 10'000 / frame.duration);
                // kbit/s are bits per ms.
                tailBytes = std::uint64_t{sparse.tailMs} * frame.bitrate / 8;
                const std::uint64_t estimatedMs = frame.bitrate > 0 ? size * 8 / frame.bitrate : 0;
                const std::uint64_t sampleMs = estimatedMs * sparse.sampleSharePercent / 100;
                count = std::max<std::uint64_t>(1, sampleMs / std::max<std::uint32_t>(1, sparse.stretchMs));
                length = size * sparse.sampleSharePercent / 100 / count;
            }
            if (what == EExact) {
                track.Add(frame.duration, frame.level);
            } else {
                track.AddUnheard(frame.duration);
            }
            if (what != ECount) {
                ++decoded;
            }
            if (index % spacing == 0) {
                probeCodes.push_back(CLevelTrack::CodeOf(frame.level));
            }
            return true;
        });
}

bool CSparsePass::InStretch(std::size_t frame) const
{
    const auto it = std::upper_bound(stretches.begin(), stretches.end(), frame,
                                     [](std::size_t f, const TRegion& r) { return f < r.from; });
    return it != stretches.begin() && frame < std::prev(it)->to;
}

// The pauses that start inside the sample's stretches: whole ones only,
// however far past a stretch's end they last.
std::vector<TSpeechPause> CSparsePass::SamplePauses(const std::vector<TSpeechPause>& pauses) const
{
    std::vector<TSpeechPause> sample;
    std::size_t s = 0;
    for (const TSpeechPause& p : pauses) {
        while (s < stretches.size() && track.StartMs(stretches[s].to) <= p.startMs) {
            ++s;
        }
        if (s < stretches.size() && track.StartMs(stretches[s].from) <= p.startMs) {
            sample.push_back(p);
        }
    }
    return sample;
}

// What is still to hear exactly, in order and apart:
// - the tail;
// - each quiet stretch that starts in the head or in a stretch of the
//   sample and ends in frames not heard, and each that ends in the tail and
//   starts in frames not heard: on to the next probe that is not quiet;
// - each run of quiet probes that may hold a pause of `longMs` (one that
//   may open a chapter), and each that may hold a pause of `closingMs` and
//   starts at most an announcement after such a run (or after the file's
//   opening silence): first its edges, from the probe before it to its
//   first probe and from its last probe to the probe after it, which give
//   the pause's bounds; then, if it is still long enough, all of it.
std::vector<TRegion> CSparsePass::Plan(std::uint32_t longMs, std::uint32_t closingMs) const
{
    const std::size_t frames = track.Frames();
    const std::size_t probes = probeCodes.size();
    std::vector<TRegion> wanted;
    auto want = [&](std::size_t from, std::size_t to) {
        to = std::min(to, frames);
        for (std::size_t i = from; i < to; ++i) {
            if (track.Code(i) == CLevelTrack::kUnheard) {
                wanted.push_back(TRegion{from, to});
                return;
            }
        }
    };
    const std::size_t tailFrames = static_cast<std::size_t>(std::uint64_t{sparse.tailMs} * 10'000 / frameDuration);
    want(frames - std::min(frames, tailFrames), frames);
    if (threshold == 0) {
        return wanted;  // no contrast: no pause anywhere
    }

    // Quiet stretches heard in part.
    for (std::size_t i = 0; i < frames;) {
        const std::uint8_t code = track.Code(i);
        if (code == CLevelTrack::kUnheard || code >= threshold) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < frames && track.Code(end) < threshold) {
            ++end;
        }
        if (i > 0 && track.Code(i - 1) == CLevelTrack::kUnheard && end + tailFrames >= frames) {
            std::size_t probe = (i - 1) / spacing;
            while (probe > 0 && MaybeQuiet(probe)) {
                --probe;
            }
            want(probe * spacing, i);
        }
        if (end < frames && track.Code(end) == CLevelTrack::kUnheard && (i < headFrames || InStretch(i))) {
            std::size_t probe = (end + spacing - 1) / spacing;
            while (probe < probes && MaybeQuiet(probe)) {
                ++probe;
            }
            want(end, probe * spacing + 1);
        }
        i = end;
    }

    // Runs of quiet probes: the pause each may hold reaches at most the
    // probes around it, or a voiced frame heard between.
    struct TRun {
        std::size_t first = 0;  // probes
        std::size_t last = 0;
        std::size_t start = 0;  // frames: the pause's widest bounds
        std::size_t end = 0;
        bool startHeard = false;  // the bound is a voiced frame heard (or the file's start or end)
        bool endHeard = false;
        std::uint32_t mostMs = 0;
    };
    // A rough probe just before speech may read the onset (its frame lacks
    // the overlap that cancels it): a run whose end is not heard may end a
    // probe early.
    const std::uint32_t spacingMs = track.StartMs(spacing);
    std::vector<TRun> runs;
    for (std::size_t k = 0; k < probes;) {
        if (!MaybeQuiet(k)) {
            ++k;
            continue;
        }
        TRun run;
        run.first = k;
        run.last = k;
        while (run.last + 1 < probes && MaybeQuiet(run.last + 1)) {
            ++run.last;
        }
        run.start = run.first * spacing;
        while (run.start > 0 && track.Code(run.start - 1) < threshold) {
            --run.start;
        }
        run.startHeard = run.start == 0 || track.Code(run.start - 1) != CLevelTrack::kUnheard;
        if (!run.startHeard) {
            run.start = std::max(run.start, run.first * spacing - spacing + 1);
        }
        run.end = std::min(frames, run.last * spacing + 1);
        while (run.end < frames && track.Code(run.end) < threshold) {
            ++run.end;
        }
        run.endHeard = run.end == frames || track.Code(run.end) != CLevelTrack::kUnheard;
        if (!run.endHeard) {
            run.end = std::min(frames, std::max(run.end, (run.last + 1) * spacing));
        }
        run.mostMs = track.StartMs(run.end) - track.StartMs(run.start) + (run.endHeard ? 0 : spacingMs);
        runs.push_back(run);
        k = run.last + 1;
    }
    auto wantRun = [&](const TRun& run) {
        if (!run.startHeard) {
            want(run.first * spacing - spacing, run.first * spacing);
        }
        if (!run.endHeard) {
            want(run.last * spacing + 1, (run.last + 1) * spacing + 1);
        }
        if (run.startHeard && run.endHeard) {
            want(run.start, run.end);
        }
    };
    // Where a heading may start: after the file's opening silence, after
    // each run that may hold a long pause.
    std::vector<std::uint32_t> openings;
    std::size_t lead = 0;
    while (lead < frames && track.Code(lead) < threshold) {
        ++lead;
    }
    openings.push_back(track.StartMs(lead));
    for (const TRun& run : runs) {
        if (run.mostMs >= longMs) {
            wantRun(run);
            openings.push_back(track.StartMs(run.end));
        }
    }
    std::sort(openings.begin(), openings.end());
    std::size_t o = 0;
    for (const TRun& run : runs) {
        if (run.mostMs < closingMs || run.mostMs >= longMs) {
            continue;
        }
        const std::uint32_t startMs = track.StartMs(run.start);
        const std::uint32_t endMs = track.StartMs(run.end);
        while (o + 1 < openings.size() && openings[o + 1] <= endMs) {
            ++o;
        }
        if (openings[o] <= endMs && startMs <= openings[o] + kMaxAnnouncementMs) {
            wantRun(run);
        }
    }

    std::sort(wanted.begin(), wanted.end(), [](const TRegion& a, const TRegion& b) { return a.from < b.from; });
    std::vector<TRegion> merged;
    for (const TRegion& r : wanted) {
        if (!merged.empty() && r.from <= merged.back().to + kMergeGapFrames) {
            merged.back().to = std::max(merged.back().to, r.to);
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

// A later pass: the frames of `regions` (in order, apart) heard exactly,
// the others counted up to the last region's end.
int CSparsePass::HearExactly(const std::vector<TRegion>& regions, int progressFrom, int progressTo)
{
    if (regions.empty()) {
        return EChapterSearchOk;
    }
    std::size_t next = 0;
    const std::size_t frames = track.Frames();
    return RunPass(
        path, options, EDecodeSkipSilence, regions.back().to, progressFrom, progressTo,
        [&](std::size_t index, std::uint64_t) {
            while (next < regions.size() && regions[next].to <= index) {
                ++next;
            }
            return next < regions.size() && regions[next].from <= index ? int{EExact} : int{ECount};
        },
        [&](std::size_t index, const TDecodedFrame& frame, int what) {
            if (what == EExact && index < frames) {
                if (track.Code(index) == CLevelTrack::kUnheard) {
                    ++decoded;
                }
                track.Set(index, frame.level);
            }
            return true;
        });
}

} // namespace

TLevelPass HearLevels(const std::wstring& path, const TChapterSearchOptions& options, const TSparseLevelOptions& sparse)
{
    if (options.fullAnalysis) {
        return HearAll(path, options, 0);
    }
    return CSparsePass(path, options, sparse).Run();
}
