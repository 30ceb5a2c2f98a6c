#include "engine/NumericalStringCompare.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

namespace {

TEST(NumericalStringCompareTest, OrdersNamesNaturally)
{
    struct TCase {
        const wchar_t* first;
        const wchar_t* second;
        int expected;
    };
    const std::vector<TCase> cases = {
        {L"x.mp3", L"x.mp3", 0},
        {L"1.mp3", L"01.mp3", 0},                 // leading zeros do not count
        {L"Disc 007.mp3", L"Disc 7.mp3", 0},
        {L"a2", L"a10", -1},
        {L"a10", L"a2", 1},
        {L"Track 9.mp3", L"Track 10.mp3", -1},
        {L"CD1 - 02.mp3", L"CD1 - 10.mp3", -1},
        {L"CD2 - 01.mp3", L"CD10 - 01.mp3", -1},
        {L"B", L"a", -1},                         // code units, no case folding
        {L"ab12", L"abc", -1},                    // a number before text
        {L"abc", L"ab12", 1},
        {L"Chapter.mp3", L"1 Chapter.mp3", -1},   // a whole common suffix goes
        {L"b", L"ab", -1},
        {L"", L"a", -1},
        {L"", L"", 0},
        {L"1 2.mp3", L"12.mp3", -1},              // the suffix never cuts a number: 1 < 12
        {L"abcd", L"abd", 1},                     // "abc" against "ab" once "d" is gone
        {L"Xab2", L"Xa3", 1},                     // the rest "b" meets 3: the number first
        {L"Teil 1b", L"Teil 1a", 1},
        {L"Kapitel 2 – Ende", L"Kapitel 10 – Anfang", -1},
        {L"a\u0663", L"a10", 1},                  // U+0663 (Arabic-Indic 3) is text
        {L"\U0001F3A7", L"\uFF5E", -1},           // surrogate D83C sorts below FF5E
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first #" << (&c - cases.data()));
        EXPECT_EQ(NumericalStringCompare(c.first, c.second), c.expected);
    }
}

TEST(NumericalStringCompareTest, SortKeepsEqualNamesInTheGivenOrder)
{
    std::vector<std::wstring> names = {L"Track 10.mp3", L"Track 9.mp3", L"Track 007.mp3",
                                       L"Track 7.mp3", L"notes.txt", L"Track 1.mp3"};
    SortNumerically(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Track 1.mp3", L"Track 007.mp3", L"Track 7.mp3",
                                                L"Track 9.mp3", L"Track 10.mp3", L"notes.txt"}));
}

TEST(NumericalStringCompareTest, SortStaysInBoundsWhereTheOrderIsNotTransitive)
{
    // b < ab < ac < b: the ignored suffix depends on the pair.
    EXPECT_EQ(NumericalStringCompare(L"b", L"ab"), -1);
    EXPECT_EQ(NumericalStringCompare(L"ab", L"ac"), -1);
    EXPECT_EQ(NumericalStringCompare(L"ac", L"b"), -1);

    // Many such names: the sort must return a permutation (and, under the
    // address sanitizer, never read outside the vector).
    std::mt19937 random(7);
    const std::wstring alphabet = L"ab1.";
    std::vector<std::wstring> names;
    for (int i = 0; i < 3000; ++i) {
        std::wstring name;
        const auto length = 1 + random() % 5;
        for (unsigned k = 0; k < length; ++k) {
            name += alphabet[random() % alphabet.size()];
        }
        names.push_back(name);
    }
    std::vector<std::wstring> sorted = names;
    SortNumerically(sorted);
    std::sort(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names);
}

} // namespace
