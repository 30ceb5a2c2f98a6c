/*
 * Tests how the program picks its interface language. One test checks the reduction of locale
 * names to two-letter codes. Others check the system language under a forced locale, and the
 * choice at startup between a language stored in the settings file and the system language.
 * Environment variables are set through CScopedEnv so each test leaves the process environment as
 * it found it.
 */
#include "ui/SystemLanguage.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/Settings.h"

namespace {

TEST(SystemLanguageTest, TakesTheLanguageOfTheCanonicalName)
{
    struct TCase {
        const char* name;
        std::wstring canonical;
        std::wstring expected;
    };
    // The cases show the rule: the part before '_', '-', '.' or '@' is taken and lower-cased, e.g.
    // "PL_pl" gives "pl". Anything that is not two letters, such as "ast", "1x", "C" or empty,
    // gives "en".
    const std::vector<TCase> cases = {
        {"language and territory", L"de_DE", L"de"},
        {"Brazilian Portuguese", L"pt_BR", L"pt"},
        {"language only", L"sv", L"sv"},
        {"modifier", L"sr_RS@latin", L"sr"},
        {"encoding", L"fr_FR.UTF-8", L"fr"},
        {"tag with hyphen", L"es-419", L"es"},
        {"upper case", L"PL_pl", L"pl"},
        {"empty", L"", L"en"},
        {"C locale", L"C", L"en"},
        {"POSIX locale", L"POSIX", L"en"},
        {"three-letter language", L"ast_ES", L"en"},
        {"not letters", L"1x_YY", L"en"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageCodeFromLocaleName(c.canonical), c.expected);
    }
}

TEST(SystemLanguageTest, CLocaleIsEnglish)
{
    // LC_ALL overrides every other locale variable, so the machine's own settings cannot leak in.
    const CScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(GetSystemLanguage(), L"en");
}

// wx reports a language only for a locale the system has. Rather than
// rely on what the machine has installed, the test lends glibc's compiled
// C.UTF-8 locale (always part of libc-bin) the names it needs, in a private
// locale directory (LOCPATH).
TEST(SystemLanguageTest, ReadsTheLanguageOfTheUsersLocale)
{
    const std::filesystem::path cUtf8 = "/usr/lib/locale/C.utf8";
    if (!std::filesystem::is_directory(cUtf8)) {
        GTEST_SKIP() << "no compiled C.utf8 locale at " << cUtf8;
    }
    struct TCase {
        const char* locale;
        std::wstring expected;
    };
    const std::vector<TCase> cases = {
        {"de_DE.UTF-8", L"de"},
        {"pt_BR.UTF-8", L"pt"},
        {"sv_SE.UTF-8", L"sv"},
    };
    // A private locale directory; LOCPATH points locale lookup there for this test only.
    const CTempDir locales;
    const CScopedEnv path("LOCPATH", locales.Path().c_str());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.locale);
        // Each case adds a copy of C.utf8 under the locale name the case asks for, which lets that
        // name resolve.
        std::filesystem::copy(cUtf8, locales.Path() / c.locale, std::filesystem::copy_options::recursive);
        const CScopedEnv all("LC_ALL", c.locale);
        EXPECT_EQ(GetSystemLanguage(), c.expected);
    }
}

class StartupLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { IsolateUserDirectories(m_dir.Path()); }
    void TearDown() override { settings::CloseStore(); }

    CTempDir m_dir;
    // Forces the C locale so the system language is "en" in every test of this fixture.
    const CScopedEnv m_locale{"LC_ALL", "C"};  // system language "en"
};

TEST_F(StartupLanguageTest, StoredChoiceWinsOverTheSystemLanguage)
{
    struct TCase {
        const char* name;
        const char* file;  // nullptr: no settings file
        std::wstring expected;
    };
    // A stored code is used as it stands, even one the catalog has no table for; a missing or
    // empty value falls back to the system language "en".
    const std::vector<TCase> cases = {
        {"no file", nullptr, L"en"},
        {"no key", "[Options]\nSaveSettings=1\n", L"en"},
        {"empty value", "[Options]\nLanguage=\n", L"en"},
        {"stored choice", "[Options]\nLanguage=sv\n", L"sv"},
        // The catalog shows English for a code it has no table for.
        {"unknown code kept", "[Options]\nLanguage=xx\n", L"xx"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file so each case starts from its own state.
        std::filesystem::remove_all(m_dir.Path() / "config");
        if (c.file != nullptr) {
            // StoreFilePath already points below the isolated XDG_CONFIG_HOME set in SetUp.
            WriteTextFile(settings::StoreFilePath(), c.file);
        }
        settings::OpenStore();
        EXPECT_EQ(GetStartupLanguage(), c.expected);
        // Closed per case so the next OpenStore reads that case's file.
        settings::CloseStore();
    }
}

TEST_F(StartupLanguageTest, WithoutAStoreTheSystemLanguage)
{
    // No store has been opened here, so only the system language can decide.
    EXPECT_EQ(GetStartupLanguage(), L"en");
}

} // namespace
