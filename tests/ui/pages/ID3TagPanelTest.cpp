// The ID3 tag page under a real X server: "Default Settings", the
// sub-panels that enable as a whole, the proposals, the genre rule of the
// versions, the example line, GetTagOptions and the twelve settings keys.

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "PageTestSupport.h"
#include "engine/Id3TagOptions.h"
#include "ui/Accessibility.h"
#include "ui/ID3TagPanel.h"
#include "ui/PageIds.h"

namespace {

// Build makes the page on the fixture's frame with the current strings. A test that changes
// m_strings or fills a store does so before Build, because the page is read from them as it is
// made.
class ID3TagPanelTest : public CPageTest {
protected:
    void Build()
    {
        m_panel = new CID3TagPanel(m_frame, m_strings);
        ShowFrame();
    }

    template <typename T>
    T* Find(int id) const
    {
        // A missing control, or one of another type, gives null and a failed expectation, and the
        // test goes on.
        auto* window = dynamic_cast<T*>(m_panel->FindWindow(id));
        EXPECT_NE(window, nullptr) << "no control " << id;
        return window;
    }
    wxCheckBox* DefaultSettings() const { return Find<wxCheckBox>(ID_ID3_DEFAULT_SETTINGS); }
    wxCheckBox* CreateTags() const { return Find<wxCheckBox>(ID_ID3_CREATE_TAGS); }
    wxCheckBox* TitleProposal() const { return Find<wxCheckBox>(ID_ID3_TITLE_PROPOSAL); }
    wxCheckBox* AlbumProposal() const { return Find<wxCheckBox>(ID_ID3_ALBUM_PROPOSAL); }
    wxChoice* Version() const { return Find<wxChoice>(ID_ID3_VERSION); }
    wxChoice* Format() const { return Find<wxChoice>(ID_ID3_TRACK_NUMBER_FORMAT); }
    wxRadioBox* Position() const { return Find<wxRadioBox>(ID_ID3_TRACK_NUMBER_POSITION); }
    wxTextCtrl* Title() const { return Find<wxTextCtrl>(ID_ID3_TITLE); }
    wxTextCtrl* Album() const { return Find<wxTextCtrl>(ID_ID3_ALBUM); }
    wxTextCtrl* Genre() const { return Find<wxTextCtrl>(ID_ID3_GENRE); }
    wxTextCtrl* Artist() const { return Find<wxTextCtrl>(ID_ID3_ARTIST); }
    wxTextCtrl* Comment() const { return Find<wxTextCtrl>(ID_ID3_COMMENT); }

    // Unchecks "Default Settings" as the user does, so the page can be edited.
    void Unlock()
    {
        // On a fresh store Default Settings is checked and the boxes are disabled. The click goes
        // through the event as a user's would, and the wait covers a state change that comes
        // through the event loop.
        Click(DefaultSettings());
        ASSERT_TRUE(WaitFor([&] { return !DefaultSettings()->IsChecked(); }));
    }

    void SetTitleAsTyped(const wxString& title)
    {
        // SetValue is used rather than ChangeValue, so the handlers that update the album and the
        // example line run.
        Title()->SetValue(title);  // sends the text event, as typing does
    }

    CID3TagPanel* m_panel = nullptr;
};

TEST_F(ID3TagPanelTest, FirstStartShowsTheDefaultsLocked)
{
    Build();
    EXPECT_TRUE(DefaultSettings()->IsChecked());
    EXPECT_FALSE(CreateTags()->IsEnabled()) << "Creation Options box disabled";
    EXPECT_FALSE(Title()->IsEnabled()) << "Content box disabled";
    EXPECT_FALSE(Comment()->IsEnabled());
    EXPECT_TRUE(CreateTags()->IsChecked());
    // Version 1 is ID3v2.3. Format 2 gives three digits and position 1 puts the number after the
    // title, hence "Track 001".
    EXPECT_EQ(Version()->GetSelection(), 1);
    EXPECT_EQ(Title()->GetValue(), "Track");
    EXPECT_EQ(Genre()->GetValue(), "Speech");
    EXPECT_EQ(Format()->GetSelection(), 2);
    EXPECT_EQ(Position()->GetSelection(), 1);
    EXPECT_FALSE(TitleProposal()->IsChecked());
    EXPECT_FALSE(AlbumProposal()->IsChecked());
    EXPECT_EQ(m_panel->GetExampleText(), "Example: Track 001");
}

TEST_F(ID3TagPanelTest, SubPanelsEnableAndDisableAsAWhole)
{
    Build();
    Unlock();
    EXPECT_TRUE(CreateTags()->IsEnabled());
    EXPECT_TRUE(Version()->IsEnabled());
    for (wxWindow* field : std::vector<wxWindow*>{Title(), Album(), Genre(), Artist(), Comment(), Format(),
                                                  Position(), TitleProposal(), AlbumProposal()}) {
        EXPECT_TRUE(field->IsEnabled()) << field->GetName();
    }

    Click(CreateTags());
    ASSERT_TRUE(WaitFor([&] { return !CreateTags()->IsChecked(); }));
    EXPECT_FALSE(Version()->IsEnabled());
    for (wxWindow* field : std::vector<wxWindow*>{Title(), Album(), Genre(), Artist(), Comment(), Format(),
                                                  Position(), TitleProposal(), AlbumProposal()}) {
        EXPECT_FALSE(field->IsEnabled()) << field->GetName();
    }
    // Unchecking Create Tags disables everything but itself, so it can be switched back on.
    EXPECT_TRUE(CreateTags()->IsEnabled());

    Click(CreateTags());
    ASSERT_TRUE(WaitFor([&] { return CreateTags()->IsChecked(); }));
    EXPECT_TRUE(Title()->IsEnabled());
    EXPECT_TRUE(Genre()->IsEnabled());

    Click(DefaultSettings());
    ASSERT_TRUE(WaitFor([&] { return DefaultSettings()->IsChecked(); }));
    EXPECT_FALSE(CreateTags()->IsEnabled());
    EXPECT_FALSE(Title()->IsEnabled());
}

TEST_F(ID3TagPanelTest, DefaultSettingsPutTheDefaultsBack)
{
    Build();
    Unlock();
    SetTitleAsTyped("Book");
    Choose(Format(), 0);
    Choose(Version(), 2);
    Artist()->SetValue("Anna");
    // Going back to defaults resets every field, including the artist set without any click.
    Click(DefaultSettings());
    ASSERT_TRUE(WaitFor([&] { return DefaultSettings()->IsChecked(); }));
    EXPECT_EQ(Title()->GetValue(), "Track");
    EXPECT_EQ(Format()->GetSelection(), 2);
    EXPECT_EQ(Version()->GetSelection(), 1);
    EXPECT_EQ(Artist()->GetValue(), "");
    EXPECT_EQ(m_panel->GetExampleText(), "Example: Track 001");
}

TEST_F(ID3TagPanelTest, VersionsWithId3v1FixTheGenreToSpeech)
{
    Build();
    Unlock();
    Genre()->SetValue("Lecture");
    struct TCase {
        int version;
        const char* genre;
        bool editable;
    };
    // The order of the cases matters: once a version with ID3v1 has set "Speech", going back to 1
    // keeps "Speech" and does not restore "Lecture".
    const std::vector<TCase> cases = {
        {1, "Lecture", true},   // ID3v2.3 keeps the text
        {0, "Speech", false},   // ID3v1.1
        {1, "Speech", true},
        {2, "Speech", false},   // both
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.version);
        Choose(Version(), c.version);
        EXPECT_EQ(Genre()->GetValue(), c.genre);
        EXPECT_EQ(Genre()->IsEnabled(), c.editable);
    }
}

TEST_F(ID3TagPanelTest, AlbumFollowsTheTitleAsItIsTyped)
{
    Build();
    Unlock();
    // With the album proposal on, the album takes the title's value and is locked.
    Click(AlbumProposal());
    ASSERT_TRUE(WaitFor([&] { return AlbumProposal()->IsChecked(); }));
    EXPECT_EQ(Album()->GetValue(), "Track");
    EXPECT_FALSE(Album()->IsEnabled());

    Title()->Clear();
    // TypeText sends keystrokes. After each piece the album already holds the whole title.
    TypeText(Title(), "mo");
    ASSERT_TRUE(WaitFor([&] { return Title()->GetValue() == "mo"; }));
    EXPECT_EQ(Album()->GetValue(), "mo");
    TypeText(Title(), "by");
    ASSERT_TRUE(WaitFor([&] { return Title()->GetValue() == "moby"; }));
    EXPECT_EQ(Album()->GetValue(), "moby");
    // The example line gains an album part once an album is set.
    EXPECT_EQ(m_panel->GetExampleText(), wxString::FromUTF8("Example: moby 001 · Album: moby"));

    Click(AlbumProposal());
    ASSERT_TRUE(WaitFor([&] { return !AlbumProposal()->IsChecked(); }));
    EXPECT_TRUE(Album()->IsEnabled());
    // After unchecking, the album keeps its last value and stops following the title.
    SetTitleAsTyped("other");
    EXPECT_EQ(Album()->GetValue(), "moby") << "no longer follows";
}

TEST_F(ID3TagPanelTest, TitleProposalFillsTheTitle)
{
    Build();
    Unlock();
    // The proposal is only stored while its box is unchecked. Checking the box applies it and
    // locks the title.
    m_panel->SetTitleProposal("Chapter One");
    EXPECT_EQ(Title()->GetValue(), "Track") << "box unchecked: only kept";

    Click(TitleProposal());
    ASSERT_TRUE(WaitFor([&] { return TitleProposal()->IsChecked(); }));
    EXPECT_EQ(Title()->GetValue(), "Chapter One");
    EXPECT_FALSE(Title()->IsEnabled());
    EXPECT_EQ(m_panel->GetExampleText(), "Example: Chapter One 001");

    Click(AlbumProposal());
    ASSERT_TRUE(WaitFor([&] { return AlbumProposal()->IsChecked(); }));
    m_panel->SetTitleProposal("Chapter Two");
    EXPECT_EQ(Title()->GetValue(), "Chapter Two");
    EXPECT_EQ(Album()->GetValue(), "Chapter Two") << "the album follows a proposed title too";

    Click(TitleProposal());
    ASSERT_TRUE(WaitFor([&] { return !TitleProposal()->IsChecked(); }));
    EXPECT_TRUE(Title()->IsEnabled());
}

TEST_F(ID3TagPanelTest, ForcedProposalsLockBothBoxesSayWhyAndGiveTheStateBack)
{
    // The store is in place before Build and outlives the frame's Destroy, so it can be read after
    // the page has written its settings.
    CMemoryStore store;
    Build();
    Unlock();
    SetTitleAsTyped("Moby Dick");
    Album()->SetValue("Classics");
    m_panel->SetTitleProposal("Part 1");
    EXPECT_FALSE(m_panel->IsForcedNoteShown());

    // Forcing ticks and locks both proposal boxes, shows the note, and fills the title and album
    // with the proposed title.
    m_panel->SetProposalsForced(true);
    EXPECT_TRUE(m_panel->IsForcedNoteShown());
    EXPECT_TRUE(TitleProposal()->IsChecked());
    EXPECT_TRUE(AlbumProposal()->IsChecked());
    EXPECT_FALSE(TitleProposal()->IsEnabled());
    EXPECT_FALSE(AlbumProposal()->IsEnabled());
    EXPECT_EQ(Title()->GetValue(), "Part 1");
    EXPECT_EQ(Album()->GetValue(), "Part 1");

    // Forced again while forced: the state of before stays the first one.
    m_panel->SetProposalsForced(true);
    m_panel->SetProposalsForced(false);
    EXPECT_FALSE(m_panel->IsForcedNoteShown());
    EXPECT_TRUE(TitleProposal()->IsEnabled());
    EXPECT_TRUE(AlbumProposal()->IsEnabled());
    EXPECT_FALSE(TitleProposal()->IsChecked()) << "given back, not left ticked";
    EXPECT_FALSE(AlbumProposal()->IsChecked());
    EXPECT_TRUE(Title()->IsEnabled());
    EXPECT_EQ(Title()->GetValue(), "Moby Dick");
    EXPECT_EQ(Album()->GetValue(), "Classics");
    TId3TagOptions options;
    m_panel->GetTagOptions(options);
    EXPECT_EQ(options.album, L"Classics") << "a later merged split does not take the file name as album";

    // Closed while forced: the store keeps the user's own choice, which the
    // next start forces again only if the option is still on.
    m_panel->SetProposalsForced(true);
    m_frame->Destroy();
    PumpEvents();
    // Although both boxes were ticked by force at close, the store holds the state from before
    // forcing.
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/TitleProposal"), 0);
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/AlbumProposal"), 0);
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Title"), "Moby Dick");
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Album"), "Classics");
}

// What the first file's tags would give the tracks is on the page: album
// and author greyed in their empty fields, named in the example line, the
// cover small beside its box, the genre offered.
TEST_F(ID3TagPanelTest, TheBooksOwnTagsAreShownAsProposals)
{
    Build();
    Unlock();
    // A shared TSourceTags holds the first file's album, artist and genre. The details add a
    // thumbnail and the cover's full size.
    auto tags = std::make_shared<TSourceTags>();
    tags->album = L"Das Buch";
    tags->artist = L"Die Autorin";
    tags->genre = L"Hörbuch";
    TSourceDetails details;
    details.tags = tags;
    details.coverThumbnail = wxImage(160, 80);
    details.coverSize = wxSize(600, 300);
    m_panel->SetSourceTags(details);

    // Tags from the file are shown as hints in empty fields, not as values. GetTagOptions still
    // takes them when the field is empty.
    EXPECT_EQ(Album()->GetValue(), "");
    EXPECT_EQ(Album()->GetHint(), "Das Buch");
    EXPECT_EQ(Artist()->GetHint(), "Die Autorin");
    EXPECT_EQ(m_panel->GetExampleText(),
              wxString::FromUTF8("Example: Track 001 · Album: Das Buch · Author: Die Autorin"));
    TId3TagOptions options;
    m_panel->GetTagOptions(options);
    EXPECT_EQ(options.album, L"Das Buch");
    EXPECT_EQ(options.artist, L"Die Autorin");

    wxStaticBitmap* cover = m_panel->GetCoverThumbnail();
    ASSERT_NE(cover, nullptr);
    // The 160 pixel thumbnail is scaled to at most 48 logical pixels wide. The extra pixel allows
    // for rounding at a fractional scale.
    EXPECT_LE(cover->GetBitmap().GetWidth(), 48 * cover->GetContentScaleFactor() + 1);
    // The tooltip gives the size of the source cover, not of the thumbnail.
    EXPECT_EQ(cover->GetToolTipText(), wxString::FromUTF8("Cover: 600 × 300 pixels"));

    // The user's own text wins, in the tags and in the example.
    Artist()->SetValue("Anna");
    EXPECT_EQ(m_panel->GetExampleText(), wxString::FromUTF8("Example: Track 001 · Album: Das Buch · Author: Anna"));

    wxButton* genre = m_panel->GetSourceGenreButton();
    ASSERT_NE(genre, nullptr);
    EXPECT_EQ(genre->GetLabelText(), wxString::FromUTF8("Use the book's genre: Hörbuch"));
    // Taking the genre fills the field and removes the button, since the two are then equal.
    Click(genre);
    ASSERT_TRUE(WaitFor([&] { return Genre()->GetValue() == wxString::FromUTF8("Hörbuch"); }));
    EXPECT_EQ(m_panel->GetSourceGenreButton(), nullptr) << "nothing left to offer";
    // An ID3v1 tag can record only "Speech": offered, but not to be taken.
    Choose(Version(), 0);
    ASSERT_NE(m_panel->GetSourceGenreButton(), nullptr);
    EXPECT_FALSE(m_panel->GetSourceGenreButton()->IsEnabled());

    // The list emptied: nothing is proposed any more.
    m_panel->SetSourceTags(TSourceDetails());
    EXPECT_EQ(Album()->GetHint(), "");
    EXPECT_EQ(m_panel->GetCoverThumbnail(), nullptr);
    EXPECT_EQ(m_panel->GetSourceGenreButton(), nullptr);
    EXPECT_EQ(m_panel->GetExampleText(), wxString::FromUTF8("Example: Track 001 · Author: Anna"));
}

TEST_F(ID3TagPanelTest, ExampleLineShowsTheFirstTrackTitle)
{
    Build();
    Unlock();
    struct TCase {
        const char* title;
        int format;
        int position;
        const char* example;
    };
    // Format index n gives n + 1 digits, for example 3 gives "0001". Position 0 puts the number
    // before the title and 1 after it. An empty title leaves the number alone.
    const std::vector<TCase> cases = {
        {"Book", 0, 0, "Example: 1 Book"},
        {"Book", 1, 1, "Example: Book 01"},
        {"Book", 3, 0, "Example: 0001 Book"},
        {"", 2, 0, "Example: 001"},
        {"Tom & Jerry", 0, 1, "Example: Tom & Jerry 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.example);
        SetTitleAsTyped(c.title);
        Choose(Format(), c.format);
        Choose(Position(), c.position);
        EXPECT_EQ(m_panel->GetExampleText(), c.example);
    }
}

TEST_F(ID3TagPanelTest, TagOptionsReportWhatThePageShows)
{
    Build();
    Unlock();
    SetTitleAsTyped("Book");
    Choose(Format(), 3);
    Choose(Position(), 0);
    Album()->SetValue("Album");
    Genre()->SetValue("Lecture");
    Artist()->SetValue("Anna");
    Comment()->SetValue("line 1\nline 2");

    TId3TagOptions options;
    m_panel->GetTagOptions(options);
    EXPECT_TRUE(options.createTags);
    EXPECT_FALSE(options.defaultSettings);
    // Format 3 stands for four digits.
    EXPECT_EQ(options.trackNumberDigits, 4);
    EXPECT_EQ(options.version, 1);
    EXPECT_EQ(options.title, L"Book");
    EXPECT_EQ(options.album, L"Album");
    EXPECT_EQ(options.genre, L"Lecture");
    EXPECT_EQ(options.artist, L"Anna");
    EXPECT_EQ(options.comment, L"line 1\nline 2");
    EXPECT_EQ(options.trackNumberPosition, 0);
    // What the example shows is what the tracks get.
    EXPECT_EQ(L"Example: " + ComposeTrackTitle(options.title, FormatTrackNumber(1, options.trackNumberDigits),
                                               options.trackNumberPosition) +
                  L" \u00B7 Album: " + options.album + L" \u00B7 Author: " + options.artist,
              m_panel->GetExampleText().ToStdWstring());

    Click(CreateTags());
    ASSERT_TRUE(WaitFor([&] { return !CreateTags()->IsChecked(); }));
    m_panel->GetTagOptions(options);
    EXPECT_FALSE(options.createTags);
}

TEST_F(ID3TagPanelTest, TextFieldsCarryTheirCaptionsForScreenReaders)
{
    Build();
    // The names come from the fields' captions. The artist field is captioned "Author".
    EXPECT_EQ(GetAccessibleName(Title()), "Title");
    EXPECT_EQ(GetAccessibleName(Album()), "Album");
    EXPECT_EQ(GetAccessibleName(Genre()), "Genre");
    EXPECT_EQ(GetAccessibleName(Artist()), "Author");
    EXPECT_EQ(GetAccessibleName(Comment()), "Comment");
    EXPECT_EQ(GetAccessibleName(Version()), "Version");
    EXPECT_EQ(GetAccessibleName(Format()), "Track Number Format");
}

TEST_F(ID3TagPanelTest, StoredSettingsAreRestoredAndWrittenInOrder)
{
    CMemoryStore store;
    store.Write("/Id3TagOptions/DefaultSettings", 0L);
    store.Write("/Id3TagOptions/Title", "Moby Dick");
    store.Write("/Id3TagOptions/TrackNumberFormat", 0L);
    store.Write("/Id3TagOptions/TrackNumberPosition", 0L);
    store.Write("/Id3TagOptions/Version", 2L);
    // Version 2 includes ID3v1, so the genre is shown and saved as "Speech" and the field is
    // locked.
    store.Write("/Id3TagOptions/Genre", "Lecture");  // not for ID3v1: becomes "Speech"
    store.Write("/Id3TagOptions/Artist", "Melville");
    // A stored album proposal makes the album equal the stored title as soon as the page is built.
    store.Write("/Id3TagOptions/AlbumProposal", 1L);
    Build();
    EXPECT_FALSE(DefaultSettings()->IsChecked());
    EXPECT_TRUE(CreateTags()->IsEnabled());
    EXPECT_EQ(Title()->GetValue(), "Moby Dick");
    EXPECT_EQ(Album()->GetValue(), "Moby Dick");
    EXPECT_EQ(Version()->GetSelection(), 2);
    EXPECT_EQ(Genre()->GetValue(), "Speech");
    EXPECT_FALSE(Genre()->IsEnabled());
    EXPECT_EQ(Artist()->GetValue(), "Melville");
    EXPECT_EQ(m_panel->GetExampleText(),
              wxString::FromUTF8("Example: 1 Moby Dick · Album: Moby Dick · Author: Melville"));

    Comment()->SetValue("c");
    m_frame->Destroy();
    PumpEvents();
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/DefaultSettings"), 0);
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Genre"), "Speech");
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Comment"), "c");
    // CreateTag was never stored, so its default of 1 is what gets written.
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/CreateTag"), 1);
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/Version"), 2);
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Album"), "Moby Dick");
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/TrackNumberPosition"), 0);
}

TEST_F(ID3TagPanelTest, WritesItsKeysInOrderIntoAnEmptyStore)
{
    CMemoryStore store;
    Build();
    m_frame->Destroy();
    PumpEvents();
    // In an empty store the page writes exactly these fourteen keys, in this order, with their
    // default values.
    EXPECT_EQ(store.WrittenKeys(),
              (std::vector<wxString>{"/Id3TagOptions/DefaultSettings", "/Id3TagOptions/Genre",
                                     "/Id3TagOptions/Artist", "/Id3TagOptions/Comment", "/Id3TagOptions/CreateTag",
                                     "/Id3TagOptions/Version", "/Id3TagOptions/Title",
                                     "/Id3TagOptions/TitleProposal", "/Id3TagOptions/TrackNumberFormat",
                                     "/Id3TagOptions/TrackNumberPosition", "/Id3TagOptions/Album",
                                     "/Id3TagOptions/AlbumProposal", "/Id3TagOptions/CopyCover",
                                     "/Id3TagOptions/TrackTotal"}));
    EXPECT_EQ(store.ReadString("/Id3TagOptions/Title"), "Track");
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/CopyCover"), 1);
    EXPECT_EQ(store.ReadLong("/Id3TagOptions/TrackNumberFormat"), 2);
}

TEST_F(ID3TagPanelTest, StoredDefaultSettingsOnPutTheDefaultsBack)
{
    CMemoryStore store;
    // Without a stored DefaultSettings the page starts with it checked, so the stored title and
    // artist give way to the defaults.
    store.Write("/Id3TagOptions/Title", "Moby Dick");
    store.Write("/Id3TagOptions/Artist", "Melville");
    Build();
    EXPECT_TRUE(DefaultSettings()->IsChecked());
    EXPECT_EQ(Title()->GetValue(), "Track");
    EXPECT_EQ(Artist()->GetValue(), "");
}

// Stored with tags off: the genre field must come alive with its box when
// the user switches tags on, not stay locked from the time the box was off.
TEST_F(ID3TagPanelTest, GenreFieldWakesWithItsBox)
{
    CMemoryStore store;
    store.Write("/Id3TagOptions/DefaultSettings", 0L);
    // Defaults off but tags off as well, so the page starts unlocked and the tag fields start
    // disabled.
    store.Write("/Id3TagOptions/CreateTag", 0L);
    Build();
    EXPECT_FALSE(Genre()->IsEnabled());
    Click(CreateTags());
    ASSERT_TRUE(WaitFor([&] { return CreateTags()->IsChecked(); }));
    EXPECT_TRUE(Genre()->IsEnabled());
    EXPECT_TRUE(Title()->IsEnabled());
}

TEST_F(ID3TagPanelTest, GermanPageUsesGermanDefaults)
{
    // Switched before Build so the page uses the German defaults. The title default stays "Track",
    // while the genre and the example prefix are translated.
    m_strings = Catalog("de");
    Build();
    EXPECT_EQ(Title()->GetValue(), "Track");
    EXPECT_EQ(Genre()->GetValue(), "Gesprochenes Wort");
    EXPECT_EQ(m_panel->GetExampleText(), "Beispiel: Track 001");
}

} // namespace
