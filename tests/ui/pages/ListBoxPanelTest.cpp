// The file list page under a real X server: the ".mp3" rule, where new
// entries go, the buttons as a user clicks them, dropped files, and the
// EVT_FILE_LIST_CHANGED events the main frame relies on.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/statbmp.h>
#include <wx/strconv.h>
#include <wx/uiaction.h>

#include "PageTestSupport.h"
#include "TestSupport.h"
#include "base/Utf8.h"
#include "ui/Accessibility.h"
#include "loudness/EvenLoudness.h"
#include "loudness/FileLoudness.h"
#include "loudness/LoudnessMeter.h"
#include "loudness/SideInfoGain.h"
#include "mp3/MpegAudioHeader.h"
#include "ui/FileListView.h"
#include "ui/ListBoxPanel.h"
#include "ui/PageEvents.h"
#include "ui/PageIds.h"
#include "ui/SourceDetails.h"
#include "ui/SourceDetailsDialog.h"

namespace {

// One EVT_FILE_LIST_CHANGED event as the frame's handler saw it, copied out so tests can check it
// after the event is gone. In these tests change is +1 for an added entry, 0 for a refused path,
// -1 for a removal or clear, and 3 for the event that names a batch. For a refusal, refused is the
// number of paths refused; for a batch, it is the number of files added.
struct TChange {
    wxString path;
    int change;
    int id;
    wxObject* object;
    long refused;
};

// The fixture builds a CListBoxPanel inside the base class's frame and records every change event
// that reaches that frame. It shows the frame, so simulated clicks and mouse moves reach real
// windows.
class ListBoxPanelTest : public CPageTest {
protected:
    void SetUp() override
    {
        CPageTest::SetUp();
        // When the base set-up has skipped the test, nothing more is built and m_panel stays null.
        if (IsSkipped()) {
            return;
        }
        // kPanelId is passed in so that each event's id can be compared with it.
        m_panel = new CListBoxPanel(m_frame, m_strings, kPanelId);
        // The events travel up to the frame, as they do to the main frame.
        m_frame->Bind(EVT_FILE_LIST_CHANGED, [this](wxCommandEvent& event) {
            // Scans end in their own time; kept apart from the list's changes.
            if (event.GetInt() == 2) {
                // Scan results go only to m_scanned, so tests that count m_changes are not
                // disturbed by scans that finish at unpredictable times. Tests that need finished
                // rows wait on m_scanned instead.
                m_scanned.push_back(event.GetString());
                return;
            }
            // Every other event, including refusals and batch events, is kept in arrival order.
            m_changes.push_back(
                {event.GetString(), event.GetInt(), event.GetId(), event.GetEventObject(), event.GetExtraLong()});
        });
        // The frame is shown before any test body runs, because layout, tooltips and simulated
        // input need a visible window.
        ShowFrame();
    }

    // The list view holds the rows; the name, duration, format, title, author, chapter and
    // loudness texts are read from it by row and column.
    CFileListView* List() const { return m_panel->GetListBox(); }
    wxString Cell(int row, int column) const { return List()->GetItemText(row, column); }
    wxWindow* Button(int id) const { return m_panel->FindWindow(id); }

    // These are the paths as the panel holds them, in list order.
    std::vector<wxString> Entries() const { return m_panel->GetFiles(); }

    // Files are added one at a time, then the recorded events are dropped, so a test checks only
    // the events from what it does next.
    void AddFiles(const std::vector<wxString>& paths)
    {
        for (const wxString& path : paths) {
            m_panel->AddFile(path);
        }
        m_changes.clear();
    }

    // Returns true when all four buttons are enabled and false when none is. A mixed state fails
    // the test through the expectation below, since the panel is expected to switch them together.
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

    // Any window id works here; it only has to come back as the id of each event.
    static constexpr int kPanelId = 4711;
    CListBoxPanel* m_panel = nullptr;
    std::vector<TChange> m_changes;
    std::vector<wxString> m_scanned;
};

// 40 copies of the 30-second fixture: 19 MB, 20 minutes (46,000 frames).
void WriteLongFile(const std::filesystem::path& path)
{
    // The fixture is read whole and written out 40 times back to back. The scan must then count 40
    // × 1150 frames, and the 20 minutes make scanning and measuring take noticeable time.
    const std::string part = ReadTextFile(std::filesystem::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3");
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 40; ++i) {
        out << part;
    }
}

// The fixture `name` with every frame's global_gain changed by `steps`
// (1.5 dB each; -255 silences every granule), as `target`.
void WriteWithGain(const char* name, int steps, const std::filesystem::path& target)
{
    std::string bytes = ReadTextFile(std::filesystem::path(KORVANE_TEST_DATA_DIR) / name);
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    std::size_t at = 0;
    // An ID3v2 tag at the start is skipped. Its size sits in bytes 6 to 9 as four 7-bit groups,
    // plus the 10-byte header. For example, size bytes 00 00 02 01 give 2·128 + 1 = 257, so the
    // first frame starts at byte 267.
    if (bytes.compare(0, 3, "ID3") == 0) {
        at = 10 + (std::size_t(data[6]) << 21 | std::size_t(data[7]) << 14 | std::size_t(data[8]) << 7 | data[9]);
    }
    // Up to the ID3v1 tag at the end.
    while (at + 4 <= bytes.size()) {
        // Each frame's length comes from its header word, and the gain is changed in place within
        // that frame only.
        const std::uint32_t size = GetFrameSize(ReadHeaderWord(data + at));
        // A size of 0 means the bytes here are not a frame header, and a frame that runs past the
        // end is incomplete. Either stops the walk and leaves the remaining bytes untouched.
        if (size == 0 || at + size > bytes.size()) {
            break;
        }
        ApplyGainSteps(std::span<std::uint8_t>(data + at, size), steps);
        at += size;
    }
    // The whole buffer is written out, tag and trailing bytes included, so only the gain fields
    // differ from the fixture.
    WriteTextFile(target, bytes);
}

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
        // Each case starts from an empty list, so the entry and event checks see only this case's
        // path.
        m_panel->ClearFiles();
        m_changes.clear();
        // The case strings are UTF-8 in the source; FromUTF8 keeps the path with non-ASCII letters
        // intact.
        const wxString path = wxString::FromUTF8(c.path);
        m_panel->AddFile(path);
        if (c.accepted) {
            EXPECT_EQ(Entries(), std::vector<wxString>{path});
            ASSERT_EQ(m_changes.size(), 1u);
            EXPECT_EQ(m_changes[0].path, path);
            EXPECT_EQ(m_changes[0].change, +1);
            // The buttons follow whether the list has entries: enabled after the one accepted
            // path, disabled when nothing was added.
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
    // The handler is bound on the frame, not the panel, so receiving the event at all shows that
    // it propagates upward. Its id and source object identify the panel.
    m_panel->AddFile("/books/a.mp3");
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0].id, kPanelId);
    EXPECT_EQ(m_changes[0].object, m_panel);
}

TEST_F(ListBoxPanelTest, NewEntryGoesAfterTheSelectionOrAtTheEndAndIsSelected)
{
    EXPECT_FALSE(ButtonsEnabled()) << "the buttons start disabled";
    // Each new entry is selected and the next one goes after it, so five additions keep their
    // order and leave row 4 selected.
    AddFiles({"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"});
    EXPECT_EQ(Entries(), (std::vector<wxString>{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 4) << "each new entry is selected";

    // With row 1 selected, the new entry is inserted at row 2 and takes the selection.
    List()->SetSelection(1);
    m_panel->AddFile("new.mp3");
    EXPECT_EQ(Entries(), (std::vector<wxString>{"1.mp3", "2.mp3", "new.mp3", "3.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 2);

    // wxNOT_FOUND clears the selection, so the entry is appended. That makes seven entries, with
    // the last at index 6.
    List()->SetSelection(wxNOT_FOUND);
    m_panel->AddFile("6.mp3");
    EXPECT_EQ(Entries().back(), "6.mp3") << "without a selection: at the end";
    EXPECT_EQ(List()->GetSelection(), 6);

    // A path already listed is refused with its own event.
    m_changes.clear();
    // The duplicate is refused: the list stays at 7 entries, and the selection stays on row 6
    // instead of jumping to the existing entry.
    m_panel->AddFile("new.mp3");
    EXPECT_EQ(Entries().size(), 7u) << "the same path is listed once";
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0].change, 0);
    EXPECT_EQ(m_changes[0].path, "new.mp3");
    EXPECT_EQ(List()->GetSelection(), 6);
}

// Files that arrive together: those already listed, by the same path or as
// the same file under another one (a link), are told once, after the batch.
TEST_F(ListBoxPanelTest, FilesAlreadyListedInABatchAreToldOnceAtItsEnd)
{
    namespace fs = std::filesystem;
    // Real files are written so that a link can point at one; their contents do not matter.
    const CTempDir dir;
    for (const char* name : {"a.mp3", "c.mp3"}) {
        WriteTextFile(dir.Path() / name, "x");
    }
    // b.mp3 is a symbolic link to a.mp3, so it names the same file by another path.
    fs::create_symlink(dir.Path() / "a.mp3", dir.Path() / "b.mp3");
    const auto path = [&](const char* name) { return (dir.Path() / name).wstring(); };
    // a.mp3 is listed beforehand, so in the batch below both it and its link count as already
    // listed.
    m_panel->AddFile(path("a.mp3"));
    m_changes.clear();

    // Of the three paths only c.mp3 is new. b.mp3 and a.mp3 are both refused, and a single refusal
    // event follows the added one. It names a.mp3, which comes before b.mp3 in natural order, with
    // a count of 2.
    m_panel->AddFiles({path("c.mp3"), path("b.mp3"), path("a.mp3")});
    EXPECT_EQ(Entries(), (std::vector<wxString>{path("a.mp3"), path("c.mp3")}));
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_changes[0].change, +1);
    EXPECT_EQ(m_changes[0].path, path("c.mp3"));
    EXPECT_EQ(m_changes[1].change, 0);
    EXPECT_EQ(m_changes[1].path, path("a.mp3")) << "the first refused in natural order";
    EXPECT_EQ(m_changes[1].refused, 2);

    m_changes.clear();
    // Even given on its own, the link is refused, with a count of 1.
    m_panel->AddFile(path("b.mp3"));
    ASSERT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(m_changes[0].change, 0) << "the link names a listed file";
    EXPECT_EQ(m_changes[0].refused, 1);
}

TEST_F(ListBoxPanelTest, MoveButtonsSwapEntriesWhenClicked)
{
    AddFiles({"a.mp3", "b.mp3", "c.mp3"});
    List()->SetSelection(1);

    // Simulated clicks are delivered later, so each WaitFor waits for the next event before
    // checking. Up on row 1 swaps it with row 0, and the selection follows the moved entry to row
    // 0.
    Click(Button(ID_BUTTON_UP));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 0);
    // A move event carries no path, and its change is +1.
    EXPECT_EQ(m_changes[0].path, "");
    EXPECT_EQ(m_changes[0].change, +1);

    // Two clicks on Down carry b.mp3 from row 0 to row 2, one event per click.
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

    // Up on the first row, Down on the last, and Delete, Up and Down with nothing selected must
    // all be ignored.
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

    // Exactly one event means none of the ignored clicks sent anything.
    EXPECT_EQ(m_changes.size(), 1u);
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_TRUE(ButtonsEnabled()) << "with entries but no selection the buttons stayed enabled";
    EXPECT_EQ(before.size(), Entries().size());
}

TEST_F(ListBoxPanelTest, DeleteSelectsTheFollowingOrTheNewLastEntry)
{
    AddFiles({"a.mp3", "b.mp3", "c.mp3"});
    // Deleting row 0 selects the entry that moved into row 0.
    List()->SetSelection(0);
    Click(Button(ID_BUTTON_DELETE));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_EQ(Entries(), (std::vector<wxString>{"b.mp3", "c.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 0) << "the entry that followed";
    EXPECT_EQ(m_changes[0].path, "a.mp3");
    EXPECT_EQ(m_changes[0].change, -1);

    List()->SetSelection(1);
    // RemoveSelectedFile is called directly and returns the removed path. Row 1 was the last row,
    // so the selection moves to the new last row, row 0.
    EXPECT_EQ(m_panel->RemoveSelectedFile(), "c.mp3");
    EXPECT_EQ(List()->GetSelection(), 0) << "the new last entry";
    EXPECT_TRUE(ButtonsEnabled());

    // Removing the only entry empties the list and disables the buttons; this third event names
    // b.mp3 with change -1.
    EXPECT_EQ(m_panel->RemoveSelectedFile(), "b.mp3");
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(ButtonsEnabled()) << "emptied by removing: disabled";
    ASSERT_EQ(m_changes.size(), 3u);
    EXPECT_EQ(m_changes[2].path, "b.mp3");
    EXPECT_EQ(m_changes[2].change, -1);

    // With no entry selected it returns an empty string and sends no event.
    EXPECT_EQ(m_panel->RemoveSelectedFile(), "") << "nothing selected";
    EXPECT_EQ(m_changes.size(), 3u);
}

TEST_F(ListBoxPanelTest, ClearSendsOneEventEvenWhenTheListIsEmpty)
{
    AddFiles({"a.mp3", "b.mp3"});
    // A clear sends one event with an empty path and change -1, not one event per entry.
    Click(Button(ID_BUTTON_CLEAR));
    ASSERT_TRUE(WaitFor([&] { return m_changes.size() == 1; }));
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_EQ(m_changes[0].path, "");
    EXPECT_EQ(m_changes[0].change, -1);

    // Clearing a list that is already empty still sends that event.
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
    // Two real directories are created, one of them named like an MP3, so that a drop must be
    // checked against the disk and not just by the name's extension.
    std::filesystem::create_directory(dir.Path() / "folder");
    std::filesystem::create_directory(dir.Path() / "disc.mp3");  // a folder that looks like a file
    // 10.mp3 and 9.mp3 are never created, yet they are accepted. Only the two directories and the
    // .txt file are left out.
    const wxString base = wxString::FromUTF8(dir.Path().string()) + "/";

    AddFiles({"first.mp3", "last.mp3"});
    // With row 0 selected, the dropped files go between first.mp3 and last.mp3.
    List()->SetSelection(0);
    // The event owns its array, as it does when the toolkit sends it.
    auto* dropped = new wxString[5]{base + "10.mp3", base + "9.mp3", base + "notes.txt", base + "folder",
                                    base + "disc.mp3"};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 5, dropped);
    // The event goes straight to the panel's handler and is processed before ProcessEvent returns,
    // so the results can be checked without waiting.
    m_panel->GetEventHandler()->ProcessEvent(drop);

    // 9 sorts before 10 by number, not by character. Inserted after row 0, they take rows 1 and 2,
    // and the last one inserted, row 2, stays selected.
    EXPECT_EQ(Entries(), (std::vector<wxString>{"first.mp3", base + "9.mp3", base + "10.mp3", "last.mp3"}));
    EXPECT_EQ(List()->GetSelection(), 2);
    ASSERT_EQ(m_changes.size(), 3u) << "one event per accepted file, then one naming both";
    EXPECT_EQ(m_changes[0].path, base + "9.mp3");
    EXPECT_EQ(m_changes[1].path, base + "10.mp3");
    // The third event has change 3: it is the batch event that follows the two single ones.
    EXPECT_EQ(m_changes[2].change, 3);
}

// A file named in Latin-1 (the lone byte 0xE9) in a UTF-8 system: the drop
// target hands it over in wx's file-name form; the list keeps its bytes, so
// the scan opens it, and shows the name readably.
TEST_F(ListBoxPanelTest, DroppedFileWithNameThatIsNoUtf8IsOpenedAndShownReadably)
{
    namespace fs = std::filesystem;
    const CTempDir dir;
    // The path is kept as a std::string of raw bytes, so the file on disk really carries that byte
    // in its name.
    const std::string native = dir.Path().string() + "/caf\xE9.mp3";
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "tone-cbr.mp3", fs::path(native));

    // wxConvFileName turns the bytes into a wxString the way wx converts file names. An empty
    // result would mean the conversion failed, and the test stops there.
    auto* dropped = new wxString[1]{wxString(native.c_str(), *wxConvFileName)};
    ASSERT_FALSE(dropped[0].empty());
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, dropped);
    m_panel->GetEventHandler()->ProcessEvent(drop);

    ASSERT_EQ(Entries().size(), 1u);
    // Converting the stored entry back to a native path must give exactly the original bytes.
    EXPECT_EQ(PathFromWide(Entries()[0].ToStdWstring()).native(), native) << "the bytes reach open()";
    ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == 1; }));
    // A duration of 0:00:30 shows the scan opened the file and read its frames.
    EXPECT_EQ(Cell(0, 1), "0:00:30");
    EXPECT_EQ(Cell(0, 0), wxString::FromUTF8("café.mp3"));
}

TEST_F(ListBoxPanelTest, PictureButtonsCarryTheirNamesForScreenReaders)
{
    struct TCase {
        int id;
        const char* english;
        const char* german;
    };
    // Each picture button's accessible name and tooltip come from the string catalog. A second
    // panel built from the German catalog checks that the names are translated.
    const std::vector<TCase> cases = {
        {ID_BUTTON_UP, "Move up", "Nach oben"},
        {ID_BUTTON_DOWN, "Move down", "Nach unten"},
        {ID_BUTTON_DELETE, "Remove", "Entfernen"},
        {ID_BUTTON_CLEAR, "Clear all", "Alle entfernen"},
    };
    // The German panel lives in a frame of its own, next to the fixture's panel.
    auto* germanFrame = new wxFrame(nullptr, wxID_ANY, "de");
    auto* german = new CListBoxPanel(germanFrame, Catalog("de"));
    germanFrame->Fit();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(GetAccessibleName(Button(c.id)), c.english);
        EXPECT_EQ(GetAccessibleName(german->FindWindow(c.id)), wxString::FromUTF8(c.german));
        // Tooltips are checked only in English.
        EXPECT_EQ(Button(c.id)->GetToolTipText(), c.english);
    }
    EXPECT_EQ(GetAccessibleName(List()), "Audiobook MP3 Files");
    EXPECT_EQ(GetAccessibleName(german->GetListBox()), wxString::FromUTF8("Hörbuch-MP3-Dateien"));
}


TEST_F(ListBoxPanelTest, RowsShowLengthAndFormatAndMarkUnreadableFiles)
{
    namespace fs = std::filesystem;
    const fs::path data = KORVANE_TEST_DATA_DIR;
    CTempDir dir;
    // 5000 bytes of 'x' contain no MPEG frame, so the scan reports no audio.
    WriteTextFile(dir.Path() / "junk.mp3", std::string(5000, 'x'));
    const std::string mono = ReadTextFile(data / "tone-22k.mp3");
    // These two files put a tag with only an album, or only a title, in front of the mono fixture.
    // The title column then shows that one value with no separator.
    WriteTextFile(dir.Path() / "album.mp3", Id3v2TextTag("TALB", "H\xF6rb\xFC" "cher") + mono);
    WriteTextFile(dir.Path() / "title.mp3", Id3v2TextTag("TIT2", "Teil 2") + mono);
    struct TCase {
        const char* name;
        fs::path path;
        const char* duration;
        const char* format;
        const char* title;
    };
    const std::vector<TCase> cases = {
        {"constant bitrate, title and album in the tag", data / "tone-cbr.mp3", "0:00:30",
         "128 kbit/s, 44100 Hz, stereo", "Tone bursts / Fixtures"},
        {"variable bitrate: the mean; no tag", data / "tone-vbr.mp3", "0:00:30", "VBR ~34 kbit/s, 44100 Hz, stereo",
         ""},
        {"MPEG-2, one channel", data / "tone-22k.mp3", "0:00:06", "32 kbit/s, 22050 Hz, mono", ""},
        {"no MPEG audio", dir.Path() / "junk.mp3", "unreadable", "", ""},
        {"gone", dir.Path() / "gone.mp3", "unreadable", "", ""},
        {"only an album", dir.Path() / "album.mp3", "0:00:06", "32 kbit/s, 22050 Hz, mono", "Hörbücher"},
        {"only a title", dir.Path() / "title.mp3", "0:00:06", "32 kbit/s, 22050 Hz, mono", "Teil 2"},
    };
    for (const TCase& c : cases) {
        // Each new entry is selected and the next goes after it, so row i is case i.
        m_panel->AddFile(wxString::FromUTF8(c.path.string()));
    }
    // Scans end in any order, so waiting for one scan result per file makes every row final.
    ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == cases.size(); }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const int row = static_cast<int>(i);
        EXPECT_EQ(Cell(row, 0), wxString::FromUTF8(c.path.filename().string()));
        EXPECT_EQ(Cell(row, 1), c.duration);
        EXPECT_EQ(Cell(row, 2), c.format);
        EXPECT_EQ(Cell(row, 3), wxString::FromUTF8(c.title));
        // Even the unreadable rows have source info, which carries the result and the reason.
        ASSERT_NE(m_panel->GetSourceInfo(row), nullptr);
    }
    // The seven columns are name, duration, format, title/album, author, chapters and loudness;
    // the last three are checked in the tests below.
    ASSERT_EQ(List()->GetColumnCount(), 7);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(List()->GetColumn(3, heading));
    EXPECT_EQ(heading.GetText(), "Title / Album");
    // Row 4 is the missing file: it cannot be opened, and the system's message is the reason. Row
    // 3, the junk file, opens but holds no audio.
    EXPECT_EQ(m_panel->GetSourceInfo(4)->result, ESourceCannotOpen);
    EXPECT_EQ(m_panel->GetSourceInfo(4)->reason, L"No such file or directory");
    EXPECT_EQ(m_panel->GetSourceInfo(3)->result, ESourceNoAudio);

    // The full path is the tooltip of the row under the pointer.
    wxWindow* rows = List()->GetRowsWindow();
    wxRect rect;
    ASSERT_TRUE(List()->GetItemRect(1, rect));
    wxUIActionSimulator simulator;
    // The pointer is moved 20 pixels into row 1, halfway down, converted to screen coordinates.
    simulator.MouseMove(List()->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    // The tooltip belongs to the list's rows window and changes only once the mouse move has
    // arrived, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return rows->GetToolTipText() == wxString::FromUTF8(cases[1].path.string()); }))
        << rows->GetToolTipText();
}

// A tagged book: its author and chapter count in their columns, and all
// the scan found in the window a double click opens.
TEST_F(ListBoxPanelTest, TagsGiveAuthorAndChaptersAndAreShownOnDoubleClick)
{
    namespace fs = std::filesystem;
    const fs::path data = KORVANE_TEST_DATA_DIR;
    CTempDir dir;
    // The tag carries a title, album, author and genre, a 400×200 cover, a table of contents and
    // two chapters starting at 0 and 3000.
    const std::string tag = Id3v2Tag(
        TextFrame("TIT2", "Teil 1") + TextFrame("TALB", "Das Buch") + TextFrame("TPE1", "Die Autorin") +
        TextFrame("TCON", "H\xF6rbuch") + CoverFrame(400, 200) +
        Id3Frame("CTOC", std::string("toc\0\x03\x02", 6) + std::string("c1\0c2\0", 6)) + Chap("c1", 0, "Eins") +
        Chap("c2", 3000, "Zwei"));
    // The tag is put in front of the 6-second mono fixture.
    WriteTextFile(dir.Path() / "book.mp3", tag + ReadTextFile(data / "tone-22k.mp3"));
    m_panel->AddFile(wxString::FromUTF8((dir.Path() / "book.mp3").string()));
    m_panel->AddFile(wxString::FromUTF8((data / "tone-vbr.mp3").string()));
    // Row 0 is the tagged book, and row 1 the untagged VBR fixture.
    ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == 2; }));

    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(List()->GetColumn(4, heading));
    EXPECT_EQ(heading.GetText(), "Author");
    ASSERT_TRUE(List()->GetColumn(5, heading));
    EXPECT_EQ(heading.GetText(), "Chapters");
    EXPECT_EQ(Cell(0, 3), "Teil 1 / Das Buch");
    EXPECT_EQ(Cell(0, 4), "Die Autorin");
    // Two chapters give a count of 2, while a file without chapters leaves the cell empty rather
    // than showing 0.
    EXPECT_EQ(Cell(0, 5), "2");
    EXPECT_EQ(Cell(1, 4), "");
    EXPECT_EQ(Cell(1, 5), "") << "no chapters: no count";

    const TSourceDetails* details = m_panel->GetSourceDetails(0);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->coverSize, wxSize(400, 200));
    // The thumbnail keeps the cover's 2:1 shape: kCoverThumbnailEdge wide and half that high.
    EXPECT_EQ(details->coverThumbnail.GetSize(), wxSize(kCoverThumbnailEdge, kCoverThumbnailEdge / 2));

    wxRect rect;
    ASSERT_TRUE(List()->GetItemRect(0, rect));
    wxUIActionSimulator simulator;
    simulator.MouseMove(List()->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    // Double-clicking row 0 opens the details dialog, which the panel exposes while it is open.
    simulator.MouseDblClick();
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetSourceDetailsDialog() != nullptr; }));
    CSourceDetailsDialog* dialog = m_panel->GetSourceDetailsDialog();
    EXPECT_EQ(dialog->GetTitle(), "Show Tags and Chapters");
    EXPECT_EQ(dialog->GetValue(122), "Teil 1");
    EXPECT_EQ(dialog->GetValue(123), "Das Buch");
    EXPECT_EQ(dialog->GetValue(127), "Die Autorin");
    EXPECT_EQ(dialog->GetValue(124), wxString::FromUTF8("Hörbuch"));
    EXPECT_EQ(dialog->GetValue(283), "0:00:06");
    ASSERT_NE(dialog->GetCover(), nullptr);
    // In the dialog the cover is shown at 160×80, still 2:1.
    EXPECT_EQ(dialog->GetCover()->GetBitmap().GetLogicalSize(), wxSize(160, 80));
    ASSERT_NE(dialog->GetChapterList(), nullptr);
    ASSERT_EQ(dialog->GetChapterList()->GetItemCount(), 2);
    // The second chapter's start of 3000 is shown as 0:00:03.
    EXPECT_EQ(dialog->GetChapterList()->GetItemText(1, 0), "0:00:03");
    EXPECT_EQ(dialog->GetChapterList()->GetItemText(1, 1), "Zwei");

    // One window at a time; a file without tags shows its empty fields.
    m_panel->ShowSourceDetails(1);
    ASSERT_NE(m_panel->GetSourceDetailsDialog(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return m_panel->GetSourceDetailsDialog() != dialog; }));
    dialog = m_panel->GetSourceDetailsDialog();
    // A field with no value shows a dash, and neither a cover nor a chapter list is created.
    EXPECT_EQ(dialog->GetValue(127), wxString::FromUTF8("–"));
    EXPECT_EQ(dialog->GetCover(), nullptr);
    EXPECT_EQ(dialog->GetChapterList(), nullptr);
    dialog->Close();
    // After Close, the panel no longer holds a dialog.
    EXPECT_TRUE(WaitFor([&] { return m_panel->GetSourceDetailsDialog() == nullptr; }));
}

// The text columns take the width a wide window gives; the numbers keep
// theirs, and a narrow list scrolls its columns at their natural widths.
TEST_F(ListBoxPanelTest, TextColumnsStretchWithTheList)
{
    // This reads every column's current width, in column order.
    auto widths = [&] {
        std::vector<int> out;
        for (int column = 0; column < List()->GetColumnCount(); ++column) {
            out.push_back(List()->GetColumnWidth(column));
        }
        return out;
    };
    const std::vector<int> natural = widths();
    int naturalSum = 0;
    for (int width : natural) {
        naturalSum += width;
    }
    // Within the 1280 pixels of the test screen.
    m_frame->SetClientSize(naturalSum + 250, 400);
    m_frame->Layout();
    // The list is resized after the frame, so the wait allows up to 5 seconds for it to become
    // more than 200 pixels wider than all the natural widths together.
    ASSERT_TRUE(WaitFor([&] { return List()->GetClientSize().GetWidth() > naturalSum + 200; }, 5000))
        << List()->GetClientSize().GetWidth() << " " << naturalSum;
    std::vector<int> wide = widths();
    int wideSum = 0;
    for (int width : wide) {
        wideSum += width;
    }
    // The stretched columns share out the extra width exactly, leaving nothing past the last
    // column.
    EXPECT_EQ(wideSum, List()->GetClientSize().GetWidth()) << "the columns end at the right edge";
    for (int column : {0, 3, 4}) {
        // Name, title/album and author each gain more than 40 of the roughly 250 extra pixels.
        EXPECT_GT(wide[column], natural[column] + 40) << "text column " << column;
    }
    for (int column : {1, 2, 5}) {
        // Duration, format and chapter count keep their natural widths.
        EXPECT_EQ(wide[column], natural[column]) << "column " << column;
    }

    // As the main frame lets it: narrower than its columns.
    List()->SetMinSize(wxSize(200, -1));
    m_frame->SetMinClientSize(wxSize(200, 200));
    m_frame->SetClientSize(naturalSum / 2, 400);
    m_frame->Layout();
    ASSERT_TRUE(WaitFor([&] { return List()->GetClientSize().GetWidth() < naturalSum; }));
    // When the list is that narrow, every column goes back to its natural width and the list
    // scrolls instead.
    EXPECT_EQ(widths(), natural);
}

TEST_F(ListBoxPanelTest, SeveralFilesAddedTogetherAreNamedInOneEvent)
{
    // The drop hint shows while the list is empty and hides once it has entries.
    EXPECT_TRUE(m_panel->IsDropHintShown());
    // The text file is left out, and each MP3 gets its own +1 event. A fourth event then names all
    // three in natural order, joined by newlines, with their count.
    m_panel->AddFiles({L"/b/2.mp3", L"/b/10.mp3", L"/b/1.mp3", L"/b/notes.txt"});
    EXPECT_FALSE(m_panel->IsDropHintShown());
    ASSERT_EQ(m_changes.size(), 4u);
    EXPECT_EQ(m_changes[3].change, 3);
    EXPECT_EQ(m_changes[3].path, "/b/1.mp3\n/b/2.mp3\n/b/10.mp3");
    EXPECT_EQ(m_changes[3].refused, 3) << "the count of files added";

    m_changes.clear();
    // A batch of one sends only the single event, with no batch event after it.
    m_panel->AddFiles({L"/b/11.mp3"});
    ASSERT_EQ(m_changes.size(), 1u) << "one file: its own event says it";
    m_panel->ClearFiles();
    // Clearing the list brings the hint back.
    EXPECT_TRUE(m_panel->IsDropHintShown());
}

TEST_F(ListBoxPanelTest, LongFileIsScannedWithoutHoldingUpTheWindow)
{
    CTempDir dir;
    WriteLongFile(dir.Path() / "long.mp3");
    const auto before = std::chrono::steady_clock::now();
    // AddFile must return at once, while the scan carries on beside the window.
    m_panel->AddFile(wxString::FromUTF8((dir.Path() / "long.mp3").string()));
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::milliseconds(500)) << "the scan runs beside the window";
    // Until the scan ends, the duration cell shows a placeholder and there is no source info.
    EXPECT_EQ(Cell(0, 1), wxString::FromUTF8("scanning …"));
    EXPECT_EQ(m_panel->GetSourceInfo(0), nullptr);
    // The scan gets up to two minutes, and must count 40 × 1150 frames.
    ASSERT_TRUE(WaitFor([&] { return !m_scanned.empty(); }, 120000));
    EXPECT_EQ(Cell(0, 1), "0:20:02");
    EXPECT_EQ(m_panel->GetSourceInfo(0)->frames, 40u * 1150u);
}

TEST_F(ListBoxPanelTest, PanelGoesWhileAScanRuns)
{
    CTempDir dir;
    WriteLongFile(dir.Path() / "long.mp3");
    m_panel->AddFile(wxString::FromUTF8((dir.Path() / "long.mp3").string()));
    // other.mp3 is never written, and it is queued behind the long scan.
    m_panel->AddFile(wxString::FromUTF8((dir.Path() / "other.mp3").string()));
    // Stops the scan and its thread; no result reaches a page that is gone.
    m_panel->Destroy();
    // PumpEvents delivers whatever is still pending, and none of it may be a scan result.
    PumpEvents();
    EXPECT_TRUE(m_scanned.empty());
}

// Each scanned file's loudness in its column, measured as the even loudness
// of a split measures it (the same number), in the language's decimal
// notation; a silent file and one that cannot be read say so.
TEST_F(ListBoxPanelTest, LoudnessColumnShowsWhatTheSplitMeasures)
{
    namespace fs = std::filesystem;
    CTempDir dir;
    const fs::path loud = fs::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3";
    WriteWithGain("speech1.mp3", -4, dir.Path() / "quiet.mp3");  // 6.02 dB lower
    WriteWithGain("speech1.mp3", -255, dir.Path() / "silent.mp3");
    WriteTextFile(dir.Path() / "junk.mp3", std::string(5000, 'x'));
    // The four rows are the original, a copy 4 gain steps quieter, a silent copy and junk.
    const std::vector<fs::path> paths = {loud, dir.Path() / "quiet.mp3", dir.Path() / "silent.mp3",
                                         dir.Path() / "junk.mp3"};
    for (const fs::path& path : paths) {
        m_panel->AddFile(wxString::FromUTF8(path.string()));
    }
    // Scans report first and loudness follows later, so a second wait of up to 30 seconds covers
    // rows 0 to 2.
    ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == paths.size(); }));
    ASSERT_TRUE(WaitFor([&] {
        return m_panel->GetLoudness(0) && m_panel->GetLoudness(1) && m_panel->GetLoudness(2);
    }, 30000));
    const double loudLufs = m_panel->GetLoudness(0)->integratedLufs;
    const double quietLufs = m_panel->GetLoudness(1)->integratedLufs;
    // The column must show the very number a split measures, so the value is compared exactly,
    // using the same sampling settings.
    EXPECT_EQ(loudLufs,
              MeasureFileLoudness(FromUtf8(loud.string()), nullptr, false, &kLongFileSampling).integratedLufs);
    EXPECT_GT(loudLufs, -40.0);
    // Four gain steps lower means about 4 × kExactStepDb less loudness, within 0.1.
    EXPECT_NEAR(loudLufs - quietLufs, 4 * kExactStepDb, 0.1);
    EXPECT_EQ(Cell(0, 6), wxString::Format("%.1f LUFS", loudLufs));
    EXPECT_EQ(Cell(1, 6), wxString::Format("%.1f LUFS", quietLufs));
    // Silence measures as kNoLoudness and is shown as a word, not a number.
    EXPECT_EQ(Cell(2, 6), "silent");
    EXPECT_EQ(m_panel->GetLoudness(2)->integratedLufs, kNoLoudness);
    EXPECT_EQ(Cell(3, 6), "") << "an unreadable file is not measured";
    EXPECT_EQ(m_panel->GetLoudness(3), nullptr);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(List()->GetColumn(6, heading));
    EXPECT_EQ(heading.GetText(), "Loudness");

    // Moved rows keep their values.
    m_panel->GetListBox()->SetSelection(1);
    // A button event sent directly moves row 1 up, and its loudness moves with it.
    wxCommandEvent up(wxEVT_BUTTON, ID_BUTTON_UP);
    m_panel->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(Cell(0, 6), wxString::Format("%.1f LUFS", quietLufs));

    // A German panel formats the same value with a decimal comma.
    auto* germanFrame = new wxFrame(nullptr, wxID_ANY, "de");
    auto* german = new CListBoxPanel(germanFrame, Catalog("de"));
    german->AddFile(wxString::FromUTF8(paths[1].string()));
    EXPECT_TRUE(WaitFor([&] { return german->GetLoudness(0) != nullptr; }, 30000));
    wxString comma = wxString::Format("%.1f LUFS", quietLufs);
    comma.Replace(".", ",");
    EXPECT_EQ(german->GetListBox()->GetItemText(0, 6), comma);
    // Destroying the frame also takes the German panel and its measurement with it.
    germanFrame->Destroy();
}

// A file taken out of the list while it is measured: its measure stops and
// its value reaches no row (the row it had now shows another file), also
// when the page goes meanwhile.
TEST_F(ListBoxPanelTest, FilesTakenOutWhileMeasuredLeaveNoValueBehind)
{
    CTempDir dir;
    WriteLongFile(dir.Path() / "long.mp3");
    WriteWithGain("speech1.mp3", -4, dir.Path() / "quiet.mp3");
    const wxString longFile = wxString::FromUTF8((dir.Path() / "long.mp3").string());
    const wxString quiet = wxString::FromUTF8((dir.Path() / "quiet.mp3").string());
    // The reference value is measured directly, so the row's value can be compared exactly.
    const double quietLufs =
        MeasureFileLoudness(quiet.ToStdWstring(), nullptr, false, &kLongFileSampling).integratedLufs;
    // The long file leaves the list either by a clear or by removing the selected row.
    const struct {
        const char* name;
        bool clear;
    } cases[] = {{"cleared", true}, {"removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_panel->ClearFiles();
        m_scanned.clear();
        m_panel->AddFile(longFile);
        // The scan ends long before the measure, so at this point the long file is still being
        // measured and its cell shows an ellipsis.
        ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == 1; }, 120000));
        EXPECT_EQ(Cell(0, 6), wxString::FromUTF8("…"));
        if (c.clear) {
            m_panel->ClearFiles();
        } else {
            m_panel->GetListBox()->SetSelection(0);
            m_panel->RemoveSelectedFile();
        }
        // The quiet file now takes row 0, where the long file was.
        m_panel->AddFile(quiet);
        ASSERT_TRUE(WaitFor([&] { return m_panel->GetLoudness(0) != nullptr; }, 30000));
        // Pending events are delivered, giving any late value for the long file the chance to land
        // on row 0.
        PumpEvents();
        ASSERT_EQ(m_panel->GetFileCount(), 1);
        // Row 0 must hold the quiet file's own value, not one left over from the long file.
        EXPECT_EQ(m_panel->GetLoudness(0)->integratedLufs, quietLufs);
        EXPECT_EQ(Cell(0, 6), wxString::Format("%.1f LUFS", quietLufs));
    }

    m_panel->AddFile(longFile);
    // m_scanned still holds the last pass's two results, so the third one is this file's.
    ASSERT_TRUE(WaitFor([&] { return m_scanned.size() == 3; }, 120000));
    const auto before = std::chrono::steady_clock::now();
    // Destroying the panel mid-measure must stop the measure within 2 seconds.
    m_panel->Destroy();
    PumpEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "the measure stops at once";
}

} // namespace
