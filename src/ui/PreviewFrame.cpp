#include "ui/PreviewFrame.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "base/Log.h"
#include "engine/FoundChapters.h"
#include "engine/PreviewLevels.h"
#include "engine/SplitPreview.h"
#include "engine/TrackReport.h"
#include "localization/LocalStrings.h"
#include "plan/PlanEdit.h"
#include "plan/MarkSnapper.h"
#include "plan/PlanSettings.h"
#include "ui/LevelPlot.h"
#include "ui/Resources.h"
#include "ui/SnapReport.h"

namespace {

// Catalog texts.
enum ETextId : int {
    kTextProgramName = 0,
    kTextTitle = 323,          // "Preview of the split"
    kTextSummary = 325,        // "%d tracks planned; %d of %d cuts fall in a pause."
    kTextColumnFirst = 326,    // 326..330: No., File name, Start, Length, Cut
    kTextPauseOf = 331,        // "pause of %s s"
    kTextNoPause = 332,        // "no pause found"
    kTextAtTrackLength = 333,  // "at the track length"
    kTextAtChapter = 258,      // "at a chapter mark"
    kTextAtCueMark = 481,      // "at a CUE sheet mark"
    kTextAtFoundMark = 482,    // "at a chapter break found in the speech"
    kTextByHand = 483,         // "placed by hand"
    kTextChapterSummary = 484, // "%d tracks planned; %d cuts at chapter marks, %d of the other %d in a pause."
    kTextEndOfRecording = 334, // "end of the recording"
    kTextPlay = 335,
    kTextStop = 336,
    kTextRefresh = 337,
    kTextClose = 338,
    kTextNoSoundOutput = 339,
    kTextPlayHelp = 340,
    kTextRefreshHelp = 341,
    kTextZoomCaption = 342,    // "Cut between tracks %d and %d at %s (%s)"
    kTextSelectCut = 343,
    kTextLegend = 485,
    kTextSplit = 11,
    kTextSplitHelp = 510,
    kTextEditLegend = 523,
    kTextColumnTitle = 512,
    kTextLegendFound = 557,      // "Pink: chapter found in the speech."
    kTextAtFoundChapter = 558,   // "at a chapter found in the speech: %s (%s)"
    kTextHeadingHeard = 559,     // "heading heard: \"%s\""
    kTextFoundByStructure = 560, // "long pause and short announcement"
    kTextPlanFailed = 345,     // "The analysis failed: %s"
    kTextPlayFailed = 346,
    kTextOutOfDate = 530,      // "The files or options have changed since this plan was made."
    kTextAnalysingPercent = 531, // "Analysing the recording: %d %%"
    kTextFindingChaptersPercent = 573, // "Finding the chapters of %s: %d %%"
    kTextCancelled = 532,      // "The analysis was cancelled. Refresh starts it again."
    kTextReadingLevels = 533,  // "Reading the levels for the plot: %d %%"
    kTextCancel = 440,
    kTextSavePlanButton = 534,
    kTextOpenPlanButton = 535,
    kTextSavePlanHelp = 536,
    kTextOpenPlanHelp = 537,
};

// No., File name, Start, Length, Cut, and the title the track gets.
constexpr int kColumnCount = 6;
constexpr int kTitleColumn = 5;
constexpr int kPlayTimerMs = 50;

// "1.8" ("1,8" in German): a pause length in seconds, cut to tenths, as the
// catalog's language writes it.
std::wstring PauseSeconds(const loc::CLocalStrings& text, std::uint32_t milliseconds)
{
    return loc::FormatDecimal(text, (milliseconds / 100) / 10.0, 1);
}

wxString LegendText(const loc::CLocalStrings& text)
{
    return text.Get(kTextLegend) + " " + text.Get(kTextLegendFound);
}

// A cut at a chapter found in the speech, by the chapter it starts: its
// title and how it was found ("heading heard: "chapter seven"").
wxString FoundChapterCut(const loc::CLocalStrings& text, const TTrackReport& chapter)
{
    const std::wstring heard = HeardHeadingOf(chapter.chapterFoundBy);
    const std::wstring how = heard.empty() ? text.Get(kTextFoundByStructure)
                                           : loc::FormatText(text.Get(kTextHeadingHeard), heard);
    return loc::FormatText(text.Get(kTextAtFoundChapter), chapter.title, how);
}

} // namespace

CPreviewFrame::CPreviewFrame(wxWindow* parent, std::shared_ptr<loc::CLocalStrings> strings, TSettingsSource settings,
                             TAudioOutput output)
    : wxFrame(parent, wxID_ANY, strings->Get(kTextTitle), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "preview")
    , m_strings(std::move(strings))
    , m_settings(std::move(settings))
    , m_output(std::move(output))
    , m_timer(this)
{
    SetIcons(res::LoadIconBundle("application"));
    m_outputWorks = CClipPlayer::ProbeOutput(m_output);
    if (!m_outputWorks) {
        LogInfo(L"Preview: no sound output, playback disabled");
    }
    m_player = std::make_unique<CClipPlayer>(m_output);
    CreateControls();
    Bind(wxEVT_CHAR_HOOK, &CPreviewFrame::OnCharHook, this);
    Bind(wxEVT_TIMER, &CPreviewFrame::OnTimer, this);
    m_tracks->SetFocus();
    Replan();
}

CPreviewFrame::~CPreviewFrame()
{
    m_timer.Stop();
    m_player.reset();
    StopPlanning();
}

void CPreviewFrame::CreateControls()
{
    const loc::CLocalStrings& text = *m_strings;
    auto* panel = new wxPanel(this, wxID_ANY);
    const int border = FromDIP(6);

    // The out-of-date bar: hidden until the main window's settings change.
    m_staleBar = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "out_of_date");
    m_staleBar->SetBackgroundColour(wxColour(255, 243, 205));
    auto* staleText = new wxStaticText(m_staleBar, wxID_ANY, text.Get(kTextOutOfDate));
    staleText->SetForegroundColour(wxColour(102, 77, 3));
    auto* staleRefresh = new wxButton(m_staleBar, ID_PREVIEW_STALE_REFRESH, text.Get(kTextRefresh));
    staleRefresh->SetToolTip(text.Get(kTextRefreshHelp));
    staleRefresh->Bind(wxEVT_BUTTON, &CPreviewFrame::OnRefresh, this);
    auto* staleSizer = new wxBoxSizer(wxHORIZONTAL);
    staleSizer->Add(staleText, wxSizerFlags(1).CenterVertical().Border(wxALL, border));
    staleSizer->Add(staleRefresh, wxSizerFlags(0).CenterVertical().Border(wxALL, border / 2));
    m_staleBar->SetSizer(staleSizer);
    m_staleBar->Hide();

    m_summary = new wxStaticText(panel, wxID_ANY, wxEmptyString);

    // The progress of the plan, then of the plot's levels, with Cancel.
    m_progressRow = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "progress");
    m_progressText = new wxStaticText(m_progressRow, wxID_ANY, loc::FormatText(text.Get(kTextAnalysingPercent), 0));
    m_gauge = new wxGauge(m_progressRow, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(200, -1)),
                          wxGA_HORIZONTAL | wxGA_SMOOTH, wxDefaultValidator, "progress_gauge");
    auto* cancel = new wxButton(m_progressRow, ID_PREVIEW_CANCEL, text.Get(kTextCancel));
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CancelPlanning(); });
    auto* progressSizer = new wxBoxSizer(wxHORIZONTAL);
    progressSizer->Add(m_progressText, wxSizerFlags(0).CenterVertical().Border(wxRIGHT, border));
    progressSizer->Add(m_gauge, wxSizerFlags(1).CenterVertical().Border(wxRIGHT, border));
    progressSizer->Add(cancel, wxSizerFlags(0).CenterVertical());
    m_progressRow->SetSizer(progressSizer);
    m_overview = new CLevelPlot(panel, ID_PREVIEW_OVERVIEW, CLevelPlot::EOverview, "overview_plot");
    m_overview->SetCutChosen([this](int cut) { SelectCut(cut); });
    m_legend = new wxStaticText(panel, wxID_ANY, LegendText(text));
    m_legend->SetFont(m_legend->GetFont().Smaller());
    m_zoomCaption = new wxStaticText(panel, wxID_ANY, text.Get(kTextSelectCut));
    m_zoom = new CLevelPlot(panel, ID_PREVIEW_ZOOM, CLevelPlot::EZoom, "zoom_plot");
    m_zoom->SetPlaceholder(text.Get(kTextSelectCut));
    m_zoom->SetPlayRange(kPlayHalfSpan);

    m_tracks = new wxListCtrl(panel, ID_PREVIEW_TRACKS, wxDefaultPosition, FromDIP(wxSize(-1, 160)),
                              wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "track_list");
    const int widths[kColumnCount] = {50, 160, 80, 80, 200, 160};
    for (int column = 0; column < kColumnCount; ++column) {
        m_tracks->AppendColumn(text.Get(column == kTitleColumn ? kTextColumnTitle : kTextColumnFirst + column),
                               column == 0 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, FromDIP(widths[column]));
    }
    m_tracks->Bind(wxEVT_LIST_ITEM_SELECTED, &CPreviewFrame::OnTrackSelected, this);

    m_play = new wxButton(panel, ID_PREVIEW_PLAY, text.Get(kTextPlay));
    m_refresh = new wxButton(panel, ID_PREVIEW_REFRESH, text.Get(kTextRefresh));
    m_refresh->SetToolTip(text.Get(kTextRefreshHelp));
    auto* close = new wxButton(panel, wxID_CLOSE, text.Get(kTextClose));
    m_play->Bind(wxEVT_BUTTON, &CPreviewFrame::OnPlay, this);
    m_refresh->Bind(wxEVT_BUTTON, &CPreviewFrame::OnRefresh, this);
    auto* savePlan = new wxButton(panel, ID_PREVIEW_SAVE_PLAN, text.Get(kTextSavePlanButton));
    auto* openPlan = new wxButton(panel, ID_PREVIEW_OPEN_PLAN, text.Get(kTextOpenPlanButton));
    savePlan->SetToolTip(text.Get(kTextSavePlanHelp));
    openPlan->SetToolTip(text.Get(kTextOpenPlanHelp));
    savePlan->Bind(wxEVT_BUTTON, &CPreviewFrame::OnSavePlan, this);
    openPlan->Bind(wxEVT_BUTTON, &CPreviewFrame::OnOpenPlan, this);
    m_planNote = new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxST_ELLIPSIZE_MIDDLE, "plan_note");
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    m_split = new wxButton(panel, ID_PREVIEW_SPLIT, text.Get(kTextSplit));
    m_split->SetToolTip(text.Get(kTextSplitHelp));
    UpdatePlayButton();
    BindEditing();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_play, wxSizerFlags(0).Border(wxRIGHT, border));
    buttons->Add(m_refresh, wxSizerFlags(0).Border(wxRIGHT, border));
    buttons->Add(savePlan, wxSizerFlags(0).Border(wxRIGHT, border));
    buttons->Add(openPlan, wxSizerFlags(0).Border(wxRIGHT, border));
    buttons->Add(m_planNote, wxSizerFlags(1).CenterVertical().Border(wxRIGHT, border));
    buttons->AddStretchSpacer(1);
    buttons->Add(m_split, wxSizerFlags(0).Border(wxRIGHT, border));
    buttons->Add(close, wxSizerFlags(0));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_staleBar, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    sizer->Add(m_progressRow, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    sizer->Add(m_summary, wxSizerFlags(0).Expand().Border(wxALL, border));
    sizer->Add(m_overview, wxSizerFlags(3).Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(m_legend, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));
    sizer->Add(m_zoomCaption, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    sizer->Add(m_zoom, wxSizerFlags(2).Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(m_tracks, wxSizerFlags(2).Expand().Border(wxALL, border));
    sizer->Add(buttons, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));
    panel->SetSizer(sizer);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, wxSizerFlags(1).Expand());
    SetSizerAndFit(top);
    SetSize(FromDIP(wxSize(900, 720)));
    // At the least size every part keeps some room: the plots give way
    // before the track list does (their best sizes would take it all).
    m_overview->SetMinSize(wxSize(-1, FromDIP(70)));
    m_zoom->SetMinSize(wxSize(-1, FromDIP(60)));
    m_tracks->SetMinSize(wxSize(-1, FromDIP(100)));
    SetMinSize(FromDIP(wxSize(600, 520)));
    // The legend breaks into lines as wide as the plot, anew after each
    // resize (it is long in some languages).
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { WrapLegend(); });
    });
    WrapLegend();
}

void CPreviewFrame::WrapLegend()
{
    const int width = m_overview->GetSize().x;
    if (width <= 0 || width == m_legendWidth) {
        return;
    }
    m_legendWidth = width;
    m_legend->SetLabel(LegendText(*m_strings) + L" " + m_strings->Get(kTextEditLegend));
    m_legend->Wrap(width);
    m_legend->GetParent()->Layout();
}

void CPreviewFrame::StopPlanning()
{
    if (m_cancel != nullptr) {
        *m_cancel = true;
    }
    if (m_planner.joinable()) {
        m_planner.join();
    }
    // What the stopped plan left queued for this thread is dropped.
    ++m_planNumber;
    m_planning = false;
    m_readingLevels = false;
}

void CPreviewFrame::CancelPlanning()
{
    const bool planning = m_planning;
    if (!planning && !m_readingLevels) {
        return;
    }
    StopPlanning();
    m_progressRow->Hide();
    m_progressRow->GetParent()->Layout();
    if (planning) {
        m_summary->SetLabel(m_strings->Get(kTextCancelled));
        m_refresh->Enable(true);
        UpdatePlayButton();
    }
    m_tracks->SetFocus();
}

void CPreviewFrame::ShowProgress(int textId, int percent)
{
    ShowProgressText(loc::FormatText(m_strings->Get(textId), percent), percent);
}

void CPreviewFrame::ShowProgressText(const wxString& text, int percent)
{
    m_progressText->SetLabel(text);
    m_gauge->SetValue(std::clamp(percent, 0, 100));
    m_progressRow->GetParent()->Layout();
    if (m_progressObserver) {
        m_progressObserver(text);
    }
}

void CPreviewFrame::ShowAnalysis(int percent)
{
    if (m_searchedFile.empty()) {
        ShowProgress(kTextAnalysingPercent, percent);
    } else {
        ShowProgressText(loc::FormatText(m_strings->Get(kTextFindingChaptersPercent), m_searchedFile, percent),
                         percent);
    }
}

void CPreviewFrame::ApplyLevels(const TLevelBatch& batch, int percent)
{
    if (m_levelTarget == nullptr || m_levelTarget != m_preview) {
        return;
    }
    m_levelTarget->SetLevels(batch.first, batch.levels);
    m_overview->Refresh();
    m_zoom->Refresh();
    ShowProgress(kTextReadingLevels, percent);
}

void CPreviewFrame::FinishPlanning()
{
    if (m_planner.joinable()) {
        m_planner.join();
    }
    m_readingLevels = false;
    m_progressRow->Hide();
    m_progressRow->GetParent()->Layout();
}

void CPreviewFrame::Replan()
{
    if (!ConfirmDiscardEdits()) {
        return;
    }
    StopPlanning();
    m_player->Stop();
    m_timer.Stop();

    TSplitRunSettings settings = m_settings();
    m_plannedSettings = settings;
    ShowOutOfDate(false);
    if (!ApplySheet(settings) && m_sheet) {
        m_sheet.reset();  // the files changed: the sheet's marks fit them no more
        ShowPlanNote(wxEmptyString);
    }
    m_planning = true;
    m_summary->SetLabel(wxEmptyString);
    m_refresh->Enable(false);
    m_split->Enable(false);
    UpdatePlayButton();
    m_searchedFile.clear();
    ShowAnalysis(0);
    m_progressRow->Show();
    m_progressRow->GetParent()->Layout();

    // The plan with the split's own decoding, shown at once; then the
    // levels it did not need, batch by batch into the plot. Everything the
    // thread sends runs on the GUI thread, only while its plan is the
    // current one; the window joins the thread before it goes, and its
    // pending calls go with it.
    const unsigned number = ++m_planNumber;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_planner = std::thread([this, number, cancel = m_cancel, settings = std::move(settings)]() mutable {
        auto current = [this, number](auto work) {
            CallAfter([this, number, work = std::move(work)] {
                if (number == m_planNumber) {
                    work();
                }
            });
        };
        TPreviewOptions options;
        options.everyLevel = false;
        options.progress = [&current, this](int percent) {
            current([this, percent] { ShowAnalysis(percent); });
        };
        // The line tells which file's chapters are being found, and goes
        // back to the analysis when the search ends.
        options.findingChapters = [&current, this, sources = settings.sourcePaths](int fileIndex, bool searching) {
            const auto index = static_cast<std::size_t>(fileIndex);
            const std::wstring name =
                searching && fileIndex >= 0 && index < sources.size() ? FileNameOfPath(sources[index]) : std::wstring();
            current([this, name] {
                m_searchedFile = name;
                ShowAnalysis(m_gauge->GetValue());
            });
        };
        // Marks moved into pauses first, as the split moves them.
        std::wstring snapReport;
        if (SnapsChapterMarks(settings)) {
            const TSnapResult snapped = SnapChapterMarks(settings, settings.snapMarksMs, cancel.get());
            if (*cancel) {
                return;
            }
            if (snapped.run.status == ETaskOk) {
                snapReport = DescribeSnappedMarks(*m_strings, snapped.marks);
            }
        }
        auto result =
            std::make_shared<TSplitPreviewResult>(PlanSplitPreview(std::move(settings), cancel.get(), options));
        if (*cancel) {
            return;
        }
        const bool planned = result->run.status == ETaskOk;
        current([this, result, planned, snapReport] {
            m_planning = false;
            m_snapReport = snapReport;
            m_readingLevels = planned && result->preview.GetUnmeasuredCount() > 0;
            ShowPlan(*result);
            ShowProgress(kTextReadingLevels, 0);
        });
        // The GUI thread copies the plan meanwhile: both only read it.
        if (planned && !ReadMissingLevels(result->preview, cancel.get(), [&current, this](TLevelBatch batch, int percent) {
                auto shared = std::make_shared<TLevelBatch>(std::move(batch));
                current([this, shared, percent] { ApplyLevels(*shared, percent); });
            })) {
            return;
        }
        current([this] { FinishPlanning(); });
    });
}

void CPreviewFrame::SettingsChanged()
{
    const bool wasOutOfDate = m_outOfDate;
    ShowOutOfDate(!PlanAlike(m_settings(), m_plannedSettings));
    // Edited cuts belong to the plan's files and options: asked once, after
    // the change that made the plan out of date.
    if (m_outOfDate && !wasOutOfDate && HasEdits()) {
        CallAfter([this] {
            if (m_outOfDate) {
                ConfirmDiscardEdits();
            }
        });
    }
}

void CPreviewFrame::ShowOutOfDate(bool outOfDate)
{
    if (outOfDate == m_outOfDate) {
        return;
    }
    m_outOfDate = outOfDate;
    m_staleBar->Show(outOfDate);
    m_staleBar->GetParent()->Layout();
}

void CPreviewFrame::ShowPlan(const TSplitPreviewResult& result)
{
    const loc::CLocalStrings& text = *m_strings;
    m_refresh->Enable(true);
    m_planStatus = result.run.status;
    auto preview = std::make_shared<CSplitPreview>(result.preview);
    m_preview = preview;
    m_levelTarget = preview;
    m_selectedCut = -1;
    StartEditing(preview);
    m_overview->SetPreview(m_preview);
    m_zoom->SetPreview(m_preview);
    FillTrackList();

    if (result.run.status != ETaskOk && result.run.status != ETaskCancelled && result.run.messageId != 0) {
        const std::wstring reason = loc::FormatText(text.Get(result.run.messageId), result.failedPath);
        m_summary->SetLabel(loc::FormatText(text.Get(kTextPlanFailed), reason));
        LogWarn(L"Preview: no plan ({})", reason);
    } else {
        UpdateSummary();
        if (m_sheet) {
            ShowPlanNote(SheetNote());
        }
    }
    SelectCut(preview->GetCutCount() > 0 ? 0 : -1);
    UpdatePlayButton();
    // The keys work at once: the Refresh pressed is disabled while the plan
    // is made, which leaves the window's focus nowhere.
    const wxWindow* focus = FindFocus();
    if (focus == nullptr || (wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == this && !focus->IsEnabled())) {
        m_tracks->SetFocus();
    }
}

void CPreviewFrame::FillTrackList()
{
    const loc::CLocalStrings& text = *m_strings;
    m_tracks->DeleteAllItems();
    const auto& tracks = m_preview->GetTracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TTrackReport& track = tracks[i];
        const long row = m_tracks->InsertItem(static_cast<long>(i), wxString::Format("%u", track.trackNumber));
        m_tracks->SetItem(row, 1, FileNameOfPath(track.path));
        m_tracks->SetItem(row, 2, FormatTrackTime(track.start));
        m_tracks->SetItem(row, 3, FormatTrackTime(track.length));
        wxString cut;
        if (m_preview->IsNoPauseTrack(i)) {
            cut = text.Get(kTextNoPause);
        } else {
            switch (track.cutKind) {
            case ECutPause:
                cut = loc::FormatText(text.Get(kTextPauseOf), PauseSeconds(text, track.pauseMs));
                break;
            case ECutTrackLength:
                cut = text.Get(kTextAtTrackLength);
                break;
            case ECutChapter:
                cut = text.Get(kTextAtChapter);
                break;
            case ECutCueMark:
                cut = text.Get(kTextAtCueMark);
                break;
            case ECutFoundMark:
                cut = i + 1 < tracks.size() ? FoundChapterCut(text, tracks[i + 1]) : text.Get(kTextAtFoundMark);
                break;
            case ECutHandMark:
                cut = text.Get(kTextByHand);
                break;
            default:
                cut = text.Get(kTextEndOfRecording);
                break;
            }
        }
        m_tracks->SetItem(row, 4, cut);
        m_tracks->SetItem(row, kTitleColumn, track.title);
    }
    // The last column takes the rest of the width.
    m_tracks->SetColumnWidth(kColumnCount - 1, wxLIST_AUTOSIZE_USEHEADER);
}

void CPreviewFrame::SelectCut(int cut)
{
    if (m_preview == nullptr || cut < -1 || cut >= m_preview->GetCutCount()) {
        return;
    }
    if (cut != m_selectedCut && m_player->IsPlaying()) {
        m_player->Stop();
    }
    m_selectedCut = cut;
    m_overview->SetSelectedCut(cut);
    m_zoom->SetSelectedCut(cut);
    if (cut >= 0) {
        m_overview->ShowTime(m_preview->GetCutTime(cut));
    }
    // The row of the track the cut ends.
    if (cut >= 0) {
        m_tracks->SetItemState(cut, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_tracks->EnsureVisible(cut);
    }
    UpdateZoomCaption();
    UpdatePlayButton();
}

void CPreviewFrame::UpdateZoomCaption()
{
    const loc::CLocalStrings& text = *m_strings;
    if (m_selectedCut < 0 || m_preview == nullptr) {
        m_zoomCaption->SetLabel(text.Get(kTextSelectCut));
        return;
    }
    const auto& tracks = m_preview->GetTracks();
    const auto ended = static_cast<std::size_t>(m_selectedCut);
    wxString how = m_tracks->GetItemText(m_selectedCut, 4);
    m_zoomCaption->SetLabel(loc::FormatText(text.Get(kTextZoomCaption), tracks[ended].trackNumber,
                                            tracks[ended + 1].trackNumber,
                                            FormatTrackTime(m_preview->GetCutTime(m_selectedCut)),
                                            how.ToStdWstring()));
}

void CPreviewFrame::UpdatePlayButton()
{
    const loc::CLocalStrings& text = *m_strings;
    const bool playing = m_player != nullptr && m_player->IsPlaying();
    m_play->SetLabel(text.Get(playing ? kTextStop : kTextPlay));
    m_play->Enable(m_outputWorks && !m_planning && m_selectedCut >= 0);
    m_play->SetToolTip(text.Get(m_outputWorks ? kTextPlayHelp : kTextNoSoundOutput));
}

bool CPreviewFrame::IsPlaying() const
{
    return m_player->IsPlaying();
}

void CPreviewFrame::TogglePlay()
{
    if (m_player->IsPlaying()) {
        m_player->Stop();
        return;
    }
    if (!m_outputWorks || m_planning || m_preview == nullptr || m_selectedCut < 0) {
        return;
    }
    const std::uint64_t cut = m_preview->GetCutTime(m_selectedCut);
    TClip clip{m_preview->GetSources(), cut > kPlayHalfSpan ? cut - kPlayHalfSpan : 0, cut + kPlayHalfSpan};
    m_player->Play(std::move(clip), [this](int result) { CallAfter([this, result] { OnPlayFinished(result); }); });
    m_timer.Start(kPlayTimerMs);
    UpdatePlayButton();
}

void CPreviewFrame::OnPlayFinished(int result)
{
    if (m_player->IsPlaying()) {
        return;  // an older clip's report; the new one is under way
    }
    m_lastPlayResult = result;
    m_timer.Stop();
    m_zoom->SetPlayPosition(0);
    m_overview->SetPlayPosition(0);
    if (result != EPlayOk && result != EPlayStopped) {
        m_summary->SetLabel(m_strings->Get(kTextPlayFailed));
    }
    UpdatePlayButton();
}

void CPreviewFrame::OnTimer(wxTimerEvent& /*event*/)
{
    if (m_player->IsPlaying()) {
        m_zoom->SetPlayPosition(m_player->GetPosition());
    }
}

void CPreviewFrame::OnCharHook(wxKeyEvent& event)
{
    if (OnEditKey(event)) {
        return;
    }
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const int cuts = m_preview == nullptr ? 0 : m_preview->GetCutCount();
    switch (key) {
    case WXK_LEFT:
        if (cuts > 0) SelectCut(std::max(0, m_selectedCut - 1));
        return;
    case WXK_RIGHT:
        if (cuts > 0) SelectCut(std::min(cuts - 1, m_selectedCut + 1));
        return;
    case WXK_SPACE: {
        // A focused button other than Play keeps its own Space.
        const wxWindow* focus = FindFocus();
        if (focus != nullptr && focus != m_play && dynamic_cast<const wxButton*>(focus) != nullptr) {
            event.Skip();
            return;
        }
        TogglePlay();
        return;
    }
    case WXK_ESCAPE:
        Close();
        return;
    case WXK_DELETE:
        // Not the main window's shortcut (remove the selected file), which
        // an unhandled key would reach: the user does not see that list.
        return;
    default:
        event.Skip();
        return;
    }
}

void CPreviewFrame::OnTrackSelected(wxListEvent& event)
{
    const int row = static_cast<int>(event.GetIndex());
    if (m_preview != nullptr && row < m_preview->GetCutCount() && row != m_selectedCut) {
        SelectCut(row);
    }
}

void CPreviewFrame::OnPlay(wxCommandEvent& /*event*/)
{
    TogglePlay();
}

void CPreviewFrame::OnRefresh(wxCommandEvent& /*event*/)
{
    Replan();
}
