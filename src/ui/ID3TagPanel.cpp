/*
 * Builds and runs the options page for the tags written into split tracks: a default-settings box
 * above two sub-panels, creation options and content fields. Each control event goes to a small
 * ...Changed method that enables, disables or fills the controls depending on it, and
 * UpdateExample rebuilds the sample line from title, number format, position, album and author.
 * SetSourceTags supplies hints, a cover thumbnail and an offered genre; GetTagOptions reads the
 * controls out for a run. The constructor applies defaults and then stored settings, the
 * destructor saves them, and SetProposalsForced keeps the user's proposal choices aside while it
 * forces them.
 */
#include "ui/ID3TagPanel.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/Settings.h"
#include "localization/LocalStrings.h"
#include "ui/Accessibility.h"
#include "ui/PageIds.h"

namespace {

// Catalog texts.
constexpr int kTextTrack = 22;
constexpr int kTextDefaultSettings = 112;
constexpr int kTextCreationOptions = 113;
constexpr int kTextCreateTags = 114;
constexpr int kTextVersion = 115;
constexpr int kTextVersionFirst = 116;  // 116..118: ID3v1.1, ID3v2.3, both
constexpr int kTextContent = 119;
constexpr int kTextTitleProposal = 120;
constexpr int kTextAlbumProposal = 121;
constexpr int kTextCopyCover = 251;
constexpr int kTextTrackTotal = 252;
constexpr int kTextTitle = 122;
constexpr int kTextAlbum = 123;
constexpr int kTextGenre = 124;
constexpr int kTextSpeech = 125;
constexpr int kTextAuthor = 127;
constexpr int kTextComment = 128;
constexpr int kTextExample = 129;
constexpr int kTextTrackNumberPosition = 130;
constexpr int kTextPositionFirst = 131;  // 131 beginning, 132 end
constexpr int kTextTrackNumberFormat = 133;
constexpr int kTextFormatFirst = 134;  // 134..137: no leading zeros, 2, 3, 4 digits
constexpr int kTextForcedNote = 425;   // why the proposals are set
constexpr int kTextUseGenre = 426;     // "Use the book's genre: %s"
constexpr int kTextCoverSize = 427;    // "Cover: %d × %d pixels"

// Item counts of the version choice, the format choice and the position radio box; stored indexes
// are checked against them.
constexpr int kVersionCount = 3;
constexpr int kVersionId3v23 = 1;  // the only choice with a free genre
constexpr int kFormatCount = 4;
constexpr int kPositionCount = 2;

// Defaults, also what "Default Settings" puts back.
constexpr bool kDefaultCreateTags = true;
constexpr int kDefaultVersion = kVersionId3v23;
// Format index 2 means three digits, as GetTagOptions adds one to the index.
constexpr int kDefaultFormat = 2;    // 3 digits
constexpr int kDefaultPosition = 1;  // at the end

// In pixels: kBorder between the page's parts, kInnerBorder around each control.
constexpr int kBorder = 10;
constexpr int kInnerBorder = 5;
// The comment field's minimum height, in text lines.
constexpr int kCommentLines = 3;
// The cover beside "copy the cover": about two lines of text high.
constexpr int kCoverEdge = 48;
// The note about the forced proposals wraps at about 70 characters.
constexpr int kNoteWidth = 480;
// Between the parts of the example line.
constexpr wchar_t kExampleSeparator[] = L" \u00B7 ";

// A text field named for screen readers by its caption; single-line fields ask for Enter events,
// the comment passes wxTE_MULTILINE instead.
wxTextCtrl* MakeField(wxWindow* parent, wxWindowID id, const wxString& name, long style = wxTE_PROCESS_ENTER)
{
    auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    SetAccessibleName(field, name);
    return field;
}

// A group box as wide as its caption needs, whatever its children's places:
// GTK measures a frame by where its children stand, so once the page had
// been laid out wide (the window opened large, or maximised) the box kept
// that width as its minimum and the page scrolled sideways at any smaller
// size.
class CGroupBox : public wxStaticBox {
public:
    CGroupBox(wxWindow* parent, const wxString& caption) : wxStaticBox(parent, wxID_ANY, caption) {}

protected:
    // The caption's width plus a border on each side, one text line high; e.g. a 100-pixel caption
    // at 100% scale gives 120 pixels.
    wxSize DoGetBestSize() const override
    {
        return wxSize(GetTextExtent(GetLabelText()).x + FromDIP(2 * kBorder), GetCharHeight());
    }
};

// A stored index if it lies in 0..count-1, else the fallback; InRange(5, 4, 2) and InRange(-1, 4,
// 2) both give 2.
int InRange(int value, int count, int fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

} // namespace

// Text events of the genre field go to OnSourceGenre too, so typing rechecks whether the book's
// genre is worth offering. ChangeValue sends no text events, which is why the code below calls the
// ...Changed methods itself.
wxBEGIN_EVENT_TABLE(CID3TagPanel, wxScrolledWindow)
    EVT_CHECKBOX(ID_ID3_DEFAULT_SETTINGS, CID3TagPanel::OnDefaultSettings)
    EVT_CHECKBOX(ID_ID3_CREATE_TAGS, CID3TagPanel::OnCreateTags)
    EVT_CHECKBOX(ID_ID3_TITLE_PROPOSAL, CID3TagPanel::OnTitleProposal)
    EVT_CHECKBOX(ID_ID3_ALBUM_PROPOSAL, CID3TagPanel::OnAlbumProposal)
    EVT_TEXT(ID_ID3_TITLE, CID3TagPanel::OnTitleChanged)
    EVT_TEXT(ID_ID3_ALBUM, CID3TagPanel::OnExampleChanged)
    EVT_TEXT(ID_ID3_ARTIST, CID3TagPanel::OnExampleChanged)
    EVT_RADIOBOX(ID_ID3_TRACK_NUMBER_POSITION, CID3TagPanel::OnExampleChanged)
    EVT_CHOICE(ID_ID3_TRACK_NUMBER_FORMAT, CID3TagPanel::OnExampleChanged)
    EVT_CHOICE(ID_ID3_VERSION, CID3TagPanel::OnVersion)
    EVT_CHECKBOX(ID_ID3_COPY_COVER, CID3TagPanel::OnCopyCover)
    EVT_BUTTON(ID_ID3_SOURCE_GENRE, CID3TagPanel::OnSourceGenre)
    EVT_TEXT(ID_ID3_GENRE, CID3TagPanel::OnSourceGenre)
wxEND_EVENT_TABLE()

CID3TagPanel::CID3TagPanel(wxWindow* parent, const std::shared_ptr<loc::CLocalStrings>& strings, wxWindowID id)
    : wxScrolledWindow(parent, id, wxDefaultPosition, wxDefaultSize,
                       wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL)
{
    // Only the texts needed after construction are copied into members; the strings object is not
    // kept.
    const loc::CLocalStrings& text = *strings;
    m_textTrack = text.Get(kTextTrack);
    m_textSpeech = text.Get(kTextSpeech);
    m_textExample = text.Get(kTextExample);
    m_textAlbum = text.Get(kTextAlbum);
    m_textAuthor = text.Get(kTextAuthor);
    m_textUseGenre = text.Get(kTextUseGenre);
    m_textCoverSize = text.Get(kTextCoverSize);

    m_defaultSettings = new wxCheckBox(this, ID_ID3_DEFAULT_SETTINGS, text.Get(kTextDefaultSettings));

    // Creation options, on a sub-panel of their own.
    m_creationPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // Two rows: the tag and its version, then what goes into it; in one row
    // the longer languages made the page wider than a small screen.
    auto* creation = new wxStaticBoxSizer(new CGroupBox(m_creationPanel, text.Get(kTextCreationOptions)), wxVERTICAL);
    // Controls in the group are children of the box itself, the parent wxStaticBoxSizer expects.
    wxStaticBox* creationBox = creation->GetStaticBox();
    m_createTags = new wxCheckBox(creationBox, ID_ID3_CREATE_TAGS, text.Get(kTextCreateTags));
    const wxString versionCaption = text.Get(kTextVersion);
    m_versionLabel = new wxStaticText(creationBox, wxID_ANY, versionCaption);
    wxArrayString versions;
    for (int i = 0; i < kVersionCount; ++i) {
        versions.Add(text.Get(kTextVersionFirst + i));
    }
    m_version = new wxChoice(creationBox, ID_ID3_VERSION, wxDefaultPosition, wxDefaultSize, versions);
    SetAccessibleName(m_version, versionCaption);
    // Shared by the controls of both rows: centred vertically with an inner border.
    const wxSizerFlags inRow = wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder);
    auto* tagRow = new wxBoxSizer(wxHORIZONTAL);
    tagRow->Add(m_createTags, inRow);
    tagRow->AddSpacer(2 * kBorder);
    tagRow->Add(m_versionLabel, inRow);
    tagRow->Add(m_version, inRow);
    // The two rows on the left, the first file's cover (while it has one)
    // on the right beside both, so that it makes the box no higher.
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(tagRow);
    auto* contentRow = new wxBoxSizer(wxHORIZONTAL);
    m_copyCover = new wxCheckBox(creationBox, ID_ID3_COPY_COVER, text.Get(kTextCopyCover));
    m_copyCover->SetValue(settings::kId3TagOptionsCopyCover.defaultValue);
    contentRow->Add(m_copyCover, inRow);
    // Empty and hidden until SetSourceTags has a picture for it.
    m_cover = new wxStaticBitmap(creationBox, wxID_ANY, wxBitmapBundle());
    m_cover->Hide();
    contentRow->AddSpacer(2 * kBorder);
    m_trackTotal = new wxCheckBox(creationBox, ID_ID3_TRACK_TOTAL, text.Get(kTextTrackTotal));
    contentRow->Add(m_trackTotal, inRow);
    rows->Add(contentRow);
    auto* creationRow = new wxBoxSizer(wxHORIZONTAL);
    creationRow->Add(rows, wxSizerFlags(1));
    // Not expanded, so the cover keeps its own height and stands centred beside both rows.
    creationRow->Add(m_cover, wxSizerFlags(0).CenterVertical().Border(wxLEFT | wxRIGHT, kInnerBorder));
    creation->Add(creationRow, wxSizerFlags(0).Expand());
    auto* creationSizer = new wxBoxSizer(wxVERTICAL);
    creationSizer->Add(creation, wxSizerFlags(1).Expand());
    m_creationPanel->SetSizer(creationSizer);

    // Content, on a sub-panel of its own: a grid of captions and fields.
    m_contentPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* content = new wxStaticBoxSizer(new CGroupBox(m_contentPanel, text.Get(kTextContent)), wxVERTICAL);
    wxStaticBox* contentBox = content->GetStaticBox();

    // Said while "Split files separately" sets the proposals.
    m_forcedNote = new wxStaticText(contentBox, wxID_ANY, text.Get(kTextForcedNote));
    // Wrapped at a DIP width, so it breaks at about the same text at any screen scale.
    m_forcedNote->Wrap(FromDIP(kNoteWidth));
    m_forcedNote->Hide();

    const wxString titleCaption = text.Get(kTextTitle);
    auto* titleLabel = new wxStaticText(contentBox, wxID_ANY, titleCaption);
    m_titleProposalBox = new wxCheckBox(contentBox, ID_ID3_TITLE_PROPOSAL, text.Get(kTextTitleProposal));
    m_title = MakeField(contentBox, ID_ID3_TITLE, titleCaption);
    // Ellipsized, so that a long title does not widen the page.
    m_example = new wxStaticText(contentBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxST_ELLIPSIZE_END);

    const wxString formatCaption = text.Get(kTextTrackNumberFormat);
    auto* formatLabel = new wxStaticText(contentBox, wxID_ANY, formatCaption);
    wxArrayString formats;
    for (int i = 0; i < kFormatCount; ++i) {
        formats.Add(text.Get(kTextFormatFirst + i));
    }
    m_trackNumberFormat =
        new wxChoice(contentBox, ID_ID3_TRACK_NUMBER_FORMAT, wxDefaultPosition, wxDefaultSize, formats);
    SetAccessibleName(m_trackNumberFormat, formatCaption);

    wxArrayString positions;
    for (int i = 0; i < kPositionCount; ++i) {
        positions.Add(text.Get(kTextPositionFirst + i));
    }
    // wxRA_SPECIFY_ROWS with two rows stacks the two positions one below the other.
    m_trackNumberPosition =
        new wxRadioBox(contentBox, ID_ID3_TRACK_NUMBER_POSITION, text.Get(kTextTrackNumberPosition),
                       wxDefaultPosition, wxDefaultSize, positions, kPositionCount, wxRA_SPECIFY_ROWS);

    const wxString albumCaption = text.Get(kTextAlbum);
    auto* albumLabel = new wxStaticText(contentBox, wxID_ANY, albumCaption);
    m_albumProposalBox = new wxCheckBox(contentBox, ID_ID3_ALBUM_PROPOSAL, text.Get(kTextAlbumProposal));
    m_album = MakeField(contentBox, ID_ID3_ALBUM, albumCaption);

    const wxString genreCaption = text.Get(kTextGenre);
    m_genreLabel = new wxStaticText(contentBox, wxID_ANY, genreCaption);
    m_genre = MakeField(contentBox, ID_ID3_GENRE, genreCaption);
    // First labelled with the Speech text, which sizes the button for the genre row's minimum
    // height; UpdateSourceGenre relabels it before it is shown.
    m_sourceGenreButton = new wxButton(contentBox, ID_ID3_SOURCE_GENRE,
                                       loc::FormatText(m_textUseGenre.ToStdWstring(), m_textSpeech.ToStdWstring()),
                                       wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_sourceGenreButton->Hide();

    const wxString authorCaption = text.Get(kTextAuthor);
    auto* authorLabel = new wxStaticText(contentBox, wxID_ANY, authorCaption);
    m_artist = MakeField(contentBox, ID_ID3_ARTIST, authorCaption);

    const wxString commentCaption = text.Get(kTextComment);
    auto* commentLabel = new wxStaticText(contentBox, wxID_ANY, commentCaption);
    m_comment = MakeField(contentBox, ID_ID3_COMMENT, commentCaption, wxTE_MULTILINE);
    // Three text lines plus an inner border above and below: with a 17-pixel character height, 3 ×
    // 17 + 10 = 61 pixels.
    m_comment->SetMinSize(wxSize(-1, m_comment->GetCharHeight() * kCommentLines + 2 * kInnerBorder));

    // Two columns: captions on the left; a row with nothing to its left gets a zero-size spacer
    // there, so each control lands in the second column.
    auto* grid = new wxFlexGridSizer(2, wxSize(kBorder, 0));
    const wxSizerFlags caption = wxSizerFlags(0).CenterVertical().Border(wxALL, kInnerBorder);
    const wxSizerFlags field = wxSizerFlags(0).Expand().Border(wxALL, kInnerBorder);
    const wxSizerFlags control = wxSizerFlags(0).Left().CenterVertical().Border(wxALL, kInnerBorder);
    grid->Add(titleLabel, caption);
    grid->Add(m_titleProposalBox, control);
    grid->AddSpacer(0);
    grid->Add(m_title, field);
    grid->AddSpacer(0);
    grid->Add(m_example, field);
    grid->Add(formatLabel, caption);
    grid->Add(m_trackNumberFormat, control);
    grid->AddSpacer(0);
    grid->Add(m_trackNumberPosition, field);
    grid->Add(albumLabel, caption);
    grid->Add(m_albumProposalBox, control);
    grid->AddSpacer(0);
    grid->Add(m_album, field);
    grid->Add(m_genreLabel, caption);
    auto* genreRow = new wxBoxSizer(wxHORIZONTAL);
    genreRow->Add(m_genre, wxSizerFlags(1).CenterVertical());
    genreRow->Add(m_sourceGenreButton, wxSizerFlags(0).CenterVertical().Border(wxLEFT, kInnerBorder));
    // The button's height kept while it is hidden: offering a genre does
    // not make the page taller than the frame was opened for.
    genreRow->SetMinSize(wxSize(-1, m_sourceGenreButton->GetBestSize().GetHeight()));
    grid->Add(genreRow, field);
    grid->Add(authorLabel, caption);
    grid->Add(m_artist, field);
    grid->Add(commentLabel, wxSizerFlags(0).Top().Border(wxALL, kInnerBorder));
    grid->Add(m_comment, wxSizerFlags(1).Expand().Border(wxALL, kInnerBorder));
    // Column 1 takes the spare width, so the fields stretch with the page.
    grid->AddGrowableCol(1, 1);
    // The comment takes what height the page has to spare.
    grid->AddGrowableRow(grid->GetEffectiveRowsCount() - 1, 1);
    content->Add(m_forcedNote, wxSizerFlags(0).Border(wxALL, kInnerBorder));
    content->Add(grid, wxSizerFlags(1).Expand());
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);
    contentSizer->Add(content, wxSizerFlags(1).Expand());
    m_contentPanel->SetSizer(contentSizer);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(m_defaultSettings, wxSizerFlags(0).Border(wxALL, kBorder));
    page->Add(m_creationPanel, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
    page->Add(m_contentPanel, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
    SetSizer(page);

    // The title proposal is the track text until SetTitleProposal gives a name.
    m_titleProposal = m_textTrack;
    // Order matters: ApplyDefaults fills the controls first, since the title and genre keys fall
    // back to what those fields show; DefaultSettingsChanged then derives the enabling, the genre
    // and the example from the restored values.
    ApplyDefaults();
    RestoreSettings();
    DefaultSettingsChanged();
}

CID3TagPanel::~CID3TagPanel()
{
    // What the page holds when it is destroyed is what the next start restores.
    SaveSettings();
}

void CID3TagPanel::GetTagOptions(TId3TagOptions& options) const
{
    options.createTags = m_createTags->IsChecked();
    // Always false for a run: while the default box is checked the controls already hold the
    // defaults, since DefaultSettingsChanged applied them.
    options.defaultSettings = false;
    // Format index 0..3 gives 1..4 digits.
    options.trackNumberDigits = m_trackNumberFormat->GetSelection() + 1;
    options.version = m_version->GetSelection();
    options.title = m_title->GetValue().ToStdWstring();
    options.album = m_album->GetValue().ToStdWstring();
    options.genre = m_genre->GetValue().ToStdWstring();
    options.artist = m_artist->GetValue().ToStdWstring();
    options.comment = m_comment->GetValue().ToStdWstring();
    options.trackNumberPosition = m_trackNumberPosition->GetSelection();
    options.copyCover = m_copyCover->IsChecked();
    options.numberOfTotal = m_trackTotal->IsChecked();
    // An empty album or artist falls back to the source tag, which the field shows as its hint.
    if (options.album.empty()) {
        options.album = m_sourceAlbum.ToStdWstring();
    }
    if (options.artist.empty()) {
        options.artist = m_sourceArtist.ToStdWstring();
    }
}

void CID3TagPanel::SetSourceTags(const TSourceDetails& details)
{
    // details.tags is read without a check, so it must not be null.
    const TSourceTags& tags = *details.tags;
    m_sourceAlbum = tags.album;
    m_sourceArtist = tags.artist;
    m_sourceGenre = tags.genre;
    // Greyed in the empty fields: what the tracks get unless the user types.
    m_album->SetHint(m_sourceAlbum);
    m_artist->SetHint(m_sourceArtist);
    if (details.coverThumbnail.IsOk()) {
        wxImage small = details.coverThumbnail;
        const int edge = FromDIP(kCoverEdge);
        // Only shrunk, never enlarged: with a 48-pixel edge, a 300 × 200 cover gets scale 0.16 and
        // becomes 48 × 32, while a 40 × 30 one is kept.
        if (small.GetWidth() > edge || small.GetHeight() > edge) {
            const double scale = static_cast<double>(edge) / std::max(small.GetWidth(), small.GetHeight());
            // Rounded to the nearest pixel and at least 1, so a very thin picture keeps a visible
            // side.
            small.Rescale(std::max(1, static_cast<int>(small.GetWidth() * scale + 0.5)),
                          std::max(1, static_cast<int>(small.GetHeight() * scale + 0.5)), wxIMAGE_QUALITY_HIGH);
        }
        m_cover->SetBitmap(wxBitmap(small));
        // The tooltip and accessible name give the full cover's size, not the thumbnail's.
        const wxString size =
            loc::FormatText(m_textCoverSize.ToStdWstring(), details.coverSize.GetWidth(), details.coverSize.GetHeight());
        m_cover->SetToolTip(size);
        SetAccessibleName(m_cover, size);
        m_cover->Show();
    } else {
        m_cover->SetBitmap(wxBitmapBundle());
        m_cover->Hide();
    }
    // Greyed while the cover is not to be copied; OnCopyCover keeps it in step.
    m_cover->Enable(m_copyCover->IsChecked());
    UpdateSourceGenre();
    UpdateExample();
    // Showing or hiding the cover and the button changes the layout.
    Layout();
}

void CID3TagPanel::SetTitleProposal(const wxString& name)
{
    m_titleProposal = name;
    // The name reaches the field only while the proposal box is checked; otherwise it waits for
    // the box.
    if (m_titleProposalBox->IsChecked()) {
        m_title->ChangeValue(name);
        TitleChanged();
    }
}

void CID3TagPanel::SetProposalsForced(bool forced)
{
    // True only on a switch from forced to not forced.
    const bool ends = m_proposalsForced && !forced;
    // The user's state is saved on entering the forced state only, so a repeated call with true
    // keeps the first copy.
    if (forced && !m_proposalsForced) {
        m_beforeForced = {m_titleProposalBox->IsChecked(), m_albumProposalBox->IsChecked(), m_title->GetValue(),
                          m_album->GetValue()};
    }
    m_proposalsForced = forced;
    if (ends) {
        m_titleProposalBox->SetValue(m_beforeForced.titleProposal);
        m_albumProposalBox->SetValue(m_beforeForced.albumProposal);
        // ChangeValue sends no text events, so the proposal and example updates below are made by
        // hand.
        m_title->ChangeValue(m_beforeForced.title);
        m_album->ChangeValue(m_beforeForced.album);
    }
    m_forcedNote->Show(forced);
    // While forced these check and lock both boxes; afterwards they unlock them again if the
    // content panel is enabled.
    TitleProposalChanged();
    AlbumProposalChanged();
    UpdateExample();
    Layout();
}

wxString CID3TagPanel::GetExampleText() const
{
    return m_example->GetLabelText();
}

bool CID3TagPanel::IsForcedNoteShown() const
{
    return m_forcedNote->IsShown();
}

wxStaticBitmap* CID3TagPanel::GetCoverThumbnail() const
{
    // Null while hidden, so a caller can tell whether a cover is shown.
    return m_cover->IsShown() ? m_cover : nullptr;
}

wxButton* CID3TagPanel::GetSourceGenreButton() const
{
    // Null while the genre is not offered.
    return m_sourceGenreButton->IsShown() ? m_sourceGenreButton : nullptr;
}

void CID3TagPanel::OnSourceGenre(wxCommandEvent& event)
{
    // Reached from the button and from text events of the genre field; only the button copies the
    // source genre.
    if (event.GetId() == ID_ID3_SOURCE_GENRE) {
        m_genre->SetValue(m_sourceGenre);
    }
    UpdateSourceGenre();
}

void CID3TagPanel::OnCopyCover(wxCommandEvent&)
{
    m_cover->Enable(m_copyCover->IsChecked());
}

void CID3TagPanel::UpdateSourceGenre()
{
    // Offered when the source has a genre and the field says something else; e.g. a source genre
    // Audiobook with the field at Speech shows the button labelled with Audiobook.
    const bool offered = !m_sourceGenre.empty() && m_genre->GetValue() != m_sourceGenre;
    if (offered) {
        m_sourceGenreButton->SetLabelText(loc::FormatText(m_textUseGenre.ToStdWstring(), m_sourceGenre.ToStdWstring()));
    }
    // Offered where it can be taken: the genre field is editable only for
    // ID3v2.3 alone.
    m_sourceGenreButton->Enable(m_genre->IsThisEnabled());
    // Layout only when the visibility changes; the genre row keeps the button's height either way.
    if (m_sourceGenreButton->IsShown() != offered) {
        m_sourceGenreButton->Show(offered);
        Layout();
    }
}

void CID3TagPanel::OnDefaultSettings(wxCommandEvent&)
{
    DefaultSettingsChanged();
}

void CID3TagPanel::OnCreateTags(wxCommandEvent&)
{
    CreateTagsChanged();
}

void CID3TagPanel::OnTitleProposal(wxCommandEvent&)
{
    TitleProposalChanged();
}

void CID3TagPanel::OnAlbumProposal(wxCommandEvent&)
{
    AlbumProposalChanged();
}

void CID3TagPanel::OnTitleChanged(wxCommandEvent&)
{
    TitleChanged();
}

void CID3TagPanel::OnExampleChanged(wxCommandEvent&)
{
    UpdateExample();
}

void CID3TagPanel::OnVersion(wxCommandEvent&)
{
    VersionChanged();
}

void CID3TagPanel::DefaultSettingsChanged()
{
    // Checked: both panels locked and the defaults filled in. Unchecked: the content panel's state
    // comes from CreateTagsChanged, which follows the create box.
    if (m_defaultSettings->IsChecked()) {
        m_creationPanel->Disable();
        m_contentPanel->Disable();
        ApplyDefaults();
    } else {
        m_creationPanel->Enable();
        CreateTagsChanged();
        // Run after CreateTagsChanged so the genre's state reflects whether the content panel is
        // enabled.
        VersionChanged();
    }
    UpdateExample();
}

void CID3TagPanel::CreateTagsChanged()
{
    const bool create = m_createTags->IsChecked();
    m_versionLabel->Enable(create);
    m_version->Enable(create);
    m_copyCover->Enable(create);
    m_trackTotal->Enable(create);
    m_contentPanel->Enable(create);
    // With tags off nothing inside the content panel is touched: the disabled panel greys it all.
    if (create) {
        TitleProposalChanged();
        AlbumProposalChanged();
        // The genre field's state follows the version only while its box is
        // enabled; bring it up to date now that the box is.
        VersionChanged();
    }
}

// Called from its box, from CreateTagsChanged, SetProposalsForced and ApplyDefaults; it reads
// m_proposalsForced, so SetProposalsForced sets that first.
void CID3TagPanel::TitleProposalChanged()
{
    // "Enabled" means the sub-panel's own state, not whether a modal dialog
    // has disabled the whole frame for the moment.
    const bool contentEnabled = m_contentPanel->IsThisEnabled();
    // Forcing overrides the user: the box is checked and locked.
    if (m_proposalsForced) {
        m_titleProposalBox->SetValue(true);
        m_titleProposalBox->Disable();
    } else if (contentEnabled) {
        m_titleProposalBox->Enable();
    }
    // A checked box fills and locks the title; unchecked, the title is unlocked only inside an
    // enabled panel.
    if (m_titleProposalBox->IsChecked()) {
        m_title->ChangeValue(m_titleProposal);
        m_title->Disable();
        TitleChanged();
    } else if (contentEnabled) {
        m_title->Enable();
    }
}

void CID3TagPanel::AlbumProposalChanged()
{
    const bool contentEnabled = m_contentPanel->IsThisEnabled();
    if (m_proposalsForced) {
        m_albumProposalBox->SetValue(true);
        m_albumProposalBox->Disable();
    } else if (contentEnabled) {
        m_albumProposalBox->Enable();
    }
    if (m_albumProposalBox->IsChecked()) {
        // The album takes the title's current value, so this runs after the title is set.
        m_album->ChangeValue(m_title->GetValue());
        m_album->Disable();
    } else if (contentEnabled) {
        m_album->Enable();
    }
}

// Called by the title's text event and by hand after each ChangeValue of the title.
void CID3TagPanel::TitleChanged()
{
    // The album follows the title while its proposal is on.
    AlbumProposalChanged();
    UpdateExample();
}

void CID3TagPanel::VersionChanged()
{
    // Index 1 is ID3v2.3 alone; 0 and 2 write an ID3v1 tag, alone or along with ID3v2.3.
    const bool id3v23Only = m_version->GetSelection() == kVersionId3v23;
    if (!id3v23Only) {
        // An ID3v1 tag records genre 101, "Speech", whatever the field says.
        m_genre->ChangeValue(m_textSpeech);
    }
    // Only ID3v2.3 alone inside an enabled content panel makes the genre editable.
    const bool editable = id3v23Only && m_contentPanel->IsThisEnabled();
    m_genreLabel->Enable(editable);
    m_genre->Enable(editable);
    UpdateSourceGenre();
}

void CID3TagPanel::ApplyDefaults()
{
    // The default box is checked too, as part of the defaults.
    m_defaultSettings->SetValue(true);
    m_createTags->SetValue(kDefaultCreateTags);
    m_copyCover->SetValue(settings::kId3TagOptionsCopyCover.defaultValue);
    m_trackTotal->SetValue(settings::kId3TagOptionsTrackTotal.defaultValue);
    m_version->SetSelection(kDefaultVersion);
    m_titleProposalBox->SetValue(false);
    m_albumProposalBox->SetValue(false);
    m_title->ChangeValue(m_textTrack);
    m_trackNumberFormat->SetSelection(kDefaultFormat);
    m_trackNumberPosition->SetSelection(kDefaultPosition);
    m_album->ChangeValue(wxEmptyString);
    m_genre->ChangeValue(m_textSpeech);
    m_artist->ChangeValue(wxEmptyString);
    m_comment->ChangeValue(wxEmptyString);
    // Forced proposals stay; the defaults come back when the forcing ends.
    m_beforeForced = {false, false, m_textTrack, wxString()};
    // While forced, the boxes are checked again and the fields follow the proposals over the
    // defaults just set.
    if (m_proposalsForced) {
        TitleProposalChanged();
        AlbumProposalChanged();
    }
    // Brings the genre's state and the genre button in line with the default version.
    VersionChanged();
}

void CID3TagPanel::UpdateExample()
{
    // The example always shows track 1, with as many digits as the format index plus one.
    const std::wstring number = FormatTrackNumber(1, m_trackNumberFormat->GetSelection() + 1);
    const std::wstring title = ComposeTrackTitle(m_title->GetValue().ToStdWstring(), number,
                                                 m_trackNumberPosition->GetSelection());
    wxString example = m_textExample + " " + wxString(title);
    // The album and author the tracks get: the fields, else what the first
    // file's tags say; each named, so that none runs into the title.
    const wxString album = m_album->GetValue().empty() ? m_sourceAlbum : m_album->GetValue();
    const wxString artist = m_artist->GetValue().empty() ? m_sourceArtist : m_artist->GetValue();
    // An empty part is left out, so with no album and no author the line holds only the example
    // word and the title.
    if (!album.empty()) {
        example += kExampleSeparator + m_textAlbum + ": " + album;
    }
    if (!artist.empty()) {
        example += kExampleSeparator + m_textAuthor + ": " + artist;
    }
    // As text, not as a label: an '&' in the title is not a mnemonic.
    m_example->SetLabelText(example);
}

void CID3TagPanel::RestoreSettings()
{
    // Without a settings store the defaults set before stay.
    if (!settings::HasStore()) {
        return;
    }
    // Each key defaults to what the control shows, so an absent key keeps
    // the default; an index the control cannot show keeps it too.
    m_defaultSettings->SetValue(settings::Read(settings::kId3TagOptionsDefaultSettings));
    // The genre falls back to the current field, which ApplyDefaults has set to the Speech text.
    m_genre->ChangeValue(settings::Read(settings::kId3TagOptionsGenre, m_genre->GetValue().ToStdWstring()));
    m_artist->ChangeValue(settings::Read(settings::kId3TagOptionsArtist));
    m_comment->ChangeValue(settings::Read(settings::kId3TagOptionsComment));
    m_createTags->SetValue(settings::Read(settings::kId3TagOptionsCreateTag));
    // A stored index outside the choice's items gives the default.
    m_version->SetSelection(InRange(settings::Read(settings::kId3TagOptionsVersion), kVersionCount, kDefaultVersion));
    m_title->ChangeValue(settings::Read(settings::kId3TagOptionsTitle, m_title->GetValue().ToStdWstring()));
    m_titleProposalBox->SetValue(settings::Read(settings::kId3TagOptionsTitleProposal));
    m_trackNumberFormat->SetSelection(
        InRange(settings::Read(settings::kId3TagOptionsTrackNumberFormat), kFormatCount, kDefaultFormat));
    m_trackNumberPosition->SetSelection(
        InRange(settings::Read(settings::kId3TagOptionsTrackNumberPosition), kPositionCount, kDefaultPosition));
    m_album->ChangeValue(settings::Read(settings::kId3TagOptionsAlbum));
    // Only values are set here; the constructor's DefaultSettingsChanged then applies the locking
    // and proposals that follow from them.
    m_albumProposalBox->SetValue(settings::Read(settings::kId3TagOptionsAlbumProposal));
    m_copyCover->SetValue(settings::Read(settings::kId3TagOptionsCopyCover));
    m_trackTotal->SetValue(settings::Read(settings::kId3TagOptionsTrackTotal));
}

void CID3TagPanel::SaveSettings() const
{
    // Written whatever the default box says; while it is checked the fields hold the defaults.
    settings::Write(settings::kId3TagOptionsDefaultSettings, m_defaultSettings->IsChecked());
    settings::Write(settings::kId3TagOptionsGenre, m_genre->GetValue().ToStdWstring());
    settings::Write(settings::kId3TagOptionsArtist, m_artist->GetValue().ToStdWstring());
    settings::Write(settings::kId3TagOptionsComment, m_comment->GetValue().ToStdWstring());
    settings::Write(settings::kId3TagOptionsCreateTag, m_createTags->IsChecked());
    // Indexes are written as they are; RestoreSettings checks their range.
    settings::Write(settings::kId3TagOptionsVersion, m_version->GetSelection());
    // While "Split files separately" forces the proposals, what the user
    // chose before is kept: the next start forces them again if need be.
    const bool forced = m_proposalsForced;
    settings::Write(settings::kId3TagOptionsTitle,
                    (forced ? m_beforeForced.title : m_title->GetValue()).ToStdWstring());
    settings::Write(settings::kId3TagOptionsTitleProposal,
                    forced ? m_beforeForced.titleProposal : m_titleProposalBox->IsChecked());
    settings::Write(settings::kId3TagOptionsTrackNumberFormat, m_trackNumberFormat->GetSelection());
    settings::Write(settings::kId3TagOptionsTrackNumberPosition, m_trackNumberPosition->GetSelection());
    settings::Write(settings::kId3TagOptionsAlbum,
                    (forced ? m_beforeForced.album : m_album->GetValue()).ToStdWstring());
    settings::Write(settings::kId3TagOptionsAlbumProposal,
                    forced ? m_beforeForced.albumProposal : m_albumProposalBox->IsChecked());
    // The cover and total boxes are saved even while tags are off.
    settings::Write(settings::kId3TagOptionsCopyCover, m_copyCover->IsChecked());
    settings::Write(settings::kId3TagOptionsTrackTotal, m_trackTotal->IsChecked());
}
