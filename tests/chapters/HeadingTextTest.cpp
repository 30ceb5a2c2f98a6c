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
        std::string spoken;
    };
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
        ASSERT_EQ(heading.has_value(), !c.title.empty());
        if (heading) {
            EXPECT_EQ(HeadingTitle(*heading), c.title);
            EXPECT_EQ(heading->spoken, c.spoken);
        }
    }
}

TEST(HeadingTextTest, DictionaryHoldsEveryWordOfTheGrammar)
{
    // The recogniser loads only the pronunciations of HeadingWords(); a
    // grammar word missing there makes pocketsphinx refuse the grammar.
    std::set<std::string> grammarWords;
    std::string word;
    bool inRule = false;
    const std::string& grammar = HeadingGrammar();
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
    const std::set<std::string> dictionary(HeadingWords().begin(), HeadingWords().end());
    EXPECT_EQ(grammarWords, dictionary);
}

} // namespace
