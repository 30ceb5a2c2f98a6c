#include "chapters/HeadingText.h"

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

TEST(HeadingTextTest, GrammarNamesEveryWordOfItsDictionary)
{
    const std::string& grammar = HeadingGrammar();
    for (const std::string& word : HeadingWords()) {
        const bool named = grammar.find(" " + word + " ") != std::string::npos ||
                           grammar.find("(" + word + " ") != std::string::npos ||
                           grammar.find(" " + word + ";") != std::string::npos ||
                           grammar.find(" " + word + ")") != std::string::npos;
        EXPECT_TRUE(named) << word;
    }
    EXPECT_NE(grammar.find("public <utterance>"), std::string::npos);
}

} // namespace
