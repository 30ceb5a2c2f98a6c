// The file list page under a real X server: the ".mp3" rule, where new
// entries go, the buttons as a user clicks them, dropped files, and the
// EVT_FILE_LIST_CHANGED events the main frame relies on.

#include <filesystem>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/listbox.h>

#include "PageTestSupport.h"
#include "TestSupport.h"
#include "ui/Accessibility.h"
#include "ui/ListBoxPanel.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"

namespace {

struct TChange {
    wxString path;
    int change;
    int id;
    wxObject* object;
};

class ListBoxPanelTest : public CPageTest {
protected:
    void SetUp() override
    {
        CPageTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_panel = new CListBoxPanel(m_frame, m_strings, kPanelId);
        // The events travel up to the frame, as they do to the main frame.
        m_frame->Bind(EVT_FILE_LIST_CHANGED, [this](wxCommandEvent& event) {
            m_changes.push_back({event.GetString(), event.GetInt(), event.GetId(), event.GetEventObject()});
        });
        ShowFrame();
    }

    wxListBox* List() const { return m_panel->GetListBox(); }
    wxWindow* Button(int id) const { return m_panel->FindWindow(id); }

    std::vector<wxString> Entries() const { return m_panel->GetFiles(); }

    void AddFiles(const std::vector<wxString>& paths)
    {
        for (const wxString& path : paths) {
            m_panel->AddFile(path);
        }
        m_changes.clear();
    }

    bool ButtonsEnabled() const
    {
        const int ids[] = {ID_BUTTON_UP, ID_BUTTON_DOWN, ID_BUTTON_DELETE, ID_BUTTON_CLEAR};
        int enabled = 0;
        for (int id : ids) {
            enabled += Button(id)->IsEnabled() ? 1 : 0;
        }
        EXPECT_TRUE(enabled == 0 || enabled == 4) << "the four buttons differ";
        return enabled == 4;
    }

    static constexpr int kPanelId = 4711;
    CListBoxPanel* m_panel = nullptr;
    std::vector<TChange> m_changes;
};

TEST_F(ListBoxPanelTest, AcceptsOnlyMp3FileNames)
{
    struct TCase {
        const char* path;
        bool accepted;
    };
    const std::vector<TCase> cases = {
        {".mp3", false},        // the extension alone
        {"a.mp3", true},
        {"A.MP3", true},
        {"x.Mp3", true},
        {"x.mp3 ", false},      // trailing blank
        {"x.mp4", false},
        {"mp3", false},
        {"", false},
        {"/home/anna/Hörbücher/Kapitel 1.MP3", true},
        {"/books/notes.txt", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        m_panel->ClearFiles();
        m_changes.clear();
        const wxString path = wxString::FromUTF8(c.path);
        m_panel->AddFile(path);
        if (c.accepted) {
            EXPECT_EQ(Entries(), std::vector<wxString>{path});
            ASSERT_EQ(m_changes.size(), 1u);
            EXPECT_EQ(m_changes[0].path, path);
            EXPECT_EQ(m_changes[0].change, +1);
            EXPECT_TRUE(ButtonsEnabled());
        } else {
            EXPECT_TRUE(Entries().empty());
            EXPECT_TRUE(m_changes.empty()) << "a rejected path sends no event";
            EXPECT_FALSE(ButtonsEnabled());
        }
    }
}

TEST_F(ListBoxPanelTest, EventNamesThePanelAsSourceAndTravelsToTheFrame)
{
    m_panel->AddFile("/books/a.mp3");
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0].id, kPanelId);
    EXPECT_EQ(m_changes[0].object, m_panel);
}

TEST_F(ListBoxPanelTest, NewEntryGoesAfterTheSelectionOrAtTheEndAndIsSelected)
{
    EXPECT_FALSE(ButtonsEnabled()) << "the buttons start disabled";
    AddFiles({"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"});
    EXPECT_EQ(Entries(), (std::vector<wxString>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 4) << "each new entry is selected";

    List()->SetSelection(1);
    m_panel->AddFile("new.mp3");
    EXPECT_EQ(Entries(), (std::vector<wxString>{"1.mp3", "2.mp3", "new.mp3", "3.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 2);

    List()->SetSelection(wxNOT_FOUND);
    m_panel->AddFile("new.mp3");
    EXPECT_EQ(Entries().back(), "new.mp3") << "without a selection: at the end";
    EXPECT_EQ(Entries().size(), 7u) << "the same path twice gives two entries";
    EXPECT_EQ(List()->GetSelection(), 6);
}

TEST_F(ListBoxPanelTest, MoveButtonsSwapEntriesWhenClicked)
{
    AddFiles({"a.mp3", "b.mp3", "c.mp3"});
    List()->SetSelection(1);

    Click(Button(ID_BUTTON_UP));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 0);
    EXPECT_EQ(m_changes[0].path, "");
    EXPECT_EQ(m_changes[0].change, +1);

    Click(Button(ID_BUTTON_DOWN));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 2; }));
    Click(Button(ID_BUTTON_DOWN));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 3; }));
    EXPECT_EQ(Entries(), (std::vector<wxString>{"a.mp3", "c.mp3", "b.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 2);
    EXPECT_EQ(m_changes[2].change, +1);
}

TEST_F(ListBoxPanelTest, ClicksThatCannotApplyChangeNothingAndSendNothing)
{
    AddFiles({"a.mp3", "b.mp3", "c.mp3"});
    const std::vector<wxString> before = Entries();

    List()->SetSelection(0);
    Click(Button(ID_BUTTON_UP));
    List()->SetSelection(2);
    Click(Button(ID_BUTTON_DOWN));
    List()->SetSelection(wxNOT_FOUND);
    Click(Button(ID_BUTTON_DELETE));
    Click(Button(ID_BUTTON_UP));
    Click(Button(ID_BUTTON_DOWN));
    // A click that did apply, so the test knows every click has arrived.
    List()->SetSelection(1);
    Click(Button(ID_BUTTON_UP));
    ASSERT_TRUE(WaitFor([&] { return !m_changes.empty(); }));

    EXPECT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_TRUE(ButtonsEnabled()) << "with entries but no selection the buttons stayed enabled";
    EXPECT_EQ(before.size(), Entries().size());
}

TEST_F(ListBoxPanelTest, DeleteSelectsTheFollowingOrTheNewLastEntry)
{
    AddFiles({"a.mp3", "b.mp3", "c.mp3"});
    List()->SetSelection(0);
    Click(Button(ID_BUTTON_DELETE));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "c.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 0) << "the entry that followed";
    EXPECT_EQ(m_changes[0].path, "a.mp3");
    EXPECT_EQ(m_changes[0].change, -1);

    List()->SetSelection(1);
    EXPECT_EQ(m_panel->RemoveSelectedFile(), "c.mp3");
    EXPECT_EQ(List()->GetSelection(), 0) << "the new last entry";
    EXPECT_TRUE(ButtonsEnabled());

    EXPECT_EQ(m_panel->RemoveSelectedFile(), "b.mp3");
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(ButtonsEnabled()) << "emptied by removing: disabled";
    ASSERT_EQ(m_changes.size(), 3u);
    EXPECT_EQ(m_changes[2].path, "b.mp3");
    EXPECT_EQ(m_changes[2].change, -1);

    EXPECT_EQ(m_panel->RemoveSelectedFile(), "") << "nothing selected";
    EXPECT_EQ(m_changes.size(), 3u);
}

TEST_F(ListBoxPanelTest, ClearSendsOneEventEvenWhenTheListIsEmpty)
{
    AddFiles({"a.mp3", "b.mp3"});
    Click(Button(ID_BUTTON_CLEAR));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_EQ(m_changes[0].path, "");
    EXPECT_EQ(m_changes[0].change, -1);

    m_panel->ClearFiles();
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_changes[1].path, "");
    EXPECT_EQ(m_changes[1].change, -1);
}

// wxDropFilesEvent is what the toolkit's file drop target sends for files
// dropped from the desktop.
TEST_F(ListBoxPanelTest, DroppedFilesAreAddedInNaturalOrderAfterTheSelection)
{
    const CTempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    std::filesystem::create_directory(dir.Path() / "disc.mp3");  // a folder that looks like a file
    const wxString base = wxString::FromUTF8(dir.Path().string()) + "/";

    AddFiles({"first.mp3", "last.mp3"});
    List()->SetSelection(0);
    // The event owns its array, as it does when the toolkit sends it.
    auto* dropped = new wxString[5]{base + "10.mp3", base + "9.mp3", base + "notes.txt", base + "folder",
                                    base + "disc.mp3"};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 5, dropped);
    m_panel->GetEventHandler()->ProcessEvent(drop);

    EXPECT_EQ(Entries(), (std::vector<wxString>{"first.mp3", base + "9.mp3", base + "10.mp3", "last.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 2);
    ASSERT_EQ(m_changes.size(), 2u) << "one event per accepted file";
    EXPECT_EQ(m_changes[0].path, base + "9.mp3");
    EXPECT_EQ(m_changes[1].path, base + "10.mp3");
}

TEST_F(ListBoxPanelTest, PictureButtonsCarryTheirNamesForScreenReaders)
{
    struct TCase {
        int id;
        const char* english;
        const char* german;
    };
    const std::vector<TCase> cases = {
        {ID_BUTTON_UP, "Move up", "Nach oben"},
        {ID_BUTTON_DOWN, "Move down", "Nach unten"},
        {ID_BUTTON_DELETE, "Remove", "Entfernen"},
        {ID_BUTTON_CLEAR, "Clear all", "Alle entfernen"},
    };
    auto* germanFrame = new wxFrame(nullptr, wxID_ANY, "de");
    auto* german = new CListBoxPanel(germanFrame, Catalog("de"));
    germanFrame->Fit();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(GetAccessibleName(Button(c.id)), c.english);
        EXPECT_EQ(GetAccessibleName(german->FindWindow(c.id)), wxString::FromUTF8(c.german));
        EXPECT_EQ(Button(c.id)->GetToolTipText(), c.english);
    }
    EXPECT_EQ(GetAccessibleName(List()), "Audiobook MP3 Files");
    EXPECT_EQ(GetAccessibleName(german->GetListBox()), wxString::FromUTF8("Hörbuch-MP3-Dateien"));
}

} // namespace
