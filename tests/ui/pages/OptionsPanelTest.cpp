// The options page under a real X server: the language choice and its
// codes, the exclusion of "Merge files before split" and "Split files
// separately" with EVT_OPTIONS_CHANGED, the settings keys, and "Save
// settings" switched on during a run that started without saving.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>

#include "PageTestSupport.h"
#include "TestSupport.h"
#include "ui/Settings.h"
#include "ui/Accessibility.h"
#include "ui/OptionsPanel.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"

namespace {

// Checks the options page on a real display. It first checks the language table that maps codes to
// choice indexes. Then, through the OptionsPanelTest fixture, it checks how the page picks its
// starting language from the system locale or a stored value, keeps the merge and split-separately
// boxes exclusive while raising EVT_OPTIONS_CHANGED, and writes its keys. Each fixture test
// prepares the locale or a CMemoryStore before Build, clicks through the toolkit, and waits for
// the control to change before it checks anything. Stored values are read only after Destroy and
// PumpEvents have torn the page down. The last two tests use a real settings file under a
// temporary XDG_CONFIG_HOME.
TEST(OptionsPanelLanguageTest, CodesAndIndexes)
{
    struct TCase {
        const wchar_t* code;
        int index;
    };
    // Only exact lower-case codes match: "DE", the regional "de_DE", the unknown "ja" and the
    // empty code all fall back to index 0.
    const std::vector<TCase> cases = {
        {L"en", 0}, {L"de", 1}, {L"es", 2}, {L"fr", 3}, {L"pl", 4}, {L"sv", 5}, {L"pt", 6},
        {L"DE", 0}, {L"ja", 0}, {L"", 0}, {L"de_DE", 0},  // not in the table: English
    };
    for (const TCase& c : cases) {
        // Labels each failure with the code under test, since every case in the loop reports from
        // the same line.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.code)));
        EXPECT_EQ(COptionsPanel::LanguageIndexFromCode(c.code), c.index);
    }
    // The seven codes are in index order, so the loop below relies on kLanguageCount being no
    // larger than this list.
    const std::vector<std::wstring> codes = {L"en", L"de", L"es", L"fr", L"pl", L"sv", L"pt"};
    for (int i = 0; i < COptionsPanel::kLanguageCount; ++i) {
        EXPECT_EQ(COptionsPanel::LanguageCodeFromIndex(i), codes[i]);
    }
    // Indexes outside the table fall back to English on both sides; 7 is the first index past the
    // last entry, 6.
    EXPECT_EQ(COptionsPanel::LanguageCodeFromIndex(-1), L"en");
    EXPECT_EQ(COptionsPanel::LanguageCodeFromIndex(7), L"en");
}

// Builds a COptionsPanel on the CPageTest frame and counts its change events. Tests set the locale
// or the store before calling Build, because the page shows what it finds when it is constructed.
class OptionsPanelTest : public CPageTest {
protected:
    void Build()
    {
        m_panel = new COptionsPanel(m_frame, m_strings);
        // The handler is bound on the frame and sees the event only because command events
        // propagate up from the panel. Each call also checks that the event names the panel as its
        // source and carries the panel's id.
        m_frame->Bind(EVT_OPTIONS_CHANGED, [this](wxCommandEvent& event) {
            ++m_optionsChanged;
            EXPECT_EQ(event.GetEventObject(), m_panel);
            EXPECT_EQ(event.GetId(), m_panel->GetId());
        });
        ShowFrame();
    }

    // FindWindow searches the panel's children by id, and the cast is unchecked, so each id passed
    // here must belong to a checkbox.
    wxCheckBox* Box(int id) const { return static_cast<wxCheckBox*>(m_panel->FindWindow(id)); }
    wxCheckBox* Merge() const { return Box(ID_OPTIONS_MERGE_BEFORE_SPLIT); }
    wxCheckBox* Separately() const { return Box(ID_OPTIONS_SPLIT_SEPARATELY); }
    wxChoice* Language() const { return static_cast<wxChoice*>(m_panel->FindWindow(ID_OPTIONS_LANGUAGE)); }

    // The system language as wx reads it from the environment, for locales
    // the machine may not have: glibc's C.UTF-8 lent under the locale's name.
    void PretendSystemLocale(const char* name)
    {
        const std::filesystem::path cUtf8 = "/usr/lib/locale/C.utf8";
        // GTEST_SKIP only marks the test skipped and leaves this helper, which is why every caller
        // checks IsSkipped before building.
        if (!std::filesystem::is_directory(cUtf8)) {
            GTEST_SKIP() << "no compiled C.utf8 locale at " << cUtf8;
        }
        // The copy sits in the fixture's temporary directory under the requested name, for example
        // de_DE.UTF-8, so glibc finds a locale by that name once LOCPATH points there.
        std::filesystem::copy(cUtf8, m_locales.Path() / name, std::filesystem::copy_options::recursive);
        // Both variables stay set through Build and the rest of the test, for as long as the
        // fixture holds these objects.
        m_localePath = std::make_unique<CScopedEnv>("LOCPATH", m_locales.Path().c_str());
        m_locale = std::make_unique<CScopedEnv>("LC_ALL", name);
    }

    COptionsPanel* m_panel = nullptr;
    // Number of EVT_OPTIONS_CHANGED events seen since Build; the tests compare it against exact
    // totals after each click.
    int m_optionsChanged = 0;
    CTempDir m_locales;
    std::unique_ptr<CScopedEnv> m_localePath;
    std::unique_ptr<CScopedEnv> m_locale;
};

TEST_F(OptionsPanelTest, FirstStartOnAGermanSystem)
{
    PretendSystemLocale("de_DE.UTF-8");
    if (IsSkipped()) {
        return;
    }
    Build();
    // With no stored language, the system locale decides: de_DE.UTF-8 selects index 1, code "de".
    EXPECT_EQ(Language()->GetSelection(), 1);
    EXPECT_EQ(m_panel->GetSelectedLanguage(), L"de");
    // First-start defaults: only "Merge before split" is checked, and "Save settings" is off.
    EXPECT_TRUE(m_panel->IsMergeBeforeSplit());
    EXPECT_FALSE(m_panel->IsSplitAllFilesSeparately());
    EXPECT_FALSE(m_panel->IsCreatePlayListFile());
    EXPECT_FALSE(m_panel->IsCreateSplitSubDir());
    EXPECT_FALSE(m_panel->IsDefaultDstIsSrcDir());
    EXPECT_FALSE(m_panel->IsEvenLoudness());
    EXPECT_FALSE(m_panel->IsReplayGain());
    EXPECT_FALSE(Box(ID_OPTIONS_SAVE_SETTINGS)->IsChecked());
}

TEST_F(OptionsPanelTest, FirstStartOnAJapaneseSystemIsEnglish)
{
    PretendSystemLocale("ja_JP.UTF-8");
    if (IsSkipped()) {
        return;
    }
    Build();
    // Japanese is not in the table, so the choice falls back to index 0.
    EXPECT_EQ(Language()->GetSelection(), 0);
}

TEST_F(OptionsPanelTest, StoredLanguageWinsAndIsWrittenAsItsCode)
{
    PretendSystemLocale("de_DE.UTF-8");
    if (IsSkipped()) {
        return;
    }
    // The store is filled before Build so that the page reads "sv". It stays alive past the
    // frame's destruction below, which is when the written value is checked.
    CMemoryStore store;
    store.Write("/Options/Language", "sv");
    Build();
    // The stored "sv" wins over the German locale and selects index 5.
    EXPECT_EQ(Language()->GetSelection(), 5);
    EXPECT_EQ(Language()->GetString(5), "Swedish") << "the page's texts stay in the catalog's language";

    // Index 3 is stored as its code "fr", not as a number, and it is read back only after the
    // frame is destroyed and pending events are pumped.
    Choose(Language(), 3);
    m_frame->Destroy();
    PumpEvents();
    EXPECT_EQ(store.ReadString("/Options/Language"), "fr");
}

TEST_F(OptionsPanelTest, PickingAnotherLanguageSaysWhenItApplies)
{
    CMemoryStore store;
    store.Write("/Options/Language", "sv");
    Build();
    // The note is built from two catalog strings: the first alone when settings are saved, or both
    // joined by a space while saving is off.
    const std::wstring nextStart = m_strings->Get(443);
    const std::wstring needsSaving = m_strings->Get(444);
    EXPECT_EQ(m_panel->GetLanguageNote(), "") << "the running language needs no note";
    struct TStep {
        const char* name;
        int language;    // -1: click "Save settings" instead
        std::wstring note;
    };
    // Trace: choosing 1 with saving off gives both strings; switching saving on drops the second;
    // choosing 3 keeps only the first; saving off brings the second back; choosing 5, the language
    // the run started with, empties the note.
    const std::vector<TStep> steps = {
        {"another language, settings not saved", 1, nextStart + L" " + needsSaving},
        {"saving switched on", -1, nextStart},
        {"a third language", 3, nextStart},
        {"saving off again", -1, nextStart + L" " + needsSaving},
        {"back to the running one", 5, L""},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.language >= 0) {
            Choose(Language(), step.language);
        } else {
            wxCheckBox* save = Box(ID_OPTIONS_SAVE_SETTINGS);
            const bool before = save->IsChecked();
            Click(save);
            // The click reaches the box asynchronously, so the step waits for it to flip before it
            // reads the note.
            ASSERT_TRUE(WaitFor([&] { return save->IsChecked() != before; }));
        }
        EXPECT_EQ(m_panel->GetLanguageNote(), step.note);
    }
}

TEST_F(OptionsPanelTest, StoredUnknownLanguageSelectsEnglish)
{
    CMemoryStore store;
    // "xx" is not in the table, so it is treated like an unknown code and index 0 is selected.
    store.Write("/Options/Language", "xx");
    Build();
    EXPECT_EQ(Language()->GetSelection(), 0);
}

TEST_F(OptionsPanelTest, MergeAndSplitSeparatelyExcludeEachOther)
{
    Build();
    // With an empty store, merge starts checked.
    ASSERT_TRUE(Merge()->IsChecked());

    Click(Separately());
    ASSERT_TRUE(WaitFor([&] { return Separately()->IsChecked(); }));
    // Checking "Split separately" clears merge and raises exactly one change event.
    EXPECT_FALSE(Merge()->IsChecked());
    EXPECT_EQ(m_optionsChanged, 1) << "the ID3 tag page must learn of it";

    Click(Merge());
    ASSERT_TRUE(WaitFor([&] { return Merge()->IsChecked(); }));
    // Checking merge clears "Split separately" and raises the second event.
    EXPECT_FALSE(Separately()->IsChecked());
    EXPECT_EQ(m_optionsChanged, 2);

    // Split separately is off: a click on merge changes nothing else.
    Click(Merge());
    ASSERT_TRUE(WaitFor([&] { return !Merge()->IsChecked(); }));
    EXPECT_FALSE(Separately()->IsChecked());
    // The count stays at 2, so a merge click that leaves "Split separately" alone raises no event.
    EXPECT_EQ(m_optionsChanged, 2);

    Click(Separately());
    ASSERT_TRUE(WaitFor([&] { return Separately()->IsChecked(); }));
    // Every toggle of "Split separately" raises an event, whether on or off, which gives 3 and
    // then 4.
    EXPECT_EQ(m_optionsChanged, 3);
    Click(Separately());
    ASSERT_TRUE(WaitFor([&] { return !Separately()->IsChecked(); }));
    EXPECT_EQ(m_optionsChanged, 4) << "unchecking it is a change too";
    // Unchecking "Split separately" does not turn merge back on, so both end up off here.
    EXPECT_FALSE(Merge()->IsChecked());
}

TEST_F(OptionsPanelTest, BothStoredCheckedShowBothUntilAClick)
{
    CMemoryStore store;
    // Both are stored as checked, and the page shows them as stored without resolving the conflict
    // when it loads.
    store.Write("/Options/MergeBeforeSplit", 1L);
    store.Write("/Options/SplitAllFilesSeparately", 1L);
    Build();
    EXPECT_TRUE(m_panel->IsMergeBeforeSplit());
    EXPECT_TRUE(m_panel->IsSplitAllFilesSeparately());

    // Unchecking merge leaves the other as it is: never both off by a click.
    Click(Merge());
    ASSERT_TRUE(WaitFor([&] { return !Merge()->IsChecked(); }));
    EXPECT_TRUE(m_panel->IsSplitAllFilesSeparately());
    // No event is raised because "Split separately" did not change.
    EXPECT_EQ(m_optionsChanged, 0);
}

TEST_F(OptionsPanelTest, ReadsAndWritesItsNineKeysInOrder)
{
    CMemoryStore store;
    // Only three keys are stored; the page gives the other options their defaults.
    store.Write("/Options/CreatePlayListFile", 1L);
    store.Write("/Options/DefaultDstIsSrcDir", 1L);
    store.Write("/Options/ReplayGain", 1L);
    Build();
    EXPECT_TRUE(m_panel->IsCreatePlayListFile());
    EXPECT_TRUE(m_panel->IsDefaultDstIsSrcDir());
    EXPECT_FALSE(m_panel->IsCreateSplitSubDir());
    EXPECT_TRUE(m_panel->IsReplayGain());
    EXPECT_FALSE(m_panel->IsEvenLoudness());

    Click(Box(ID_OPTIONS_EVEN_LOUDNESS));
    ASSERT_TRUE(WaitFor([&] { return m_panel->IsEvenLoudness(); }));

    Click(Box(ID_OPTIONS_CREATE_SUB_DIR));
    ASSERT_TRUE(WaitFor([&] { return m_panel->IsCreateSplitSubDir(); }));
    Click(Box(ID_OPTIONS_CREATE_PLAYLIST));
    ASSERT_TRUE(WaitFor([&] { return !m_panel->IsCreatePlayListFile(); }));
    m_frame->Destroy();
    PumpEvents();

    // "Save settings" was never clicked, so it is written as 0; merge keeps its default of 1, and
    // with no stored language or pretended locale the language is written as "en".
    EXPECT_EQ(store.ReadLong("/Options/SaveSettings"), 0);
    EXPECT_EQ(store.ReadLong("/Options/MergeBeforeSplit"), 1);
    EXPECT_EQ(store.ReadLong("/Options/SplitAllFilesSeparately"), 0);
    EXPECT_EQ(store.ReadLong("/Options/CreatePlayListFile"), 0);
    EXPECT_EQ(store.ReadLong("/Options/CreateSplitSubDir"), 1);
    EXPECT_EQ(store.ReadLong("/Options/DefaultDstIsSrcDir"), 1);
    EXPECT_EQ(store.ReadLong("/Options/EvenLoudness"), 1);
    EXPECT_EQ(store.ReadLong("/Options/ReplayGain"), 1);
    EXPECT_EQ(store.ReadString("/Options/Language"), "en");
}

TEST_F(OptionsPanelTest, WritesItsKeysInOrderIntoAnEmptyStore)
{
    CMemoryStore store;
    Build();
    m_frame->Destroy();
    PumpEvents();
    // WrittenKeys keeps the order of writes, so this fixes the exact sequence; all nine keys are
    // written even when nothing was stored before.
    EXPECT_EQ(store.WrittenKeys(), (std::vector<wxString>{"/Options/SaveSettings", "/Options/MergeBeforeSplit",
                                                   "/Options/SplitAllFilesSeparately", "/Options/CreatePlayListFile",
                                                   "/Options/CreateSplitSubDir", "/Options/DefaultDstIsSrcDir",
                                                   "/Options/EvenLoudness", "/Options/ReplayGain",
                                                   "/Options/Language"}));
}

// A run that started with saving off has no store; checking "Save settings"
// brings it back, so this run's settings are written at exit and the next
// start keeps the store.
TEST_F(OptionsPanelTest, SaveSettingsSwitchedOnDuringARunTakesEffect)
{
    const CTempDir config;
    // The configuration directory is a new empty temporary one, so OpenStore finds no settings
    // file and saving starts off.
    const CScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
    settings::OpenStore();
    ASSERT_FALSE(settings::ApplySaveSettingsSwitch()) << "saving is off at first start";
    ASSERT_FALSE(settings::HasStore());

    Build();
    Click(Box(ID_OPTIONS_SAVE_SETTINGS));
    // Checking the box restores the store during the run, not only at exit.
    ASSERT_TRUE(WaitFor([&] { return Box(ID_OPTIONS_SAVE_SETTINGS)->IsChecked(); }));
    EXPECT_TRUE(settings::HasStore());
    Click(Box(ID_OPTIONS_CREATE_PLAYLIST));
    ASSERT_TRUE(WaitFor([&] { return m_panel->IsCreatePlayListFile(); }));

    m_frame->Destroy();
    PumpEvents();
    settings::CloseStore();

    // The file exists only after CloseStore, and it must hold both the switch and the playlist
    // option changed after it.
    const std::string file = ReadTextFile(config.Path() / "Korvane.conf");
    EXPECT_NE(file.find("SaveSettings=1"), std::string::npos) << file;
    EXPECT_NE(file.find("CreatePlayListFile=1"), std::string::npos) << file;

    // The next start keeps its store.
    settings::OpenStore();
    // Reopening reads SaveSettings=1, so the switch now reports that saving is on.
    EXPECT_TRUE(settings::ApplySaveSettingsSwitch());
    settings::CloseStore();
}

TEST_F(OptionsPanelTest, SaveSettingsSwitchedOnAndOffAgainWritesNothing)
{
    const CTempDir config;
    const CScopedEnv xdg("XDG_CONFIG_HOME", config.Path().c_str());
    settings::OpenStore();
    ASSERT_FALSE(settings::ApplySaveSettingsSwitch());

    Build();
    Click(Box(ID_OPTIONS_SAVE_SETTINGS));
    ASSERT_TRUE(WaitFor([&] { return settings::HasStore(); }));
    Click(Box(ID_OPTIONS_SAVE_SETTINGS));
    // Switching saving off again removes the store, so nothing is written at exit and no file is
    // created.
    ASSERT_TRUE(WaitFor([&] { return !settings::HasStore(); }));

    m_frame->Destroy();
    PumpEvents();
    settings::CloseStore();
    EXPECT_FALSE(std::filesystem::exists(config.Path() / "Korvane.conf"));
}

TEST_F(OptionsPanelTest, LanguageChoiceCarriesItsCaptionForScreenReaders)
{
    Build();
    // The choice's accessible name is taken from its caption, "Language" in the English catalog.
    EXPECT_EQ(GetAccessibleName(Language()), "Language");
}

} // namespace
