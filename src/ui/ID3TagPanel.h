#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

#include "engine/Id3TagOptions.h"

class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

namespace loc {
class CLocalStrings;
}

// The ID3 tag page: whether the track files get tags, which versions, and
// what they say (title with the running track number, album, genre, artist
// labelled "Author", comment), and how the track number is written. A live
// example line shows the first track's title as the tracks will get it.
//
// "Default Settings" puts fixed defaults back and locks the rest of the page.
// The "Creation Options" and the "Content" boxes each sit on a sub-panel of
// their own, which is enabled or disabled as a whole. "Generate title from
// name of audio file" fills the title with the proposal the main frame
// passes in (SetTitleProposal); "Generate album name from title" makes the
// album follow the title as it is typed. An ID3v1 tag can only record the
// genre "Speech", so the genre field is editable only for "ID3v2.3" alone.
//
// Settings: reads the twelve "/Id3TagOptions/..." keys while it is built and
// writes them when it is destroyed, if a store exists. GUI thread only.
//
// A scrolled window that does not scroll until the main frame turns it on
// (SetScrollRate) after taking its natural size from the page: a frame
// made smaller than that then scrolls the page instead of cutting it off.
class CID3TagPanel : public wxScrolledWindow {
public:
    // parent: the main frame's notebook. The catalog is read only here.
    CID3TagPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings,
                 wxWindowID id = wxID_ANY);
    ~CID3TagPanel() override;

    // The tag settings of a run, asked for at the start of every file:
    // createTags, trackNumberDigits (1 to 4), version (0 ID3v1.1, 1 ID3v2.3,
    // 2 both), title, album, genre, artist, comment and trackNumberPosition
    // (0 number first, 1 number last) as the page shows them;
    // defaultSettings is always false (the page has already applied the
    // defaults to what it reports).
    void GetTagOptions(TId3TagOptions& options) const;

    // The title proposed from the first source file's name (without
    // directory and ".mp3"). Kept, and put into the title field at once when
    // "Generate title from name of audio file" is checked.
    void SetTitleProposal(const wxString& name);
    // The first file's own album and author (its tags): the tracks get them
    // where the album and author fields are left empty, and the example
    // line shows them.
    void SetSourceTags(const wxString& album, const wxString& artist);

    // Pass the options page's IsSplitAllFilesSeparately(): when set, both
    // "Generate ..." boxes are checked and locked, since each file's tracks
    // are then named after the file. When cleared they unlock but stay
    // checked until the user unchecks them.
    void SetProposalsForced(bool forced);

    // The example line's text ("Example: Track 001"), for tests.
    wxString GetExampleText() const;

private:
    void OnDefaultSettings(wxCommandEvent& event);
    void OnCreateTags(wxCommandEvent& event);
    void OnTitleProposal(wxCommandEvent& event);
    void OnAlbumProposal(wxCommandEvent& event);
    void OnTitleChanged(wxCommandEvent& event);
    void OnExampleChanged(wxCommandEvent& event);
    void OnVersion(wxCommandEvent& event);

    // The handlers' work, also run from code.
    void DefaultSettingsChanged();
    void CreateTagsChanged();
    void TitleProposalChanged();
    void AlbumProposalChanged();
    void TitleChanged();
    void VersionChanged();
    void ApplyDefaults();
    void UpdateExample();
    void RestoreSettings();
    void SaveSettings() const;

    // Read while the page is built.
    wxString m_textTrack;
    wxString m_textSpeech;
    wxString m_textExample;
    wxString m_sourceAlbum;
    wxString m_sourceArtist;

    // The title proposed from the first source file; at first "Track".
    wxString m_titleProposal;
    bool m_proposalsForced = false;

    wxCheckBox* m_defaultSettings = nullptr;
    wxPanel* m_creationPanel = nullptr;
    wxCheckBox* m_createTags = nullptr;
    wxCheckBox* m_copyCover = nullptr;
    wxCheckBox* m_trackTotal = nullptr;
    wxStaticText* m_versionLabel = nullptr;
    wxChoice* m_version = nullptr;
    wxPanel* m_contentPanel = nullptr;
    wxCheckBox* m_titleProposalBox = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxStaticText* m_example = nullptr;
    wxChoice* m_trackNumberFormat = nullptr;
    wxRadioBox* m_trackNumberPosition = nullptr;
    wxCheckBox* m_albumProposalBox = nullptr;
    wxTextCtrl* m_album = nullptr;
    wxStaticText* m_genreLabel = nullptr;
    wxTextCtrl* m_genre = nullptr;
    wxTextCtrl* m_artist = nullptr;
    wxTextCtrl* m_comment = nullptr;

    wxDECLARE_EVENT_TABLE();
};
