/*
 * Checks the localized string tables from several sides. Each language's table must hold exactly
 * the English identifiers minus that language's `missing` set. A lookup by code must match only an
 * exact code. Every translation must keep the English directives in the same order. The help page
 * (identifier 91), read through CLocalStrings, must have balanced markup and name the controls as
 * the catalog does. InsertStrings must keep the first text of a repeated identifier. kEnglishIds
 * and kLanguages drive the first, third and fourth tests.
 */
#include "localization/StringTables.h"

#include <algorithm>
#include <cwctype>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <gtest/gtest.h>

#include "localization/LocalStrings.h"

namespace {

using TIdSet = std::set<int32_t>;

// Expands inclusive ranges into one set, so {{82, 83}, {87, 87}} gives {82, 83, 87}. A pair whose
// first is above its last adds nothing.
TIdSet Ids(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    TIdSet ids;
    for (const auto& [first, last] : ranges) {
        for (int32_t id = first; id <= last; ++id) ids.insert(id);
    }
    return ids;
}

// Every identifier of the English table (the version block 0, 1, 3, 4 lives
// in the catalog's fallback only).
const TIdSet kEnglishIds = Ids({{5, 34}, {36, 61}, {67, 80}, {82, 83}, {87, 87}, {90, 155}, {200, 204}, {230, 235}, {250, 258}, {280, 297}, {300, 307}, {320, 368}, {380, 383}, {420, 431}, {440, 461}, {470, 472}, {480, 486}, {490, 499}, {510, 523}, {530, 547}, {550, 560}, {573, 573}, {580, 582}});

// One row of the expected layout. `entries` is checked both against the table's size and against
// kEnglishIds minus `missing`, so it must equal that difference.
struct TLanguage {
    const char* code;
    std::size_t entries;
    TIdSet missing;  // identifiers of the English table this language lacks
};

// For example, "es" lacks 6 + 1 + 1 + 2 + 1 + 1 + 1 + 7 = 20 identifiers, and 339 - 20 = 319. The
// 339 English entries are the sum of the ranges in kEnglishIds.
const std::vector<TLanguage> kLanguages = {
    {"en", 339, {}},
    {"de", 338, Ids({{36, 36}})},
    {"es", 319, Ids({{14, 19}, {36, 36}, {78, 78}, {82, 83}, {102, 102}, {110, 110}, {139, 139}, {148, 154}})},
    {"fr", 317, Ids({{14, 19}, {36, 36}, {78, 78}, {82, 83}, {90, 91}, {102, 102}, {110, 110}, {139, 139}, {148, 154}})},
    {"pl", 316, Ids({{14, 19}, {36, 36}, {78, 78}, {82, 83}, {102, 102}, {110, 110}, {124, 126}, {139, 139}, {148, 154}})},
    {"sv", 318, Ids({{14, 19}, {36, 36}, {78, 78}, {102, 102}, {110, 110}, {124, 126}, {139, 139}, {148, 154}})},
    {"pt", 316, Ids({{14, 19}, {78, 78}, {82, 83}, {102, 102}, {110, 110}, {124, 126}, {137, 137}, {139, 139}, {148, 154}})},
};

// Linear search that returns the first matching entry's text. An identifier the table lacks gives
// an empty text, which Placeholders reads as having no directives.
std::wstring TextOf(loc::TStringTable table, int32_t id)
{
    for (const loc::TStringEntry& entry : table) {
        if (entry.id == id) return entry.text;
    }
    return L"";
}

// The directives of a text in order ("%s", "%d"), and whether every "%" is
// one of them (or "%%"), so that loc::FormatText fills the text completely.
std::vector<std::wstring> Placeholders(const std::wstring& text, bool& wellFormed)
{
    // Directives are kept in the order they appear, so a translation that swaps "%s" and "%d"
    // compares unequal.
    std::vector<std::wstring> found;
    wellFormed = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%') continue;
        // A '%' as the last character reads its kind as L'\0', which matches no accepted kind and
        // so marks the text ill-formed.
        const wchar_t kind = i + 1 < text.size() ? text[i + 1] : L'\0';
        if (kind == L's' || kind == L'd' || kind == L'c') {
            found.push_back(text.substr(i, 2));
        } else if (kind != L'%') {
            wellFormed = false;
        }
        // Skips the character after every '%', so in "100%% %d" the "%%" is consumed whole and
        // only "%d" is found.
        ++i;
    }
    return found;
}

// The search restarts one character after each hit, so overlapping matches count: "aaa" holds "aa"
// twice.
std::size_t Count(const std::wstring& text, const std::wstring& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(StringTablesTest, EachLanguageHoldsExactlyItsIdentifiers)
{
    for (const TLanguage& language : kLanguages) {
        SCOPED_TRACE(language.code);
        const loc::TStringTable table = loc::FindStringTable(language.code);

        // No identifier twice: a repeated one would silently lose its text.
        EXPECT_EQ(table.size(), language.entries);
        // std::set_difference needs sorted ranges, which std::set iteration gives.
        TIdSet expected;
        std::set_difference(kEnglishIds.begin(), kEnglishIds.end(), language.missing.begin(),
                            language.missing.end(), std::inserter(expected, expected.end()));
        TIdSet held;
        for (const loc::TStringEntry& entry : table) held.insert(entry.id);
        EXPECT_EQ(held, expected);
        // With `held` equal to `expected`, a table size above `entries` can only come from an
        // identifier stored twice.
        EXPECT_EQ(expected.size(), language.entries);
    }
}

// Exact codes only: case variants, regional suffixes, a truncated or padded code and unlisted
// languages must all give an empty table.
TEST(StringTablesTest, TablesAreFoundByTheExactCode)
{
    // Comparing data() pointers requires the lookup to hand back the named table's own storage.
    EXPECT_EQ(loc::FindStringTable("de").data(), loc::GermanStrings().data());
    EXPECT_EQ(loc::FindStringTable("pt").data(), loc::PortugueseStrings().data());
    for (const char* code : {"", "DE", "de_DE", "d", "it", "ja", "en "}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(loc::FindStringTable(code).empty());
    }
}

TEST(StringTablesTest, TranslationsKeepTheEnglishPlaceholders)
{
    const loc::TStringTable english = loc::EnglishStrings();
    for (const TLanguage& language : kLanguages) {
        for (const loc::TStringEntry& entry : loc::FindStringTable(language.code)) {
            SCOPED_TRACE(std::string(language.code) + " " + std::to_string(entry.id));
            const std::wstring text = entry.text;
            // Both flags are overwritten by Placeholders; the false start only matters if it were
            // never called.
            bool wellFormed = false;
            bool englishWellFormed = false;
            const std::vector<std::wstring> placeholders = Placeholders(text, wellFormed);
            EXPECT_TRUE(wellFormed);
            // A translation must carry the same directives as its English text, in the same order.
            EXPECT_EQ(placeholders, Placeholders(TextOf(english, entry.id), englishWellFormed));
            EXPECT_FALSE(text.empty());
            // Only texts with exactly one directive are filled with "X", to show that FormatText
            // substitutes into them.
            if (placeholders.size() == 1) {
                EXPECT_NE(loc::FormatText(text, L"X").find(L'X'), std::wstring::npos);
            }
        }
    }
    // The texts that take a value, checked against the English wording.
    EXPECT_EQ(loc::FormatText(TextOf(english, 42), L"Track 001.mp3"),
              L"Wrote \"Track 001.mp3\"");
    // FormatText also takes an integer value, filling "%d" here.
    EXPECT_EQ(loc::FormatText(TextOf(english, 55), 12),
              L"Changed minimum track length to 12 minutes.");
}

// The help page is built from the catalog of the language shown, so its
// names of controls must be the ones on screen, in English where the
// language's table lacks them.
TEST(StringTablesTest, HelpPagesHaveTheFourSectionsAndNameTheControlsAsShown)
{
    for (const TLanguage& language : kLanguages) {
        // A language whose table lacks the help page is skipped, as "fr" is.
        if (language.missing.count(91) != 0) continue;
        SCOPED_TRACE(language.code);
        const loc::CLocalStrings strings(language.code);
        const std::wstring help = strings.Get(91);

        // rfind with position 0 can only match at the start, so this tests a prefix.
        EXPECT_EQ(help.rfind(L"<br><br><h5>", 0), 0u);
        EXPECT_EQ(Count(help, L"<h5>"), 4u);
        for (const wchar_t* tag : {L"h5", L"p", L"dl", L"dt", L"dd", L"b", L"i", L"tt"}) {
            SCOPED_TRACE(tag);
            // Counting "<b>" does not pick up "<br>", so the line breaks do not unbalance the bold
            // tags.
            EXPECT_EQ(Count(help, std::wstring(L"<") + tag + L">"), Count(help, std::wstring(L"</") + tag + L">"));
        }
        for (int32_t id : {6, 20, 23, 25, 27, 30, 32, 93, 102, 104, 109, 110}) {
            SCOPED_TRACE(id);
            // Each control's name must appear in bold, exactly as the same catalog returns it.
            EXPECT_NE(help.find(L"<b>" + strings.Get(id) + L"</b>"), std::wstring::npos);
        }
        // Every noise level is explained, "automatic" too (capitalised at the
        // start of its sentence).
        for (int32_t id : {105, 106, 107, 108}) {
            SCOPED_TRACE(id);
            std::wstring level = strings.Get(id);
            const bool asIs = help.find(level) != std::wstring::npos;
            // Upper-cases only the first character, which presumes a non-empty level name.
            level[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(level[0])));
            EXPECT_TRUE(asIs || help.find(level) != std::wstring::npos);
        }
        for (const wchar_t* text : {L"korvane-split --help", L"--noise auto", L"F1", L"Alt + F4", L" + O", L" + S", L" + P", L" + Tab"}) {
            SCOPED_TRACE(text);
            EXPECT_NE(help.find(text), std::wstring::npos);
        }
        // Rejects any brace left in the finished page.
        EXPECT_EQ(help.find(L"{"), std::wstring::npos);
    }
}

// Duplicates within one table and keys already in the map both keep their first text.
TEST(InsertStringsTest, FirstInsertionWins)
{
    const loc::TStringEntry table[] = {{7, L"first"}, {8, L"other"}, {7, L"second"}};
    loc::TStringMap map;
    loc::InsertStrings(map, table);
    // Identifier 7 keeps "first" even though "second" comes later in the same array.
    EXPECT_EQ(map, (loc::TStringMap{{7, L"first"}, {8, L"other"}}));

    const loc::TStringEntry later[] = {{8, L"replaced?"}, {9, L"new"}};
    loc::InsertStrings(map, later);
    EXPECT_EQ(map, (loc::TStringMap{{7, L"first"}, {8, L"other"}, {9, L"new"}}));
}

}  // namespace
