// The preview window opened from the main window, end to end under the test
// display: the plan it shows is checked against the fixtures' known pauses
// and against a real split with the same settings; Refresh follows a changed
// track length; the arrow keys move between cuts and Space plays the
// stretch around the selected cut through out123's raw file output.
//
// With KORVANE_SCREENSHOT_DIR set, the window is saved as preview-*.png there
// (also for the files named in KORVANE_PREVIEW_BOOK, separated by ':').

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/textdlg.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "MainFrameTest.h"
#include "TestSupport.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/SourceScan.h"
#include "engine/SplitPreview.h"
#include "engine/SplitRun.h"
#include "metadata/SourceTags.h"
#include "localization/LocalStrings.h"
#include "playback/ClipPlayer.h"
#include "ui/KeyEventProcessor.h"
#include "ui/LevelPlot.h"
#include "ui/ListBoxPanel.h"
#include "ui/MainFrame.h"
#include "ui/OptionsPanel.h"
#include "ui/PageIds.h"
#include "ui/PreviewFrame.h"
#include "ui/Settings.h"
#include "ui/SplitPanel.h"
#include "ui/SplitRunner.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kBook = {"speech1.mp3", "speech2.mp3", "speech3.mp3"};
// Each fixture file: 2298 frames of 1152 samples at 44.1 kHz, 261,224 (100 ns) each.
constexpr std::uint64_t kFileLength = 2298ull * 261'224;
// Toolbar slider positions: 30 s and 60 s tracks.
constexpr int kThirtySeconds = 5;
constexpr int kSixtySeconds = 7;

struct TPause {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// The pauses the fixtures were made with (tests/data/speech-pauses.txt), on
// the book's time line.
std::vector<TPause> KnownPauses()
{
    std::ifstream in(fs::path(KORVANE_TEST_DATA_DIR) / "speech-pauses.txt");
    std::vector<TPause> pauses;
    std::string name;
    double from = 0, to = 0;
    while (in >> name >> from >> to) {
        const auto file = static_cast<std::uint64_t>(std::find(kBook.begin(), kBook.end(), name) - kBook.begin());
        pauses.push_back({file * kFileLength + static_cast<std::uint64_t>(from * 1e7),
                          file * kFileLength + static_cast<std::uint64_t>(to * 1e7)});
    }
    return pauses;
}

void Screenshot(wxWindow* window, const std::string& name)
{
    const char* directory = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (directory == nullptr) {
        return;
    }
    // The pointer off the window: resting on a plot, it would show the
    // plot's tooltip in the picture.
    const wxRect display = wxGetClientDisplayRect();
    wxUIActionSimulator().MouseMove(display.GetRight(), display.GetBottom());
    window->Raise();
    for (int i = 0; i < 20; ++i) {
        PumpEvents();
        wxMilliSleep(25);
    }
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    const wxSize size = window->GetSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, 0, 0, size.x, size.y);
    ASSERT_NE(pixbuf, nullptr);
    const std::string path = (fs::path(directory) / (name + ".png")).string();
    EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
    g_object_unref(pixbuf);
}

// Answers the dialogs of an edit and a split: a track's title with a text,
// the destination with a directory, every message box with No (the
// success message's "open the folder"), and notes the messages.
class CAnswerDialogs : public wxModalDialogHook {
public:
    CAnswerDialogs(wxString title, fs::path destination) : m_title(std::move(title)), m_destination(std::move(destination))
    {
        Register();
    }
    ~CAnswerDialogs() override { Unregister(); }
    const std::vector<wxString>& Messages() const { return m_messages; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog); text != nullptr) {
            text->SetValue(m_title);
            return wxID_OK;
        }
        if (auto* directory = dynamic_cast<wxDirDialog*>(dialog); directory != nullptr) {
            directory->wxDirDialogBase::SetPath(wxString::FromUTF8(m_destination.string()));
            return wxID_OK;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog); message != nullptr) {
            m_messages.push_back(message->GetMessage());
        }
        return wxID_NO;
    }
    void Exit(wxDialog* /*dialog*/) override {}

private:
    wxString m_title;
    fs::path m_destination;
    std::vector<wxString> m_messages;
};

// A mouse event at a time of a plot, as the user's pointer gives it.
void Mouse(CLevelPlot* plot, wxEventType type, std::uint64_t time, bool shift = false)
{
    wxMouseEvent event(type);
    event.m_x = plot->XOfTime(time);
    event.m_y = plot->GetClientSize().y / 2;
    event.m_shiftDown = shift;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    event.SetEventObject(plot);
    plot->GetEventHandler()->ProcessEvent(event);
}

class PreviewGuiTest : public CMainFrameTest {
protected:
    void SetUp() override
    {
        CMainFrameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_frame->SetPreviewOutput(TAudioOutput{"raw", (m_dir.Path() / "sound.raw").string()});
    }

    // What the toolbar's Preview tool sends; waits for the plan.
    CPreviewFrame* OpenPreview(int timeoutMs = 120000)
    {
        EXPECT_TRUE(m_frame->GetToolBar()->GetToolEnabled(CMainFrame::ID_PREVIEW));
        wxCommandEvent event(wxEVT_TOOL, CMainFrame::ID_PREVIEW);
        event.SetEventObject(m_frame->GetToolBar());
        m_frame->GetEventHandler()->ProcessEvent(event);
        CPreviewFrame* preview = m_frame->GetPreview();
        EXPECT_NE(preview, nullptr);
        if (preview != nullptr) {
            EXPECT_TRUE(WaitFor([preview] { return !preview->IsPlanning() && !preview->IsReadingLevels(); }, timeoutMs));
        }
        return preview;
    }

    // A key as the preview window's keyboard hook gets it.
    static void Press(CPreviewFrame* preview, int key, bool control = false)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = control;
        event.SetEventObject(preview);
        preview->GetEventHandler()->ProcessEvent(event);
    }

    // A click on a check box of a page, through the page's own handlers.
    static void Click(wxWindow* page, int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(page->FindWindow(id));
        ASSERT_NE(box, nullptr);
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    }

    static void PressButton(CPreviewFrame* preview, int id)
    {
        wxWindow* button = preview->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
};

// While the plan is made a progress bar with Cancel shows; Cancel stops it
// cleanly (no plan, a line that says so, Refresh offered), and Refresh
// plans anew, the bar going once the plot's levels are all read.
TEST_F(PreviewGuiTest, CancelStopsTheAnalysisAndRefreshStartsItAgain)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    wxCommandEvent open(wxEVT_TOOL, CMainFrame::ID_PREVIEW);
    m_frame->GetEventHandler()->ProcessEvent(open);
    CPreviewFrame* preview = m_frame->GetPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->IsPlanning());
    wxWindow* progress = preview->FindWindow("progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->IsShown());
    EXPECT_FALSE(preview->FindWindow(CPreviewFrame::ID_PREVIEW_REFRESH)->IsEnabled());

    PressButton(preview, CPreviewFrame::ID_PREVIEW_CANCEL);
    EXPECT_FALSE(preview->IsPlanning());
    for (int i = 0; i < 10; ++i) {
        PumpEvents();
        wxMilliSleep(20);
    }
    EXPECT_EQ(preview->GetPreview(), nullptr) << "a cancelled plan shows nothing, not even late";
    EXPECT_FALSE(progress->IsShown());
    EXPECT_EQ(preview->GetSummary()->GetLabel(), m_strings->Get(532));
    EXPECT_TRUE(preview->FindWindow(CPreviewFrame::ID_PREVIEW_REFRESH)->IsEnabled());
    EXPECT_EQ(preview->GetTrackList()->GetItemCount(), 0);

    PressButton(preview, CPreviewFrame::ID_PREVIEW_REFRESH);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning() && !preview->IsReadingLevels(); }, 120000));
    ASSERT_NE(preview->GetPreview(), nullptr);
    EXPECT_GE(preview->GetPreview()->GetCutCount(), 3);
    EXPECT_EQ(preview->GetPreview()->GetUnmeasuredCount(), 0u) << "the plot's levels are all read";
    EXPECT_FALSE(progress->IsShown());
}

// A book without chapter marks under the Chapters preset: while the plan
// finds a file's chapters in its speech the progress line says so and
// names the file, and it goes back to the analysis when that search ends.
TEST_F(PreviewGuiTest, ProgressTellsTheSearchForChaptersAndItsEnd)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    ASSERT_TRUE(WaitFor([this] { return m_frame->GetFileList()->GetSourceDetails(2) != nullptr; }, 30000));
    auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
    ASSERT_NE(presets, nullptr);
    ASSERT_TRUE(WaitFor([&] { return presets->IsItemEnabled(CSplitPanel::EPresetChapters); }, 30000));
    presets->SetSelection(CSplitPanel::EPresetChapters);
    wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
    choice.SetInt(CSplitPanel::EPresetChapters);
    choice.SetEventObject(presets);
    presets->GetEventHandler()->ProcessEvent(choice);
    ASSERT_TRUE(m_frame->GetSplitPanel()->IsFindChapters());

    wxCommandEvent open(wxEVT_TOOL, CMainFrame::ID_PREVIEW);
    m_frame->GetEventHandler()->ProcessEvent(open);
    CPreviewFrame* preview = m_frame->GetPreview();
    ASSERT_NE(preview, nullptr);
    // Each text the line shows: "A" the analysis, the file's name while its
    // chapters are found, nothing for the others (the plot's levels).
    std::vector<std::string> shown;
    preview->SetProgressObserver([&](const wxString& text) {
        std::string kind;
        for (int percent = 0; percent <= 100 && kind.empty(); ++percent) {
            if (text == loc::FormatText(m_strings->Get(531), percent)) {
                kind = "A";
            }
            for (const std::string& name : kBook) {
                if (text == loc::FormatText(m_strings->Get(573), FromUtf8(name), percent)) {
                    kind = name;
                }
            }
        }
        if (!kind.empty() && (shown.empty() || shown.back() != kind)) {
            shown.push_back(kind);
        }
    });
    preview->Replan();
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
    ASSERT_EQ(preview->GetPlanStatus(), ETaskOk);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", kBook[0], "A", kBook[1], "A", kBook[2], "A"}));
}

// At the window's least size the track list keeps rows in sight, inside
// the window.
TEST_F(PreviewGuiTest, TrackListStaysVisibleAtTheMinimumSize)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->SetSize(preview->GetMinSize());
    for (int i = 0; i < 20; ++i) {
        PumpEvents();
        wxMilliSleep(20);
    }
    wxListCtrl* list = preview->GetTrackList();
    EXPECT_GE(list->GetSize().y, preview->FromDIP(90));
    EXPECT_LE(list->GetRect().GetBottom(), list->GetParent()->GetClientSize().y);
    EXPECT_TRUE(list->IsShownOnScreen());
}

// Save Plan writes the plan shown as a CUE sheet; opened again with other
// options in force it gives the same tracks, cut at its marks, and the main
// window's split takes them. A sheet that cannot be read, or that names
// files not listed, changes nothing and says why.
TEST_F(PreviewGuiTest, SavedPlanOpensAgainWithTheSameCuts)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const std::vector<TTrackReport> saved = preview->GetPreview()->GetTracks();
    ASSERT_GE(saved.size(), 5u);
    const fs::path sheet = m_dir.Path() / "plan.cue";
    ASSERT_TRUE(preview->SavePlan(sheet.wstring()));
    EXPECT_TRUE(fs::is_regular_file(sheet));
    EXPECT_EQ(preview->GetPlanNote()->GetLabel(), loc::FormatText(m_strings->Get(542), sheet.wstring()));

    SetTrackLength(kSixtySeconds);
    ASSERT_TRUE(preview->OpenPlan(sheet.wstring()));
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning() && !preview->IsReadingLevels(); }, 120000));
    const auto plan = preview->GetPreview();
    ASSERT_EQ(plan->GetTracks().size(), saved.size()) << "the sheet's cuts, not those of 60 s tracks";
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(plan->GetTracks()[i].start, saved[i].start);
        EXPECT_EQ(plan->GetTracks()[i].frames, saved[i].frames);
        if (i + 1 < saved.size()) {
            EXPECT_EQ(plan->GetTracks()[i].cutKind, ECutCueMark);
        }
    }
    EXPECT_FALSE(preview->IsOutOfDate());
    EXPECT_EQ(preview->GetPlanNote()->GetLabel(), loc::FormatText(m_strings->Get(543), sheet.wstring()));

    // What the main window's split gets from the preview.
    EXPECT_TRUE(preview->HasOwnPlan());
    TSplitRunSettings settings = m_frame->GetPreviewSettings();
    preview->ApplyEdits(settings);
    settings.dryRun = true;
    settings.destinationDir = m_dir.Path().wstring();
    const TSplitRunResult split = PlanSplitRun(settings);
    ASSERT_EQ(split.status, ETaskOk);
    ASSERT_EQ(split.tracks.size(), saved.size()) << "the main window's split cuts at the sheet's marks";
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(split.tracks[i].start, saved[i].start) << "track " << i + 1;
    }

    const fs::path strange = m_dir.Path() / "strange.cue";
    std::ofstream(strange) << "FILE \"a.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                              "FILE \"b.mp3\" MP3\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
    struct TBadSheet {
        const char* name;
        fs::path path;
    };
    const std::vector<TBadSheet> bad = {
        {"missing", m_dir.Path() / "none.cue"},
        {"names files not listed", strange},
        {"a directory", m_dir.Path()},
    };
    for (const TBadSheet& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(preview->OpenPlan(b.path.wstring()));
        EXPECT_FALSE(preview->IsPlanning());
        EXPECT_EQ(preview->GetPreview(), plan) << "nothing changed";
        EXPECT_TRUE(preview->GetPlanNote()->GetLabel().Contains(wxString(b.path.wstring()))) << "it names the sheet";
    }
}

// A change of the options that moves the cuts marks the plan out of date,
// one that does not (the playlist) leaves it be, and a change undone is no
// change; the bar's Refresh plans with the new options, and the keys work
// at once after it.
TEST_F(PreviewGuiTest, OutOfDateAfterAnOptionChangeUntilRefresh)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    wxWindow* bar = preview->FindWindow("out_of_date");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(preview->IsOutOfDate());
    EXPECT_FALSE(bar->IsShown());

    Click(m_frame->GetOptionsPanel(), ID_OPTIONS_CREATE_PLAYLIST);
    EXPECT_FALSE(preview->IsOutOfDate()) << "a playlist moves no cut";
    Click(m_frame->GetSplitPanel(), ID_SPLIT_INSERT_SILENCE);
    EXPECT_TRUE(preview->IsOutOfDate());
    EXPECT_TRUE(bar->IsShown());
    Click(m_frame->GetSplitPanel(), ID_SPLIT_INSERT_SILENCE);
    EXPECT_FALSE(preview->IsOutOfDate()) << "the change was undone";

    SetTrackLength(kSixtySeconds);
    PumpEvents();
    ASSERT_TRUE(preview->IsOutOfDate()) << "the toolbar's slider";
    const std::size_t before = preview->GetPreview()->GetTracks().size();
    PressButton(preview, CPreviewFrame::ID_PREVIEW_STALE_REFRESH);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
    EXPECT_FALSE(preview->IsOutOfDate());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_LT(preview->GetPreview()->GetTracks().size(), before);
    EXPECT_EQ(preview->GetPreview()->GetTrackLengthSeconds(), 60u);
    PumpEvents();
    const wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr) << "the keys reach the window without a click";
    EXPECT_EQ(wxGetTopLevelParent(const_cast<wxWindow*>(focus)), preview);
}

// The plan shown is the split that is then written, track for track, and its
// pause cuts lie in the pauses the fixtures were made with; Refresh plans
// anew with the track length changed in the main window.
TEST_F(PreviewGuiTest, PlanIsWhatTheSplitWritesAndFollowsTheSettings)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetPlanStatus(), ETaskOk);
    auto plan = preview->GetPreview();
    ASSERT_NE(plan, nullptr);
    const std::vector<TTrackReport> planned = plan->GetTracks();
    ASSERT_GE(planned.size(), 5u) << "three minutes in tracks of about 30 s";
    EXPECT_EQ(plan->GetFrames().size(), 3u * 2298) << "every frame's level is there to draw";
    EXPECT_EQ(plan->GetDuration(), 3 * kFileLength);
    EXPECT_FALSE(fs::exists(m_dir.Path() / "out")) << "a preview writes nothing";

    const std::vector<TPause> pauses = KnownPauses();
    for (int cut = 0; cut < plan->GetCutCount(); ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const TTrackReport& ended = planned[static_cast<std::size_t>(cut)];
        ASSERT_EQ(ended.cutKind, ECutPause);
        const std::uint64_t at = plan->GetCutTime(cut);
        EXPECT_TRUE(std::any_of(pauses.begin(), pauses.end(),
                                [at](const TPause& p) { return at >= p.from && at <= p.to; }))
            << "cut at " << at / 1e7 << " s lies in no known pause";
        EXPECT_GE(ended.pauseMs, 1000u);
    }

    // The list shows the same tracks.
    wxListCtrl* list = preview->GetTrackList();
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(planned.size()));
    for (std::size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(list->GetItemText(static_cast<long>(i), 1).ToStdWstring(), FileNameOfPath(planned[i].path));
        EXPECT_EQ(list->GetItemText(static_cast<long>(i), 2).ToStdWstring(), FormatTrackTime(planned[i].start));
    }
    EXPECT_EQ(list->GetItemText(0, 1), "Track 001.mp3");

    // The real split with the settings the main window gives a run.
    TSplitRunSettings settings = m_frame->GetPreviewSettings();
    settings.destinationDir = (m_dir.Path() / "out").wstring();
    fs::create_directories(m_dir.Path() / "out");
    const TSplitRunResult written = PlanSplitRun(settings);
    ASSERT_EQ(written.status, ETaskOk);
    ASSERT_EQ(written.tracks.size(), planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        const TTrackReport& w = written.tracks[i];
        EXPECT_EQ(FileNameOfPath(w.path), FileNameOfPath(planned[i].path));
        EXPECT_TRUE(fs::is_regular_file(PathFromWide(w.path)));
        EXPECT_EQ(w.start, planned[i].start);
        EXPECT_EQ(w.length, planned[i].length);
        EXPECT_EQ(w.frames, planned[i].frames);
        EXPECT_EQ(w.cutKind, planned[i].cutKind);
        EXPECT_EQ(w.pauseMs, planned[i].pauseMs);
    }

    // Longer tracks, then Refresh: fewer cuts, each still in a pause.
    SetTrackLength(kSixtySeconds);
    wxCommandEvent refresh(wxEVT_BUTTON, CPreviewFrame::ID_PREVIEW_REFRESH);
    refresh.SetEventObject(preview->FindWindow(CPreviewFrame::ID_PREVIEW_REFRESH));
    preview->FindWindow(CPreviewFrame::ID_PREVIEW_REFRESH)->GetEventHandler()->ProcessEvent(refresh);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
    plan = preview->GetPreview();
    EXPECT_LT(plan->GetTracks().size(), planned.size());
    EXPECT_GE(plan->GetTracks().size(), 2u);
    EXPECT_EQ(preview->GetTrackList()->GetItemCount(), static_cast<int>(plan->GetTracks().size()));
    EXPECT_EQ(plan->GetTrackLengthSeconds(), 60u);
    Screenshot(preview, "preview-fixtures");
}

// Left and Right walk the cuts and stop at the ends; Space plays 3 s before
// and after the selected cut through the file output, and the zoom follows.
TEST_F(PreviewGuiTest, KeysWalkTheCutsAndSpacePlaysAroundTheCut)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const int cuts = preview->GetPreview()->GetCutCount();
    ASSERT_GE(cuts, 3);
    EXPECT_EQ(preview->GetSelectedCut(), 0) << "the first cut is selected with the plan";
    EXPECT_TRUE(preview->GetPlayButton()->IsEnabled());

    struct TStep {
        int key;
        int cut;
    };
    const std::vector<TStep> steps = {
        {WXK_LEFT, 0}, {WXK_RIGHT, 1}, {WXK_RIGHT, 2}, {WXK_LEFT, 1},
    };
    for (const TStep& step : steps) {
        Press(preview, step.key);
        EXPECT_EQ(preview->GetSelectedCut(), step.cut);
        EXPECT_EQ(preview->GetZoom()->GetSelectedCut(), step.cut);
        EXPECT_EQ(preview->GetOverview()->GetSelectedCut(), step.cut);
        EXPECT_EQ(preview->GetTrackList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), step.cut);
    }
    for (int i = 0; i < cuts + 2; ++i) {
        Press(preview, WXK_RIGHT);
    }
    EXPECT_EQ(preview->GetSelectedCut(), cuts - 1);
    Press(preview, WXK_LEFT);
    Press(preview, WXK_LEFT);
    const int selected = preview->GetSelectedCut();

    const fs::path sound = m_dir.Path() / "sound.raw";
    fs::remove(sound);
    Press(preview, WXK_SPACE);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlaying() && preview->GetLastPlayResult() >= 0; }));
    EXPECT_EQ(preview->GetLastPlayResult(), EPlayOk);
    // 6 s of mono 16-bit sound at 44.1 kHz: the frames starting in the span.
    const std::uintmax_t bytes = fs::file_size(sound);
    const std::uintmax_t expected = 44'100 * 2 * 6;
    EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(expected), 1152.0 * 2 + 1)
        << "around cut " << selected;
    EXPECT_EQ(preview->GetSelectedCut(), selected) << "playing keeps the selection";
    Screenshot(preview, "preview-zoom");
}

// The plan edited in the window: a cut dragged exactly, one dragged near a
// pause lands in it, one added by a double-click, one deleted with Delete
// (undone and redone), a track renamed with F2; then Split in the preview
// writes these tracks, and the main window's settings plan the same.
TEST_F(PreviewGuiTest, EditedPlanIsWhatTheSplitWrites)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetPlanStatus(), ETaskOk);
    const auto plan = preview->GetPreview();
    const int planned = plan->GetCutCount();
    ASSERT_GE(planned, 4);
    EXPECT_FALSE(preview->HasEdits());
    EXPECT_TRUE(preview->GetSplitButton()->IsEnabled());
    CLevelPlot* overview = preview->GetOverview();
    const std::vector<TPause> pauses = KnownPauses();
    auto inPause = [&pauses](std::uint64_t at) {
        return std::any_of(pauses.begin(), pauses.end(), [at](const TPause& p) { return at >= p.from && at <= p.to; });
    };

    // Cut 1 dragged 4 s later with Shift: exactly there, placed by hand.
    const std::uint64_t first = plan->GetCutTime(1);
    const std::uint64_t wanted = first + 40'000'000;
    Mouse(overview, wxEVT_LEFT_DOWN, first);
    EXPECT_EQ(preview->GetSelectedCut(), 1);
    Mouse(overview, wxEVT_MOTION, wanted);
    Mouse(overview, wxEVT_LEFT_UP, wanted, true);
    EXPECT_TRUE(preview->HasEdits());
    EXPECT_TRUE(preview->GetSummary()->GetLabel().StartsWith("Edited plan, ")) << preview->GetSummary()->GetLabel();
    const std::uint64_t moved = plan->GetCutTime(1);
    EXPECT_NE(moved, first);
    EXPECT_LT(std::max(moved, wanted) - std::min(moved, wanted), 5'000'000u) << "within a pixel's time";
    EXPECT_EQ(plan->GetTracks()[1].cutKind, ECutHandMark);
    EXPECT_EQ(preview->GetTrackList()->GetItemText(1, 4), "placed by hand");

    // Cut 2 dragged without Shift to 1.5 s before a pause: it lands in it.
    const std::uint64_t lower = plan->GetCutTime(1) + 30'000'000;
    const std::uint64_t upper = plan->GetCutTime(3);
    // A pause the plan counts as one: longer than its minimum silence.
    const std::uint64_t least = (plan->GetMinimumSilenceMs() + 300) * std::uint64_t{10'000};
    const auto pause = std::find_if(pauses.begin(), pauses.end(), [&](const TPause& p) {
        return p.to - p.from > least && p.from > lower && p.to + 20'000'000 < upper && !(plan->GetCutTime(2) >= p.from && plan->GetCutTime(2) <= p.to);
    });
    ASSERT_NE(pause, pauses.end());
    Mouse(overview, wxEVT_LEFT_DOWN, plan->GetCutTime(2));
    Mouse(overview, wxEVT_MOTION, pause->from - 15'000'000);
    Mouse(overview, wxEVT_LEFT_UP, pause->from - 15'000'000);
    EXPECT_TRUE(inPause(plan->GetCutTime(2))) << plan->GetCutTime(2) / 1e7 << " s";

    // A double-click in the last track adds a cut there, in a pause.
    const std::uint64_t lastStart = plan->GetTracks().back().start;
    Mouse(overview, wxEVT_LEFT_DCLICK, lastStart + (plan->GetDuration() - lastStart) / 2);
    EXPECT_EQ(plan->GetCutCount(), planned + 1);
    EXPECT_EQ(plan->GetTracks()[static_cast<std::size_t>(preview->GetSelectedCut())].cutKind, ECutHandMark);

    // Delete removes the selected cut; Ctrl+Z brings it back, Ctrl+Y again.
    preview->SelectCut(0);
    const std::uint64_t second = plan->GetCutTime(1);
    Press(preview, WXK_DELETE);
    EXPECT_EQ(plan->GetCutCount(), planned);
    EXPECT_EQ(plan->GetCutTime(0), second);
    Press(preview, 'Z', true);
    EXPECT_EQ(plan->GetCutCount(), planned + 1);
    Press(preview, 'Y', true);
    EXPECT_EQ(plan->GetCutCount(), planned);
    EXPECT_EQ(preview->GetTrackList()->GetItemCount(), planned + 1);
    // Ctrl+Right nudges the selected cut a tenth of a second on, exactly;
    // Insert adds a cut in the track after it.
    preview->SelectCut(2);
    const std::uint64_t nudged = plan->GetCutTime(2);
    Press(preview, WXK_RIGHT, true);
    EXPECT_NEAR(static_cast<double>(plan->GetCutTime(2) - nudged), 1e6, 261'224.0 / 2);
    Press(preview, WXK_INSERT);
    EXPECT_EQ(plan->GetCutCount(), planned + 1);
    EXPECT_EQ(preview->GetSelectedCut(), 3);

    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    CAnswerDialogs answers("Kapitel Zwei", out);
    // F2 renames the selected cut's track (the second).
    preview->SelectCut(1);
    Press(preview, WXK_F2);
    EXPECT_EQ(plan->GetTracks()[1].title, L"Kapitel Zwei");
    EXPECT_EQ(preview->GetTrackList()->GetItemText(1, 5), "Kapitel Zwei");
    const std::vector<TTrackReport> edited = plan->GetTracks();

    // The main window's Split plans the edited tracks.
    TSplitRunSettings settings = m_frame->GetPreviewSettings();
    EXPECT_FALSE(settings.chapterMarks.has_value()) << "the preview plans the book itself";
    preview->ApplyEdits(settings);
    settings.dryRun = true;
    const TSplitRunResult dry = PlanSplitRun(settings);
    ASSERT_EQ(dry.status, ETaskOk);
    ASSERT_EQ(dry.tracks.size(), edited.size());
    for (std::size_t i = 0; i < edited.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(dry.tracks[i].start, edited[i].start);
        EXPECT_EQ(dry.tracks[i].length, edited[i].length);
        EXPECT_EQ(dry.tracks[i].title, edited[i].title);
    }

    // Split in the preview writes them.
    wxCommandEvent split(wxEVT_BUTTON, CPreviewFrame::ID_PREVIEW_SPLIT);
    split.SetEventObject(preview->GetSplitButton());
    preview->GetSplitButton()->GetEventHandler()->ProcessEvent(split);
    ASSERT_TRUE(WaitFor([this] { return !m_frame->GetSplitRunner()->IsRunning(); }, 120000));
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (entry.path().extension() == ".mp3") {
            written.push_back(entry.path());
        }
    }
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), edited.size());
    const std::atomic<bool> cancel{false};
    for (std::size_t i = 0; i < edited.size(); ++i) {
        SCOPED_TRACE(written[i].string());
        // Each track holds its edited stretch, plus the few silent frames a
        // track may start with for the bits its first frame borrows.
        const auto duration = static_cast<std::uint64_t>(ScanSourceFile(written[i].wstring(), cancel).duration);
        EXPECT_GE(duration, edited[i].length);
        EXPECT_LE(duration, edited[i].length + 3 * 261'224);
    }
    EXPECT_NE(ReadSourceTags(written[1].wstring()).title.find(L"Kapitel Zwei"), std::wstring::npos);
    EXPECT_EQ(ReadSourceTags(written[2].wstring()).title.find(L"Kapitel Zwei"), std::wstring::npos);
    EXPECT_TRUE(preview->HasEdits()) << "the edits stay for another split";
    Screenshot(preview, "preview-edited");
}

// Edited cuts go only after a question: an option change that makes the
// plan out of date asks once (kept here), Refresh asks again (discarded),
// and so does closing the window.
TEST_F(PreviewGuiTest, EditsAreDiscardedOnlyWhenTheUserSays)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const int planned = preview->GetPreview()->GetCutCount();
    ASSERT_GE(preview->AddCut(preview->GetPreview()->GetCutTime(0) + 50'000'000, true), 0);
    ASSERT_TRUE(preview->HasEdits());
    EXPECT_TRUE(preview->GetSummary()->GetLabel().StartsWith("Edited plan, ")) << preview->GetSummary()->GetLabel();

    std::vector<wxString> questions;
    int answer = wxID_NO;
    class CAnswer : public wxModalDialogHook {
    public:
        CAnswer(std::vector<wxString>& seen, const int& answer) : m_seen(seen), m_answer(answer) { Register(); }
        ~CAnswer() override { Unregister(); }

    protected:
        int Enter(wxDialog* dialog) override
        {
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            m_seen.push_back(message != nullptr ? message->GetMessage() : wxString("?"));
            return m_answer;
        }
        void Exit(wxDialog* /*dialog*/) override {}

    private:
        std::vector<wxString>& m_seen;
        const int& m_answer;
    } hook(questions, answer);

    Click(m_frame->GetSplitPanel(), ID_SPLIT_INSERT_SILENCE);
    PumpEvents();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "The cuts edited by hand in the preview will be lost. Discard the edited cuts?");
    EXPECT_TRUE(preview->HasEdits()) << "kept";
    Click(m_frame->GetSplitPanel(), ID_SPLIT_INSERT_SILENCE);
    Click(m_frame->GetSplitPanel(), ID_SPLIT_INSERT_SILENCE);
    PumpEvents();
    EXPECT_EQ(questions.size(), 2u) << "asked again once the plan went out of date again";

    answer = wxID_YES;
    PressButton(preview, CPreviewFrame::ID_PREVIEW_REFRESH);
    EXPECT_EQ(questions.size(), 3u);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
    EXPECT_FALSE(preview->HasEdits());
    EXPECT_EQ(preview->GetPreview()->GetCutCount(), planned);

    // Escape closes the window; with edits only once the user agrees.
    ASSERT_TRUE(preview->DeleteSelectedCut());
    answer = wxID_NO;
    Press(preview, WXK_ESCAPE);
    PumpEvents();
    EXPECT_EQ(questions.size(), 4u);
    ASSERT_EQ(m_frame->GetPreview(), preview) << "kept open";
    answer = wxID_YES;
    Press(preview, WXK_ESCAPE);
    EXPECT_EQ(questions.size(), 5u);
    EXPECT_TRUE(WaitFor([this] { return m_frame->GetPreview() == nullptr; }));
}

// "Cut at the longest pause within N minutes" reaches the plan, and
// changing it makes a shown plan out of date.
TEST_F(PreviewGuiTest, BestPauseOptionReachesThePlan)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CSplitPanel* panel = m_frame->GetSplitPanel();
    EXPECT_EQ(m_frame->GetPreviewSettings().bestPauseWindowSeconds, 0u);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    panel->SetBestPause(true, 2);
    m_frame->NotifyPreviewOfChange();
    PumpEvents();
    EXPECT_EQ(m_frame->GetPreviewSettings().bestPauseWindowSeconds, 120u);
    EXPECT_TRUE(preview->IsOutOfDate());
}

// Edits kept through a change of the file list belong to the old list:
// Split asks before it drops them, and splits nothing when they are kept
// (the marks of one file must not cut another).
TEST_F(PreviewGuiTest, EditsForOtherFilesAreNotSplit)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->AddCut(preview->GetPreview()->GetCutTime(0) + 50'000'000, true), 0);

    const fs::path out = m_dir.Path() / "out";
    fs::create_directories(out);
    std::vector<wxString> questions;
    int answer = wxID_NO;
    // The discard question gets `answer`; the destination is `out`; any
    // other message box No.
    class CAnswer : public wxModalDialogHook {
    public:
        CAnswer(std::vector<wxString>& seen, const int& answer, fs::path out)
            : m_seen(seen), m_answer(answer), m_out(std::move(out))
        {
            Register();
        }
        ~CAnswer() override { Unregister(); }

    protected:
        int Enter(wxDialog* dialog) override
        {
            if (auto* directory = dynamic_cast<wxDirDialog*>(dialog); directory != nullptr) {
                directory->wxDirDialogBase::SetPath(wxString::FromUTF8(m_out.string()));
                return wxID_OK;
            }
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            if (message == nullptr || !message->GetMessage().Contains("Discard the edited cuts?")) {
                return wxID_NO;
            }
            m_seen.push_back(message->GetMessage());
            return m_answer;
        }
        void Exit(wxDialog* /*dialog*/) override {}

    private:
        std::vector<wxString>& m_seen;
        const int& m_answer;
        fs::path m_out;
    } hook(questions, answer, out);
    auto split = [this] {
        wxCommandEvent event(wxEVT_TOOL, CMainFrame::ID_SPLIT);
        m_frame->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
        ASSERT_TRUE(WaitFor([this] { return !m_frame->GetSplitRunner()->IsRunning(); }, 120000));
    };
    auto written = [&out] {
        std::size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            count += entry.path().extension() == ".mp3" ? 1 : 0;
        }
        return count;
    };

    // A fourth file; the out-of-date question is answered "keep".
    AddFiles(KORVANE_TEST_DATA_DIR, {"tone-cbr.mp3"});
    PumpEvents();
    ASSERT_TRUE(preview->HasEdits());
    questions.clear();
    split();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "The cuts edited by hand in the preview will be lost. Discard the edited cuts?");
    EXPECT_EQ(written(), 0u) << "nothing is split while the edits are kept";
    EXPECT_TRUE(preview->HasEdits());

    answer = wxID_YES;
    split();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(preview->HasEdits());
    EXPECT_GT(written(), 0u) << "split as the options say";
}

// Cut labels never overlap, the selected cut's always shows, and zoomed in
// (Ctrl+wheel, +) every cut in view has its label; - zooms out to the book.
TEST_F(PreviewGuiTest, ZoomedOverviewLabelsEveryCutWithoutOverlap)
{
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const auto plan = preview->GetPreview();
    // A cut every 1.5 s: some 120 labels on a plot a few hundred pixels wide.
    for (std::uint64_t at = 7'000'000; at < plan->GetDuration(); at += 15'000'000) {
        preview->AddCut(at, true);
    }
    ASSERT_GT(plan->GetCutCount(), 100);
    CLevelPlot* overview = preview->GetOverview();
    preview->SelectCut(57);
    auto paint = [overview] {
        overview->Refresh();
        overview->Update();
        PumpEvents();
    };
    auto checkLabels = [&](bool everyCut) {
        paint();
        const auto& labels = overview->GetDrawnLabels();
        ASSERT_FALSE(labels.empty());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                EXPECT_TRUE(labels[i].right <= labels[j].left || labels[j].right <= labels[i].left)
                    << "labels of cuts " << labels[i].cut << " and " << labels[j].cut << " overlap";
            }
        }
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const auto& l) { return l.cut == 57; }));
        int inView = 0;
        for (int cut = 0; cut < plan->GetCutCount(); ++cut) {
            const std::uint64_t at = plan->GetCutTime(cut);
            inView += at >= overview->GetViewFrom() && at <= overview->GetViewTo() ? 1 : 0;
        }
        if (everyCut) {
            EXPECT_EQ(static_cast<int>(labels.size()), inView);
        } else {
            EXPECT_LT(static_cast<int>(labels.size()), inView);
        }
    };
    checkLabels(false);

    const std::uint64_t whole = overview->GetViewTo() - overview->GetViewFrom();
    const std::uint64_t pointer = plan->GetCutTime(57);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_x = overview->XOfTime(pointer);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.m_controlDown = true;
    overview->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_LT(overview->GetViewTo() - overview->GetViewFrom(), whole);
    EXPECT_NEAR(overview->XOfTime(pointer), wheel.m_x, 2) << "zoomed around the pointer";
    for (int i = 0; i < 4; ++i) {
        Press(preview, '+');
    }
    EXPECT_EQ(overview->GetViewTo() - overview->GetViewFrom(), CLevelPlot::kLeastSpan) << "as deep as it goes";
    EXPECT_TRUE(pointer >= overview->GetViewFrom() && pointer <= overview->GetViewTo());
    checkLabels(true);

    // Selecting a cut out of view scrolls to it.
    preview->SelectCut(plan->GetCutCount() - 1);
    EXPECT_LE(overview->GetViewFrom(), plan->GetCutTime(plan->GetCutCount() - 1));
    EXPECT_GE(overview->GetViewTo(), plan->GetCutTime(plan->GetCutCount() - 1));
    for (int i = 0; i < 8; ++i) {
        Press(preview, '-');
    }
    EXPECT_EQ(overview->GetViewTo() - overview->GetViewFrom(), whole);
}

// Without a sound output the play button is off and says why; the plan is
// shown all the same.
// In German the pause lengths take a decimal comma and the window's own
// buttons German words.
TEST_F(PreviewGuiTest, GermanShowsGermanNumbersAndButtons)
{
    m_frame->Destroy();
    PumpEvents();
    m_strings->SetLanguage("de");
    m_frame = new CMainFrame(m_strings, m_keys);
    m_frame->SetPreviewOutput(TAudioOutput{"raw", (m_dir.Path() / "sound.raw").string()});
    m_frame->Show();
    ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
    AddFiles(KORVANE_TEST_DATA_DIR, kBook);
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    wxListCtrl* list = preview->GetTrackList();
    int pauses = 0;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const wxString cut = list->GetItemText(row, 4);
        if (!cut.StartsWith("Pause von ")) {
            continue;
        }
        ++pauses;
        const wxString seconds = cut.AfterFirst(' ').AfterFirst(' ').BeforeFirst(' ');
        EXPECT_TRUE(seconds.Matches("*,?")) << cut;
        EXPECT_FALSE(seconds.Contains(".")) << cut;
    }
    EXPECT_GT(pauses, 0);
    wxWindow* close = preview->FindWindow(wxID_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), wxString::FromUTF8("Schließen"));
}

TEST_F(PreviewGuiTest, NoSoundOutputDisablesPlayWithTheReason)
{
    m_frame->SetPreviewOutput(TAudioOutput{"no-such-driver", ""});
    AddFiles(KORVANE_TEST_DATA_DIR, {"speech1.mp3"});
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(preview->GetPreview()->GetCutCount(), 1);
    EXPECT_FALSE(preview->GetPlayButton()->IsEnabled());
    EXPECT_EQ(preview->GetPlayButton()->GetToolTipText(), m_strings->Get(339));
    Press(preview, WXK_SPACE);
    EXPECT_FALSE(preview->IsPlaying());

    // A second Preview raises the same window instead of opening another.
    wxCommandEvent again(wxEVT_TOOL, CMainFrame::ID_PREVIEW);
    m_frame->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(m_frame->GetPreview(), preview);
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
}

// A source gone before Refresh: the window says which and why, lists no
// tracks and plays nothing.
TEST_F(PreviewGuiTest, FailedPlanSaysWhyAndOffersNothingToPlay)
{
    const fs::path book = m_dir.Path() / "book";
    fs::create_directories(book);
    fs::copy_file(fs::path(KORVANE_TEST_DATA_DIR) / "speech1.mp3", book / "speech1.mp3");
    AddFiles(book, {"speech1.mp3"});
    SetTrackLength(kThirtySeconds);
    CPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_GE(preview->GetPreview()->GetCutCount(), 1);

    fs::remove(book / "speech1.mp3");
    preview->Replan();
    ASSERT_TRUE(WaitFor([preview] { return !preview->IsPlanning(); }, 120000));
    EXPECT_EQ(preview->GetPlanStatus(), ETaskOpenError);
    EXPECT_EQ(preview->GetSummary()->GetLabel(),
              "The analysis failed: File " + wxString::FromUTF8((book / "speech1.mp3").string()) + " not found.");
    EXPECT_EQ(preview->GetTrackList()->GetItemCount(), 0);
    EXPECT_EQ(preview->GetSelectedCut(), -1);
    EXPECT_FALSE(preview->GetPlayButton()->IsEnabled());
}

// Pictures for a look by eye (KORVANE_PREVIEW_BOOK: a longer book).
// KORVANE_PREVIEW_PRESET=chapters chooses the Chapters preset once the list
// has read the book's marks, KORVANE_PREVIEW_SPLIT_LONG cuts its long
// chapters in pauses too; KORVANE_PREVIEW_EDIT moves a cut and adds one,
// KORVANE_PREVIEW_MOVE moves a given cut, KORVANE_PREVIEW_RENAME=N=TITLE
// renames track N (from 1), and
// KORVANE_PREVIEW_ZOOM zooms the overview around the selected cut.
TEST_F(PreviewGuiTest, Screenshots)
{
    const char* directory = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (directory == nullptr) {
        GTEST_SKIP() << "KORVANE_SCREENSHOT_DIR not set";
    }
    const char* book = std::getenv("KORVANE_PREVIEW_BOOK");
    std::vector<wxString> paths;
    std::stringstream list(book != nullptr ? book : "");
    for (std::string path; std::getline(list, path, ':');) {
        if (!path.empty()) paths.push_back(wxString::FromUTF8(path));
    }
    if (paths.empty()) {
        GTEST_SKIP() << "KORVANE_PREVIEW_BOOK not set";
    }
    m_frame->AddChosenFiles(paths);
    const char* length = std::getenv("KORVANE_PREVIEW_TRACK_POSITION");
    SetTrackLength(length != nullptr ? std::atoi(length) : 16);
    // The noise level as the user picks it on the split options page.
    if (const char* noise = std::getenv("KORVANE_PREVIEW_NOISE"); noise != nullptr) {
        auto* choice = dynamic_cast<wxChoice*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_NOISE_LEVEL));
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(std::atoi(noise));
        wxCommandEvent event(wxEVT_CHOICE, ID_SPLIT_NOISE_LEVEL);
        event.SetEventObject(choice);
        event.SetInt(std::atoi(noise));
        choice->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(m_frame->GetSplitPanel()->GetNoiseLevel(), std::atoi(noise));
    }
    if (const char* preset = std::getenv("KORVANE_PREVIEW_PRESET"); preset != nullptr && std::string(preset) == "chapters") {
        auto* presets = dynamic_cast<wxRadioBox*>(m_frame->GetSplitPanel()->FindWindow(ID_SPLIT_PRESETS));
        ASSERT_NE(presets, nullptr);
        // Offered once the list's scan has read the marks.
        ASSERT_TRUE(WaitFor([&] { return presets->IsItemEnabled(CSplitPanel::EPresetChapters); }, 60000));
        presets->SetSelection(CSplitPanel::EPresetChapters);
        wxCommandEvent choice(wxEVT_RADIOBOX, ID_SPLIT_PRESETS);
        choice.SetInt(CSplitPanel::EPresetChapters);
        choice.SetEventObject(presets);
        presets->GetEventHandler()->ProcessEvent(choice);
        ASSERT_TRUE(m_frame->GetSplitPanel()->IsSplitAtChapters());
        if (std::getenv("KORVANE_PREVIEW_SPLIT_LONG") != nullptr) {
            Click(m_frame->GetSplitPanel(), ID_SPLIT_LONG_CHAPTERS);
            ASSERT_TRUE(m_frame->GetSplitPanel()->IsSplitLongChapters());
        }
    }
    // The preview reads its texts when it opens.
    if (const char* language = std::getenv("KORVANE_PREVIEW_LANG"); language != nullptr) {
        m_strings->SetLanguage(language);
    }
    // A 12-hour book may take minutes on a loaded machine.
    CPreviewFrame* preview = OpenPreview(600000);
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->GetPlanStatus(), ETaskOk);
    preview->SetSize(preview->FromDIP(wxSize(1000, 760)));
    const auto plan = preview->GetPreview();
    if (plan->GetCutCount() > 1) {
        preview->SelectCut(1);
    }
    // An edited plan: the second cut moved 5 s on into a pause, a cut added
    // in the middle of the third track, as a drag and a double-click do.
    if (std::getenv("KORVANE_PREVIEW_EDIT") != nullptr && plan->GetCutCount() > 2) {
        ASSERT_TRUE(preview->MoveCut(1, plan->GetCutTime(1) + 50'000'000, false));
        const TTrackReport& third = plan->GetTracks()[2];
        ASSERT_GE(preview->AddCut(third.start + third.length / 2, false), 0);
        preview->SelectCut(1);
        EXPECT_EQ(plan->GetTracks()[1].cutKind, ECutHandMark);
    }
    // KORVANE_PREVIEW_MOVE=N=SECONDS: the cut before track N (from 1) dragged
    // there, into the nearest pause; it stays selected.
    if (const char* move = std::getenv("KORVANE_PREVIEW_MOVE"); move != nullptr) {
        const std::string text = move;
        const std::size_t equals = text.find('=');
        ASSERT_NE(equals, std::string::npos) << "N=SECONDS";
        const int cut = std::atoi(text.substr(0, equals).c_str()) - 2;
        const auto time = static_cast<std::uint64_t>(std::atof(text.substr(equals + 1).c_str()) * 1e7);
        ASSERT_TRUE(preview->MoveCut(cut, time, false));
        preview->SelectCut(cut);
        EXPECT_EQ(plan->GetTracks()[static_cast<std::size_t>(cut)].cutKind, ECutHandMark);
    }
    if (const char* rename = std::getenv("KORVANE_PREVIEW_RENAME"); rename != nullptr) {
        const std::string text = rename;
        const std::size_t equals = text.find('=');
        ASSERT_NE(equals, std::string::npos) << "N=TITLE";
        const int track = std::atoi(text.substr(0, equals).c_str()) - 1;
        ASSERT_TRUE(preview->RenameTrack(track, wxString::FromUTF8(text.substr(equals + 1))));
        preview->GetTrackList()->EnsureVisible(track);
    }
    if (const char* zoom = std::getenv("KORVANE_PREVIEW_ZOOM"); zoom != nullptr && preview->GetSelectedCut() >= 0) {
        preview->GetOverview()->ZoomBy(std::atof(zoom), plan->GetCutTime(preview->GetSelectedCut()));
    }
    const char* name = std::getenv("KORVANE_PREVIEW_SHOT");
    Screenshot(preview, name != nullptr ? name : "preview-book");
}

} // namespace
