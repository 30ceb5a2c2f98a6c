// The split options page under a real X server: the track-length table and
// its labels, the presets and the switch to "Custom Settings", the
// notification to the main frame, and the six settings keys.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "PageTestSupport.h"
#include "ui/Accessibility.h"
#include "ui/PageIds.h"
#include "ui/SplitPanel.h"

// WheelInput.cpp
void FakeWheelNotch(bool up);

namespace {

// Fixture for one split page in the fixture's frame; the finders look controls up by id and
// static_cast them, so each returns null when no window has that id.
class SplitPanelTest : public CPageTest {
protected:
    void Build()
    {
        // The page reads whatever global config is installed now, so tests that seed a
        // CMemoryStore do it before Build.
        m_panel = new CSplitPanel(m_frame, m_strings);
        // Bound before the frame is shown so nothing is missed; only events with the notification
        // id count, and each must come from the track-length slider. The recorded value is the
        // slider position, not seconds.
        m_frame->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& event) {
            if (event.GetId() == ID_TRACK_LENGTH_NOTIFICATION) {
                m_notifications.push_back(event.GetPosition());
                EXPECT_EQ(event.GetEventObject(), TrackLength());
            }
        });
        ShowFrame();
        // Drops what construction and showing sent, so a test sees only notifications its own
        // steps caused.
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
        // SetValue sends no event; the slider holds the new value first so handlers reading it
        // back see it.
        slider->SetValue(value);
        // Three events in the order a real drag and release produces them, each handled
        // synchronously.
        for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
            wxScrollEvent event(type, slider->GetId(), value, wxHORIZONTAL);
            event.SetEventObject(slider);
            slider->HandleWindowEvent(event);
        }
    }

    wxSpinCtrl* TrackLengthMinutes() const
    {
        return static_cast<wxSpinCtrl*>(m_panel->FindWindow(ID_SPLIT_TRACK_LENGTH_MINUTES));
    }
    wxCheckBox* SplitLongChapters() const
    {
        return static_cast<wxCheckBox*>(m_panel->FindWindow(ID_SPLIT_LONG_CHAPTERS));
    }

    // What the spin box sends when the user types a number and leaves it.
    static void Type(wxSpinCtrl* spin, int value)
    {
        // As in Drag: the value first, then the one event the spin control sends when a number is
        // committed.
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetPosition(value);
        event.SetEventObject(spin);
        spin->HandleWindowEvent(event);
    }

    CSplitPanel* m_panel = nullptr;
    std::vector<int> m_notifications;
};

// One notch of the mouse wheel (up or down) over the middle of a window,
// as the X server delivers it.
void TurnWheel(wxWindow* over, bool up)
{
    wxUIActionSimulator simulator;
    // The pointer goes to the window's centre in screen coordinates, pumped so the toolkit
    // registers it before the wheel.
    simulator.MouseMove(over->GetScreenPosition() + wxPoint(over->GetSize().x / 2, over->GetSize().y / 2));
    PumpEvents();
    FakeWheelNotch(up);
    // About 100 ms of sleeping interleaved with pumping gives the notch time to arrive from the X
    // server and be handled.
    for (int i = 0; i < 10; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
}

TEST(SplitPanelTableTest, TrackLengthForEachSliderPosition)
{
    struct TCase {
        int position;
        int seconds;
    };
    // From position 9 on each step is one minute, position p giving p - 7 minutes: 17 gives 10 min
    // = 600 s, 97 gives 90 min = 5400 s. Positions past either end are clamped to the end values.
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
    // No store is installed here, so the page shows its built-in defaults: position 17, 600 s,
    // Audiobook.
    EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), 17);
    EXPECT_EQ(m_panel->GetTrackLength(), 600);
    // The trailing space belongs to the label text.
    EXPECT_EQ(m_panel->GetTrackLengthText(), "10 min ");
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook);
    EXPECT_TRUE(SilenceDetection()->IsChecked());
    // Level 3 is the fourth item, "automatic", as the next test shows.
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
    // Choosing the item already selected still runs the handler and keeps level 3.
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
    // Clearing per case makes the check see this drag's own last notification; below position 9
    // the label is in seconds, from 9 in whole minutes.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.position);
        m_notifications.clear();
        Drag(TrackLength(), c.position);
        EXPECT_EQ(m_panel->GetTrackLengthText(), c.label);
        ASSERT_FALSE(m_notifications.empty()) << "the main frame is told";
        EXPECT_EQ(m_notifications.back(), c.position);
    }
    // The last case left the slider at 97, the top end, which is 5400 s.
    EXPECT_EQ(m_panel->GetTrackLength(), 5400);
}

TEST_F(SplitPanelTest, ArrowKeyOnTheSliderMovesItAndTellsTheFrame)
{
    Build();
    // A real key through the X server, handled asynchronously, hence the wait for position 18,
    // which is 11 minutes.
    PressKey(TrackLength(), WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetTrackLengthSliderPosition() == 18; }));
    EXPECT_EQ(m_panel->GetTrackLengthText(), "11 min ");
    ASSERT_FALSE(m_notifications.empty());
    EXPECT_EQ(m_notifications.back(), 18);
    // Under Audiobook the track length may move without leaving the preset; under Pause Based
    // below it may not.
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetAudiobook) << "track length is no preset value";
}

TEST_F(SplitPanelTest, SlidersTellScreenReadersWhatTheirPositionMeans)
{
    Build();
    EXPECT_EQ(GetAccessibleName(TrackLength()), "Track Length");
    EXPECT_EQ(GetAccessibleName(MinimumDuration()), "Minimum Duration");
    EXPECT_EQ(GetAccessibleName(NoiseLevel()), "Noise Level");
    // The description is the label without its trailing space.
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
    // The setter the main frame uses updates label and length but sends no notification, so the
    // frame is not told of a change it made itself.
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
    // Cases run in order on one page, each from the state the previous one left: 17 is kept, Pause
    // Based sets 0, Audiobook restores 17.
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
        // With silence detection off, as under Time Based, the reported duration is 0 whatever the
        // slider shows.
        EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), c.duration);
        EXPECT_EQ(m_panel->GetInsertSilence(), c.insert);
        EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), c.position);
        // The noise and duration controls are enabled exactly when silence detection is checked.
        EXPECT_EQ(NoiseLevel()->IsEnabled(), c.silence);
        EXPECT_EQ(MinimumDuration()->IsEnabled(), c.silence);
    }
}

TEST_F(SplitPanelTest, PauseBasedThenMovingTheSliderIsCustom)
{
    Build();
    Choose(Presets(), CSplitPanel::EPresetPauseBased);
    // Pause Based moves the slider to 0, which is 5 s and the "as short as possible" text, and the
    // frame is notified with 0.
    EXPECT_EQ(m_panel->GetTrackLengthText(), "as short as possible");
    EXPECT_EQ(m_panel->GetTrackLength(), 5);
    ASSERT_FALSE(m_notifications.empty());
    EXPECT_EQ(m_notifications.back(), 0) << "the toolbar follows the preset";

    // Pause Based includes the track length, so moving to 1 switches to Custom Settings while the
    // other values stay.
    PressKey(TrackLength(), WXK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetTrackLengthSliderPosition() == 1; }));
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetCustom);
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 2500) << "the values stay";

    // From the toolbar the same.
    Choose(Presets(), CSplitPanel::EPresetPauseBased);
    // The frame's setter sends no notification but still compares with the preset: position 5
    // differs from Pause Based's 0.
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
        // Each case starts from a freshly chosen Audiobook, so no change carries into the next
        // case.
        Choose(Presets(), CSplitPanel::EPresetAudiobook);
        const bool silenceBefore = SilenceDetection()->IsChecked();
        const bool insertBefore = InsertSilence()->IsChecked();
        c.change();
        // The wait ends on a toggled box or on Custom: up to 5000 ms where a change is expected,
        // 50 ms where none is, so a stray switch still has a moment to show. Its result is unused;
        // the expectation below decides.
        WaitFor([&] {
            return SilenceDetection()->IsChecked() != silenceBefore || InsertSilence()->IsChecked() != insertBefore ||
                   m_panel->GetPreset() == CSplitPanel::EPresetCustom;
        }, c.custom ? 5000 : 50);
        // Reaching a value the preset already has keeps it: dragging to 1400 or choosing level 3
        // again stays Audiobook.
        EXPECT_EQ(m_panel->GetPreset(), c.custom ? CSplitPanel::EPresetCustom : CSplitPanel::EPresetAudiobook);
    }
    // The 2000 ms from the second case did not survive reselecting Audiobook.
    EXPECT_EQ(m_panel->GetMinimumDurationText(), "1400 ms");
}

TEST_F(SplitPanelTest, SilenceCheckBoxEnablesItsControlsAndGatesTheDuration)
{
    Build();
    Click(SilenceDetection());
    ASSERT_TRUE(WaitFor([&] { return !SilenceDetection()->IsChecked(); }));
    EXPECT_FALSE(NoiseLevel()->IsEnabled());
    EXPECT_FALSE(MinimumDuration()->IsEnabled());
    // Unchecked, the duration reads 0, so cuts depend on time alone.
    EXPECT_EQ(m_panel->GetMinimumSilenceDuration(), 0) << "cut by time alone";

    Click(SilenceDetection());
    ASSERT_TRUE(WaitFor([&] { return SilenceDetection()->IsChecked(); }));
    EXPECT_TRUE(NoiseLevel()->IsEnabled());
    // Rechecking brings back 1400: the slider kept its value while disabled.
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
    // Out of range, noise -2 becomes 3, 99999 ms becomes kMaximumSilenceDurationMs and slider 500
    // becomes 97. Unknown preset 9 becomes Audiobook with its own values, ignoring stored noise 0;
    // a stored Podcast replaces the old noise level 2 with 3.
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
        // A fresh store per case, seeded without recording; the panel reads it when constructed.
        CMemoryStore store;
        for (const TKey& key : c.stored) {
            store.Write(key.key, key.value);
        }
        // Built directly instead of with Build, so the page is never shown; it is destroyed and
        // events pumped while the store is still in scope, since the page writes its settings when
        // destroyed.
        auto* panel = new CSplitPanel(m_frame, m_strings);
        EXPECT_EQ(panel->GetPreset(), c.preset);
        EXPECT_EQ(panel->GetNoiseLevel(), c.noiseLevel);
        EXPECT_EQ(panel->GetMinimumSilenceDuration(), c.silenceMs);
        // The clamped maximum has no label check.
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
    // Preset 4 with these values restores as Custom Settings.
    ASSERT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetCustom);
    // The same value again stays custom, and a preset chosen now starts
    // from them.
    Choose(Presets(), CSplitPanel::EPresetAudiobook);
    Drag(MinimumDuration(), 1400);
    // Once Audiobook is chosen, dragging the duration to 1400, its own value, stays Audiobook.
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
        // Position 0 is stored with presets other than Pause Based too and must come back as
        // stored, not reset to the preset's position.
        store.Write("/SplitOptions/Preset", c.preset);
        store.Write("/SplitOptions/TrackLengthSlider", c.position);
        auto* panel = new CSplitPanel(m_frame, m_strings);
        EXPECT_EQ(panel->GetPreset(), c.preset);
        EXPECT_EQ(panel->GetTrackLengthSliderPosition(), c.position);
        EXPECT_EQ(panel->GetTrackLengthText(), c.label);
        panel->Destroy();
        PumpEvents();
        // What was read is written back unchanged when the page is destroyed.
        EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), c.preset);
        EXPECT_EQ(store.ReadLong("/SplitOptions/TrackLengthSlider"), c.position);
    }
}

// Chapters is offered for every book: without marks (also with no file
// listed) as found in the speech, with marks as the book's own unless
// "Find the chapters in the speech" is checked. The box and the recognition
// of English headings are saved and restored with the preset.
class SplitPanelChaptersTest : public SplitPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SplitPanelChaptersTest, ChaptersAreTheBooksMarksOrFoundInTheSpeech)
{
    // The parameter is the stored "find chapters" choice; both values are run.
    const bool findWanted = GetParam();
    {
        CMemoryStore store;
        // The seeded values differ from the defaults: 2200 ms, snapping on at 7 s, headings off.
        store.Write("/SplitOptions/Preset", static_cast<long>(CSplitPanel::EPresetChapters));
        store.Write("/SplitOptions/SilenceDuration", 2200L);
        store.Write("/SplitOptions/SplitLongChapters", 1L);
        store.Write("/SplitOptions/FindChapters", findWanted ? 1L : 0L);
        store.Write("/SplitOptions/RecognizeHeadings", 0L);
        store.Write("/SplitOptions/SnapMarks", 1L);
        store.Write("/SplitOptions/SnapSeconds", 7L);
        Build();
        CSplitPanel* panel = m_panel;
        auto* presets = static_cast<wxRadioBox*>(panel->FindWindow(ID_SPLIT_PRESETS));
        auto* find = static_cast<wxCheckBox*>(panel->FindWindow(ID_SPLIT_FIND_CHAPTERS));
        auto* recognize = static_cast<wxCheckBox*>(panel->FindWindow(ID_SPLIT_RECOGNIZE_HEADINGS));
        auto* snap = static_cast<wxCheckBox*>(panel->FindWindow(ID_SPLIT_SNAP_MARKS));

        // No book with marks yet: the preset finds the chapters.
        EXPECT_EQ(panel->GetPreset(), CSplitPanel::EPresetChapters);
        // Without marks the item shows catalog entry 382; once a book has marks, entry 250.
        EXPECT_EQ(presets->GetString(CSplitPanel::EPresetChapters), m_strings->Get(382));
        EXPECT_TRUE(panel->IsFindChapters());
        EXPECT_TRUE(find->IsChecked());
        // Checked and locked: without marks finding in the speech is the only way.
        EXPECT_FALSE(find->IsEnabled());
        EXPECT_TRUE(recognize->IsEnabled());
        EXPECT_FALSE(panel->IsRecognizeHeadings());
        EXPECT_EQ(panel->GetPresetDescription(), m_strings->Get(550));
        EXPECT_EQ(panel->GetMinimumSilenceDuration(), 2200);
        // Found chapters lie in pauses: marks are not moved.
        EXPECT_TRUE(snap->IsChecked());
        // Snapping stays checked as stored but is disabled and reports 0 ms.
        EXPECT_FALSE(snap->IsEnabled());
        EXPECT_EQ(panel->GetSnapMarksMs(), 0u);

        // A book with marks keeps them unless finding was asked for.
        EXPECT_FALSE(panel->SetBookHasChapterMarks(true));
        EXPECT_EQ(presets->GetString(CSplitPanel::EPresetChapters), m_strings->Get(250));
        EXPECT_TRUE(find->IsEnabled());
        EXPECT_EQ(find->IsChecked(), findWanted);
        EXPECT_EQ(panel->IsFindChapters(), findWanted);
        EXPECT_EQ(recognize->IsEnabled(), findWanted);
        EXPECT_EQ(panel->GetPresetDescription(), m_strings->Get(findWanted ? 550 : 458));
        // The stored 7 s of snapping become 7000 ms only while the marks are kept.
        EXPECT_EQ(panel->GetSnapMarksMs(), findWanted ? 0u : 7000u);

        // The user switches: finding for the book with marks, or back.
        Click(find);
        // The click flips the stored choice, so across both runs each direction is covered.
        ASSERT_TRUE(WaitFor([&] { return find->IsChecked() != findWanted; }));
        EXPECT_EQ(panel->IsFindChapters(), !findWanted);
        EXPECT_EQ(recognize->IsEnabled(), !findWanted);
        EXPECT_EQ(panel->GetPresetDescription(), m_strings->Get(findWanted ? 458 : 550));
        EXPECT_EQ(panel->GetSnapMarksMs(), findWanted ? 7000u : 0u);
        // Headings can be switched on only while finding is in effect, which after the click is
        // the NotAsked run.
        if (recognize->IsEnabled()) {
            Click(recognize);
            ASSERT_TRUE(WaitFor([&] { return recognize->IsChecked(); }));
        }
        EXPECT_EQ(panel->IsRecognizeHeadings(), !findWanted);

        // Other presets find nothing.
        Choose(presets, CSplitPanel::EPresetAudiobook);
        EXPECT_FALSE(panel->IsFindChapters());
        EXPECT_FALSE(find->IsEnabled());
        EXPECT_FALSE(recognize->IsEnabled());
        EXPECT_EQ(panel->GetSnapMarksMs(), 0u);
        // Chapters is chosen again so it is the preset saved when the frame goes.
        Choose(presets, CSplitPanel::EPresetChapters);

        // Destroying the frame destroys the page, which writes its settings into the store still
        // in scope.
        m_frame->Destroy();
        PumpEvents();
        EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), CSplitPanel::EPresetChapters);
        EXPECT_EQ(store.ReadLong("/SplitOptions/SplitLongChapters"), 1);
        // The saved find choice is the flipped one, and headings were clicked on only in the run
        // where finding was not first asked.
        EXPECT_EQ(store.ReadLong("/SplitOptions/FindChapters"), findWanted ? 0 : 1);
        EXPECT_EQ(store.ReadLong("/SplitOptions/RecognizeHeadings"), findWanted ? 0 : 1);
        EXPECT_EQ(store.ReadLong("/SplitOptions/SnapMarks"), 1);
        EXPECT_EQ(store.ReadLong("/SplitOptions/SnapSeconds"), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(FindingAsked, SplitPanelChaptersTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Asked" : "NotAsked"; });

// "Cut at the longest pause within N minutes": restored, offered only where
// pauses are sought, and saved; off, the first pause takes the cut.
TEST_F(SplitPanelTest, BestPauseWithinMinutesIsOfferedWherePausesAreSought)
{
    CMemoryStore store;
    store.Write("/SplitOptions/Preset", static_cast<long>(CSplitPanel::EPresetPodcast));
    store.Write("/SplitOptions/BestPause", 1L);
    store.Write("/SplitOptions/BestPauseMinutes", 2L);
    Build();
    auto* box = static_cast<wxCheckBox*>(m_panel->FindWindow(ID_SPLIT_BEST_PAUSE));
    wxWindow* minutes = m_panel->FindWindow(ID_SPLIT_BEST_PAUSE_MINUTES);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(minutes, nullptr);
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_TRUE(minutes->IsEnabled());
    // 2 stored minutes give 120 seconds.
    EXPECT_EQ(m_panel->GetBestPauseSeconds(), 120u);

    // Cut by time: no pause is sought.
    Choose(Presets(), CSplitPanel::EPresetTimeBased);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_EQ(m_panel->GetBestPauseSeconds(), 0u);
    Choose(Presets(), CSplitPanel::EPresetPodcast);
    EXPECT_EQ(m_panel->GetBestPauseSeconds(), 120u);

    Click(box);
    ASSERT_TRUE(WaitFor([&] { return !box->IsChecked(); }));
    EXPECT_FALSE(minutes->IsEnabled());
    EXPECT_EQ(m_panel->GetBestPauseSeconds(), 0u);
    // 45 minutes are asked for but 30 come back, 1800 s, and 30 is what gets stored.
    m_panel->SetBestPause(true, 45);
    EXPECT_EQ(m_panel->GetBestPauseSeconds(), 30u * 60);

    m_frame->Destroy();
    PumpEvents();
    // Stored on again: SetBestPause rechecked what the click had cleared.
    EXPECT_EQ(store.ReadLong("/SplitOptions/BestPause"), 1);
    EXPECT_EQ(store.ReadLong("/SplitOptions/BestPauseMinutes"), 30);
}

TEST_F(SplitPanelTest, WritesItsKeysInOrderWhenDestroyed)
{
    CMemoryStore store;
    Build();
    // Dragging to 40 keeps Podcast, since its values do not include the track length; position 40
    // is 33 minutes.
    Choose(Presets(), CSplitPanel::EPresetPodcast);
    Drag(TrackLength(), 40);
    m_frame->Destroy();
    PumpEvents();

    // Thirteen keys in a fixed order, each once, slider first.
    EXPECT_EQ(store.WrittenKeys(), (std::vector<wxString>{"/SplitOptions/TrackLengthSlider", "/SplitOptions/Preset",
                                                   "/SplitOptions/SilenceDetection", "/SplitOptions/NoiseLevel",
                                                   "/SplitOptions/SilenceDuration", "/SplitOptions/InsertSilence",
                                                   "/SplitOptions/SplitLongChapters", "/SplitOptions/FindChapters",
                                                   "/SplitOptions/RecognizeHeadings", "/SplitOptions/SnapMarks",
                                                   "/SplitOptions/SnapSeconds", "/SplitOptions/BestPause",
                                                   "/SplitOptions/BestPauseMinutes"}));
    EXPECT_EQ(store.ReadLong("/SplitOptions/TrackLengthSlider"), 40);
    EXPECT_EQ(store.ReadLong("/SplitOptions/Preset"), 1);
    EXPECT_EQ(store.ReadLong("/SplitOptions/SilenceDetection"), 1);
    EXPECT_EQ(store.ReadLong("/SplitOptions/NoiseLevel"), 3);
    EXPECT_EQ(store.ReadLong("/SplitOptions/SilenceDuration"), 800);
    EXPECT_EQ(store.ReadLong("/SplitOptions/InsertSilence"), 1);
}

TEST_F(SplitPanelTest, WithoutAStoreNothingIsWrittenAndDefaultsShow)
{
    // Precondition: no global config is installed when the test starts.
    ASSERT_EQ(wxConfigBase::Get(false), nullptr);
    Build();
    EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), 17);
    m_frame->Destroy();
    PumpEvents();
    // Destroying the page does not create a global config either.
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
}

TEST_F(SplitPanelTest, WheelChangesAControlOnlyWhenItHasTheFocus)
{
    Build();
    struct TCase {
        const char* name;
        wxWindow* control;
        std::function<int()> value;
    };
    const std::vector<TCase> cases = {
        {"track length", TrackLength(), [this] { return TrackLength()->GetValue(); }},
        {"typed minutes", TrackLengthMinutes(), [this] { return TrackLengthMinutes()->GetValue(); }},
        {"noise level", NoiseLevel(), [this] { return NoiseLevel()->GetSelection(); }},
        {"minimum duration", MinimumDuration(), [this] { return MinimumDuration()->GetValue(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Presets()->SetFocus();
        // The radio box may pass its focus to one of its items, so any focused window inside it is
        // accepted.
        ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() != nullptr && Presets()->IsDescendant(wxWindow::FindFocus()); }));
        // Taken once: the first stage asserts the value did not change, so the second stage
        // compares against the same number.
        const int before = c.value();
        TurnWheel(c.control, true);
        EXPECT_EQ(c.value(), before) << "without the focus the wheel leaves the value";

        c.control->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return c.control->HasFocus(); }));
        TurnWheel(c.control, true);
        // With the focus one notch changes the value within 3 s.
        EXPECT_TRUE(WaitFor([&] { return c.value() != before; }, 3000)) << "with the focus it changes it";
    }
}

TEST_F(SplitPanelTest, WheelOverASliderWithoutFocusScrollsThePage)
{
    Build();
    // Cut off below the track-length slider: the page scrolls.
    m_panel->SetScrollRate(10, 10);
    // The slider's rectangle in the panel's coordinates, from the two screen positions.
    const wxRect slider(TrackLength()->GetScreenPosition() - m_panel->GetScreenPosition(), TrackLength()->GetSize());
    // More than 50 px of content must lie below the cut, so a scroll has room.
    ASSERT_LT(slider.GetBottom() + 20, m_panel->GetSizer()->GetMinSize().y - 50);
    // The frame's minimum is lowered so it can shrink below its fitted height.
    m_frame->SetMinClientSize(wxSize(50, 50));
    // Cuts the page 20 px below the slider's bottom.
    m_frame->SetClientSize(m_frame->GetClientSize().x, slider.GetBottom() + 20);
    ASSERT_TRUE(WaitFor([this] { return m_panel->GetClientSize().y < m_panel->GetVirtualSize().y; }));
    Presets()->SetFocus();
    // Wheel down over the slider while the preset box has the focus: the slider stays at 17 and
    // the page scrolls instead.
    TurnWheel(TrackLength(), false);
    EXPECT_EQ(TrackLength()->GetValue(), 17);
    int x = 0;
    int y = 0;
    // GetViewStart gives the scroll position in scroll units; y > 0 means it moved down.
    EXPECT_TRUE(WaitFor([&] {
        m_panel->GetViewStart(&x, &y);
        return y > 0;
    }, 3000)) << "the page scrolled down";
}

TEST_F(SplitPanelTest, TypedMinutesAndTheSliderFollowEachOther)
{
    Build();
    struct TCase {
        int typed;
        int position;
        const char* label;
        int shown;  // what the box shows afterwards
    };
    // Typed minutes m set position m + 7, and 1 minute is shown as "60 s "; the box keeps what was
    // typed.
    const std::vector<TCase> cases = {
        {25, 32, "25 min ", 25}, {2, 9, "2 min ", 2}, {1, 7, "60 s ", 1}, {90, 97, "90 min ", 90},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        m_notifications.clear();
        Type(TrackLengthMinutes(), c.typed);
        EXPECT_EQ(m_panel->GetTrackLengthSliderPosition(), c.position);
        EXPECT_EQ(m_panel->GetTrackLengthText(), c.label);
        EXPECT_EQ(TrackLengthMinutes()->GetValue(), c.shown);
        ASSERT_FALSE(m_notifications.empty()) << "the main frame is told";
        EXPECT_EQ(m_notifications.back(), c.position);
    }
    // The slider sets the box: seconds as the nearest whole minute.
    struct TSlid {
        int position;
        int minutes;
    };
    // Position 8 is 90 s, rounded to 2 min; 6 is 45 s, giving 1; 0 is 5 s and still shows 1.
    for (const TSlid& c : std::vector<TSlid>{{17, 10}, {8, 2}, {6, 1}, {0, 1}}) {
        SCOPED_TRACE(c.position);
        Drag(TrackLength(), c.position);
        EXPECT_EQ(TrackLengthMinutes()->GetValue(), c.minutes);
    }

    // Typed for real: the number, then Enter.
    TrackLengthMinutes()->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return TrackLengthMinutes()->HasFocus(); }));
    wxUIActionSimulator simulator;
    // Ctrl+A selects the box's text so the typed 45 replaces it; Enter commits it, and 45 minutes
    // is position 52.
    simulator.Char('a', wxMOD_CONTROL);
    simulator.Text("45");
    simulator.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([this] { return m_panel->GetTrackLengthSliderPosition() == 52; }, 5000));
}

TEST_F(SplitPanelTest, EveryOptionExplainsItself)
{
    Build();
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             Presets(), TrackLength(), TrackLengthMinutes(), SilenceDetection(), NoiseLevel(), MinimumDuration(),
             InsertSilence(), SplitLongChapters(), m_panel->FindWindow(ID_SPLIT_FIND_CHAPTERS),
             m_panel->FindWindow(ID_SPLIT_RECOGNIZE_HEADINGS)}) {
        SCOPED_TRACE(control->GetName().ToStdString());
        EXPECT_FALSE(control->GetToolTipText().empty());
    }
    for (unsigned item = 0; item < Presets()->GetCount(); ++item) {
        SCOPED_TRACE(item);
        ASSERT_NE(Presets()->GetItemToolTip(item), nullptr);
        // Item tips are consecutive catalog entries: 453 for item 0, 454 for item 1, and so on.
        EXPECT_EQ(Presets()->GetItemToolTip(item)->GetTip(), m_strings->Get(453 + static_cast<int>(item)));
    }
    // The line under the presets follows the choice.
    m_panel->SetBookHasChapterMarks(true);
    for (int preset = 0; preset < static_cast<int>(Presets()->GetCount()); ++preset) {
        SCOPED_TRACE(preset);
        Choose(Presets(), preset);
        EXPECT_EQ(m_panel->GetPresetDescription(), m_strings->Get(453 + preset));
    }
}

TEST_F(SplitPanelTest, ChaptersDisableTheSilenceOptionsUnlessLongChaptersAreCut)
{
    Build();
    m_panel->SetBookHasChapterMarks(true);
    Choose(Presets(), CSplitPanel::EPresetChapters);
    // With marks and long chapters uncut only the marks cut, so the silence controls are disabled
    // while inserting silence stays on offer.
    EXPECT_FALSE(SilenceDetection()->IsEnabled()) << "only the marks cut";
    EXPECT_FALSE(NoiseLevel()->IsEnabled());
    EXPECT_FALSE(MinimumDuration()->IsEnabled());
    EXPECT_TRUE(InsertSilence()->IsEnabled()) << "silence goes in at the marks too";

    // Checking it lets pauses cut long chapters, so the silence controls come back.
    Click(SplitLongChapters());
    ASSERT_TRUE(WaitFor([this] { return SplitLongChapters()->IsChecked(); }));
    EXPECT_TRUE(SilenceDetection()->IsEnabled());
    EXPECT_TRUE(NoiseLevel()->IsEnabled());
    EXPECT_TRUE(MinimumDuration()->IsEnabled());

    // The chaptered book goes: the chapters are found in the speech, said
    // on the page and to the caller; still only the chapters cut.
    Click(SplitLongChapters());
    ASSERT_TRUE(WaitFor([this] { return !SplitLongChapters()->IsChecked(); }));
    // The first report that the book has no marks returns true: the preset now finds chapters in
    // the speech.
    EXPECT_TRUE(m_panel->SetBookHasChapterMarks(false));
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetChapters);
    EXPECT_TRUE(m_panel->IsFindChapters());
    EXPECT_EQ(m_panel->GetPresetDescription(), m_strings->Get(550));
    EXPECT_FALSE(SilenceDetection()->IsEnabled());
    // Repeating it returns false, and so does getting marks back, which restores the marks'
    // description.
    EXPECT_FALSE(m_panel->SetBookHasChapterMarks(false)) << "told once";
    EXPECT_FALSE(m_panel->SetBookHasChapterMarks(true));
    EXPECT_EQ(m_panel->GetPreset(), CSplitPanel::EPresetChapters);
    EXPECT_EQ(m_panel->GetPresetDescription(), m_strings->Get(458));
}

TEST_F(SplitPanelTest, SlidersStopGrowingInAWideWindow)
{
    Build();
    // A very wide frame; the wait makes sure the page has grown before the sliders are measured.
    m_frame->SetClientSize(1800, 900);
    ASSERT_TRUE(WaitFor([this] { return m_panel->GetSize().x >= 1700; }));
    m_frame->Layout();
    PumpEvents();
    for (wxSlider* slider : {TrackLength(), MinimumDuration()}) {
        SCOPED_TRACE(slider->GetName().ToStdString());
        // Capped at 480 DIP, yet at least 220 px wide.
        EXPECT_LE(slider->GetSize().x, slider->FromDIP(480));
        EXPECT_GE(slider->GetSize().x, 220);
    }
    // The duration's label stays beside its slider.
    wxWindow* label = nullptr;
    // Found by its text; if several windows match, the last one wins.
    for (wxWindow* window : Descendants(m_panel)) {
        if (window->GetLabel() == m_panel->GetMinimumDurationText()) {
            label = window;
        }
    }
    ASSERT_NE(label, nullptr);
    // The gap from the slider's right edge to the label's left edge stays under 30 px.
    EXPECT_LT(label->GetScreenPosition().x - MinimumDuration()->GetScreenRect().GetRight(), 30);
}

}  // namespace
