/*
 * Builds and runs the split options page: a preset list with a description under it, the track
 * length as a slider with a minutes box, the silence detection settings and the chapter options.
 * ApplyPreset writes a preset's values into the controls and RecordAndRefresh stores them as the
 * baseline; change handlers compare each control with that baseline and, unless Custom or Chapters
 * is selected, move the list to Custom. SetBookHasChapterMarks says whether the current book has
 * chapter marks, which renames the Chapters preset and decides which chapter and silence controls
 * are enabled. Settings are read while the page is built and written in its destructor; every
 * track length change is passed upward as a scroll event with its own id.
 */
#include "ui/SplitPanel.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ui/Settings.h"
#include "detection/DetectorFactory.h"
#include "localization/LocalStrings.h"
#include "ui/Accessibility.h"
#include "ui/PageIds.h"
#include "ui/WheelWithFocus.h"

namespace {

// Catalog texts.
constexpr int kTextTrackLength = 20;
constexpr int kTextMinutes = 52;
constexpr int kTextSeconds = 53;
constexpr int kTextMilliseconds = 54;
constexpr int kTextPresets = 93;
constexpr int kTextPresetFirst = 94;  // 94..98: the five presets in index order
constexpr int kTextShortest = 99;
constexpr int kTextSplitOptions = 100;
constexpr int kTextSilenceDetection = 101;
constexpr int kTextSplitInSilence = 102;
constexpr int kTextNoiseLevel = 104;
constexpr int kTextNoiseLevelFirst = 105;  // 105..108: low, medium, high, automatic
constexpr int kTextMinimumDuration = 109;
constexpr int kTextInsertSilence = 110;
constexpr int kTextPreview = 320;
constexpr int kTextPreviewHelp = 321;

// Presets share one index with the radio box items and the description list; the Chapters item
// takes its name from kTextChaptersPreset instead of kTextPresetFirst + index.
constexpr int kPresetCount = 6;
constexpr int kTextChaptersPreset = 250;
constexpr int kTextSplitLongChapters = 253;
constexpr int kTextPresetsHelp = 445;
constexpr int kTextTrackLengthHelp = 446;
constexpr int kTextTrackLengthMinutesHelp = 447;
constexpr int kTextSilenceDetectionHelp = 448;
constexpr int kTextNoiseLevelHelp = 449;
constexpr int kTextMinimumDurationHelp = 450;
constexpr int kTextInsertSilenceHelp = 451;
constexpr int kTextSplitLongChaptersHelp = 452;
constexpr int kTextPresetDescriptionFirst = 453;  // 453..458: one line per preset, in index order
constexpr int kTextFoundChaptersPreset = 382;
constexpr int kTextFindChapters = 383;
constexpr int kTextFoundChaptersDescription = 550;
constexpr int kTextFindChaptersHelp = 551;
constexpr int kTextRecognizeHeadings = 552;
constexpr int kTextRecognizeHeadingsHelp = 553;
constexpr int kTextSnapMarks = 544;
constexpr int kTextSnapMarksHelp = 545;
// Upper bound of the snap seconds box and of every clamp on its value.
constexpr int kLongestSnapSeconds = 600;
constexpr int kTextBestPause = 580;
constexpr int kTextBestPauseAfter = 581;
constexpr int kTextBestPauseHelp = 582;
// Upper bound of the best pause minutes box and of every clamp on its value.
constexpr int kLongestBestPauseMinutes = 30;
// One choice entry per noise level, up to and including automatic.
constexpr int kNoiseLevelCount = kNoiseLevelAutomatic + 1;

// Positions 0..8; from position 9 on the length grows by a minute a step.
constexpr std::array<int, 9> kShortTrackLengths = {5, 10, 15, 20, 25, 30, 45, 60, 90};
// Position 8 (90 s) is the last labelled in seconds; from position 9 on a length is 120 s plus 60
// s a step, labelled in whole minutes.
constexpr int kLongestInSeconds = 90;    // labelled in seconds up to here
// Position 17 gives 120 + 60 × (17 − 9) = 600 s; ApplyPreset moves a slider at 0 here for every
// preset with values except Pause Based.
constexpr int kDefaultTrackLengthPosition = 17;  // 10 minutes

// The values each preset sets (Custom Settings sets none).
struct TPresetValues {
    bool silenceDetection;
    int noiseLevel;
    int minimumDurationMs;
    bool insertSilence;
};
// Indexed by preset number; a preset at or beyond its size writes nothing and keeps what the
// controls hold. Pause Based also forces the track length to position 0 in ApplyPreset.
constexpr std::array<TPresetValues, 4> kPresetValues = {{
    {true, kNoiseLevelAutomatic, 1400, false},  // Audiobook
    {true, kNoiseLevelAutomatic, 800, true},    // Podcast
    {false, kNoiseLevelMedium, 0, false},       // Time Based
    {true, kNoiseLevelAutomatic, 2500, false},  // Pause Based
}};

constexpr int kBorder = 10;
constexpr int kInnerBorder = 5;
constexpr int kSliderMinimumWidth = 220;
// A wider slider gains nothing: a maximised window leaves the rest empty.
constexpr int kSliderMaximumWidth = 480;
// The preset's description wraps at this width (the page's at the frame's
// minimum size) and keeps the height of its longest text.
constexpr int kDescriptionWidth = 560;
// The typed track length: minutes (the slider's whole minutes).
constexpr int kLongestMinutes = 90;
constexpr int kDurationLineStep = 100;  // ms per arrow key
constexpr int kDurationPageStep = 500;
// What the duration label is sized for: wider than any value it shows.
constexpr int kDurationPlaceholderValue = 12340;

// Formats a number and its unit through the catalog formatter, e.g. "%d %s" with 1400 and the
// milliseconds text.
wxString Fill(const wxString& format, int value, const wxString& unit)
{
    return loc::FormatText(format.ToStdWstring(), value, unit.ToStdWstring());
}

// A label whose size is fixed from the widest text it will show, so the
// layout stays put while the text changes.
wxStaticText* MakeFixedLabel(wxWindow* parent, const wxString& widestText)
{
    // wxST_NO_AUTORESIZE stops the label resizing when SetLabelText changes its text; the minimum
    // size taken here keeps the width of widestText.
    auto* label = new wxStaticText(parent, wxID_ANY, widestText, wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE | wxALIGN_LEFT);
    label->SetMinSize(label->GetBestSize());
    return label;
}

} // namespace

wxBEGIN_EVENT_TABLE(CSplitPanel, wxScrolledWindow)
    EVT_RADIOBOX(ID_SPLIT_PRESETS, CSplitPanel::OnPreset)
    EVT_COMMAND_SCROLL(ID_SPLIT_TRACK_LENGTH, CSplitPanel::OnTrackLengthScroll)
    EVT_CHECKBOX(ID_SPLIT_SILENCE_DETECTION, CSplitPanel::OnSilenceDetection)
    EVT_CHOICE(ID_SPLIT_NOISE_LEVEL, CSplitPanel::OnNoiseLevel)
    EVT_COMMAND_SCROLL(ID_SPLIT_MINIMUM_DURATION, CSplitPanel::OnMinimumDurationScroll)
    EVT_CHECKBOX(ID_SPLIT_INSERT_SILENCE, CSplitPanel::OnInsertSilence)
    EVT_CHECKBOX(ID_SPLIT_LONG_CHAPTERS, CSplitPanel::OnSplitLongChapters)
    EVT_CHECKBOX(ID_SPLIT_FIND_CHAPTERS, CSplitPanel::OnFindChapters)
    EVT_CHECKBOX(ID_SPLIT_SNAP_MARKS, CSplitPanel::OnSnapMarks)
    EVT_CHECKBOX(ID_SPLIT_BEST_PAUSE, CSplitPanel::OnBestPause)
    EVT_SPINCTRL(ID_SPLIT_TRACK_LENGTH_MINUTES, CSplitPanel::OnTrackLengthMinutes)
wxEND_EVENT_TABLE()

CSplitPanel::CSplitPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL)
{
    // Unit texts kept for the labels rebuilt on every change.
    const loc::CLocalStrings& text = *strings;
    m_textSeconds = text.Get(kTextSeconds);
    m_textMinutes = text.Get(kTextMinutes);
    m_textMilliseconds = text.Get(kTextMilliseconds);
    m_textShortest = text.Get(kTextShortest);

    // Presets.
    wxArrayString presetNames;
    // The Chapters item gets kTextChaptersPreset; SetBookHasChapterMarks later swaps it for the
    // found-chapters name when the book has no marks.
    for (int i = 0; i < kPresetCount; ++i) {
        presetNames.Add(text.Get(i == EPresetChapters ? kTextChaptersPreset : kTextPresetFirst + i));
    }
    m_presets = new wxRadioBox(this, ID_SPLIT_PRESETS, text.Get(kTextPresets), wxDefaultPosition, wxDefaultSize,
                               presetNames, 1, wxRA_SPECIFY_COLS);
    m_presets->SetToolTip(text.Get(kTextPresetsHelp));
    // Each description serves both as its item's tooltip and, by the same index, as the text under
    // the list.
    for (int i = 0; i < kPresetCount; ++i) {
        m_presetDescriptions.push_back(text.Get(kTextPresetDescriptionFirst + i));
        m_presets->SetItemToolTip(static_cast<unsigned>(i), m_presetDescriptions.back());
    }
    m_textChaptersPreset = text.Get(kTextChaptersPreset);
    m_textFoundChaptersPreset = text.Get(kTextFoundChaptersPreset);
    m_textFoundChaptersDescription = text.Get(kTextFoundChaptersDescription);
    // Sized for the longest description, so the page below it stays put.
    m_presetDescription = new wxStaticText(this, wxID_ANY, wxEmptyString);
    wxSize descriptionSize;
    std::vector<wxString> descriptions = m_presetDescriptions;
    descriptions.push_back(m_textFoundChaptersDescription);
    for (const wxString& description : descriptions) {
        m_presetDescription->SetLabelText(description);
        m_presetDescription->Wrap(FromDIP(kDescriptionWidth));
        descriptionSize.IncTo(m_presetDescription->GetBestSize());
    }
    m_presetDescription->SetMinSize(descriptionSize);

    // Split options: the track length.
    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, text.Get(kTextSplitOptions));
    wxStaticBox* optionsBox = options->GetStaticBox();
    const wxString trackLengthCaption = text.Get(kTextTrackLength);
    auto* trackLengthText = new wxStaticText(optionsBox, wxID_ANY, trackLengthCaption);
    // An out-of-range stored position is clamped; RestoreSettings reads this key again later and
    // sets the slider once more.
    const int storedPosition = settings::Read(settings::kSplitOptionsTrackLengthSlider);
    m_trackLength = new wxSlider(optionsBox, ID_SPLIT_TRACK_LENGTH,
                                 std::clamp(storedPosition, 0, kTrackLengthPositions - 1), 0,
                                 kTrackLengthPositions - 1, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
                                 wxDefaultValidator, trackLengthCaption);
    m_trackLength->SetMinSize(wxSize(kSliderMinimumWidth, -1));
    m_trackLength->SetMaxSize(wxSize(FromDIP(kSliderMaximumWidth), -1));
    m_trackLength->SetToolTip(text.Get(kTextTrackLengthHelp));
    SetAccessibleName(m_trackLength, trackLengthCaption);
    // Minutes 1..90, starting at 10 to match the default position; RefreshTrackLengthLabel keeps
    // it in step with the slider from then on.
    m_trackLengthMinutes = new wxSpinCtrl(optionsBox, ID_SPLIT_TRACK_LENGTH_MINUTES, wxEmptyString, wxDefaultPosition,
                                          wxDefaultSize, wxSP_ARROW_KEYS, 1, kLongestMinutes, 10);
    m_trackLengthMinutes->SetToolTip(text.Get(kTextTrackLengthMinutesHelp));
    SetAccessibleName(m_trackLengthMinutes, text.Get(kTextTrackLengthMinutesHelp));
    // Measures every label the slider can show, in the panel's font, so the fixed label fits the
    // widest; the trailing space of the format is measured too.
    wxString widestTrackLength = m_textShortest;
    for (int position = 1; position < kTrackLengthPositions; ++position) {
        const int seconds = TrackLengthForPosition(position);
        const wxString label = seconds <= kLongestInSeconds ? Fill("%d %s ", seconds, m_textSeconds)
                                                            : Fill("%d %s ", seconds / 60, m_textMinutes);
        if (GetTextExtent(label).x > GetTextExtent(widestTrackLength).x) {
            widestTrackLength = label;
        }
    }
    m_trackLengthLabel = MakeFixedLabel(optionsBox, widestTrackLength);

    auto* trackLengthRow = new wxBoxSizer(wxHORIZONTAL);
    trackLengthRow->Add(trackLengthText, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    trackLengthRow->Add(m_trackLength, wxSizerFlags(1).CenterVertical().Border(wxALL, kInnerBorder));
    trackLengthRow->Add(m_trackLengthMinutes, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    trackLengthRow->Add(m_trackLengthLabel, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    options->Add(trackLengthRow, wxSizerFlags(0).Expand());

    // Silence detection: a grid whose middle column stretches.
    auto* silence = new wxStaticBoxSizer(wxVERTICAL, optionsBox, text.Get(kTextSilenceDetection));
    wxStaticBox* silenceBox = silence->GetStaticBox();
    m_silenceDetection = new wxCheckBox(silenceBox, ID_SPLIT_SILENCE_DETECTION, text.Get(kTextSplitInSilence));
    m_silenceDetection->SetToolTip(text.Get(kTextSilenceDetectionHelp));

    const wxString noiseLevelCaption = text.Get(kTextNoiseLevel);
    m_noiseLevelCaption = new wxStaticText(silenceBox, wxID_ANY, noiseLevelCaption);
    wxArrayString noiseLevels;
    for (int i = 0; i < kNoiseLevelCount; ++i) {
        noiseLevels.Add(text.Get(kTextNoiseLevelFirst + i));
    }
    m_noiseLevel = new wxChoice(silenceBox, ID_SPLIT_NOISE_LEVEL, wxDefaultPosition, wxDefaultSize, noiseLevels);
    m_noiseLevel->SetToolTip(text.Get(kTextNoiseLevelHelp));
    SetAccessibleName(m_noiseLevel, noiseLevelCaption);

    const wxString minimumDurationCaption = text.Get(kTextMinimumDuration);
    m_minimumDurationCaption = new wxStaticText(silenceBox, wxID_ANY, minimumDurationCaption);
    // Minimum silence in milliseconds, 0..kMaximumSilenceDurationMs; arrow keys move it 100 ms,
    // page keys 500 ms.
    m_minimumDuration = new wxSlider(silenceBox, ID_SPLIT_MINIMUM_DURATION, 0, 0, kMaximumSilenceDurationMs,
                                     wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL, wxDefaultValidator,
                                     minimumDurationCaption);
    m_minimumDuration->SetLineSize(kDurationLineStep);
    m_minimumDuration->SetPageSize(kDurationPageStep);
    m_minimumDuration->SetMinSize(wxSize(kSliderMinimumWidth, -1));
    m_minimumDuration->SetMaxSize(wxSize(FromDIP(kSliderMaximumWidth), -1));
    m_minimumDuration->SetToolTip(text.Get(kTextMinimumDurationHelp));
    SetAccessibleName(m_minimumDuration, minimumDurationCaption);
    m_minimumDurationLabel =
        MakeFixedLabel(silenceBox, Fill("%d %s", kDurationPlaceholderValue, m_textMilliseconds));

    // Rows: the silence box across both columns, then noise level, minimum duration and best
    // pause, captions in column 0 and their controls in column 1.
    auto* grid = new wxGridBagSizer(0, 0);
    const wxSizerFlags cell = wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder);
    grid->Add(m_silenceDetection, wxGBPosition(0, 0), wxGBSpan(1, 2), wxALL | wxALIGN_CENTER_VERTICAL, kInnerBorder);
    grid->Add(m_noiseLevelCaption, wxGBPosition(1, 0), wxGBSpan(1, 1), cell.GetFlags(), cell.GetBorderInPixels());
    grid->Add(m_noiseLevel, wxGBPosition(1, 1), wxGBSpan(1, 1), cell.GetFlags(), cell.GetBorderInPixels());
    grid->Add(m_minimumDurationCaption, wxGBPosition(2, 0), wxGBSpan(1, 1), cell.GetFlags(),
              cell.GetBorderInPixels());
    // The slider stretches up to its largest width, its label beside it.
    auto* durationRow = new wxBoxSizer(wxHORIZONTAL);
    durationRow->Add(m_minimumDuration, wxSizerFlags(1).CenterVertical().Border(wxALL, kInnerBorder));
    durationRow->Add(m_minimumDurationLabel, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    // wxEXPAND lets the row fill the growable column, so the slider can stretch up to its maximum
    // width.
    grid->Add(durationRow, wxGBPosition(2, 1), wxGBSpan(1, 1), wxEXPAND);
    // Of several pauses after the track length, the longest within reach.
    m_bestPause = new wxCheckBox(silenceBox, ID_SPLIT_BEST_PAUSE, text.Get(kTextBestPause));
    m_bestPause->SetToolTip(text.Get(kTextBestPauseHelp));
    // 1..30 minutes, starting at the settings key's default.
    m_bestPauseMinutes = new wxSpinCtrl(silenceBox, ID_SPLIT_BEST_PAUSE_MINUTES, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxSP_ARROW_KEYS, 1, kLongestBestPauseMinutes,
                                        settings::kSplitOptionsBestPauseMinutes.defaultValue);
    m_bestPauseMinutes->SetToolTip(text.Get(kTextBestPauseHelp));
    SetAccessibleName(m_bestPauseMinutes, text.Get(kTextBestPause));
    m_bestPauseLabel = new wxStaticText(silenceBox, wxID_ANY, text.Get(kTextBestPauseAfter));
    grid->Add(m_bestPause, wxGBPosition(3, 0), wxGBSpan(1, 1), cell.GetFlags(), cell.GetBorderInPixels());
    auto* bestPauseRow = new wxBoxSizer(wxHORIZONTAL);
    bestPauseRow->Add(m_bestPauseMinutes, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    bestPauseRow->Add(m_bestPauseLabel, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    grid->Add(bestPauseRow, wxGBPosition(3, 1), wxGBSpan(1, 1));
    grid->AddGrowableCol(1);
    silence->Add(grid, wxSizerFlags(0).Expand());
    options->Add(silence, wxSizerFlags(0).Expand().Border(wxALL, kInnerBorder));

    options->AddSpacer(kBorder);
    m_insertSilence = new wxCheckBox(optionsBox, ID_SPLIT_INSERT_SILENCE, text.Get(kTextInsertSilence));
    m_insertSilence->SetToolTip(text.Get(kTextInsertSilenceHelp));
    options->Add(m_insertSilence, wxSizerFlags(0).Border(wxALL, kInnerBorder));
    m_splitLongChapters = new wxCheckBox(optionsBox, ID_SPLIT_LONG_CHAPTERS, text.Get(kTextSplitLongChapters));
    m_splitLongChapters->SetToolTip(text.Get(kTextSplitLongChaptersHelp));
    options->Add(m_splitLongChapters, wxSizerFlags(0).Border(wxALL, kInnerBorder));
    m_findChapters = new wxCheckBox(optionsBox, ID_SPLIT_FIND_CHAPTERS, text.Get(kTextFindChapters));
    m_findChapters->SetToolTip(text.Get(kTextFindChaptersHelp));
    options->Add(m_findChapters, wxSizerFlags(0).Border(wxALL, kInnerBorder));
    m_recognizeHeadings = new wxCheckBox(optionsBox, ID_SPLIT_RECOGNIZE_HEADINGS, text.Get(kTextRecognizeHeadings));
    m_recognizeHeadings->SetToolTip(text.Get(kTextRecognizeHeadingsHelp));
    // The key's default, so a page without a store starts with it; RestoreSettings overwrites it
    // when there is one.
    m_recognizeHeadings->SetValue(settings::kSplitOptionsRecognizeHeadings.defaultValue);
    // Under the box it belongs to, indented.
    auto* recognizeRow = new wxBoxSizer(wxHORIZONTAL);
    recognizeRow->AddSpacer(3 * kInnerBorder);
    recognizeRow->Add(m_recognizeHeadings, wxSizerFlags(0).Border(wxALL, kInnerBorder));
    options->Add(recognizeRow);
    m_snapMarks = new wxCheckBox(optionsBox, ID_SPLIT_SNAP_MARKS, text.Get(kTextSnapMarks));
    m_snapMarks->SetToolTip(text.Get(kTextSnapMarksHelp));
    // 1..600 seconds, starting at the settings key's default.
    m_snapSeconds = new wxSpinCtrl(optionsBox, ID_SPLIT_SNAP_SECONDS, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxSP_ARROW_KEYS, 1, kLongestSnapSeconds,
                                   settings::kSplitOptionsSnapSeconds.defaultValue);
    m_snapSeconds->SetToolTip(text.Get(kTextSnapMarksHelp));
    SetAccessibleName(m_snapSeconds, text.Get(kTextSnapMarks));
    m_snapSecondsLabel = new wxStaticText(optionsBox, wxID_ANY, m_textSeconds);
    auto* snapRow = new wxBoxSizer(wxHORIZONTAL);
    snapRow->Add(m_snapMarks, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    snapRow->Add(m_snapSeconds, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    snapRow->Add(m_snapSecondsLabel, wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder));
    options->Add(snapRow);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(m_presets, wxSizerFlags(0).Expand().Border(wxALL, kBorder));
    page->Add(m_presetDescription, wxSizerFlags(0).Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
    page->Add(options, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
    // Its click reaches the main frame, which opens the preview.
    auto* preview = new wxButton(this, ID_SPLIT_PREVIEW, text.Get(kTextPreview));
    preview->SetToolTip(text.Get(kTextPreviewHelp));
    page->Add(preview, wxSizerFlags(0).Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
    SetSizer(page);

    // Turning the wheel over the page scrolls it; only a control with the
    // focus takes the wheel.
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_trackLength, m_trackLengthMinutes, m_noiseLevel,
                                                              m_minimumDuration}) {
        TakeWheelOnlyWithFocus(control, this);
    }

    // Audiobook gives every control a value and the page a baseline even with no settings store;
    // RestoreSettings then overrides from the store, and SetBookHasChapterMarks(false) sets the
    // Chapters name and enabled states for a book without marks.
    m_presets->SetSelection(EPresetAudiobook);
    ApplyPreset(EPresetAudiobook);
    RestoreSettings();
    SetBookHasChapterMarks(false);
}

CSplitPanel::~CSplitPanel()
{
    // Runs while the child controls still exist: wxWidgets destroys a window's children in the
    // base window's destructor, after this body.
    SaveSettings();
}

// Clamps first, so any int maps to a length. Positions 0..8 read the table (5..90 s); from 9 on,
// 120 + 60 × (position − 9), so position 12 gives 300 s.
int CSplitPanel::TrackLengthForPosition(int position)
{
    position = std::clamp(position, 0, kTrackLengthPositions - 1);
    if (position < static_cast<int>(kShortTrackLengths.size())) {
        return kShortTrackLengths[position];
    }
    return 120 + 60 * (position - static_cast<int>(kShortTrackLengths.size()));
}

int CSplitPanel::GetTrackLength() const
{
    return TrackLengthForPosition(m_trackLength->GetValue());
}

int CSplitPanel::GetTrackLengthSliderPosition() const
{
    return m_trackLength->GetValue();
}

// Sets the slider without the upward notification that TrackLengthChanged sends; like it, a
// non-zero length under Pause Based switches the list to Custom.
void CSplitPanel::SetTrackLengthSliderPosition(int position)
{
    m_trackLength->SetValue(std::clamp(position, 0, kTrackLengthPositions - 1));
    RefreshTrackLengthLabel();
    if (m_trackLength->GetValue() != 0 && GetPreset() == EPresetPauseBased) {
        SwitchToCustom();
    }
}

int CSplitPanel::GetNoiseLevel() const
{
    return m_noiseLevel->GetSelection();
}

int CSplitPanel::GetMinimumSilenceDuration() const
{
    // 0 whenever silence detection is unchecked, whatever the slider shows.
    return m_silenceDetection->IsChecked() ? m_minimumDuration->GetValue() : 0;
}

bool CSplitPanel::GetInsertSilence() const
{
    return m_insertSilence->IsChecked();
}

int CSplitPanel::GetPreset() const
{
    return m_presets->GetSelection();
}

wxString CSplitPanel::GetTrackLengthText() const
{
    // The label's text as shown, including the trailing space of its format.
    return m_trackLengthLabel->GetLabelText();
}

wxString CSplitPanel::GetMinimumDurationText() const
{
    return m_minimumDurationLabel->GetLabelText();
}

// Only a user's pick arrives here: SetSelection elsewhere on the list sends no event.
void CSplitPanel::OnPreset(wxCommandEvent&)
{
    ApplyPreset(m_presets->GetSelection());
}

// Under Custom and Chapters a changed control keeps the preset; under the others a change away
// from the baseline switches to Custom.
bool CSplitPanel::KeepsOptions() const
{
    return GetPreset() == EPresetCustom || GetPreset() == EPresetChapters;
}

bool CSplitPanel::IsSplitLongChapters() const
{
    return m_splitLongChapters->IsChecked();
}

bool CSplitPanel::IsFindChapters() const
{
    // Chapters are found rather than taken from marks when the book has none, or when the user
    // ticked the box for a book with marks.
    return GetPreset() == EPresetChapters && (!m_bookHasMarks || m_findChaptersWanted);
}

bool CSplitPanel::IsRecognizeHeadings() const
{
    return m_recognizeHeadings->IsChecked();
}

bool CSplitPanel::SetBookHasChapterMarks(bool hasMarks)
{
    // True only when this call takes the marks away from a book that was cutting at them under
    // Chapters, so from now on its chapters are found instead.
    const bool marksWent = m_bookHasMarks && !hasMarks && GetPreset() == EPresetChapters && !m_findChaptersWanted;
    m_bookHasMarks = hasMarks;
    const wxString name = hasMarks ? m_textChaptersPreset : m_textFoundChaptersPreset;
    // Renamed and laid out again only when the name changes, since the radio box's size may change
    // with it.
    if (m_presets->GetString(EPresetChapters) != name) {
        m_presets->SetString(EPresetChapters, name);
        m_presets->InvalidateBestSize();
        Layout();
    }
    UpdateChapterControls();
    UpdateSilenceControls();
    UpdatePresetDescription();
    return marksWent;
}

void CSplitPanel::OnFindChapters(wxCommandEvent&)
{
    // Only this handler stores the wish: UpdateChapterControls sets the box without an event when
    // it forces it on.
    m_findChaptersWanted = m_findChapters->IsChecked();
    UpdateChapterControls();
    UpdatePresetDescription();
}

void CSplitPanel::UpdateChapterControls()
{
    const bool chapters = GetPreset() == EPresetChapters;
    m_splitLongChapters->Enable(chapters);
    // A book without marks finds its chapters: the box says so, and keeps
    // the user's choice for the next book with marks.
    m_findChapters->SetValue(m_bookHasMarks ? m_findChaptersWanted : true);
    m_findChapters->Enable(chapters && m_bookHasMarks);
    m_recognizeHeadings->Enable(IsFindChapters());
    // Found chapters lie in pauses already: only marks are moved.
    const bool marks = chapters && !IsFindChapters();
    m_snapMarks->Enable(marks);
    m_snapSeconds->Enable(marks && m_snapMarks->IsChecked());
    m_snapSecondsLabel->Enable(marks && m_snapMarks->IsChecked());
}

void CSplitPanel::OnSnapMarks(wxCommandEvent& event)
{
    UpdateChapterControls();
    // The main frame hears of the change too.
    event.Skip();
}

std::uint32_t CSplitPanel::GetSnapMarksMs() const
{
    // 0 means no snapping: the box is off, or disabled outside Chapters or when chapters are
    // found. Otherwise 5 s gives 5000 ms; the result is at most 600 000.
    if (!m_snapMarks->IsEnabled() || !m_snapMarks->IsChecked()) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::clamp(m_snapSeconds->GetValue(), 1, kLongestSnapSeconds)) * 1000;
}

void CSplitPanel::SetSnapMarks(bool on, int seconds)
{
    // Set from outside without events; UpdateChapterControls then enables the seconds box and its
    // label by the new state.
    m_snapMarks->SetValue(on);
    m_snapSeconds->SetValue(std::clamp(seconds, 1, kLongestSnapSeconds));
    UpdateChapterControls();
}

void CSplitPanel::OnSplitLongChapters(wxCommandEvent&)
{
    // Splitting long chapters decides whether silence detection applies under Chapters.
    UpdateSilenceControls();
}

int CSplitPanel::PositionForMinutes(int minutes)
{
    // One minute is the table's 60 s; from two minutes on a minute a step.
    constexpr int kOneMinutePosition = 7;
    constexpr int kTwoMinutesPosition = 9;
    // Example: 1 → 7 (60 s), 2 → 9 (120 s), 10 → 17 (600 s); zero or less also gives one minute,
    // and large values stop at the last position.
    if (minutes <= 1) {
        return kOneMinutePosition;
    }
    return std::min(kTwoMinutesPosition + minutes - 2, kTrackLengthPositions - 1);
}

void CSplitPanel::OnTrackLengthMinutes(wxSpinEvent&)
{
    const int position = PositionForMinutes(m_trackLengthMinutes->GetValue());
    // When the typed minutes land on the current position, as with a value past the last one, the
    // refresh resets the box to the slider's minutes and nothing is announced.
    if (position == m_trackLength->GetValue()) {
        RefreshTrackLengthLabel();
        return;
    }
    // SetValue sends no scroll event, so the change is announced below.
    m_trackLength->SetValue(position);
    TrackLengthChanged();
}

void CSplitPanel::OnTrackLengthScroll(wxScrollEvent&)
{
    TrackLengthChanged();
}

void CSplitPanel::OnNoiseLevel(wxCommandEvent&)
{
    NoiseLevelChanged();
}

void CSplitPanel::OnMinimumDurationScroll(wxScrollEvent&)
{
    MinimumDurationChanged();
}

void CSplitPanel::OnSilenceDetection(wxCommandEvent&)
{
    UpdateSilenceControls();
    // Leaves a value-fixing preset for Custom only when the box differs from what that preset set;
    // the recorded baseline stays as it was.
    if (m_silenceDetection->IsChecked() != m_presetSilenceDetection && !KeepsOptions()) {
        SwitchToCustom();
    }
}

void CSplitPanel::OnInsertSilence(wxCommandEvent&)
{
    if (m_insertSilence->IsChecked() != m_presetInsertSilence && !KeepsOptions()) {
        SwitchToCustom();
    }
}

void CSplitPanel::ApplyPreset(int preset)
{
    // Only presets with a row in kPresetValues write controls; Custom and Chapters keep the
    // current values, which RecordAndRefresh then records.
    if (preset >= 0 && preset < static_cast<int>(kPresetValues.size())) {
        const TPresetValues& values = kPresetValues[preset];
        m_silenceDetection->SetValue(values.silenceDetection);
        m_noiseLevel->SetSelection(values.noiseLevel);
        m_minimumDuration->SetValue(values.minimumDurationMs);
        m_insertSilence->SetValue(values.insertSilence);
        if (preset == EPresetPauseBased) {
            // A cut at every pause: the shortest track length.
            m_trackLength->SetValue(0);
        } else if (m_trackLength->GetValue() == 0) {
            // Any other preset moves a slider left at the shortest length to 10 minutes.
            m_trackLength->SetValue(kDefaultTrackLengthPosition);
        }
    }
    RecordAndRefresh();
}

void CSplitPanel::RecordAndRefresh()
{
    // The baseline is taken before the change checks below, so they find nothing changed and leave
    // the preset selected; the refreshes then redo labels, the upward notification and all enabled
    // states.
    m_presetSilenceDetection = m_silenceDetection->IsChecked();
    m_presetNoiseLevel = m_noiseLevel->GetSelection();
    m_presetMinimumDuration = m_minimumDuration->GetValue();
    m_presetInsertSilence = m_insertSilence->IsChecked();
    TrackLengthChanged();
    NoiseLevelChanged();
    MinimumDurationChanged();
    UpdateSilenceControls();
    UpdateChapterControls();
    UpdatePresetDescription();
}

void CSplitPanel::TrackLengthChanged()
{
    RefreshTrackLengthLabel();

    // Sent through this panel's own handler with the slider as event object and a separate id, so
    // the parent hears of every track length change, from the slider, the minutes box or a preset.
    // ProcessEvent handles it before returning and, as a command event, it travels up to the
    // parents.
    wxScrollEvent notification(wxEVT_SCROLL_CHANGED, ID_TRACK_LENGTH_NOTIFICATION, m_trackLength->GetValue(),
                               wxHORIZONTAL);
    notification.SetEventObject(m_trackLength);
    GetEventHandler()->ProcessEvent(notification);

    // Pause Based means position 0; any other length leaves it for Custom.
    if (m_trackLength->GetValue() != 0 && GetPreset() == EPresetPauseBased) {
        SwitchToCustom();
    }
}

void CSplitPanel::NoiseLevelChanged()
{
    if (m_noiseLevel->GetSelection() != m_presetNoiseLevel && !KeepsOptions()) {
        // Custom is selected first: then KeepsOptions is true, so the change checks that
        // ApplyPreset reaches through RecordAndRefresh do not switch again. ApplyPreset for Custom
        // records the changed values as the new baseline.
        SwitchToCustom();
        ApplyPreset(EPresetCustom);
    }
}

void CSplitPanel::MinimumDurationChanged()
{
    // Label and screen reader description are rebuilt on every call, including each step of a
    // drag.
    const wxString duration = Fill("%d %s", m_minimumDuration->GetValue(), m_textMilliseconds);
    m_minimumDurationLabel->SetLabelText(duration);
    SetAccessibleDescription(m_minimumDuration, duration);
    // Same switch to Custom as in NoiseLevelChanged.
    if (m_minimumDuration->GetValue() != m_presetMinimumDuration && !KeepsOptions()) {
        SwitchToCustom();
        ApplyPreset(EPresetCustom);
    }
}

void CSplitPanel::RefreshTrackLengthLabel()
{
    const int position = m_trackLength->GetValue();
    const int seconds = TrackLengthForPosition(position);
    wxString label;
    // Position 0 shows the shortest text rather than its 5 s; up to 90 s the label is in seconds,
    // beyond in whole minutes (600 s shows 10 and the minutes text). The box gets (45 + 30) / 60 =
    // 1 for 45 s and 2 for 90 s.
    if (position == 0) {
        label = m_textShortest;
    } else if (seconds <= kLongestInSeconds) {
        label = Fill("%d %s ", seconds, m_textSeconds);
    } else {
        label = Fill("%d %s ", seconds / 60, m_textMinutes);
    }
    m_trackLengthLabel->SetLabelText(label);
    // Seconds show as the nearest whole minute, at least one.
    m_trackLengthMinutes->SetValue(std::max(1, (seconds + 30) / 60));
    // The slider itself tells a screen reader only its position.
    SetAccessibleDescription(m_trackLength, label.Strip(wxString::both));
}

void CSplitPanel::UpdateSilenceControls()
{
    // Only the marks cut under Chapters, unless long chapters are cut
    // further in pauses.
    const bool applies = GetPreset() != EPresetChapters || m_splitLongChapters->IsChecked();
    m_silenceDetection->Enable(applies);
    // Each silence control below needs the box both enabled and checked; the best pause minutes
    // and their label also need their own box checked.
    const bool on = applies && m_silenceDetection->IsChecked();
    m_noiseLevelCaption->Enable(on);
    m_noiseLevel->Enable(on);
    m_minimumDurationCaption->Enable(on);
    m_minimumDuration->Enable(on);
    m_minimumDurationLabel->Enable(on);
    m_bestPause->Enable(on);
    m_bestPauseMinutes->Enable(on && m_bestPause->IsChecked());
    m_bestPauseLabel->Enable(on && m_bestPause->IsChecked());
}

void CSplitPanel::OnBestPause(wxCommandEvent& event)
{
    UpdateSilenceControls();
    // The main frame hears of the change too.
    event.Skip();
}

std::uint32_t CSplitPanel::GetBestPauseSeconds() const
{
    // 0 when the option is off or disabled along with silence detection; otherwise minutes × 60,
    // so 3 gives 180 s.
    if (!m_bestPause->IsEnabled() || !m_bestPause->IsChecked()) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::clamp(m_bestPauseMinutes->GetValue(), 1, kLongestBestPauseMinutes)) * 60;
}

void CSplitPanel::SetBestPause(bool on, int minutes)
{
    // Set without events; UpdateSilenceControls then enables the minutes box and its label by the
    // new state.
    m_bestPause->SetValue(on);
    m_bestPauseMinutes->SetValue(std::clamp(minutes, 1, kLongestBestPauseMinutes));
    UpdateSilenceControls();
}

void CSplitPanel::SwitchToCustom()
{
    // SetSelection sends no event: this is not a user's choice of preset.
    m_presets->SetSelection(EPresetCustom);
    UpdateSilenceControls();
    UpdateChapterControls();
    UpdatePresetDescription();
}

void CSplitPanel::UpdatePresetDescription()
{
    const int preset = GetPreset();
    // Skips a selection outside the description list.
    if (preset < 0 || preset >= static_cast<int>(m_presetDescriptions.size())) {
        return;
    }
    // Whenever chapters are to be found, the found-chapters text replaces the Chapters preset's
    // own description.
    const wxString& description =
        IsFindChapters() ? m_textFoundChaptersDescription : m_presetDescriptions[preset];
    // Unchanged text is neither relabelled nor wrapped again.
    if (description == m_shownDescription) {
        return;
    }
    m_shownDescription = description;
    m_presetDescription->SetLabelText(description);
    m_presetDescription->Wrap(FromDIP(kDescriptionWidth));
}

wxString CSplitPanel::GetPresetDescription() const
{
    // As shown, wrapped lines joined again.
    wxString description = m_presetDescription->GetLabelText();
    description.Replace("\n", " ");
    return description;
}

void CSplitPanel::RestoreSettings()
{
    // Without a store the page keeps the Audiobook values set in the constructor.
    if (!settings::HasStore()) {
        return;
    }
    // What the owning controls cannot show falls back to the key's default.
    auto inRange = [](int value, int last, int fallback) {
        return value >= 0 && value <= last ? value : fallback;
    };
    // A stored preset outside 0..5 falls back to the key's default.
    const int preset = inRange(settings::Read(settings::kSplitOptionsPreset), kPresetCount - 1,
                               settings::kSplitOptionsPreset.defaultValue);
    m_presets->SetSelection(preset);
    // The slider as it was saved: applying a preset moves a stored 0 ("as
    // short as possible", every Pause Based setting) away.
    const int trackLength =
        std::clamp(settings::Read(settings::kSplitOptionsTrackLengthSlider), 0, kTrackLengthPositions - 1);
    // The chapter and best pause options are set before ApplyPreset or RecordAndRefresh below, so
    // the enabled states they work out come from the restored values.
    m_splitLongChapters->SetValue(settings::Read(settings::kSplitOptionsSplitLongChapters));
    m_findChaptersWanted = settings::Read(settings::kSplitOptionsFindChapters);
    m_recognizeHeadings->SetValue(settings::Read(settings::kSplitOptionsRecognizeHeadings));
    m_snapMarks->SetValue(settings::Read(settings::kSplitOptionsSnapMarks));
    m_snapSeconds->SetValue(std::clamp(settings::Read(settings::kSplitOptionsSnapSeconds), 1, kLongestSnapSeconds));
    m_bestPause->SetValue(settings::Read(settings::kSplitOptionsBestPause));
    m_bestPauseMinutes->SetValue(
        std::clamp(settings::Read(settings::kSplitOptionsBestPauseMinutes), 1, kLongestBestPauseMinutes));
    if (!KeepsOptions()) {
        // A preset is its values: a store written when the preset had other
        // ones (a fixed noise level that cut inside words) gets today's.
        ApplyPreset(preset);
        // The stored position goes back after ApplyPreset moved it; only the label is refreshed,
        // so no notification is sent.
        m_trackLength->SetValue(trackLength);
        RefreshTrackLengthLabel();
        return;
    }
    // Custom and Chapters keep their own values: read back here, checked or clamped against the
    // controls' ranges, and recorded as the baseline by RecordAndRefresh.
    m_silenceDetection->SetValue(settings::Read(settings::kSplitOptionsSilenceDetection));
    m_noiseLevel->SetSelection(inRange(settings::Read(settings::kSplitOptionsNoiseLevel), kNoiseLevelCount - 1,
                                       settings::kSplitOptionsNoiseLevel.defaultValue));
    m_minimumDuration->SetValue(
        std::clamp(settings::Read(settings::kSplitOptionsSilenceDuration), 0, kMaximumSilenceDurationMs));
    m_insertSilence->SetValue(settings::Read(settings::kSplitOptionsInsertSilence));
    m_trackLength->SetValue(trackLength);
    RecordAndRefresh();
}

void CSplitPanel::SaveSettings() const
{
    settings::Write(settings::kSplitOptionsTrackLengthSlider, m_trackLength->GetValue());
    settings::Write(settings::kSplitOptionsPreset, GetPreset());
    settings::Write(settings::kSplitOptionsSilenceDetection, m_silenceDetection->IsChecked());
    settings::Write(settings::kSplitOptionsNoiseLevel, m_noiseLevel->GetSelection());
    settings::Write(settings::kSplitOptionsSilenceDuration, m_minimumDuration->GetValue());
    settings::Write(settings::kSplitOptionsInsertSilence, m_insertSilence->IsChecked());
    settings::Write(settings::kSplitOptionsSplitLongChapters, m_splitLongChapters->IsChecked());
    // The wish is saved, not the box, which shows ticked for any book without marks.
    settings::Write(settings::kSplitOptionsFindChapters, m_findChaptersWanted);
    settings::Write(settings::kSplitOptionsRecognizeHeadings, m_recognizeHeadings->IsChecked());
    settings::Write(settings::kSplitOptionsSnapMarks, m_snapMarks->IsChecked());
    settings::Write(settings::kSplitOptionsSnapSeconds, m_snapSeconds->GetValue());
    settings::Write(settings::kSplitOptionsBestPause, m_bestPause->IsChecked());
    settings::Write(settings::kSplitOptionsBestPauseMinutes, m_bestPauseMinutes->GetValue());
}
