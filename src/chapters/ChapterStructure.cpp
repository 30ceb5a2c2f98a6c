/*
 * Turns the pauses of one file into chapter candidates. LearnPauseProfile derives the book's
 * thresholds from the pause lengths, FindBreakCandidates walks the ordered pauses with them and
 * scores each heading-shaped stretch, and CutPositionOf places a chapter's cut inside its
 * candidate's opening pause. The profile comes from the same pauses and must exist before the
 * search, since every test there uses its longMs and closingMs.
 */
#include "chapters/ChapterStructure.h"

#include <algorithm>
#include <cstddef>

namespace {

// How far before the heading the cut lies at most, ms.
constexpr std::uint32_t kMaxLeadInMs = 1500;

// Scores between 0 and 1: how far `value` lies above `threshold`, 1 at
// `full` times the threshold.
float Above(std::uint32_t value, std::uint32_t threshold, float full)
{
    if (threshold == 0 || value < threshold) {
        return 0.0f;
    }
    const float ratio = static_cast<float>(value) / static_cast<float>(threshold);
    // Example: 2250 ms over a threshold of 1500 ms with full 2 gives ratio 1.5 and score 0.5; 3000
    // ms or more scores 1.
    return std::clamp((ratio - 1.0f) / (full - 1.0f), 0.0f, 1.0f);
}

} // namespace

TPauseProfile LearnPauseProfile(const std::vector<TSpeechPause>& pauses)
{
    std::vector<std::uint32_t> lengths;
    for (const TSpeechPause& p : pauses) {
        if (p.Length() >= kCountedPauseMs) {
            lengths.push_back(p.Length());
        }
    }
    TPauseProfile profile;
    if (!lengths.empty()) {
        std::sort(lengths.begin(), lengths.end());
        // Example: a median of 600 ms and a 90th percentile of 1400 ms give longMs = max(1820,
        // 1500) = 1820 and closingMs = 1200.
        profile.sentenceMs = lengths[lengths.size() / 2];
        const std::uint32_t high = lengths[lengths.size() * 9 / 10];
        profile.longMs = std::max(high * 13 / 10, profile.sentenceMs * 5 / 2);
        profile.closingMs = profile.sentenceMs * 2;
    }
    profile.longMs = std::max(profile.longMs, kMinLongPauseMs);
    profile.closingMs = std::max(profile.closingMs, kMinClosingPauseMs);
    return profile;
}

std::vector<TBreakCandidate> FindBreakCandidates(const std::vector<TSpeechPause>& pauses, std::uint32_t lengthMs,
                                                 const TPauseProfile& profile)
{
    std::vector<TBreakCandidate> found;
    // Opening pause i (or -1: the file's start); the announcement runs from
    // its end to the first closing pause after it.
    for (std::ptrdiff_t i = -1; i < static_cast<std::ptrdiff_t>(pauses.size()); ++i) {
        TBreakCandidate c;
        if (i >= 0) {
            const TSpeechPause& opening = pauses[static_cast<std::size_t>(i)];
            if (opening.Length() < profile.longMs) {
                continue;
            }
            c.pauseStartMs = opening.startMs;
            c.headingStartMs = opening.endMs;
        } else {
            c.atStart = true;
            c.headingStartMs = pauses.empty() || pauses.front().startMs > 0 ? 0 : pauses.front().endMs;
            if (!pauses.empty() && pauses.front().startMs == 0) {
                // Advancing i here also keeps the loop's next step from taking the leading silence
                // as an ordinary opening pause.
                ++i;  // the leading silence is the opening "pause"
            }
        }
        std::size_t j = static_cast<std::size_t>(i + 1);
        // Pauses shorter than closingMs are stepped over as part of the announcement; the loop
        // also stops at the first pause beginning more than kMaxAnnouncementMs after the heading.
        while (j < pauses.size() && pauses[j].Length() < profile.closingMs &&
               pauses[j].startMs - c.headingStartMs <= kMaxAnnouncementMs) {
            ++j;
        }
        if (j >= pauses.size()) {
            continue;
        }
        const TSpeechPause& closing = pauses[j];
        c.headingEndMs = closing.startMs;
        c.textStartMs = closing.endMs;
        const std::uint32_t spoken = c.headingEndMs - c.headingStartMs;
        // Refused: the speech is too short or too long, the loop stopped on the time limit rather
        // than on a closing pause, or the closing pause reaches the file's end and leaves no text
        // after it.
        if (spoken < kMinAnnouncementMs || spoken > kMaxAnnouncementMs || closing.Length() < profile.closingMs ||
            closing.endMs >= lengthMs) {
            continue;
        }
        const float opening = c.atStart ? 1.0f : Above(c.headingStartMs - c.pauseStartMs, profile.longMs, 2.0f);
        // Brevity is 1 up to 3 s and falls linearly to 0 at 5 s; for example, 4000 ms gives 0.5.
        const float brevity = spoken <= 3000 ? 1.0f : 1.0f - static_cast<float>(spoken - 3000) / 2000.0f;
        const float closingScore = Above(closing.Length(), profile.closingMs, 2.0f);
        // Example: a 2000 ms heading at the file's start whose closing pause just reaches
        // closingMs scores 0.4 + 0.25 + 0.15 + 0 = 0.8.
        c.confidence = std::clamp(0.4f + 0.25f * opening + 0.15f * brevity + 0.2f * closingScore, 0.0f, 1.0f);
        found.push_back(c);
    }
    return found;
}

std::uint32_t CutPositionOf(const TBreakCandidate& candidate)
{
    if (candidate.atStart) {
        return 0;
    }
    const std::uint32_t middle = candidate.pauseStartMs + (candidate.headingStartMs - candidate.pauseStartMs) / 2;
    // Example: a pause of 10000..14000 gives a middle of 12000, 2000 ms before the heading, so the
    // cut is 12500; a pause of 10000..12000 gives 11000.
    return candidate.headingStartMs - middle > kMaxLeadInMs ? candidate.headingStartMs - kMaxLeadInMs : middle;
}
