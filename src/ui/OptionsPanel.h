#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <wx/event.h>
#include <wx/scrolwin.h>

class wxCheckBox;
class wxChoice;
class wxStaticText;

namespace loc {
class CLocalStrings;
}

// The options page: the interface language, whether settings are saved,
// whether a playlist is written, how several source files are handled and
// how the destination directory is chosen, and the loudness of the tracks
// ("Even out the loudness", "Write ReplayGain tags"). The main frame reads the
// choices through the getters when a run is set up.
//
// "Merge files before split" and "Split files separately" exclude each
// other: checking one unchecks the other. A click that changes "Split files
// separately" (directly or by checking "Merge files before split") sends
// EVT_OPTIONS_CHANGED (ui/PageEvents.h) through the page's own event
// handler, so the main frame can pass IsSplitAllFilesSeparately() on to the
// ID3 tag page at once. Values loaded from the store are shown as stored,
// both checked included, until the user clicks one of the two.
//
// "Save settings and remember directories" takes effect at once through the
// settings store (settings::SetSaveSettings): switched on in a run that
// started with saving off, this run's settings are written at exit.
//
// The language choice is only stored ("/Options/Language"); the application
// applies it at the next start. A note under the choice says so as soon as
// another language than the running one is picked, and that the choice is
// kept only with "Save settings and remember directories" on.
//
// Settings: reads the nine "/Options/..." keys while it is built and
// writes them when it is destroyed, if a store exists. GUI thread only.
//
// A scrolled window that does not scroll until the main frame turns it on
// (SetScrollRate) after taking its natural size from the page: a frame
// made smaller than that then scrolls the page instead of cutting it off.
class COptionsPanel : public wxScrolledWindow {
public:
    static constexpr int kLanguageCount = 7;

    // parent: the main frame's notebook. The catalog is read only here.
    COptionsPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                  wxWindowID id = wxID_ANY);
    ~COptionsPanel() override;

    bool IsMergeBeforeSplit() const;
    bool IsSplitAllFilesSeparately() const;
    bool IsCreatePlayListFile() const;
    bool IsCreateSplitSubDir() const;
    bool IsDefaultDstIsSrcDir() const;
    // The loudness options of the run (TSplitRunSettings::evenLoudness,
    // replayGain).
    bool IsEvenLoudness() const;
    bool IsReplayGain() const;

    // The languages of the choice, in order: en, de, es, fr, pl, sv, pt.
    // A code outside the table (compared exactly) gives index 0, an index
    // outside gives "en".
    static int LanguageIndexFromCode(std::wstring_view code);
    static std::wstring LanguageCodeFromIndex(int index);

    // The code of the selected language, as it will be stored.
    std::wstring GetSelectedLanguage() const;

    // The note under the language choice; empty while the running language
    // is selected.
    wxString GetLanguageNote() const;

private:
    void OnSaveSettings(wxCommandEvent& event);
    void OnLanguage(wxCommandEvent& event);
    void UpdateLanguageNote();
    void OnMergeBeforeSplit(wxCommandEvent& event);
    void OnSplitAllFilesSeparately(wxCommandEvent& event);

    void SendOptionsChanged();
    void RestoreSettings();
    void SaveSettings() const;

    wxChoice* m_language = nullptr;
    wxStaticText* m_languageNote = nullptr;
    wxString m_textLanguageNextStart;
    wxString m_textLanguageNeedsSaving;
    // The choice as the page was built: the language the program runs in.
    int m_runningLanguage = 0;
    wxCheckBox* m_saveSettings = nullptr;
    wxCheckBox* m_mergeBeforeSplit = nullptr;
    wxCheckBox* m_splitSeparately = nullptr;
    wxCheckBox* m_evenLoudness = nullptr;
    wxCheckBox* m_replayGain = nullptr;
    wxCheckBox* m_createPlayList = nullptr;
    wxCheckBox* m_createSubDir = nullptr;
    wxCheckBox* m_defaultDstIsSrcDir = nullptr;

    wxDECLARE_EVENT_TABLE();
};
