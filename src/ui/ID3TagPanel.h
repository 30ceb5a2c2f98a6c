#pragma once

#include <memory>

#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

#include "engine/Id3TagOptions.h"
#include "ui/SourceDetails.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioBox;
class wxStaticBitmap;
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
    // What the file list's scan found in the first file's tags (empty
    // details: no file). The tracks get its album and author where the
    // album and author fields are left empty: the empty fields show them
    // greyed as their hint, and the example line names them. Its cover is
    // shown small beside "copy the cover", and its genre is offered beside
    // the genre field when it differs from what the field says.
    void SetSourceTags(const TSourceDetails& details);

    // Pass the options page's IsSplitAllFilesSeparately(): when set, both
    // "Generate ..." boxes are checked and locked, since each file's tracks
    // are then named after the file, and a line on the page says so. When
    // cleared, the boxes, the title and the album are given back what they
    // were before (also what the settings store keeps meanwhile).
    void SetProposalsForced(bool forced);

    // For tests: the example line's text ("Example: Track 001 · Album: The
    // Book · Author: A. Writer"), whether the line about the forced
    // proposals is shown, the cover thumbnail (null while none is shown)
    // and the button that takes the book's genre (null while not offered).
    wxString GetExampleText() const;
    bool IsForcedNoteShown() const;
    wxStaticBitmap* GetCoverThumbnail() const;
    wxButton* GetSourceGenreButton() const;

private:
    void OnDefaultSettings(wxCommandEvent& event);
    void OnCreateTags(wxCommandEvent& event);
    void OnTitleProposal(wxCommandEvent& event);
    void OnAlbumProposal(wxCommandEvent& event);
    void OnTitleChanged(wxCommandEvent& event);
    void OnExampleChanged(wxCommandEvent& event);
    void OnVersion(wxCommandEvent& event);
    void OnSourceGenre(wxCommandEvent& event);
    void OnCopyCover(wxCommandEvent& event);

    // The handlers' work, also run from code.
    void DefaultSettingsChanged();
    void CreateTagsChanged();
    void TitleProposalChanged();
    void AlbumProposalChanged();
    void TitleChanged();
    void VersionChanged();
    // Shows the book's genre button when it offers something new.
    void UpdateSourceGenre();
    void ApplyDefaults();
    void UpdateExample();
    void RestoreSettings();
    void SaveSettings() const;

    // Read while the page is built.
    wxString m_textTrack;
    wxString m_textSpeech;
    wxString m_textExample;
    wxString m_textAlbum;
    wxString m_textAuthor;
    wxString m_textUseGenre;
    wxString m_textCoverSize;
    wxString m_sourceAlbum;
    wxString m_sourceArtist;
    wxString m_sourceGenre;

    // The title proposed from the first source file; at first "Track".
    wxString m_titleProposal;
    bool m_proposalsForced = false;
    // What the proposal boxes and their fields held before they were forced;
    // given back when the forcing ends.
    struct TBeforeForced {
        bool titleProposal = false;
        bool albumProposal = false;
        wxString title;
        wxString album;
    };
    TBeforeForced m_beforeForced;

    wxCheckBox* m_defaultSettings = nullptr;
    wxPanel* m_creationPanel = nullptr;
    wxCheckBox* m_createTags = nullptr;
    wxCheckBox* m_copyCover = nullptr;
    wxCheckBox* m_trackTotal = nullptr;
    wxStaticBitmap* m_cover = nullptr;
    wxStaticText* m_forcedNote = nullptr;
    wxButton* m_sourceGenreButton = nullptr;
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
