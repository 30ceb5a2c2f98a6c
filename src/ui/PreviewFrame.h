#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include <wx/frame.h>
#include <wx/timer.h>

#include "engine/SplitRun.h"
#include "playback/ClipPlayer.h"

class CLevelPlot;
class CPlanEdit;
class CSplitPreview;
class wxButton;
class wxCommandEvent;
class wxKeyEvent;
class wxListCtrl;
class wxGauge;
class wxListEvent;
class wxPanel;
class wxStaticText;
struct TLevelBatch;
struct TSplitPreviewResult;

namespace loc {
class CLocalStrings;
}

// The preview of a split: the same analysis as the split (a dry run, see
// engine/SplitPreview.h), nothing written. It shows the book's loudness with
// the planned cuts, the silence threshold and the track-length grid, a zoom
// on the selected cut, and the list of planned tracks; the play button plays
// kPlayHalfSpan before and after the selected cut from the original frames.
// Refresh plans anew from the current settings of the main window; when
// these change after a plan was made (SettingsChanged), a bar above the
// plan says it is out of date and offers Refresh.
//
// The plan can be edited (ui/PreviewEditing.cpp, plan/PlanEdit.h): a cut
// dragged along either plot lands in the nearest pause within a few seconds
// (with Shift held, exactly where it is dropped); a double-click, the
// context menu, Insert or A add a cut (at the playback position while
// playing); Delete removes the selected cut; F2, Enter or a double-click on
// a track renames it; Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) undo and redo;
// Ctrl+Left and Ctrl+Right move the selected cut by a tenth of a second
// (with Shift: a second). Split writes the edited plan through the main
// window, whose Split does the same while the plan has edits. Refresh, an
// option change that makes the plan out of date and closing the window ask
// before the edits go.
//
// Keys: Left and Right select the previous and next cut, Space plays or
// stops, + and - zoom the overview around the selected cut, Escape closes.
//
// The analysis runs on a thread of its own and playback on the player's; both
// report to the GUI thread through CallAfter, and both are stopped and waited
// for when the window goes. GUI thread only.
class CPreviewFrame : public wxFrame {
public:
    // The run settings as the split would use them (files, options, tag
    // options, prefix, destination), read anew for each plan.
    using TSettingsSource = std::function<TSplitRunSettings()>;

    // 100 ns units: about 3 s before and after a cut.
    static constexpr std::uint64_t kPlayHalfSpan = 30'000'000;

    enum EId {
        ID_PREVIEW_OVERVIEW = 10001,
        ID_PREVIEW_ZOOM = 10002,
        ID_PREVIEW_TRACKS = 10003,
        ID_PREVIEW_PLAY = 10004,
        ID_PREVIEW_REFRESH = 10005,
        ID_PREVIEW_STALE_REFRESH = 10006,
        ID_PREVIEW_SPLIT = 10007,
        ID_PREVIEW_CANCEL = 10008,
        ID_PREVIEW_SAVE_PLAN = 10009,
        ID_PREVIEW_OPEN_PLAN = 10010,
    };

    // Starts the first plan at once. `output`: where playback sounds (tests
    // pass a file driver); the play button is disabled, with a tooltip that
    // says why, when it cannot be opened.
    CPreviewFrame(wxWindow* parent, std::shared_ptr<loc::CLocalStrings> strings, TSettingsSource settings,
                  TAudioOutput output = {});
    ~CPreviewFrame() override;

    // Plans anew from the current settings; a plan under way is cancelled.
    void Replan();
    bool IsPlanning() const { return m_planning; }
    // The plan is shown and the plot's levels are still being read (a plan
    // is made with the split's own sparse decoding, as fast as the split,
    // and the levels it did not need come after it).
    bool IsReadingLevels() const { return m_readingLevels; }
    // Stops the plan or the reading of levels under way (the Cancel
    // button): a cancelled plan shows nothing, cancelled levels stay as
    // far as they were read.
    void CancelPlanning();

    // The plan shown (with its edits) as a CUE sheet (see plan/PlanSheet.h);
    // false, with the reason in the plan note, when it cannot be written.
    bool SavePlan(const std::wstring& path);
    // Plans anew at the marks of a CUE sheet, which stay the cuts of the
    // preview and of the split (ApplyEdits) until another sheet is opened or
    // the files change. A sheet that cannot be read or names a file not
    // listed changes nothing: false, the reason in the plan note.
    bool OpenPlan(const std::wstring& path);
    // Whether the split takes its cuts from here: edits, or an opened sheet.
    bool HasOwnPlan() const;
    // Whether the edited plan was made for exactly these files, in this
    // order (its marks are kept per file).
    bool EditsBelongTo(const std::vector<std::wstring>& sources) const;
    // The line beside the buttons that tells what Save and Open did.
    wxStaticText* GetPlanNote() const { return m_planNote; }
    // The main window's files or options may have changed: the plan shown
    // (or under way) is compared with the current settings, and the
    // out-of-date bar is shown or hidden. Cheap; call it after every change.
    void SettingsChanged();
    // Whether the settings differ from those of the plan shown.
    bool IsOutOfDate() const { return m_outOfDate; }
    // The last finished plan; null before the first.
    std::shared_ptr<const CSplitPreview> GetPreview() const { return m_preview; }
    // The ETaskStatus of the last finished plan.
    int GetPlanStatus() const { return m_planStatus; }

    // -1: none. Selects the cut, its track's row and the zoom.
    void SelectCut(int cut);
    int GetSelectedCut() const { return m_selectedCut; }
    // Plays around the selected cut, or stops the playing clip.
    void TogglePlay();
    bool IsPlaying() const;
    // The EPlayResult of the last clip that ended; -1 before.
    int GetLastPlayResult() const { return m_lastPlayResult; }

    // Editing the plan; each returns whether the plan changed (a cut's
    // index: -1 when none was added). `exact`: at the frame nearest to the
    // time, else in the nearest pause within reach.
    bool MoveCut(int cut, std::uint64_t time, bool exact);
    int AddCut(std::uint64_t time, bool exact);
    bool DeleteSelectedCut();
    bool RenameTrack(int track, const wxString& title);
    bool UndoEdit();
    bool RedoEdit();
    bool HasEdits() const;
    // Asks whether the edited cuts may go, and discards them if so; true
    // also when there are none.
    bool ConfirmDiscardEdits();
    void DiscardEdits();
    // Makes the run settings split the edited plan (nothing without edits).
    void ApplyEdits(TSplitRunSettings& settings) const;
    // What the Split button does: the main window's split.
    void SetSplitAction(std::function<void()> split) { m_splitAction = std::move(split); }

    CLevelPlot* GetOverview() const { return m_overview; }
    CLevelPlot* GetZoom() const { return m_zoom; }
    wxListCtrl* GetTrackList() const { return m_tracks; }
    wxButton* GetPlayButton() const { return m_play; }
    wxButton* GetSplitButton() const { return m_split; }
    wxStaticText* GetSummary() const { return m_summary; }
    // Tests only: called with the progress line's text whenever it is set.
    void SetProgressObserver(std::function<void(const wxString& text)> observer)
    {
        m_progressObserver = std::move(observer);
    }

private:
    void CreateControls();
    void WrapLegend();
    void ShowPlan(const TSplitPreviewResult& result);
    void FillTrackList();
    void UpdateZoomCaption();
    void UpdatePlayButton();
    void StopPlanning();
    void ShowOutOfDate(bool outOfDate);
    void ShowPlanNote(const wxString& note);
    // The opened sheet's marks into settings of the same files; false when
    // there is none for them.
    bool ApplySheet(TSplitRunSettings& settings) const;
    wxString SheetNote() const;
    void OnSavePlan(wxCommandEvent& event);
    void OnOpenPlan(wxCommandEvent& event);
    void ShowProgress(int textId, int percent);
    void ShowProgressText(const wxString& text, int percent);
    // The plan's progress: the analysis, or the search of a file's chapters.
    void ShowAnalysis(int percent);
    void ApplyLevels(const TLevelBatch& batch, int percent);
    void FinishPlanning();
    void OnPlayFinished(int result);
    void OnCharHook(wxKeyEvent& event);
    void OnTrackSelected(wxListEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    // PreviewEditing.cpp.
    void BindEditing();
    void StartEditing(std::shared_ptr<CSplitPreview> plan);
    void ShowEdits(int selectCut);
    void UpdateSummary();
    bool OnEditKey(const wxKeyEvent& event);
    void ShowCutMenu(std::uint64_t time, int cut);
    void AskTrackTitle(int track);

    std::shared_ptr<loc::CLocalStrings> m_strings;
    TSettingsSource m_settings;
    TAudioOutput m_output;
    bool m_outputWorks = false;

    CLevelPlot* m_overview = nullptr;
    CLevelPlot* m_zoom = nullptr;
    wxStaticText* m_summary = nullptr;
    // What moving the chapter marks into pauses did for the plan shown
    // (empty when they were not moved): its first line follows the summary,
    // the whole is the summary's tooltip.
    wxString m_snapReport;
    wxStaticText* m_zoomCaption = nullptr;
    wxStaticText* m_legend = nullptr;
    int m_legendWidth = 0;
    wxListCtrl* m_tracks = nullptr;
    wxButton* m_play = nullptr;
    wxButton* m_refresh = nullptr;
    wxPanel* m_staleBar = nullptr;
    wxButton* m_split = nullptr;
    wxPanel* m_progressRow = nullptr;
    wxStaticText* m_progressText = nullptr;
    wxGauge* m_gauge = nullptr;
    wxStaticText* m_planNote = nullptr;
    wxTimer m_timer;

    std::shared_ptr<const CSplitPreview> m_preview;
    // The same plan, its tracks replaced as edited; the edits since it came.
    std::shared_ptr<CSplitPreview> m_edited;
    std::unique_ptr<CPlanEdit> m_edit;
    std::function<void()> m_splitAction;
    int m_planStatus = 0;
    // The settings of the plan shown or under way, and whether the main
    // window's differ from them now.
    TSplitRunSettings m_plannedSettings;
    bool m_outOfDate = false;
    // The CUE sheet opened last, the files its marks were matched to, and
    // its marks (one list per file).
    struct TOpenedSheet {
        std::wstring path;
        std::vector<std::wstring> sources;
        std::vector<std::vector<TChapter>> marks;
    };
    std::optional<TOpenedSheet> m_sheet;
    int m_selectedCut = -1;
    int m_lastPlayResult = -1;

    // The plan under way: its thread, its cancel flag, and its number, so
    // that a result arriving after a newer plan started is dropped.
    std::thread m_planner;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    unsigned m_planNumber = 0;
    bool m_planning = false;
    bool m_readingLevels = false;
    // The file whose chapters the plan is finding in the speech; empty
    // while it analyses otherwise.
    std::wstring m_searchedFile;
    std::function<void(const wxString& text)> m_progressObserver;
    // The plan shown, as the levels read after it complete it.
    std::shared_ptr<CSplitPreview> m_levelTarget;

    // Declared last: destroyed (stopped) first.
    std::unique_ptr<CClipPlayer> m_player;
};
