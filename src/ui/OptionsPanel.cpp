/*
 * Builds the options page's four boxed groups (general, file handling, directories, loudness) and
 * sets every control to its built-in default before RestoreSettings overwrites it from the store.
 * The selection left after that restore becomes the running language, which the language note is
 * measured against. The main frame reads the check boxes through the getters. Only the
 * save-settings box, the language choice and the two file-handling boxes have handlers: the
 * file-handling pair keep each other exclusive and send EVT_OPTIONS_CHANGED, and the other two
 * recompute the note. The destructor writes the same keys back through SaveSettings.
 */
#include "ui/OptionsPanel.h"

#include <array>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ui/Settings.h"
#include "ui/SystemLanguage.h"
#include "localization/LocalStrings.h"
#include "ui/Accessibility.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"

namespace {

// Catalog texts.
constexpr int kTextGeneral = 138;
constexpr int kTextLanguage = 139;
constexpr int kTextFileHandling = 140;
constexpr int kTextDirectoryHandling = 141;
constexpr int kTextSaveSettings = 142;
constexpr int kTextMergeBeforeSplit = 143;
constexpr int kTextSplitSeparately = 144;
constexpr int kTextCreatePlayList = 145;
constexpr int kTextCreateSubDir = 146;
constexpr int kTextDefaultDstIsSrcDir = 147;
constexpr int kTextLanguageFirst = 148;  // 148..154: the languages in choice order
constexpr int kTextLanguageNextStart = 443;
constexpr int kTextLanguageNeedsSaving = 444;
constexpr int kTextEvenLoudness = 303;
constexpr int kTextReplayGain = 304;
constexpr int kTextLoudness = 305;
constexpr int kTextEvenLoudnessHelp = 306;
constexpr int kTextReplayGainHelp = 307;

// The language choice: index -> ISO 639 code.
constexpr std::array<const wchar_t*, COptionsPanel::kLanguageCount> kLanguageCodes = {
    L"en", L"de", L"es", L"fr", L"pl", L"sv", L"pt"};

// kBorder spaces the groups and the check boxes, and kInnerBorder spaces the items inside the
// language row. The row gets kBorder - kInnerBorder = 5 on its own, and 5 + 5 = 10 matches the
// check boxes' border.
constexpr int kBorder = 10;
constexpr int kInnerBorder = 5;
// The language note wraps at this width (within the page at the frame's
// minimum size).
constexpr int kNoteWidth = 480;

} // namespace

wxBEGIN_EVENT_TABLE(COptionsPanel, wxScrolledWindow)
    EVT_CHECKBOX(ID_OPTIONS_SAVE_SETTINGS, COptionsPanel::OnSaveSettings)
    EVT_CHOICE(ID_OPTIONS_LANGUAGE, COptionsPanel::OnLanguage)
    EVT_CHECKBOX(ID_OPTIONS_MERGE_BEFORE_SPLIT, COptionsPanel::OnMergeBeforeSplit)
    EVT_CHECKBOX(ID_OPTIONS_SPLIT_SEPARATELY, COptionsPanel::OnSplitAllFilesSeparately)
wxEND_EVENT_TABLE()

COptionsPanel::COptionsPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL)
{
    const loc::CLocalStrings& text = *strings;
    // Both flag sets have the same value; they are kept apart so the groups and the check boxes
    // can be spaced independently.
    const wxSizerFlags boxFlags = wxSizerFlags(0).Expand().Border(wxALL, kBorder);
    const wxSizerFlags checkBoxFlags = wxSizerFlags(0).Expand().Border(wxALL, kBorder);

    // Created in the order they are shown, which is the tab order.
    auto* general = new wxStaticBoxSizer(wxVERTICAL, this, text.Get(kTextGeneral));
    wxStaticBox* generalBox = general->GetStaticBox();
    const wxString languageCaption = text.Get(kTextLanguage);
    auto* languageLabel = new wxStaticText(generalBox, wxID_ANY, languageCaption);
    wxArrayString languages;
    // Choice item i shows catalog text 148 + i and stands for kLanguageCodes[i], so a language
    // must be added at the same position in both.
    for (int i = 0; i < kLanguageCount; ++i) {
        languages.Add(text.Get(kTextLanguageFirst + i));
    }
    // No item is selected yet; the system language is selected further down, once every control
    // exists.
    m_language = new wxChoice(generalBox, ID_OPTIONS_LANGUAGE, wxDefaultPosition, wxDefaultSize, languages);
    SetAccessibleName(m_language, languageCaption);
    // Sized for its longest text, so the page does not move when it shows.
    m_textLanguageNextStart = text.Get(kTextLanguageNextStart);
    m_textLanguageNeedsSaving = text.Get(kTextLanguageNeedsSaving);
    m_languageNote = new wxStaticText(generalBox, wxID_ANY, m_textLanguageNextStart + " " + m_textLanguageNeedsSaving);
    m_languageNote->Wrap(FromDIP(kNoteWidth));
    // Fixing the minimum at the wrapped size of both texts keeps that height after the label is
    // emptied, so the sizer never resizes the page when the note appears or changes.
    m_languageNote->SetMinSize(m_languageNote->GetBestSize());
    // Empty at first, because the selection cannot differ from the running language until the user
    // picks another one.
    m_languageNote->SetLabelText(wxEmptyString);
    m_saveSettings = new wxCheckBox(generalBox, ID_OPTIONS_SAVE_SETTINGS, text.Get(kTextSaveSettings));
    m_createPlayList = new wxCheckBox(generalBox, ID_OPTIONS_CREATE_PLAYLIST, text.Get(kTextCreatePlayList));
    auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
    const wxSizerFlags inRow = wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder);
    languageRow->Add(languageLabel, inRow);
    languageRow->Add(m_language, inRow);
    // The row's own border lines the caption up with the check boxes below.
    general->Add(languageRow, wxSizerFlags(0).Border(wxLEFT | wxRIGHT | wxTOP, kBorder - kInnerBorder));
    general->Add(m_languageNote, wxSizerFlags(0).Border(wxLEFT | wxRIGHT, kBorder));
    general->Add(m_saveSettings, checkBoxFlags);
    general->Add(m_createPlayList, checkBoxFlags);

    auto* files = new wxStaticBoxSizer(wxVERTICAL, this, text.Get(kTextFileHandling));
    wxStaticBox* filesBox = files->GetStaticBox();
    m_splitSeparately = new wxCheckBox(filesBox, ID_OPTIONS_SPLIT_SEPARATELY, text.Get(kTextSplitSeparately));
    m_mergeBeforeSplit = new wxCheckBox(filesBox, ID_OPTIONS_MERGE_BEFORE_SPLIT, text.Get(kTextMergeBeforeSplit));
    files->Add(m_splitSeparately, checkBoxFlags);
    files->Add(m_mergeBeforeSplit, checkBoxFlags);

    auto* directories = new wxStaticBoxSizer(wxVERTICAL, this, text.Get(kTextDirectoryHandling));
    wxStaticBox* directoriesBox = directories->GetStaticBox();
    m_defaultDstIsSrcDir =
        new wxCheckBox(directoriesBox, ID_OPTIONS_DEFAULT_DST_IS_SRC_DIR, text.Get(kTextDefaultDstIsSrcDir));
    m_createSubDir = new wxCheckBox(directoriesBox, ID_OPTIONS_CREATE_SUB_DIR, text.Get(kTextCreateSubDir));
    directories->Add(m_defaultDstIsSrcDir, checkBoxFlags);
    directories->Add(m_createSubDir, checkBoxFlags);

    auto* loudness = new wxStaticBoxSizer(wxVERTICAL, this, text.Get(kTextLoudness));
    wxStaticBox* loudnessBox = loudness->GetStaticBox();
    m_evenLoudness = new wxCheckBox(loudnessBox, ID_OPTIONS_EVEN_LOUDNESS, text.Get(kTextEvenLoudness));
    m_evenLoudness->SetToolTip(text.Get(kTextEvenLoudnessHelp));
    m_replayGain = new wxCheckBox(loudnessBox, ID_OPTIONS_REPLAY_GAIN, text.Get(kTextReplayGain));
    m_replayGain->SetToolTip(text.Get(kTextReplayGainHelp));
    loudness->Add(m_evenLoudness, checkBoxFlags);
    loudness->Add(m_replayGain, checkBoxFlags);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(general, boxFlags);
    page->Add(files, boxFlags);
    page->Add(directories, boxFlags);
    page->Add(loudness, boxFlags);
    SetSizer(page);

    // Defaults: only "Merge files before split" is on; the language is the
    // system's.
    m_saveSettings->SetValue(settings::kOptionsSaveSettings.defaultValue);
    m_mergeBeforeSplit->SetValue(settings::kOptionsMergeBeforeSplit.defaultValue);
    m_splitSeparately->SetValue(settings::kOptionsSplitAllFilesSeparately.defaultValue);
    m_createPlayList->SetValue(settings::kOptionsCreatePlayListFile.defaultValue);
    m_createSubDir->SetValue(settings::kOptionsCreateSplitSubDir.defaultValue);
    m_defaultDstIsSrcDir->SetValue(settings::kOptionsDefaultDstIsSrcDir.defaultValue);
    m_evenLoudness->SetValue(settings::kOptionsEvenLoudness.defaultValue);
    m_replayGain->SetValue(settings::kOptionsReplayGain.defaultValue);
    // A system language missing from the table, or given with a region such as "de-DE", matches no
    // code exactly and selects index 0.
    m_language->SetSelection(LanguageIndexFromCode(GetSystemLanguage()));
    // RestoreSettings uses each control's current state as the fallback for a missing key, so the
    // defaults above must be set first.
    RestoreSettings();
    // Taken after the restore, so a stored language counts as the running one and the note stays
    // empty until another is picked.
    m_runningLanguage = m_language->GetSelection();
}

COptionsPanel::~COptionsPanel()
{
    // The body runs before the base class destroys the child windows, so every control pointer is
    // still valid here.
    SaveSettings();
}

bool COptionsPanel::IsMergeBeforeSplit() const
{
    return m_mergeBeforeSplit->IsChecked();
}

bool COptionsPanel::IsSplitAllFilesSeparately() const
{
    return m_splitSeparately->IsChecked();
}

bool COptionsPanel::IsCreatePlayListFile() const
{
    return m_createPlayList->IsChecked();
}

bool COptionsPanel::IsCreateSplitSubDir() const
{
    return m_createSubDir->IsChecked();
}

bool COptionsPanel::IsDefaultDstIsSrcDir() const
{
    return m_defaultDstIsSrcDir->IsChecked();
}

bool COptionsPanel::IsEvenLoudness() const
{
    return m_evenLoudness->IsChecked();
}

bool COptionsPanel::IsReplayGain() const
{
    return m_replayGain->IsChecked();
}

// A linear search with exact comparison: "sv" gives 5, while "SV" or "sv-SE" gives 0, the same as
// a miss.
int COptionsPanel::LanguageIndexFromCode(std::wstring_view code)
{
    for (int i = 0; i < kLanguageCount; ++i) {
        if (code == kLanguageCodes[i]) {
            return i;
        }
    }
    return 0;
}

std::wstring COptionsPanel::LanguageCodeFromIndex(int index)
{
    // Also covers -1 (wxNOT_FOUND), which GetSelection returns when nothing is selected; both give
    // the first code.
    if (index < 0 || index >= kLanguageCount) {
        return kLanguageCodes[0];
    }
    return kLanguageCodes[index];
}

std::wstring COptionsPanel::GetSelectedLanguage() const
{
    return LanguageCodeFromIndex(m_language->GetSelection());
}

void COptionsPanel::OnSaveSettings(wxCommandEvent&)
{
    // The store is switched before the note is recomputed, because the note's second sentence
    // depends on this box.
    settings::SetSaveSettings(m_saveSettings->IsChecked());
    UpdateLanguageNote();
}

void COptionsPanel::OnLanguage(wxCommandEvent&)
{
    UpdateLanguageNote();
}

// Example: running language 0 (en) with 2 selected and saving off gives "next start" + " " +
// "needs saving"; saving on gives only the first sentence; selecting 0 again empties the note.
void COptionsPanel::UpdateLanguageNote()
{
    wxString note;
    if (m_language->GetSelection() != m_runningLanguage) {
        note = m_textLanguageNextStart;
        if (!m_saveSettings->IsChecked()) {
            note += " " + m_textLanguageNeedsSaving;
        }
    }
    m_languageNote->SetLabelText(note);
    // Wrapped again because the new label carries none of the line breaks an earlier Wrap
    // inserted.
    m_languageNote->Wrap(FromDIP(kNoteWidth));
}

wxString COptionsPanel::GetLanguageNote() const
{
    // The label holds the line breaks Wrap inserted; turning them into spaces gives callers one
    // line whatever the wrap width.
    wxString note = m_languageNote->GetLabelText();
    note.Replace("\n", " ");
    return note;
}

void COptionsPanel::OnMergeBeforeSplit(wxCommandEvent&)
{
    // Only checking the box unchecks the other: unchecking it (possible
    // when the store held both checked) leaves "Split files separately" on.
    if (m_mergeBeforeSplit->IsChecked() && m_splitSeparately->IsChecked()) {
        // SetValue sends no check box event, so OnSplitAllFilesSeparately does not run and the
        // change has to be announced here.
        m_splitSeparately->SetValue(false);
        SendOptionsChanged();
    }
}

void COptionsPanel::OnSplitAllFilesSeparately(wxCommandEvent&)
{
    // This handler runs only for a click, so "Split files separately" has changed in every case
    // and the event below is always sent.
    if (m_splitSeparately->IsChecked() && m_mergeBeforeSplit->IsChecked()) {
        // Again no event for this change; merging is read through IsMergeBeforeSplit when a run is
        // set up.
        m_mergeBeforeSplit->SetValue(false);
    }
    // The click changed "Split files separately" itself.
    SendOptionsChanged();
}

void COptionsPanel::SendOptionsChanged()
{
    // The page's own id is the event's id. ProcessEvent handles it synchronously, and as a command
    // event it goes on up through the parents to the main frame before this returns.
    wxCommandEvent event(EVT_OPTIONS_CHANGED, GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void COptionsPanel::RestoreSettings()
{
    // Without a store the constructor's defaults and the system language stay in place.
    if (!settings::HasStore()) {
        return;
    }
    // Each with the box's current state as default; applied as stored, so a
    // store holding both file-handling options shows both.
    m_saveSettings->SetValue(settings::Read(settings::kOptionsSaveSettings, m_saveSettings->IsChecked()));
    m_mergeBeforeSplit->SetValue(
        settings::Read(settings::kOptionsMergeBeforeSplit, m_mergeBeforeSplit->IsChecked()));
    m_splitSeparately->SetValue(
        settings::Read(settings::kOptionsSplitAllFilesSeparately, m_splitSeparately->IsChecked()));
    m_createPlayList->SetValue(settings::Read(settings::kOptionsCreatePlayListFile, m_createPlayList->IsChecked()));
    m_createSubDir->SetValue(settings::Read(settings::kOptionsCreateSplitSubDir, m_createSubDir->IsChecked()));
    m_defaultDstIsSrcDir->SetValue(
        settings::Read(settings::kOptionsDefaultDstIsSrcDir, m_defaultDstIsSrcDir->IsChecked()));
    m_evenLoudness->SetValue(settings::Read(settings::kOptionsEvenLoudness, m_evenLoudness->IsChecked()));
    m_replayGain->SetValue(settings::Read(settings::kOptionsReplayGain, m_replayGain->IsChecked()));
    // The current selection's code is the fallback; a stored code that is not in the table selects
    // index 0.
    m_language->SetSelection(LanguageIndexFromCode(settings::Read(settings::kOptionsLanguage, GetSelectedLanguage())));
}

void COptionsPanel::SaveSettings() const
{
    settings::Write(settings::kOptionsSaveSettings, m_saveSettings->IsChecked());
    settings::Write(settings::kOptionsMergeBeforeSplit, m_mergeBeforeSplit->IsChecked());
    settings::Write(settings::kOptionsSplitAllFilesSeparately, m_splitSeparately->IsChecked());
    settings::Write(settings::kOptionsCreatePlayListFile, m_createPlayList->IsChecked());
    settings::Write(settings::kOptionsCreateSplitSubDir, m_createSubDir->IsChecked());
    settings::Write(settings::kOptionsDefaultDstIsSrcDir, m_defaultDstIsSrcDir->IsChecked());
    settings::Write(settings::kOptionsEvenLoudness, m_evenLoudness->IsChecked());
    settings::Write(settings::kOptionsReplayGain, m_replayGain->IsChecked());
    // The language is stored as its code, not as the choice index, so RestoreSettings maps it back
    // through the table.
    settings::Write(settings::kOptionsLanguage, GetSelectedLanguage());
}
