/*
 * Fills in the levels a sparse plan left unmeasured by decoding each source again, file by file,
 * and handing the levels to deliver in batches. A file whose frame range holds no unmeasured level
 * is skipped, as is a source that cannot be opened again. In a walked file, frames that already
 * have a level are only counted. Each batch carries the plan's level for measured frames and a
 * newly scaled level for the others, so a batch covers a contiguous stretch in full. cancel is
 * checked before each frame.
 */
#include "engine/PreviewLevels.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>

#include "base/Log.h"
#include "base/Utf8.h"
#include "decoding/Mpg123Mp3Decoder.h"
#include "engine/SplitPreview.h"

bool ReadMissingLevels(const CSplitPreview& plan, const std::atomic<bool>* cancel,
                       const std::function<void(TLevelBatch batch, int percent)>& deliver,
                       const CMp3FileSplitter::TDecoderFactory& decoderFactory)
{
    const auto& frames = plan.GetFrames();
    const auto& firsts = plan.GetFileFirstFrames();
    const auto& sources = plan.GetSources();
    // With nothing unmeasured, no source is opened.
    if (plan.GetUnmeasuredCount() == 0) {
        return true;
    }
    for (std::size_t file = 0; file < firsts.size() && file < sources.size(); ++file) {
        const std::size_t begin = firsts[file];
        // A file's frames run from its first frame index up to the next file's first frame; the
        // last file's frames run to the plan's end.
        const std::size_t end = file + 1 < firsts.size() ? firsts[file + 1] : frames.size();
        const bool missing = std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(begin),
                                         frames.begin() + static_cast<std::ptrdiff_t>(end),
                                         [](const CSplitPreview::TFrame& f) { return f.level == CSplitPreview::kUnmeasured; });
        if (!missing) {
            continue;
        }
        std::ifstream source(PathFromWide(sources[file]), std::ios::binary);
        if (!source) {
            LogWarn(L"Preview levels: {} cannot be opened again", sources[file]);
            continue;
        }
        std::unique_ptr<IMp3Decoder> decoder =
            decoderFactory ? decoderFactory(source) : std::make_unique<CMpg123Mp3Decoder>(source);
        const int steps = plan.GetFileGainSteps()[file];
        TLevelBatch batch{begin, {}};
        batch.levels.reserve(kLevelBatchFrames);
        std::size_t index = begin;
        auto send = [&] {
            if (!batch.levels.empty()) {
                const std::size_t next = batch.first + batch.levels.size();
                // The share is taken over the whole plan: a batch ending at frame 8192 of 32768
                // reports 25.
                deliver(std::move(batch), static_cast<int>(next * 100 / frames.size()));
                batch = TLevelBatch{next, {}};
                batch.levels.reserve(kLevelBatchFrames);
            }
        };
        for (;;) {
            if (cancel != nullptr && *cancel) {
                return false;
            }
            const bool wanted = index < end && frames[index].level == CSplitPreview::kUnmeasured;
            TDecodedFrame frame;
            // Digital silence passes undecoded with the level 0 a decode gives it.
            const int result =
                decoder->Decode(frame, wanted ? std::uint32_t{EDecodeSkipSilence} : std::uint32_t{EDecodeCountOnly});
            // An invalid frame does not advance index, so it takes no place in the plan.
            if (result == EDecodeInvalidFrame) {
                continue;
            }
            if (result != EDecodeOk) {
                break;
            }
            if (index >= end) {
                LogWarn(L"Preview levels: {} gives more frames than its plan; its levels stay as they are",
                        sources[file]);
                break;
            }
            std::uint16_t level = frames[index].level;
            if (wanted) {
                const std::uint32_t scaled = LevelAfterGain(static_cast<std::uint32_t>(frame.level), steps);
                // The level is clamped below kUnmeasured, so a loud frame after gain is never
                // taken for an unmeasured one.
                level = static_cast<std::uint16_t>(std::min<std::uint32_t>(scaled, CSplitPreview::kUnmeasured - 1));
            }
            batch.levels.push_back(level);
            ++index;
            if (batch.levels.size() >= kLevelBatchFrames) {
                send();
            }
        }
        // Sends what is left, also after an early break.
        send();
    }
    return true;
}
