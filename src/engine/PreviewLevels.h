#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Mp3FileSplitter.h"

class CSplitPreview;

// The levels a plan with sparse levels left out (CSplitPreview::kUnmeasured),
// read after the plan is shown: each source is walked again with the
// split's decoder, the frames already measured only counted, the others
// decoded (the decoder primes itself, so each level is the one a decode of
// every frame gives; digital silence passes undecoded) and scaled by their file's gain as the plan's were.

// A stretch of the plan's frames with all their levels, from `first` on.
struct TLevelBatch {
    std::size_t first = 0;
    std::vector<std::uint16_t> levels;
};

// Frames per batch: some 3.5 minutes of audio.
constexpr std::size_t kLevelBatchFrames = 8192;

// Reads them on the calling thread, which waits. `plan` is only read and
// must not change meanwhile (hand a copy to another thread). `deliver` gets
// each batch in order with the share of the walk done (0 to 100). A source
// that does not give the frames the plan counted is left as it is (and
// logged). False when `cancel` stopped it.
bool ReadMissingLevels(const CSplitPreview& plan, const std::atomic<bool>* cancel,
                       const std::function<void(TLevelBatch batch, int percent)>& deliver,
                       const CMp3FileSplitter::TDecoderFactory& decoderFactory = {});
