#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/scrolwin.h>

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxScrollEvent;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

namespace loc {
class CLocalStrings;
}

// The split options page: the wanted track length, whether cuts go into
// silences, what counts as silence (noise level, minimum duration) and
// whether silence is added around a cut. Five presets set these in one
// step; a change by the user that departs from the values the last preset
// set switches the presets to "Custom Settings".
//
// The main frame reads the getters when a run starts. Whenever the
// track-length label is refreshed (the user moved the page's slider, or a
// preset was applied, also during construction), the page sends a
// wxScrollEvent of type wxEVT_SCROLL_CHANGED with the id
// ID_TRACK_LENGTH_NOTIFICATION (ui/PageIds.h), the page's slider as event
// object and the slider position as GetPosition()/GetInt(), through its own
// event handler; it travels up to the main frame, which mirrors the position
// in its toolbar.
//
// Settings: reads the eleven "/SplitOptions/..." keys while it is built and
// writes them when it is destroyed, if a store exists. GUI thread only.
//
// A scrolled window that does not scroll until the main frame turns it on
// (SetScrollRate) after taking its natural size from the page: a frame
// made smaller than that then scrolls the page instead of cutting it off.
class CSplitPanel : public wxScrolledWindow {
public:
    // Presets, the indexes of the radio box.
    enum EPreset {
        EPresetAudiobook = 0,
        EPresetPodcast = 1,
        EPresetTimeBased = 2,
        EPresetPauseBased = 3,
        EPresetCustom = 4,
        // Cuts at chapters: the book's own marks when the first file has
        // some, else (or when asked) chapters found in the speech. Always
        // offered. Sets no option: they apply to long chapters.
        EPresetChapters = 5,
    };

    static constexpr int kTrackLengthPositions = 98;  // slider positions 0..97
    static constexpr int kMaximumSilenceDurationMs = 4000;

    // parent: the main frame's notebook. The catalog is read only here.
    CSplitPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                wxWindowID id = wxID_ANY);
    ~CSplitPanel() override;

    // Seconds for a track-length slider position: 5, 10, 15, 20, 25, 30,
    // 45, 60, 90 for positions 0 to 8, then 2 to 90 minutes in steps of one
    // minute for positions 9 to 97. Positions outside are clamped.
    static int TrackLengthForPosition(int position);

    // The track length in seconds (the table entry of the slider position).
    int GetTrackLength() const;
    int GetTrackLengthSliderPosition() const;
    // Moves the slider (clamped to 0..97) and refreshes the label, for the
    // main frame's toolbar slider. Sends no notification (no echo back to
    // the toolbar). Like the page's own slider, moving away from 0 under
    // "Pause Based" switches the presets to "Custom Settings".
    void SetTrackLengthSliderPosition(int position);

    // 0 low, 1 medium, 2 high, 3 automatic (the adaptive detector), as
    // CreateDetector (detection/DetectorFactory.h) takes it.
    int GetNoiseLevel() const;
    // The minimum silence in ms when "Split in the middle of a silence
    // section" is checked; 0 (cut by time alone) when it is not.
    int GetMinimumSilenceDuration() const;
    // Where in a silence the cut goes: always the middle.
    float GetSplitPosition() const { return 0.5f; }
    bool GetInsertSilence() const;
    // The selected preset (EPreset).
    int GetPreset() const;
    bool IsSplitAtChapters() const { return GetPreset() == EPresetChapters; }
    // With Chapters: cut chapters longer than the track length in pauses.
    bool IsSplitLongChapters() const;
    // With Chapters: the chapters are found in the speech, because the book
    // has no marks of its own or because "Find the chapters in the speech"
    // is checked.
    bool IsFindChapters() const;
    // With Chapters: "Find the chapters in the speech" is checked (books
    // with marks of their own are then not cut at them).
    bool IsFindChaptersAsked() const { return IsSplitAtChapters() && m_findChaptersWanted; }
    // Chapters found in the speech: English headings are recognised.
    bool IsRecognizeHeadings() const;
    // With Chapters at the book's marks and "Move chapter marks into the
    // nearest pause within" checked: that distance in ms; else 0.
    std::uint32_t GetSnapMarksMs() const;
    // Checks the box and sets its seconds (clamped to 1..600), for tests.
    void SetSnapMarks(bool on, int seconds);
    // Where pauses are sought and the box is checked: the longest pause
    // within this many seconds after the track length takes the cut; else 0
    // (the first pause after it).
    std::uint32_t GetBestPauseSeconds() const;
    void SetBestPause(bool on, int minutes);
    // Whether the first file of the list has chapter marks (ID3 chapters, a
    // CUE sheet beside it). Without marks the Chapters preset is offered as
    // "Chapters (found in the speech)"; with them it cuts at the marks
    // unless the user checks "Find the chapters in the speech". Returns
    // whether, with Chapters chosen, the marks went and the chapters will
    // now be found in the speech, which the main frame tells.
    bool SetBookHasChapterMarks(bool hasMarks);

    // The whole minutes typed beside the slider give its position: one
    // minute 60 s (position 7), 2 to 90 minutes positions 9 to 97.
    static int PositionForMinutes(int minutes);

    // The texts beside the sliders ("10 min ", "1400 ms"), for tests.
    wxString GetTrackLengthText() const;
    wxString GetMinimumDurationText() const;
    // The line under the presets that says what the chosen one does.
    wxString GetPresetDescription() const;

private:
    void OnPreset(wxCommandEvent& event);
    void OnTrackLengthScroll(wxScrollEvent& event);
    void OnNoiseLevel(wxCommandEvent& event);
    void OnMinimumDurationScroll(wxScrollEvent& event);
    void OnSilenceDetection(wxCommandEvent& event);
    void OnInsertSilence(wxCommandEvent& event);
    void OnSplitLongChapters(wxCommandEvent& event);
    void OnFindChapters(wxCommandEvent& event);
    void OnSnapMarks(wxCommandEvent& event);
    void OnBestPause(wxCommandEvent& event);
    void OnTrackLengthMinutes(wxSpinEvent& event);
    // Custom Settings and Chapters keep what the user sets.
    bool KeepsOptions() const;

    // Sets the controls to the preset's values, then as after a restore.
    void ApplyPreset(int preset);
    // Records the current values as the preset's, refreshes the labels (and
    // tells the main frame), enables the silence controls as checked.
    void RecordAndRefresh();
    void TrackLengthChanged();
    void NoiseLevelChanged();
    void MinimumDurationChanged();
    void RefreshTrackLengthLabel();
    // Enables the silence controls as checked, and not at all under
    // Chapters without "Split long chapters in pauses" (only the marks cut).
    void UpdateSilenceControls();
    // Enables and sets the chapter options (long chapters, finding,
    // recognition) as the preset and the book's marks say.
    void UpdateChapterControls();
    void UpdatePresetDescription();
    void SwitchToCustom();
    void RestoreSettings();
    void SaveSettings() const;

    // Read while the page is built; kept for the slider labels.
    wxString m_textSeconds;
    wxString m_textMinutes;
    wxString m_textMilliseconds;
    wxString m_textShortest;

    wxRadioBox* m_presets = nullptr;
    wxSlider* m_trackLength = nullptr;
    // The track length in whole minutes, typed; follows the slider.
    wxSpinCtrl* m_trackLengthMinutes = nullptr;
    wxStaticText* m_presetDescription = nullptr;
    std::vector<wxString> m_presetDescriptions;  // by preset index
    // The Chapters preset's name and description for a book with marks and
    // for chapters found in the speech.
    wxString m_textChaptersPreset;
    wxString m_textFoundChaptersPreset;
    wxString m_textFoundChaptersDescription;
    wxString m_shownDescription;
    wxStaticText* m_trackLengthLabel = nullptr;
    wxCheckBox* m_silenceDetection = nullptr;
    wxStaticText* m_noiseLevelCaption = nullptr;
    wxChoice* m_noiseLevel = nullptr;
    wxStaticText* m_minimumDurationCaption = nullptr;
    wxSlider* m_minimumDuration = nullptr;
    wxStaticText* m_minimumDurationLabel = nullptr;
    wxCheckBox* m_insertSilence = nullptr;
    wxCheckBox* m_splitLongChapters = nullptr;
    wxCheckBox* m_findChapters = nullptr;
    wxCheckBox* m_recognizeHeadings = nullptr;
    wxCheckBox* m_snapMarks = nullptr;
    wxSpinCtrl* m_snapSeconds = nullptr;
    wxStaticText* m_snapSecondsLabel = nullptr;
    wxCheckBox* m_bestPause = nullptr;
    wxSpinCtrl* m_bestPauseMinutes = nullptr;
    wxStaticText* m_bestPauseLabel = nullptr;

    // The option values as the last preset (or the restore) left them.
    bool m_presetSilenceDetection = true;
    int m_presetNoiseLevel = 1;
    int m_presetMinimumDuration = 1400;
    bool m_presetInsertSilence = false;
    // The first file has chapter marks of its own.
    bool m_bookHasMarks = false;
    // The user's "Find the chapters in the speech" (saved). The box shows it
    // for a book with marks; without marks it shows checked and disabled.
    bool m_findChaptersWanted = false;

    wxDECLARE_EVENT_TABLE();
};
