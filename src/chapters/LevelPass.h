#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chapters/ChapterFinder.h"
#include "chapters/ChapterStructure.h"

// The chapter finder's level pass: the pauses of one file and the profile
// they give. Two ways with the same pauses where headings can be:
// - the full pass decodes every frame (digital silence is passed over:
//   its level is 0 all the same);
// - the sparse pass decodes a fraction of them. It hears exactly the
//   file's first and last seconds and a sample of stretches spread over
//   the file, which give the line between quiet and voice and the pause
//   profile; elsewhere it decodes a probe every few hundred ms, roughly
//   (EDecodeRough), and then decodes exactly whatever quiet stretch the
//   probes found that may open a chapter (a pause of the book's long
//   pause) or close an announcement after one, from a probe before it to
//   a probe after it. A pause that can open or close a heading comes out
//   with the bounds the full pass gives it (given the same line); other
//   pauses may be missing, which the structure never asks for.
// Files shorter than a few minutes and files that change their format are
// heard whole.

struct TLevelPass {
    int result = EChapterSearchOk;
    // Pauses of at least kCountedPauseMs, in order.
    std::vector<TSpeechPause> pauses;
    TPauseProfile profile;
    std::uint32_t lengthMs = 0;
    // Share of the frames decoded, 0 to 1 (digital silence passed over counts as decoded).
    double decodedShare = 0.0;
    // The line between quiet and voice (CLevelTrack::ThresholdOf).
    std::uint8_t line = 0;
};

// Tuning of the sparse pass; the defaults serve books.
struct TSparseLevelOptions {
    // Files shorter than this are heard whole, ms.
    std::uint32_t minimumSparseMs = 150'000;
    // Exactly heard at the start and at the end, ms.
    std::uint32_t headMs = 10'000;
    std::uint32_t tailMs = 10'000;
    // The sample: this share of the file, in stretches of this length.
    unsigned sampleSharePercent = 10;
    std::uint32_t stretchMs = 30'000;
    // Probes at most this far apart, ms: well under the shortest pause
    // that closes an announcement (kMinClosingPauseMs).
    std::uint32_t probeSpacingMs = 350;
    // Tests: the line between quiet and voice to use instead of the
    // sample's (0: the sample's), e.g. that of a full pass.
    std::uint8_t line = 0;
};

// The full pass when options.fullAnalysis, else the sparse one.
TLevelPass HearLevels(const std::wstring& path, const TChapterSearchOptions& options,
                      const TSparseLevelOptions& sparse = {});
