/*
 * Tests the heading text helpers against recogniser hypotheses. ParseHeading must turn a
 * hypothesis into a heading with a title and the words it came from, or nothing.
 * FollowHeadingSequence must rewrite, in place, the kinds of the headings heard across a book's
 * breaks toward the majority kind. The grammar's words must be exactly the word list the
 * dictionary is cut down to. Each test is table driven, and SCOPED_TRACE names the failing case.
 */
#include "chapters/HeadingText.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(HeadingTextTest, ParsesHypotheses)
{
    struct TCase {
        std::string hypothesis;
        std::wstring title;  // empty: no heading
        // The words the heading was taken from, without anything heard after it; a dangling "and"
        // is dropped too, as in "chapter one hundred and".
        std::string spoken;
    };
    // A heading must open the hypothesis: "the chapter seven" gives none, and "chapter" with no
    // number gives none. Words after a complete heading are ignored, including dictionary
    // alternatives such as "the(2)". For example, "chapter twenty three the(2) end" yields Chapter
    // 23.
    const std::vector<TCase> cases = {
        {"chapter seven", L"Chapter 7", "chapter seven"},
        {"chapter eight north", L"Chapter 8", "chapter eight"},
        {"chapter twenty three the(2) end", L"Chapter 23", "chapter twenty three"},
        {"chapter nineteen", L"Chapter 19", "chapter nineteen"},
        {"part ninety", L"Part 90", "part ninety"},
        {"book one hundred", L"Book 100", "book one hundred"},
        {"chapter a hundred and five", L"Chapter 105", "chapter a hundred and five"},
        {"chapter one hundred twelve", L"Chapter 112", "chapter one hundred twelve"},
        {"chapter one hundred and", L"Chapter 100", "chapter one hundred"},
        {"prologue", L"Prologue", "prologue"},
        {"epilogue the end", L"Epilogue", "epilogue"},
        {"chapter", L"", ""},
        {"the chapter seven", L"", ""},
        {"", L"", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.hypothesis);
        const auto heading = ParseHeading(c.hypothesis);
        // ASSERT stops the whole test at the first case whose presence differs, so later cases are
        // not checked until it passes.
        ASSERT_EQ(heading.has_value(), !c.title.empty());
        if (heading) {
            EXPECT_EQ(HeadingTitle(*heading), c.title);
            EXPECT_EQ(heading->spoken, c.spoken);
        }
    }
}

TEST(HeadingTextTest, HeadingsFollowTheBooksSequence)
{
    // Hypotheses heard at the breaks of a book, in order ("" : nothing
    // recognised), and the titles they end with ("-" : none).
    struct TCase {
        const char* name;
        std::vector<std::string> heard;
        std::vector<std::wstring> titles;
    };
    // Worked cases. In the first, chapters are 3 of 5, so "book fourteen" and "book fifteen"
    // become Chapter 14 and 15, while "chapter sixty" keeps 60 although the sequence runs to 16.
    // An unrecognised break ("") stays empty without breaking the sequence. Book 2 after Chapter 9
    // is off the sequence and keeps its kind, and parts stay parts. No kind is in the majority
    // with 2 books of 4 or 1 of 2, so nothing changes.
    const std::vector<TCase> cases = {
        {"a book heard inside the chapters",
         {"chapter thirteen", "book fourteen", "book fifteen", "chapter sixty", "chapter seventeen"},
         {L"Chapter 13", L"Chapter 14", L"Chapter 15", L"Chapter 60", L"Chapter 17"}},
        {"before the first chapter heard",
         {"book four", "chapter five", "chapter six"},
         {L"Chapter 4", L"Chapter 5", L"Chapter 6"}},
        {"across a break not recognised and a prologue",
         {"prologue", "chapter one", "", "book three", "chapter four"},
         {L"Prologue", L"Chapter 1", L"-", L"Chapter 3", L"Chapter 4"}},
        {"a book out of sequence stays",
         {"chapter nine", "book two", "chapter ten", "chapter eleven"},
         {L"Chapter 9", L"Book 2", L"Chapter 10", L"Chapter 11"}},
        {"parts stay parts",
         {"chapter four", "part five", "chapter six"},
         {L"Chapter 4", L"Part 5", L"Chapter 6"}},
        {"a chapter heard inside the books",
         {"book one", "chapter two", "book three"},
         {L"Book 1", L"Book 2", L"Book 3"}},
        {"no kind in the majority",
         {"chapter one", "book two", "part three", "book four"},
         {L"Chapter 1", L"Book 2", L"Part 3", L"Book 4"}},
        {"half is no majority",
         {"chapter one", "book two"},
         {L"Chapter 1", L"Book 2"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::optional<THeading>> heard;
        for (const std::string& h : c.heard) {
            heard.push_back(ParseHeading(h));
        }
        // Rewrites the optionals in place; an empty one has no title and is shown as "-".
        FollowHeadingSequence(heard);
        ASSERT_EQ(heard.size(), c.titles.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i] ? HeadingTitle(*heard[i]) : L"-", c.titles[i]) << "break " << i;
        }
    }
    // The words heard stay as they were heard, for the report.
    std::vector<std::optional<THeading>> heard = {ParseHeading("chapter one"), ParseHeading("book two"),
                                                  ParseHeading("chapter three")};
    // Chapters are the majority (2 of 3), so the middle heading may be retitled, but its spoken
    // field must still read "book two".
    FollowHeadingSequence(heard);
    EXPECT_EQ(heard[1]->spoken, "book two");
}

TEST(HeadingTextTest, DictionaryHoldsEveryWordOfTheGrammar)
{
    // The recogniser loads only the pronunciations of HeadingWords(); a
    // grammar word missing there makes pocketsphinx refuse the grammar.
    std::set<std::string> grammarWords;
    std::string word;
    bool inRule = false;
    const std::string& grammar = HeadingGrammar();
    // Scans from the first "public" on and gathers runs of lowercase letters outside angle
    // brackets, so rule names like <...> are not taken as words. Any other character ends a word,
    // and the keyword "public" itself is dropped.
    for (const char c : grammar.substr(grammar.find("public"))) {
        if (c == '<') inRule = true;
        if (c == '>') inRule = false;
        if (!inRule && c >= 'a' && c <= 'z') {
            word += c;
        } else {
            if (!word.empty() && word != "public") grammarWords.insert(word);
            word.clear();
        }
    }
    // Comparing sets fails both ways: for a grammar word with no pronunciation, and for a listed
    // word the grammar never uses. Duplicates in HeadingWords() collapse.
    const std::set<std::string> dictionary(HeadingWords().begin(), HeadingWords().end());
    EXPECT_EQ(grammarWords, dictionary);
}

} // namespace
