/*
 * Builds the JSGF grammar and the dictionary word list for the recogniser from three tables of
 * number words and a list of name words, and reads a recogniser hypothesis back into a heading.
 * ParseHeading reads numbers the way the grammar composes them: an optional "one hundred", "a
 * hundred" or "hundred", an optional "and", then a unit, a teen, or a tens word with an optional
 * unit. FollowHeadingSequence then corrects kinds across a whole list of parsed headings, and
 * HeadingTitle turns one into a track title. The grammar and the word list are each built once, on
 * first use, into function-local statics.
 */
#include "chapters/HeadingText.h"

#include <array>
#include <sstream>

namespace {

// A word's index is its value, so kUnits[3] is "three"; the empty entry at 0 lets a value of 0
// mean "not a number word", and the builders skip it.
constexpr std::array<const char*, 10> kUnits = {"",     "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
constexpr std::array<const char*, 10> kTeens = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                                "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// kTens[i] stands for 10 * i; entries 0 and 1 are empty because ten and the teens live in kTeens.
constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                               "fifty", "sixty", "seventy", "eighty", "ninety"};
// Words a chapter's name may hold; they give the recogniser a place for the
// name, which is not used. Words of some weight only: short ones ("the",
// "a", "one") took the last number word ("fifty six" was heard as "fifty
// the"), measured on flite and espeak-ng headings.
constexpr std::array<const char*, 16> kFurther = {"north",   "south",   "east",  "west",   "night",  "home",
                                                  "road",    "house",   "river", "forest", "city",   "letter",
                                                  "morning", "evening", "beginning", "journey"};

// The search starts at 1 so the empty entry can never match; a return of 0 tells callers the word
// is no unit.
int UnitValue(std::string_view word)
{
    for (std::size_t i = 1; i < kUnits.size(); ++i) {
        if (word == kUnits[i]) return static_cast<int>(i);
    }
    return 0;
}

// The value is 10 plus the index: "fourteen" sits at index 4 and gives 14.
int TeenValue(std::string_view word)
{
    for (std::size_t i = 0; i < kTeens.size(); ++i) {
        if (word == kTeens[i]) return static_cast<int>(10 + i);
    }
    return 0;
}

int TensValue(std::string_view word)
{
    for (std::size_t i = 2; i < kTens.size(); ++i) {
        if (word == kTens[i]) return static_cast<int>(10 * i);
    }
    return 0;
}

// Reads a number below one hundred from words[at...]; advances `at`.
int ReadBelowHundred(const std::vector<std::string>& words, std::size_t& at)
{
    if (at >= words.size()) return 0;
    if (const int u = UnitValue(words[at])) {
        ++at;
        return u;
    }
    if (const int t = TeenValue(words[at])) {
        ++at;
        return t;
    }
    // A tens word may take one following unit: "twenty three" gives 20 + 3 and moves `at` past
    // both words, while "twenty north" gives 20 and moves it past one.
    if (const int tens = TensValue(words[at])) {
        ++at;
        const int u = at < words.size() ? UnitValue(words[at]) : 0;
        if (u != 0) ++at;
        return tens + u;
    }
    return 0;
}

// One hundred and ninety-nine at most: "one hundred", "a hundred and five",
// "one hundred twelve".
int ReadNumber(const std::vector<std::string>& words, std::size_t& at)
{
    // The check runs on a copy, `probe`, so that `at` is left where it was when no hundred is
    // spoken.
    std::size_t probe = at;
    int hundreds = 0;
    if (probe + 1 < words.size() && (words[probe] == "one" || words[probe] == "a") && words[probe + 1] == "hundred") {
        hundreds = 100;
        probe += 2;
    } else if (probe < words.size() && words[probe] == "hundred") {
        hundreds = 100;
        probe += 1;
    }
    if (hundreds == 0) {
        return ReadBelowHundred(words, at);
    }
    std::size_t rest = probe;
    // "and" is consumed only when a number follows it. For "chapter one hundred and five", rest
    // goes from 3 to 4 and ReadBelowHundred returns 5 with rest at 5, so the result is 105. "a
    // hundred and north" gives 100 and leaves `at` just after "hundred".
    if (rest < words.size() && words[rest] == "and") ++rest;
    const int below = ReadBelowHundred(words, rest);
    at = below != 0 ? rest : probe;
    return hundreds + below;
}

std::string Alternatives(const char* const* begin, const char* const* end)
{
    std::string text;
    for (auto it = begin; it != end; ++it) {
        // Empty entries are dropped, and the rest are joined as JSGF alternatives: "one | two |
        // three".
        if (**it == '\0') continue;
        text += text.empty() ? "" : " | ";
        text += *it;
    }
    return text;
}

} // namespace

const std::string& HeadingGrammar()
{
    // The lambda runs only on the first call; the function-local static is then reused by every
    // later call.
    static const std::string grammar = [] {
        std::string g = "#JSGF V1.0;\ngrammar heading;\n";
        g += "public <utterance> = <heading> [<further> [<further>]];\n";
        g += "<heading> = (chapter | part | book) <number> | prologue | epilogue;\n";
        g += "<number> = <below> | [one | a] hundred [[and] <below>];\n";
        g += "<below> = <unit> | <teen> | <tens> [<unit>];\n";
        g += "<unit> = " + Alternatives(kUnits.data(), kUnits.data() + kUnits.size()) + ";\n";
        g += "<teen> = " + Alternatives(kTeens.data(), kTeens.data() + kTeens.size()) + ";\n";
        g += "<tens> = " + Alternatives(kTens.data(), kTens.data() + kTens.size()) + ";\n";
        g += "<further> = " + Alternatives(kFurther.data(), kFurther.data() + kFurther.size()) + ";\n";
        return g;
    }();
    return grammar;
}

const std::vector<std::string>& HeadingWords()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = {"chapter", "part", "book", "prologue", "epilogue", "hundred", "and", "a"};
        for (const auto* list : {&kUnits, &kTeens, &kTens}) {
            for (const char* word : *list) {
                if (*word != '\0') w.emplace_back(word);
            }
        }
        for (const char* word : kFurther) {
            w.emplace_back(word);
        }
        return w;
    }();
    return words;
}

std::optional<THeading> ParseHeading(std::string_view hypothesis)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(hypothesis)};
    for (std::string word; in >> word;) {
        // pocketsphinx marks alternative pronunciations: "the(2)".
        words.push_back(word.substr(0, word.find('(')));
    }
    if (words.empty()) {
        return std::nullopt;
    }
    THeading heading;
    // Parsing resumes after the kind word. A prologue or an epilogue keeps number 0 and spoken
    // text of one word.
    std::size_t at = 1;
    if (words[0] == "prologue" || words[0] == "epilogue") {
        heading.kind = words[0] == "prologue" ? EHeadingPrologue : EHeadingEpilogue;
    } else {
        if (words[0] == "chapter") heading.kind = EHeadingChapter;
        else if (words[0] == "part") heading.kind = EHeadingPart;
        else if (words[0] == "book") heading.kind = EHeadingBook;
        else return std::nullopt;
        // A kind word with no number word after it, such as "chapter north", is rejected.
        heading.number = ReadNumber(words, at);
        if (heading.number == 0) {
            return std::nullopt;
        }
    }
    // spoken holds words[0] up to `at`: for "chapter twenty three north", `at` is 3, so spoken is
    // "chapter twenty three".
    for (std::size_t i = 0; i < at; ++i) {
        heading.spoken += (i == 0 ? "" : " ") + words[i];
    }
    return heading;
}

void FollowHeadingSequence(std::vector<std::optional<THeading>>& heard)
{
    // Only numbered headings count; empty entries, prologues and epilogues are skipped, while
    // "part" headings add to `numbered` alone.
    int numbered = 0;
    int chapters = 0;
    int books = 0;
    for (const std::optional<THeading>& h : heard) {
        if (h && h->number != 0) {
            ++numbered;
            chapters += h->kind == EHeadingChapter ? 1 : 0;
            books += h->kind == EHeadingBook ? 1 : 0;
        }
    }
    int sequence = 0;
    // A strict majority is needed: 3 chapters among 5 numbered headings makes "chapter" the
    // sequence, but 2 among 4 does not.
    if (2 * chapters > numbered) {
        sequence = EHeadingChapter;
    } else if (2 * books > numbered) {
        sequence = EHeadingBook;
    } else {
        return;
    }
    const int other = sequence == EHeadingChapter ? EHeadingBook : EHeadingChapter;
    // Forwards: the number after the last heading of the sequence; then
    // backwards: the number before the next one. A heading taken into the
    // sequence counts in it from there on ("book 14, book 15" after
    // "chapter 13").
    auto follow = [&](auto begin, auto end, int step) {
        int last = 0;
        for (auto it = begin; it != end; ++it) {
            std::optional<THeading>& h = *it;
            if (!h || h->number == 0) continue;
            // Forward trace: chapter 12, book 13, chapter 14. last is 12, so book 13 matches 12 +
            // 1 and becomes a chapter, then last becomes 13.
            if (h->kind == other && last != 0 && h->number == last + step) {
                h->kind = sequence;
            }
            if (h->kind == sequence) last = h->number;
        }
    };
    follow(heard.begin(), heard.end(), 1);
    // The backward pass fixes a run at the start that the forward pass cannot reach: for book 1
    // followed by chapter 2, last is 2 when book 1 is met, and 2 − 1 = 1, so book 1 becomes
    // chapter 1.
    follow(heard.rbegin(), heard.rend(), -1);
}

std::wstring HeadingTitle(const THeading& heading)
{
    switch (static_cast<EHeadingKind>(heading.kind)) {
    case EHeadingChapter:
        return L"Chapter " + std::to_wstring(heading.number);
    case EHeadingPart:
        return L"Part " + std::to_wstring(heading.number);
    case EHeadingBook:
        return L"Book " + std::to_wstring(heading.number);
    case EHeadingPrologue:
        return L"Prologue";
    case EHeadingEpilogue:
        return L"Epilogue";
    }
    // Reached only for a kind value outside the enum, which gets a title without a number.
    return L"Chapter";
}
