/*
 * Runs the chapter search for one file in a fixed order. The level pass yields pauses, a pause
 * profile and the audio length, and FindBreakCandidates turns these into candidate headings. If
 * recognition is asked for and the recogniser loads, it hears a window around each candidate;
 * FollowHeadingSequence then works on the heard headings, and NameChapters turns each candidate
 * into a chapter. The vector of heard headings has one slot per candidate throughout, so the index
 * a window is read under is the index of its candidate.
 */
#include "chapters/ChapterFinder.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Utf8.h"
#include "chapters/HeadingRecognizer.h"
#include "chapters/LevelPass.h"
#include "chapters/SpeechWindows.h"

namespace {

// Speech heard around an announcement: a moment before and after it, so
// that a soft first or last sound (the "s" of "six") is not lost at the
// level threshold. The pauses around a heading are longer than both.
constexpr std::uint32_t kWindowLeadMs = 300;
constexpr std::uint32_t kWindowTailMs = 600;

} // namespace

std::wstring DescribeFoundBy(const TFoundChapter& chapter)
{
    if (chapter.foundBy == EFoundByHeading) {
        // The recogniser's text is kept as UTF-8, hence the conversion.
        return L"heading recognised: " + FromUtf8(chapter.heard);
    }
    return L"long pause and short announcement";
}

std::vector<TFoundChapter> NameChapters(const std::vector<TBreakCandidate>& candidates,
                                        const std::vector<std::optional<THeading>>& heard,
                                        const std::wstring& placeTitle)
{
    std::vector<TFoundChapter> chapters;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        TFoundChapter c;
        c.startMs = CutPositionOf(candidates[i]);
        c.confidence = candidates[i].confidence;
        // A candidate beyond the end of `heard` counts as unheard.
        const std::optional<THeading>& heading = i < heard.size() ? heard[i] : std::nullopt;
        if (heading) {
            c.title = HeadingTitle(*heading);
            c.foundBy = EFoundByHeading;
            c.heard = heading->spoken;
            // A recognised heading lifts the structural score to at least 0.9 but keeps a higher
            // one.
            c.confidence = std::max(c.confidence, 0.9f);
        } else {
            // The number is the candidate's place among all candidates, recognised or not: if only
            // the second of three was heard, the others are "Chapter 1" and "Chapter 3".
            c.title = placeTitle + L" " + std::to_wstring(i + 1);
        }
        chapters.push_back(std::move(c));
    }
    return chapters;
}

TChapterSearch FindChapters(const std::wstring& path, const TChapterSearchOptions& options)
{
    TChapterSearch search;
    const TLevelPass levels = HearLevels(path, options);
    search.result = levels.result;
    if (search.result != EChapterSearchOk) {
        return search;
    }
    const std::vector<TSpeechPause>& pauses = levels.pauses;
    const TPauseProfile& profile = levels.profile;
    search.longPauseMs = profile.longMs;
    // Only a pause that starts at 0, or one that reaches lengthMs, counts as the file's opening or
    // closing silence; otherwise these stay 0.
    if (!pauses.empty() && pauses.front().startMs == 0) {
        search.leadingSilenceMs = pauses.front().Length();
    }
    if (!pauses.empty() && pauses.back().endMs >= levels.lengthMs) {
        search.trailingSilenceMs = pauses.back().Length();
    }
    const std::vector<TBreakCandidate> candidates = FindBreakCandidates(pauses, levels.lengthMs, profile);
    LogInfo(L"Chapters: {} pauses in {} ms; sentence pause {} ms, long pause {} ms, closing pause {} ms; {} "
            L"candidates",
            pauses.size(), levels.lengthMs, profile.sentenceMs, profile.longMs, profile.closingMs, candidates.size());

    std::vector<std::optional<THeading>> heard(candidates.size());
    if (options.recognizeHeadings && !candidates.empty()) {
        CHeadingRecognizer recognizer(options.modelDir.empty() ? CHeadingRecognizer::kDefaultModelDir
                                                               : options.modelDir);
        search.recognizerAvailable = recognizer.IsAvailable();
        if (search.recognizerAvailable) {
            std::vector<TSpeechWindow> windows;
            for (const TBreakCandidate& c : candidates) {
                // The min keeps the unsigned start from wrapping: a heading at 200 ms gets a
                // window from 0 rather than 200 - 300, running to its end plus 600 ms.
                windows.push_back(TSpeechWindow{c.headingStartMs - std::min(c.headingStartMs, kWindowLeadMs),
                                                c.headingEndMs + kWindowTailMs});
            }
            const bool read = ReadSpeechWindows(
                path, windows,
                [&](std::size_t i, const std::vector<std::int16_t>& samples) {
                    const std::string words = recognizer.Recognize(samples.data(), samples.size());
                    heard[i] = ParseHeading(words);
                    LogInfo(L"Chapters: At {} ms heard \"{}\"", candidates[i].headingStartMs, FromUtf8(words));
                },
                options.cancel);
            // Only a read that failed while the cancel flag is set ends the search; a read that
            // failed otherwise goes on with whatever headings were filled in.
            if (!read && options.cancel != nullptr && *options.cancel) {
                search.result = EChapterSearchCancelled;
                return search;
            }
        }
    }
    FollowHeadingSequence(heard);
    search.chapters = NameChapters(candidates, heard, options.placeTitle);
    for (const TFoundChapter& c : search.chapters) {
        LogInfo(L"Chapters: \"{}\" at {} ms ({}, confidence {:.2f})", c.title, c.startMs, DescribeFoundBy(c),
                c.confidence);
    }
    return search;
}
