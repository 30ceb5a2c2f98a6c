#include "ui/Settings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/config.h>

#include "TestSupport.h"

namespace {

using namespace settings;

// Each test is a sequence of program runs against its own
// $XDG_CONFIG_HOME (not yet created when the test starts).
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { IsolateUserDirectories(m_dir.Path()); }
    void TearDown() override { CloseStore(); }

    std::filesystem::path ConfigFile() const { return m_dir.Path() / "config" / "Korvane.conf"; }

    // Start-up up to the save-settings switch: the store opened, the
    // windows built (they read), the switch applied.
    bool StartRun()
    {
        OpenStore();
        return ApplySaveSettingsSwitch();
    }

    CTempDir m_dir;
};

struct TBoolCase {
    TBoolSetting setting;
    bool value;  // the opposite of the default, so a lost write shows
};

struct TIntCase {
    TIntSetting setting;
    int value;
};

struct TStringCase {
    const wchar_t* key;
    std::wstring value;
};

const std::vector<TBoolCase> kBoolCases = {
    {kSplitOptionsSilenceDetection, false},
    {kSplitOptionsInsertSilence, true},
    {kSplitOptionsSplitLongChapters, true},
    {kSplitOptionsFindChapters, true},
    {kSplitOptionsRecognizeHeadings, false},
    {kSplitOptionsSnapMarks, true},
    {kSplitOptionsBestPause, true},
    {kId3TagOptionsDefaultSettings, false},
    {kId3TagOptionsCreateTag, false},
    {kId3TagOptionsTitleProposal, true},
    {kId3TagOptionsAlbumProposal, true},
    {kId3TagOptionsCopyCover, false},
    {kId3TagOptionsTrackTotal, true},
    {kOptionsMergeBeforeSplit, false},
    {kOptionsSplitAllFilesSeparately, true},
    {kOptionsCreatePlayListFile, true},
    {kOptionsCreateSplitSubDir, true},
    {kOptionsDefaultDstIsSrcDir, true},
    {kOptionsEvenLoudness, true},
    {kOptionsReplayGain, true},
};

const std::vector<TIntCase> kIntCases = {
    {kSplitOptionsTrackLengthSlider, 97},
    {kSplitOptionsPreset, 4},
    {kSplitOptionsNoiseLevel, 3},
    {kSplitOptionsSilenceDuration, 0},
    {kSplitOptionsSnapSeconds, 600},
    {kSplitOptionsBestPauseMinutes, 30},
    {kId3TagOptionsVersion, 2},
    {kId3TagOptionsTrackNumberFormat, 0},
    {kId3TagOptionsTrackNumberPosition, 0},
};

// Texts a user may type or a directory may be called, including what a
// config file format or a shell would like to interpret.
const std::vector<TStringCase> kStringCases = {
    {kGeneralDestinationDirectory.key, L"/home/user/Hörbücher/Out put"},
    {kGeneralSourceDirectory.key, L"/media/$HOME/${USER}/%PATH%"},
    {kGeneralVersion.key, L"0.9.0.0"},
    {kId3TagOptionsGenre.key, L"  Hörspiel  "},
    {kId3TagOptionsArtist.key, L"Anna \"Quote\" O'Neil \\ back\\slash"},
    {kId3TagOptionsComment.key, L"a=b; c # d [Group] 日本語 \U0001F3A7"},
    {kId3TagOptionsTitle.key, L"Kapitel"},
    {kId3TagOptionsAlbum.key, L""},
    {kOptionsLanguage.key, L"de"},
};

void WriteAll(bool saveSettings)
{
    Write(kOptionsSaveSettings, saveSettings);
    for (const TBoolCase& c : kBoolCases) {
        Write(c.setting, c.value);
    }
    for (const TIntCase& c : kIntCases) {
        Write(c.setting, c.value);
    }
    for (const TStringCase& c : kStringCases) {
        Write(TStringSetting{c.key, L""}, c.value);
    }
}

void ExpectAllWritten()
{
    for (const TBoolCase& c : kBoolCases) {
        SCOPED_TRACE(testing::Message() << wxString(c.setting.key));
        EXPECT_EQ(Read(c.setting), c.value);
    }
    for (const TIntCase& c : kIntCases) {
        SCOPED_TRACE(testing::Message() << wxString(c.setting.key));
        EXPECT_EQ(Read(c.setting), c.value);
    }
    for (const TStringCase& c : kStringCases) {
        SCOPED_TRACE(testing::Message() << wxString(c.key));
        // A default that no case uses, so a missing key shows.
        EXPECT_EQ(Read(TStringSetting{c.key, L""}, L"<absent>"), c.value);
    }
}

void ExpectAllDefaults()
{
    EXPECT_FALSE(Read(kOptionsSaveSettings));
    for (const TBoolCase& c : kBoolCases) {
        SCOPED_TRACE(testing::Message() << wxString(c.setting.key));
        EXPECT_EQ(Read(c.setting), c.setting.defaultValue);
    }
    for (const TIntCase& c : kIntCases) {
        SCOPED_TRACE(testing::Message() << wxString(c.setting.key));
        EXPECT_EQ(Read(c.setting), c.setting.defaultValue);
    }
    EXPECT_EQ(Read(kId3TagOptionsGenre, L"Speech"), L"Speech");
    EXPECT_EQ(Read(kGeneralSourceDirectory, L"/docs"), L"/docs");
    EXPECT_EQ(Read(kId3TagOptionsArtist), L"");
}

TEST_F(SettingsTest, StoreIsAFileInTheXdgConfigDirectory)
{
    EXPECT_EQ(StoreFilePath(), ConfigFile());
    OpenStore();
    ASSERT_TRUE(HasStore());
    Write(kOptionsSaveSettings, true);
    CloseStore();
    // The directory did not exist: a first start on a fresh account.
    EXPECT_TRUE(std::filesystem::exists(ConfigFile()));
    EXPECT_NE(ReadTextFile(ConfigFile()).find("[Options]\nSaveSettings=1\n"), std::string::npos);
}

TEST_F(SettingsTest, EveryKeyRoundTripsWithSavingOn)
{
    StartRun();
    SetSaveSettings(true);
    WriteAll(true);
    CloseStore();

    ASSERT_TRUE(StartRun());
    ExpectAllWritten();
    EXPECT_TRUE(Read(kOptionsSaveSettings));
}

TEST_F(SettingsTest, EmptyStoreAndNoStoreGiveTheDefaults)
{
    OpenStore();
    ExpectAllDefaults();
    EXPECT_FALSE(ApplySaveSettingsSwitch());
    EXPECT_FALSE(HasStore());
    ExpectAllDefaults();
}

TEST_F(SettingsTest, FirstStartWritesNothing)
{
    EXPECT_FALSE(StartRun());
    EXPECT_FALSE(HasStore());
    WriteAll(true);
    CloseStore();
    EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
    EXPECT_FALSE(std::filesystem::exists(ConfigFile().parent_path()));
}

TEST_F(SettingsTest, RunWithSavingOffLoadsTheLastSavedValuesAndChangesNothing)
{
    // A run with saving on whose user then switched saving off.
    StartRun();
    SetSaveSettings(true);
    WriteAll(false);
    CloseStore();
    const std::string saved = ReadTextFile(ConfigFile());

    OpenStore();
    ExpectAllWritten();  // what the windows load
    EXPECT_FALSE(ApplySaveSettingsSwitch());
    WriteAll(true);
    Write(kId3TagOptionsArtist, L"changed");
    CloseStore();
    EXPECT_EQ(ReadTextFile(ConfigFile()), saved);
}

TEST_F(SettingsTest, SwitchingSavingOnDuringARunStoresThatRun)
{
    struct TCase {
        const char* name;
        bool earlierFile;  // a store file from an earlier run with saving off at its end
    };
    const std::vector<TCase> cases = {
        {"first start", false},
        {"after earlier runs", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(ConfigFile().parent_path());
        if (c.earlierFile) {
            WriteTextFile(ConfigFile(), "[Options]\nSaveSettings=0\n[Id3TagOptions]\nArtist=old\nAlbum=kept\n");
        }

        EXPECT_FALSE(StartRun());
        SetSaveSettings(true);
        EXPECT_TRUE(HasStore());
        // Exit: the windows write their keys, the options page its switch.
        WriteAll(true);
        CloseStore();

        ASSERT_TRUE(StartRun()) << "the next start keeps the store";
        ExpectAllWritten();
        CloseStore();
    }
}

TEST_F(SettingsTest, SwitchingSavingOnAndOffAgainWritesNothing)
{
    WriteTextFile(ConfigFile(), "[Options]\nSaveSettings=0\n[Id3TagOptions]\nArtist=old\n");
    const std::string before = ReadTextFile(ConfigFile());

    EXPECT_FALSE(StartRun());
    SetSaveSettings(true);
    SetSaveSettings(false);
    EXPECT_FALSE(HasStore());
    WriteAll(true);
    CloseStore();
    EXPECT_EQ(ReadTextFile(ConfigFile()), before);
}

TEST_F(SettingsTest, SwitchingSavingOffDuringASavingRunStoresThatRunOnceMore)
{
    WriteTextFile(ConfigFile(), "[Options]\nSaveSettings=1\n");

    ASSERT_TRUE(StartRun());
    SetSaveSettings(false);
    EXPECT_TRUE(HasStore());
    WriteAll(false);
    CloseStore();

    OpenStore();
    ExpectAllWritten();
    EXPECT_FALSE(ApplySaveSettingsSwitch());
}

TEST_F(SettingsTest, NoStoreIsCreatedOnDemand)
{
    EXPECT_FALSE(StartRun());
    // wx's own accessor would create a store on demand unless switched off.
    EXPECT_EQ(wxConfigBase::Get(), nullptr);
    Write(kOptionsSaveSettings, true);
    EXPECT_EQ(wxConfigBase::Get(), nullptr);

    OpenStore();
    CloseStore();
    EXPECT_EQ(wxConfigBase::Get(), nullptr);
    // After exit nothing brings it back, not even the options page.
    SetSaveSettings(true);
    EXPECT_FALSE(HasStore());
}

TEST_F(SettingsTest, UnreadableValuesGiveTheDefault)
{
    WriteTextFile(ConfigFile(),
                  "[Options]\nSaveSettings=yes please\nMergeBeforeSplit=0\n"
                  "[SplitOptions]\nPreset=abc\nNoiseLevel=99999999999\nSilenceDuration=-1\n");
    OpenStore();
    EXPECT_FALSE(Read(kOptionsSaveSettings));
    EXPECT_FALSE(Read(kOptionsMergeBeforeSplit, true));
    EXPECT_EQ(Read(kSplitOptionsPreset), 0);
    EXPECT_EQ(Read(kSplitOptionsNoiseLevel), 3);
    // Not range-checked here: the slider clamps.
    EXPECT_EQ(Read(kSplitOptionsSilenceDuration), -1);
    EXPECT_EQ(Read(kSplitOptionsPreset, 3), 3);
    EXPECT_FALSE(ApplySaveSettingsSwitch());
}

} // namespace
