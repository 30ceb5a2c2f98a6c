#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chapters/ChapterStructure.h"
#include "chapters/HeadingText.h"

// Finds the chapters of a book that carries no chapter marks, in the speech
// of one source file: the level pass (LevelPass.h) finds its pauses,
// decoding a fraction of its frames; the structure rules pick the places
// that look like headings (FindBreakCandidates), and the English
// recogniser, when its model is installed, listens to each heading only, to
// confirm it and name the chapter ("Chapter 7"). Runs on the caller's
// thread (the split worker).

// How a chapter was found, for reports.
enum EChapterFoundBy : int {
    EFoundByHeading = 0,    // the recogniser heard a heading
    EFoundByStructure = 1,  // long pause and short announcement only
};

struct TFoundChapter {
    // Where the track of the chapter starts: in the pause before its
    // heading, ms from the start of the file's audio.
    std::uint32_t startMs = 0;
    // "Chapter 7" from the heading; else the chapter's number by its place
    // among those found in the file, after `placeTitle`.
    std::wstring title;
    int foundBy = EFoundByStructure;
    // The heading as heard ("chapter seven"); empty when not recognised.
    std::string heard;
    // 0 to 1; a recognised heading counts at least 0.9.
    float confidence = 0.0f;
};

// "heading recognised: chapter seven" or "long pause and short announcement".
std::wstring DescribeFoundBy(const TFoundChapter& chapter);

// Names the candidates: each takes the title of the heading heard at it
// (`heard[i]`, none when not recognised) or `placeTitle` and its number
// among the candidates (from 1).
std::vector<TFoundChapter> NameChapters(const std::vector<TBreakCandidate>& candidates,
                                        const std::vector<std::optional<THeading>>& heard,
                                        const std::wstring& placeTitle);

enum EChapterSearchResult : int {
    EChapterSearchOk = 0,
    EChapterSearchCancelled = 1,
    EChapterSearchReadError = 2,  // the file could not be opened or decoded
};

struct TChapterSearch {
    int result = EChapterSearchOk;
    std::vector<TFoundChapter> chapters;
    // False when headings were to be recognised but no model was there: the
    // chapters come from the structure alone.
    bool recognizerAvailable = true;
    // The silence that opens the file and the one that ends it, ms (0 when
    // speech comes at once), and the long pause of this book
    // (TPauseProfile::longMs): a run that merges files judges a heading at
    // a file's start (a chapter at 0 ms) by the silence the file before
    // ended in as well.
    std::uint32_t leadingSilenceMs = 0;
    std::uint32_t trailingSilenceMs = 0;
    std::uint32_t longPauseMs = 0;
};

struct TChapterSearchOptions {
    // Listen to the headings (English); false: the structure alone.
    bool recognizeHeadings = true;
    // The pocketsphinx model (CHeadingRecognizer); empty for Debian's.
    std::string modelDir;
    // The word of a chapter numbered by its place: "Chapter" gives "Chapter 3".
    std::wstring placeTitle = L"Chapter";
    // Called with 0 to 100 as the file is heard; may be empty.
    std::function<void(int percent)> progress;
    // Polled once a frame; may be null.
    const std::atomic<bool>* cancel = nullptr;
    // Tests and benchmarks: decode every frame, digital silence too, as the
    // reference the default (a sparse level pass) is compared with.
    bool fullAnalysis = false;
};

TChapterSearch FindChapters(const std::wstring& path, const TChapterSearchOptions& options);
