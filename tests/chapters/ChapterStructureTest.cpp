#include "chapters/ChapterStructure.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/ChapterFinder.h"

namespace {

// A book written as a script: speech of the given length, then a pause.
struct TStep {
    std::uint32_t speechMs;
    std::uint32_t pauseMs;
};

// Narration around the pattern: paragraphs of four sentences (pauses of
// 0.4 to 0.7 s) with 1.6 s between paragraphs, as many as make the pause
// profile that of a real book.
std::vector<TStep> Narration(int paragraphs)
{
    std::vector<TStep> steps;
    for (int p = 0; p < paragraphs; ++p) {
        steps.push_back({4200, 400});
        steps.push_back({3100, 700});
        steps.push_back({5200, 550});
        steps.push_back({2600, 1600});
    }
    return steps;
}

struct TBook {
    std::vector<TSpeechPause> pauses;
    std::uint32_t lengthMs = 0;
};

TBook Build(const std::vector<std::vector<TStep>>& parts)
{
    TBook book;
    for (const auto& part : parts) {
        for (const TStep& s : part) {
            book.lengthMs += s.speechMs;
            if (s.pauseMs > 0) {
                book.pauses.push_back(TSpeechPause{book.lengthMs, book.lengthMs + s.pauseMs});
                book.lengthMs += s.pauseMs;
            }
        }
    }
    return book;
}

struct TCase {
    std::string name;
    // Placed between two stretches of narration (ten paragraphs each, the
    // last pause of the first stretch replaced by the pattern's opening).
    std::uint32_t openingMs;
    std::vector<TStep> pattern;
    bool chapter;
};

TEST(ChapterStructureTest, PausePatternsAroundAnnouncements)
{
    const std::vector<TCase> cases = {
        {"heading between long pauses", 4000, {{1400, 2000}}, true},
        {"heading with a name (two bursts)", 4000, {{1100, 500}, {700, 1800}}, true},
        {"heading, closing pause of a paragraph", 3500, {{1200, 1600}}, true},
        {"scene break: long pause, then running text", 4000, {{4200, 400}, {3100, 700}}, false},
        {"paragraph pause before a short sentence", 1600, {{1400, 2000}}, false},
        {"short sentence closed by a sentence pause", 4000, {{1400, 500}, {4200, 400}}, false},
        {"announcement too long", 4000, {{5600, 2000}}, false},
        {"a click, not an announcement", 4000, {{120, 2000}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TStep> before = Narration(10);
        before.back().pauseMs = c.openingMs;
        const TBook book = Build({before, c.pattern, Narration(10)});
        const TPauseProfile profile = LearnPauseProfile(book.pauses);
        const std::vector<TBreakCandidate> found = FindBreakCandidates(book.pauses, book.lengthMs, profile);

        std::uint32_t headingAt = 0;
        for (const TStep& s : before) headingAt += s.speechMs + s.pauseMs;
        const bool atHeading = !found.empty() && found.back().headingStartMs == headingAt;
        EXPECT_EQ(atHeading, c.chapter);
        // The narration itself holds no chapter.
        EXPECT_EQ(found.size(), c.chapter ? 1u : 0u);
        if (atHeading) {
            const TBreakCandidate& b = found.back();
            const std::uint32_t cut = CutPositionOf(b);
            EXPECT_GT(cut, b.pauseStartMs);
            EXPECT_LT(cut, b.headingStartMs);
            EXPECT_LE(b.headingStartMs - cut, 1500u);
            EXPECT_GT(b.confidence, 0.4f);
            EXPECT_LE(b.confidence, 1.0f);
        }
    }
}

TEST(ChapterStructureTest, ProfileFollowsTheBooksOwnPauses)
{
    // A slow reader: sentence pauses of 1.2 s, paragraphs of 3 s. A pause of
    // 3.5 s is a paragraph's here, not a chapter's; 5 s stands out.
    std::vector<TStep> slow;
    for (int p = 0; p < 20; ++p) {
        slow.insert(slow.end(), {{4000, 1200}, {3000, 1100}, {5000, 1300}, {3000, 3000}});
    }
    for (const std::uint32_t opening : {3500u, 5000u}) {
        SCOPED_TRACE(opening);
        std::vector<TStep> before = slow;
        before.back().pauseMs = opening;
        const TBook book = Build({before, {{1500, 3000}}, slow});
        const TPauseProfile profile = LearnPauseProfile(book.pauses);
        EXPECT_EQ(profile.sentenceMs, 1300u);
        EXPECT_EQ(FindBreakCandidates(book.pauses, book.lengthMs, profile).size(), opening == 5000u ? 1u : 0u);
    }
    // Without pauses only the bounds hold.
    const TPauseProfile none = LearnPauseProfile({});
    EXPECT_EQ(none.longMs, kMinLongPauseMs);
    EXPECT_EQ(none.closingMs, kMinClosingPauseMs);
}

TEST(ChapterStructureTest, HeadingAtTheStartOfTheFile)
{
    for (const std::uint32_t leading : {0u, 800u}) {
        SCOPED_TRACE(leading);
        std::vector<TStep> start = {{0, leading}, {1300, 2000}};
        if (leading == 0) start.erase(start.begin());
        const TBook book = Build({start, Narration(10)});
        const auto found = FindBreakCandidates(book.pauses, book.lengthMs, LearnPauseProfile(book.pauses));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(found[0].atStart);
        EXPECT_EQ(found[0].headingStartMs, leading);
        // The first track starts at the file's start: no cut into the
        // leading silence.
        EXPECT_EQ(CutPositionOf(found[0]), 0u);
    }
}

TEST(ChapterStructureTest, NamesFromHeadingsElseByPlace)
{
    std::vector<TBreakCandidate> candidates(3);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].pauseStartMs = 10'000 * static_cast<std::uint32_t>(i + 1);
        candidates[i].headingStartMs = candidates[i].pauseStartMs + 4000;
        candidates[i].confidence = 0.6f;
    }
    std::vector<std::optional<THeading>> heard(3);
    heard[1] = THeading{EHeadingChapter, 12, "chapter twelve"};
    const auto chapters = NameChapters(candidates, heard, L"Kapitel");
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].title, L"Kapitel 1");
    EXPECT_EQ(DescribeFoundBy(chapters[0]), L"long pause and short announcement");
    EXPECT_EQ(chapters[1].title, L"Chapter 12");
    EXPECT_EQ(DescribeFoundBy(chapters[1]), L"heading recognised: chapter twelve");
    EXPECT_GE(chapters[1].confidence, 0.9f);
    EXPECT_EQ(chapters[2].title, L"Kapitel 3");
    EXPECT_EQ(chapters[2].startMs, 32'500u);
}

} // namespace
