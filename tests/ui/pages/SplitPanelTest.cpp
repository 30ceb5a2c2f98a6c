// The split options page under a real X server: the track-length table and
// its labels, the presets and the switch to "Custom Settings", the
// notification to the main frame, and the six settings keys.

#include <functional>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/radiobox.h>
#include <wx/slider.h>

#include "PageTestSupport.h"
#include "ui/Accessibility.h"
#include "ui/PageIds.h"
#include "ui/SplitPanel.h"

namespace {

class SplitPanelTest : public CPageTest {
protected:
    void Build()
    {
        m_panel = new CSplitPanel(m_frame, m_strings);
        m_frame->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& event) {
            if (event.GetId() == ID_TRACK_LENGTH_NOTIFICATION) {
                m_notifications.push_back(event.GetPosition());
                EXPECT_EQ(event.GetEventObject(), TrackLength());
            }
        });
        ShowFrame();
        m_notifications.clear();
    }

    wxRadioBox* Presets() const { return static_cast<wxRadioBox*>(m_panel->FindWindow(ID_SPLIT_PRESETS)); }
    wxSlider* TrackLength() const { return static_cast<wxSlider*>(m_panel->FindWindow(ID_SPLIT_TRACK_LENGTH)); }
    wxCheckBox* SilenceDetection() const
    {
        return static_cast<wxCheckBox*>(m_panel->FindWindow(ID_SPLIT_SILENCE_DETECTION));
    }
    wxChoice* NoiseLevel() const { return static_cast<wxChoice*>(m_panel->FindWindow(ID_SPLIT_NOISE_LEVEL)); }
    wxSlider* MinimumDuration() const
    {
        return static_cast<wxSlider*>(m_panel->FindWindow(ID_SPLIT_MINIMUM_DURATION));
    }
    wxCheckBox* InsertSilence() const
    {
        return static_cast<wxCheckBox*>(m_panel->FindWindow(ID_SPLIT_INSERT_SILENCE));
    }

    // What the toolkit sends while the user drags a slider and lets go.
    static void Drag(wxSlider* slider, int value)
    {
        slider->SetValue(value);
        for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
            wxScrollEvent event(type, slider->GetId(), value, wxHORIZONTAL);
            event.SetEventObject(slider);
            slider->HandleWindowEvent(event);
        }
    }

    CSplitPanel* m_panel = nullptr;
    std::vector<int> m_notifications;
};

TEST(SplitPanelTableTest, TrackLengthForEachSliderPosition)
{
    struct TCase {
        int position;
        int seconds;
    };
    const std::vector<TCase> cases = {
        {0, 5}, {1, 10}, {6, 45}, {7, 60}, {8, 90}, {9, 120}, {10, 180}, {17, 600}, {96, 5340}, {97, 5400},
        {-1, 5}, {98, 5400},  // clamped
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(CSplitPanel::TrackLengthForPosition(c.position), c.seconds);
    }
}

TEST_F(SplitPanelTest, FirstStartShowsTheAudiobookPreset)
{
    Build();
    EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), 17);
    EXPECT_EQ(m_panel->GetTrackLength(), 600);
    EXPECT_EQ(m_panel->GetTrackLengthText(), "10 min ");
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook);
    EXPECT_TRUE(SilenceDetection()->IsChecked());
    EXPECT_EQ(m_panel->GetNoiseLevel(), 3);
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 1400);
    EXPECT_EQ(m_panel->GetMinimumDurationText(), "1400 ms");
    EXPECT_FALSE(m_panel->GetInsertSilence());
    EXPECT_FLOAT_EQ(m_panel->GetSplitPosition(), 0.5f);
    EXPECT_TRUE(NoiseLevel()->IsEnabled());
    EXPECT_TRUE(MinimumDuration()->IsEnabled());
}

TEST_F(SplitPanelTest, NoiseLevelOffersAutomaticAsFourthItem)
{
    Build();
    ASSERT_EQ(NoiseLevel()->GetCount(), 4u);
    EXPECT_EQ(NoiseLevel()->GetString(3), "automatic");
    Choose(NoiseLevel(), 3);
    EXPECT_EQ(m_panel->GetNoiseLevel(), 3);
}

TEST_F(SplitPanelTest, TrackLengthLabelFollowsTheSlider)
{
    Build();
    struct TCase {
        int position;
        const char* label;
    };
    const std::vector<TCase> cases = {
        {0, "as short as possible"}, {1, "10 s "}, {8, "90 s "}, {9, "2 min "}, {97, "90 min "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.position);
        m_notifications.clear();
        Drag(TrackLength(), c.position);
        EXPECT_EQ(m_panel->GetTrackLengthText(), c.label);
        ASSERT_FALSE(m_notifications.empty()) << "the main frame is told";
        EXPECT_EQ(m_notifications.back(), c.position);
    }
    EXPECT_EQ(m_panel->GetTrackLength(), 5400);
}

TEST_F(SplitPanelTest, ArrowKeyOnTheSliderMovesItAndTellsTheFrame)
{
    Build();
    PressKey(TrackLength(), WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetTrackLengthSliderPosition() == 18; }));
    EXPECT_EQ(m_panel->GetTrackLengthText(), "11 min ");
    ASSERT_FALSE(m_notifications.empty());
    EXPECT_EQ(m_notifications.back(), 18);
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook) << "track length is no preset value";
}

TEST_F(SplitPanelTest, SlidersTellScreenReadersWhatTheirPositionMeans)
{
    Build();
    EXPECT_EQ(GetAccessibleName(TrackLength()), "Track Length");
    EXPECT_EQ(GetAccessibleName(MinimumDuration()), "Minimum Duration");
    EXPECT_EQ(GetAccessibleName(NoiseLevel()), "Noise Level");
    EXPECT_EQ(GetAccessibleDescription(TrackLength()), "10 min");
    EXPECT_EQ(GetAccessibleDescription(MinimumDuration()), "1400 ms");
    Drag(TrackLength(), 0);
    EXPECT_EQ(GetAccessibleDescription(TrackLength()), "as short as possible");
    Drag(MinimumDuration(), 2000);
    EXPECT_EQ(GetAccessibleDescription(MinimumDuration()), "2000 ms");
}

TEST_F(SplitPanelTest, FrameSetsThePositionWithoutAnEcho)
{
    Build();
    m_panel->SetTrackLengthSliderPosition(9);
    EXPECT_EQ(m_panel->GetTrackLengthText(), "2 min ");
    EXPECT_EQ(m_panel->GetTrackLength(), 120);
    EXPECT_TRUE(m_notifications.empty());
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook);
}

TEST_F(SplitPanelTest, PresetsSetTheirValues)
{
    Build();
    struct TCase {
        int preset;
        bool silence;
        int noise;
        int duration;  // what GetMinimumSilenceDuration reports
        bool insert;
        int position;  // from 17
    };
    const std::vector<TCase> cases = {
        // Every preset that seeks pauses uses the automatic noise level (3).
        {CSplitPanel::EPresetPodcast, true, 3, 800, true, 17},
        {CSplitPanel::EPresetTimeBased, false, 1, 0, false, 17},
        {CSplitPanel::EPresetPauseBased, true, 3, 2500, false, 0},
        {CSplitPanel::EPresetAudiobook, true, 3, 1400, false, 17},  // from 0 back to 17
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.preset);
        Choose(Presets(), c.preset);
        EXPECT_EQ(m_panel->GetPreset(), c.preset);
        EXPECT_EQ(SilenceDetection()->IsChecked(), c.silence);
        EXPECT_EQ(m_panel->GetNoiseLevel(), c.noise);
        EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), c.duration);
        EXPECT_EQ(m_panel->GetInsertSilence(), c.insert);
        EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), c.position);
        EXPECT_EQ(NoiseLevel()->IsEnabled(), c.silence);
        EXPECT_EQ(MinimumDuration()->IsEnabled(), c.silence);
    }
}

TEST_F(SplitPanelTest, PauseBasedThenMovingTheSliderIsCustom)
{
    Build();
    Choose(Presets(), CSplitPanel::EPresetPauseBased);
    EXPECT_EQ(m_panel->GetTrackLengthText(), "as short as possible");
    EXPECT_EQ(m_panel->GetTrackLength(), 5);
    ASSERT_FALSE(m_notifications.empty());
    EXPECT_EQ(m_notifications.back(), 0) << "the toolbar follows the preset";

    PressKey(TrackLength(), WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetTrackLengthSliderPosition() == 1; }));
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetCustom);
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 2500) << "the values stay";

    // From the toolbar the same.
    Choose(Presets(), CSplitPanel::EPresetPauseBased);
    m_panel->SetTrackLengthSliderPosition(5);
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetCustom);
}

TEST_F(SplitPanelTest, DepartingFromThePresetValuesSwitchesToCustom)
{
    Build();
    struct TCase {
        const char* name;
        std::function<void()> change;
        bool custom;
    };
    const std::vector<TCase> cases = {
        {"duration to the value it had", [&] { Drag(MinimumDuration(), 1400); }, false},
        {"duration to another value", [&] { Drag(MinimumDuration(), 2000); }, true},
        {"noise level to the same", [&] { Choose(NoiseLevel(), 3); }, false},
        {"noise level to another", [&] { Choose(NoiseLevel(), 1); }, true},
        {"silence detection clicked", [&] { Click(SilenceDetection()); }, true},
        {"insert silence clicked", [&] { Click(InsertSilence()); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(Presets(), CSplitPanel::EPresetAudiobook);
        const bool silenceBefore = SilenceDetection()->IsChecked();
        const bool insertBefore = InsertSilence()->IsChecked();
        c.change();
        WaitFor([&] {
            return SilenceDetection()->IsChecked() != silenceBefore || InsertSilence()->IsChecked() != insertBefore ||
                   m_panel->GetPreset() == CSplitPanel::EPresetCustom;
        }, c.custom ? 5000 : 50);
        EXPECT_EQ(m_panel->GetPreset(), c.custom ? CSplitPanel::EPresetCustom : CSplitPanel::EPresetAudiobook);
    }
    EXPECT_EQ(m_panel->GetMinimumDurationText(), "1400 ms");
}

TEST_F(SplitPanelTest, SilenceCheckBoxEnablesItsControlsAndGatesTheDuration)
{
    Build();
    Click(SilenceDetection());
    ASSERT_TRUE(WaitFor([&] { return !SilenceDetection()->IsChecked(); }));
    EXPECT_FALSE(NoiseLevel()->IsEnabled());
    EXPECT_FALSE(MinimumDuration()->IsEnabled());
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 0) << "cut by time alone";

    Click(SilenceDetection());
    ASSERT_TRUE(WaitFor([&] { return SilenceDetection()->IsChecked(); }));
    EXPECT_TRUE(NoiseLevel()->IsEnabled());
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 1400);
}

TEST_F(SplitPanelTest, StoredSettingsComeBackOrFallBack)
{
    struct TKey {
        const char* key;
        long value;
    };
    struct TCase {
        const char* name;
        std::vector<TKey> stored;
        int preset;
        int noiseLevel;
        int silenceMs;
        const char* silenceText;
        int sliderPosition;
        bool insertSilence;
    };
    const std::vector<TCase> cases = {
        {"custom settings as stored",
         {{"/SplitOptions/Preset", 4}, {"/SplitOptions/SilenceDuration", 2000}, {"/SplitOptions/TrackLengthSlider", 30},
          {"/SplitOptions/NoiseLevel", 3}, {"/SplitOptions/InsertSilence", 1}},
         CSplitPanel::EPresetCustom, 3, 2000, "2000 ms", 30, true},
        {"values out of range fall back into it",
         {{"/SplitOptions/Preset", 4}, {"/SplitOptions/NoiseLevel", -2}, {"/SplitOptions/SilenceDuration", 99999},
          {"/SplitOptions/TrackLengthSlider", 500}},
         CSplitPanel::EPresetCustom, 3, CSplitPanel::kMaximumSilenceDurationMs, nullptr, 97, false},
        {"an unknown preset is the Audiobook preset", {{"/SplitOptions/Preset", 9}, {"/SplitOptions/NoiseLevel", 0}},
         CSplitPanel::EPresetAudiobook, 3, 1400, "1400 ms", 17, false},
        // Written when the presets had fixed noise levels.
        {"a preset shows its own values",
         {{"/SplitOptions/Preset", 1}, {"/SplitOptions/NoiseLevel", 2}, {"/SplitOptions/SilenceDuration", 800},
          {"/SplitOptions/InsertSilence", 1}},
         CSplitPanel::EPresetPodcast, 3, 800, "800 ms", 17, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryStore store;
        for (const TKey& key : c.stored) {
            store.Write(key.key, key.value);
        }
        auto* panel = new CSplitPanel(m_frame, m_strings);
        EXPECT_EQ(panel->GetPreset(), c.preset);
        EXPECT_EQ(panel->GetNoiseLevel(), c.noiseLevel);
        EXPECT_EQ(panel->GetMinimumSilenceDuration(), c.silenceMs);
        if (c.silenceText != nullptr) {
            EXPECT_EQ(panel->GetMinimumDurationText(), c.silenceText);
        }
        EXPECT_EQ(panel->GetTrackLengthSliderPosition(), c.sliderPosition);
        EXPECT_EQ(panel->GetInsertSilence(), c.insertSilence);
        panel->Destroy();
        PumpEvents();
    }
}

TEST_F(SplitPanelTest, RestoredCustomValuesAreTheRecordedOnes)
{
    CMemoryStore store;
    store.Write("/SplitOptions/Preset", 4L);
    store.Write("/SplitOptions/SilenceDuration", 2000L);
    store.Write("/SplitOptions/NoiseLevel", 3L);
    Build();
    ASSERT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetCustom);
    // The same value again stays custom, and a preset chosen now starts
    // from them.
    Choose(Presets(), CSplitPanel::EPresetAudiobook);
    Drag(MinimumDuration(), 1400);
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook);
}

TEST_F(SplitPanelTest, StoredPresetAndTrackLengthComeBackAsSaved)
{
    struct TCase {
        const char* name;
        long preset;
        long position;
        const char* label;
    };
    const std::vector<TCase> cases = {
        {"Pause Based, as short as possible", CSplitPanel::EPresetPauseBased, 0, "as short as possible"},
        {"Custom Settings, as short as possible", CSplitPanel::EPresetCustom, 0, "as short as possible"},
        {"Audiobook, as short as possible", CSplitPanel::EPresetAudiobook, 0, "as short as possible"},
        {"Podcast, 90 s", CSplitPanel::EPresetPodcast, 8, "90 s "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryStore store;
        store.Write("/SplitOptions/Preset", c.preset);
        store.Write("/SplitOptions/TrackLengthSlider", c.position);
        auto* panel = new CSplitPanel(m_frame, m_strings);
        EXPECT_EQ(panel->GetPreset(), c.preset);
        EXPECT_EQ(panel->GetTrackLengthSliderPosition(), c.position);
        EXPECT_EQ(panel->GetTrackLengthText(), c.label);
        panel->Destroy();
        PumpEvents();
        EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), c.preset);
        EXPECT_EQ(store.ReadLong("/SplitOptions/TrackLengthSlider"), c.position);
    }
}

// At start no file is listed, so the Chapters preset is not available yet: it
// shows as Custom Settings with its own stored values, comes back with the
// first file that has chapter marks, and is saved as Chapters either way.
TEST_F(SplitPanelTest, StoredChaptersPresetWaitsForAFileWithChapters)
{
    for (const bool fileWithChapters : {false, true}) {
        SCOPED_TRACE(fileWithChapters ? "a file with chapters is listed" : "no file with chapters");
        CMemoryStore store;
        store.Write("/SplitOptions/Preset", static_cast<long>(CSplitPanel::EPresetChapters));
        store.Write("/SplitOptions/NoiseLevel", 1L);
        store.Write("/SplitOptions/SilenceDuration", 2200L);
        store.Write("/SplitOptions/SplitLongChapters", 1L);
        auto* panel = new CSplitPanel(m_frame, m_strings);
        EXPECT_EQ(panel->GetPreset(), CSplitPanel::EPresetCustom);
        EXPECT_EQ(panel->GetNoiseLevel(), 1);
        EXPECT_EQ(panel->GetMinimumSilenceDuration(), 2200);
        EXPECT_TRUE(panel->IsSplitLongChapters());
        if (fileWithChapters) {
            panel->SetChaptersAvailable(true);
            EXPECT_EQ(panel->GetPreset(), CSplitPanel::EPresetChapters);
            EXPECT_EQ(panel->GetMinimumSilenceDuration(), 2200);
        }
        panel->Destroy();
        PumpEvents();
        EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), CSplitPanel::EPresetChapters);
        EXPECT_EQ(store.ReadLong("/SplitOptions/SplitLongChapters"), 1);
    }
}

TEST_F(SplitPanelTest, AnotherPresetChosenWhileChaptersWaitsIsKept)
{
    CMemoryStore store;
    store.Write("/SplitOptions/Preset", static_cast<long>(CSplitPanel::EPresetChapters));
    Build();
    Choose(Presets(), CSplitPanel::EPresetPodcast);
    m_panel->SetChaptersAvailable(true);
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetPodcast);
    m_frame->Destroy();
    PumpEvents();
    EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), CSplitPanel::EPresetPodcast);
}

TEST_F(SplitPanelTest, WritesItsKeysInOrderWhenDestroyed)
{
    CMemoryStore store;
    Build();
    Choose(Presets(), CSplitPanel::EPresetPodcast);
    Drag(TrackLength(), 40);
    m_frame->Destroy();
    PumpEvents();

    EXPECT_EQ(store.WrittenKeys(), (std::vector<wxString>{"/SplitOptions/TrackLengthSlider", "/SplitOptions/Preset",
                                                   "/SplitOptions/SilenceDetection", "/SplitOptions/NoiseLevel",
                                                   "/SplitOptions/SilenceDuration", "/SplitOptions/InsertSilence",
                                                   "/SplitOptions/SplitLongChapters"}));
    EXPECT_EQ(store.ReadLong("/SplitOptions/TrackLengthSlider"), 40);
    EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), 1);
    EXPECT_EQ(store.ReadLong("/SplitOptions/SilenceDetection"), 1);
    EXPECT_EQ(store.ReadLong("/SplitOptions/NoiseLevel"), 3);
    EXPECT_EQ(store.ReadLong("/SplitOptions/SilenceDuration"), 800);
    EXPECT_EQ(store.ReadLong("/SplitOptions/InsertSilence"), 1);
}

TEST_F(SplitPanelTest, WithoutAStoreNothingIsWrittenAndDefaultsShow)
{
    ASSERT_EQ(wxConfigBase::Get(false), nullptr);
    Build();
    EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), 17);
    m_frame->Destroy();
    PumpEvents();
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
}

} // namespace
