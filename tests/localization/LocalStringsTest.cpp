/*
 * Tests the localized strings. CLocalStrings is built from a locale name or switched with
 * SetLanguage. Get looks an id up in the language's table, then in English, and otherwise returns
 * a fixed placeholder. Other cases check the shared version strings, the one log line naming the
 * language, LanguageCodeFromLocaleName, the decimal separator used by FormatDecimal and how
 * FormatText fills its directives. SetUp and TearDown clear the log, so each test sees only its
 * own lines.
 */
#include "localization/LocalStrings.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Version.h"
#include "base/Log.h"

namespace {

// What Get returns for an id that no table holds.
const std::wstring kNotAvailable = L"STRING NOT AVAILABLE";

// Expected text for ids a language lacks, taken from the English table. Returns empty if English
// lacks the id too.
std::wstring EnglishText(int32_t id)
{
    for (const loc::TStringEntry& entry : loc::EnglishStrings()) {
        if (entry.id == id) return entry.text;
    }
    return L"";
}

class LocalStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogEcho(false);
        ClearLog();
    }
    void TearDown() override { ClearLog(); }
};

TEST_F(LocalStringsTest, LooksUpTheLanguageThenEnglishThenGivesUp)
{
    struct TCase {
        const char* name;
        std::string locale;
        int32_t id;
        std::wstring expected;
    };
    // Only the locale's first two letters choose the table, so pt_BR and pt_PT both get Portuguese
    // and DE_de gets English. No locale, C, or a language without a table falls back to English.
    // Ids past the end, negative ids and gaps give the placeholder in every language.
    const std::vector<TCase> cases = {
        {"German text", "de_DE", 5, L"Hinzufügen"},
        {"German lacks the notice", "de_DE", 36, EnglishText(36)},
        {"language names in German", "de_DE", 149, L"Deutsch"},
        {"language names elsewhere in English", "es_ES", 148, L"English"},
        {"Spanish text", "es_ES", 20, L"Duración de pista"},
        {"pt_BR is Portuguese", "pt_BR", 5, L"Adicionar"},
        {"Portuguese lacks 4 digits", "pt_PT", 137, L"4 digits"},
        {"bare code", "sv", 5, L"Lägg till"},
        {"Japanese is English", "ja_JP", 5, L"Add"},
        {"Italian is English", "it_IT", 94, L"Audiobook"},
        {"no locale is English", "", 5, L"Add"},
        {"C locale is English", "C", 5, L"Add"},
        {"case matters", "DE_de", 5, L"Add"},
        {"English table", "en_GB", 70, L"Could not open directoy %s."},
        {"past the last id", "de_DE", 9000, kNotAvailable},
        {"negative id", "de_DE", -1, kNotAvailable},
        {"a gap in the ids", "en_US", 62, kNotAvailable},
        {"gap in English too", "fr_FR", 2, kNotAvailable},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const loc::CLocalStrings strings(c.locale);
        EXPECT_EQ(strings.Get(c.id), c.expected);
    }
}

TEST_F(LocalStringsTest, VersionBlockIsTheSameInEveryLanguage)
{
    // Ids 0, 1, 3 and 4 hold the name and versions, identical in every language, including those
    // that fall back to English.
    for (const char* locale : {"en_US", "de_DE", "es_ES", "fr_FR", "pl_PL", "sv_SE", "pt_BR", "ja_JP"}) {
        SCOPED_TRACE(locale);
        const loc::CLocalStrings strings(locale);
        EXPECT_EQ(strings.Get(0), L"Korvane");
        EXPECT_EQ(strings.Get(1), L"Korvane");
        EXPECT_EQ(strings.Get(3), KORVANE_VERSION_SHORT_W);
        EXPECT_EQ(strings.Get(4), KORVANE_VERSION_FULL_W);
    }
    const loc::CLocalStrings strings("en");
    EXPECT_TRUE(std::regex_match(strings.Get(3), std::wregex(LR"(\d+\.\d+)")));
    EXPECT_TRUE(std::regex_match(strings.Get(4), std::wregex(LR"(\d+\.\d+\.\d+\.\d+)")));
    // The full version starts with the short one followed by a dot, for example 1.2 and 1.2.3.4.
    EXPECT_EQ(strings.Get(4).rfind(strings.Get(3) + L".", 0), 0u);
}

TEST_F(LocalStringsTest, LogsTheLanguageCode)
{
    struct TCase {
        std::string locale;
        std::wstring line;
    };
    // The logged code is the locale's first two letters, or empty for an empty locale.
    const std::vector<TCase> cases = {
        {"pt_BR", L"INFO: Language (ISO 639): pt\n"},
        {"de", L"INFO: Language (ISO 639): de\n"},
        {"", L"INFO: Language (ISO 639): \n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.locale);
        ClearLog();
        const loc::CLocalStrings strings(c.locale);
        EXPECT_EQ(GetLogLines(), std::vector<std::wstring>{c.line});
    }
}

TEST_F(LocalStringsTest, SetLanguageReplacesOnlyTheCurrentLanguage)
{
    loc::CLocalStrings strings("de_DE");

    strings.SetLanguage("fr");
    // French lacks id 90, so English is used. Id 149 then reads "German" rather than "Deutsch", so
    // nothing from the earlier German table remains.
    EXPECT_EQ(strings.Get(90), L"Korvane Help");  // French has no help page
    EXPECT_EQ(strings.Get(5), L"Ajouter");
    EXPECT_EQ(strings.Get(149), L"German");       // no German text left over
    EXPECT_EQ(strings.Get(4), KORVANE_VERSION_FULL_W);

    // An unknown code falls back to English.
    strings.SetLanguage("xx");
    EXPECT_EQ(strings.Get(5), L"Add");

    // A code, not a locale name: the options page stores "pt".
    strings.SetLanguage("pt_BR");
    // SetLanguage takes a code, not a locale name, so pt_BR matches no table and gives English.
    EXPECT_EQ(strings.Get(5), L"Add");
    strings.SetLanguage("pt");
    EXPECT_EQ(strings.Get(5), L"Adicionar");
    EXPECT_EQ(strings.Get(9000), kNotAvailable);

    // Switching does not log: the log line names the system language.
    EXPECT_EQ(GetLogLines().size(), 1u);
}

TEST(LanguageCodeTest, KeepsTheFirstTwoCharacters)
{
    EXPECT_EQ(loc::LanguageCodeFromLocaleName("pt_BR"), "pt");
    EXPECT_EQ(loc::LanguageCodeFromLocaleName("sv"), "sv");
    EXPECT_EQ(loc::LanguageCodeFromLocaleName("C"), "C");
    // C is kept as it is, and it matches no table.
    EXPECT_EQ(loc::LanguageCodeFromLocaleName(""), "");
}

}  // namespace

namespace {

TEST(FormatDecimalTest, UsesTheSeparatorOfTheLanguage)
{
    struct TCase {
        const char* language;
        double value;
        int decimals;
        const wchar_t* expected;
    };
    // No thousands grouping is added. -0.04 at one decimal prints as 0,0 with no minus sign.
    // Italian has no table, so the English point is used.
    const std::vector<TCase> cases = {
        {"en", 2.1, 1, L"2.1"},   {"de", 2.1, 1, L"2,1"},     {"fr", 0.85, 2, L"0,85"},
        {"sv", 12.0, 1, L"12,0"}, {"pl", 1234.5, 1, L"1234,5"},  // no grouping
        {"de", 3.0, 0, L"3"},     {"de", -0.04, 1, L"0,0"},   {"it", 1.5, 1, L"1.5"},  // English fallback
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.value));
        const loc::CLocalStrings strings(c.language);
        EXPECT_EQ(loc::FormatDecimal(strings, c.value, c.decimals), c.expected);
    }
}

TEST(FormatTextTest, FillsDirectivesInOrder)
{
    struct TCase {
        const char* name;
        std::wstring text;
        std::wstring expected;
    };
    // Each %s or %d takes the one value given, even a string for %d, and %% gives %. A trailing %
    // or an unknown directive stays as written, as do directives beyond the values.
    const std::vector<TCase> cases = {
        {"string", L"Directory %s not found.", L"Directory /tmp/a b not found."},
        {"number", L"Changed minimum track length to %d minutes.", L"Changed minimum track length to /tmp/a b minutes."},
        {"percent sign", L"100%% of %s", L"100% of /tmp/a b"},
        {"no directive", L"Split", L"Split"},
        {"lone percent at end", L"50%", L"50%"},
        {"unknown directive", L"%x %s", L"%x /tmp/a b"},
        {"more directives than values", L"%s and %s", L"/tmp/a b and %s"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(loc::FormatText(c.text, std::wstring(L"/tmp/a b")), c.expected);
    }
    // Several values fill the directives in order, here a string and then a number.
    EXPECT_EQ(loc::FormatText(L"%s %d%%", L"Progress Information", 42), L"Progress Information 42%");
    // A path whose name is no UTF-8 (Latin-1 0xE9, C1 0x9B kept as escapes)
    // is shown as text, never as lone surrogates.
    EXPECT_EQ(loc::FormatText(L"File %s not found.", std::wstring(L"/b/caf\xDCE9\xDC9B.mp3")),
              L"File /b/café\uFFFD.mp3 not found.");
}

}  // namespace
