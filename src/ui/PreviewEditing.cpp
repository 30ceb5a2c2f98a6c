// The preview's editing of the plan: the edit model (plan/PlanEdit.h)
// behind the plots, the track list and the keys of CPreviewFrame.

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "base/Log.h"
#include "engine/SplitPreview.h"
#include "engine/TrackReport.h"
#include "localization/LocalStrings.h"
#include "plan/PlanEdit.h"
#include "ui/LevelPlot.h"
#include "ui/PreviewFrame.h"

namespace {

// Catalog texts.
enum ETextId : int {
    kTextProgramName = 0,
    kTextEditHelp = 511,       // the plots' tooltip: how to move, add, delete, rename, undo, zoom
    kTextSummary = 325,        // "%d tracks planned; %d of %d cuts fall in a pause."
    kTextChapterSummary = 484, // "%d tracks planned; %d cuts at chapter marks, %d of the other %d in a pause."
    kTextEditedSummary = 513,  // "Edited plan, %d tracks: %d cuts placed by hand, %d at chapter marks, ..."
    kTextAddCutHere = 514,
    kTextDeleteCut = 515,
    kTextUndo = 516,
    kTextRedo = 517,
    kTextTrackTitle = 518,     // "Title of track %d:"
    kTextRenameTrack = 519,
    kTextDiscardQuestion = 520,
    kTextDiscard = 521,
    kTextKeepEdits = 522,
};

// Ctrl+Left and Ctrl+Right move the selected cut this far (100 ns units);
// with Shift held, the larger step.
constexpr std::uint64_t kNudge = 1'000'000;
constexpr std::uint64_t kLargeNudge = 10'000'000;
// One press of + or -.
constexpr double kZoomKeyStep = 2.0;

} // namespace

// Gives both plots the same edit callbacks: a drag moves a cut, a click asks for a new one, and a
// right-click opens the cut menu. Also wires the Split button and the close check.
void CPreviewFrame::BindEditing()
{
    for (CLevelPlot* plot : {m_overview, m_zoom}) {
        plot->SetToolTip(m_strings->Get(kTextEditHelp));
        plot->SetCutMoved([this](int cut, std::uint64_t time, bool exact) { MoveCut(cut, time, exact); });
        plot->SetCutAsked([this](std::uint64_t time, bool exact) { AddCut(time, exact); });
        plot->SetMenuAsked([this](std::uint64_t time, int cut) { ShowCutMenu(time, cut); });
    }
    // Enter or a double-click on a track: its title.
    m_tracks->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                   [this](wxListEvent& event) { AskTrackTitle(static_cast<int>(event.GetIndex())); });
    // Split runs whatever m_splitAction holds; with none set, a click does nothing.
    m_split->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_splitAction) {
            m_splitAction();
        }
    });
    // Stays disabled until StartEditing finds a plan that succeeded and has tracks.
    m_split->Enable(false);
    // Closing the window drops the edits: asked first.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // When the close cannot be vetoed, the window closes without asking. Skip lets the default
        // handling destroy the frame.
        if (event.CanVeto() && !ConfirmDiscardEdits()) {
            event.Veto();
            return;
        }
        event.Skip();
    });
}

// m_edited keeps the plan, and the edit model starts from its tracks, file starts and duration.
// ShowEdits later writes the edited tracks back into this same object.
void CPreviewFrame::StartEditing(std::shared_ptr<CSplitPreview> plan)
{
    m_edited = std::move(plan);
    m_edit = std::make_unique<CPlanEdit>(m_edited->GetTracks(), m_edited->GetFileStarts(), m_edited->GetDuration(),
                                         m_edited->MergesFiles());
    m_split->Enable(m_planStatus == ETaskOk && !m_edited->GetTracks().empty());
}

// Stops playback, since the clip around the selected cut may no longer match. It copies the edit
// model's tracks into the plan and redraws everything. Example: after deleting cut 4 of 5, four
// cuts remain and clamp(4, 0, 3) selects cut 3.
void CPreviewFrame::ShowEdits(int selectCut)
{
    if (m_player->IsPlaying()) {
        m_player->Stop();
    }
    m_edited->SetTracks(m_edit->GetTracks());
    FillTrackList();
    UpdateSummary();
    m_overview->Refresh();
    m_zoom->Refresh();
    const int cuts = m_edited->GetCutCount();
    m_selectedCut = -1;
    SelectCut(cuts == 0 ? -1 : std::clamp(selectCut, 0, cuts - 1));
}

// Picks one of three summaries. The edited one is used whenever edits exist, the chapter one when
// any cut is a chapter cut, and the plain pause count otherwise.
void CPreviewFrame::UpdateSummary()
{
    const loc::CLocalStrings& text = *m_strings;
    const CSplitPreview& preview = *m_preview;
    // Chapter cuts are no pauses missed: they are counted apart.
    int inPauses = 0;
    int atChapters = 0;
    int byHand = 0;
    // A pause cut on a no-pause track counts as a missed pause, not as one in a pause.
    for (int cut = 0; cut < preview.GetCutCount(); ++cut) {
        const auto track = static_cast<std::size_t>(cut);
        const int kind = preview.GetTracks()[track].cutKind;
        atChapters += IsChapterCut(kind) ? 1 : 0;
        byHand += kind == ECutHandMark ? 1 : 0;
        if (kind == ECutPause && !preview.IsNoPauseTrack(track)) {
            ++inPauses;
        }
    }
    const auto tracks = preview.GetTracks().size();
    const int others = preview.GetCutCount() - atChapters;
    // In the edited summary, the chapter figure is atChapters minus the hand-placed cuts.
    if (HasEdits()) {
        m_summary->SetLabel(
            loc::FormatText(text.Get(kTextEditedSummary), tracks, byHand, atChapters - byHand, inPauses, others));
    } else if (atChapters > 0) {
        m_summary->SetLabel(loc::FormatText(text.Get(kTextChapterSummary), tracks, atChapters, inPauses, others));
    } else {
        m_summary->SetLabel(loc::FormatText(text.Get(kTextSummary), tracks, inPauses, preview.GetCutCount()));
    }
    // Only the first line of the snap report goes on the label, and the full report becomes the
    // tooltip. Both are dropped once the plan is edited.
    if (!HasEdits() && !m_snapReport.empty()) {
        m_summary->SetLabel(m_summary->GetLabel() + " " + m_snapReport.BeforeFirst('\n'));
    }
    m_summary->SetToolTip(HasEdits() ? wxString() : m_snapReport);
}

bool CPreviewFrame::MoveCut(int cut, std::uint64_t time, bool exact)
{
    // Edits are refused while a new plan is being made, because the plan would replace them.
    if (m_edit == nullptr || m_planning) {
        return false;
    }
    // PlaceCut turns the dragged time into the cut's position, using the exact flag.
    if (!m_edit->MoveCut(cut, PlaceCut(*m_edited, time, exact))) {
        // The dragged marker goes back where the cut is.
        m_overview->Refresh();
        m_zoom->Refresh();
        return false;
    }
    // Passing the same index keeps the moved cut selected.
    ShowEdits(cut);
    return true;
}

int CPreviewFrame::AddCut(std::uint64_t time, bool exact)
{
    if (m_edit == nullptr || m_planning) {
        return -1;
    }
    // A negative result means the model refused the cut, and nothing is redrawn.
    const int cut = m_edit->AddCut(PlaceCut(*m_edited, time, exact));
    if (cut >= 0) {
        ShowEdits(cut);
    }
    return cut;
}

bool CPreviewFrame::DeleteSelectedCut()
{
    if (m_edit == nullptr || m_planning || !m_edit->DeleteCut(m_selectedCut)) {
        return false;
    }
    // The same index now selects the cut that followed the deleted one, or the new last cut when
    // the deleted cut was the last.
    ShowEdits(m_selectedCut);
    return true;
}

bool CPreviewFrame::RenameTrack(int track, const wxString& title)
{
    if (m_edit == nullptr || m_planning || !m_edit->RenameTrack(track, title.ToStdWstring())) {
        return false;
    }
    ShowEdits(m_selectedCut);
    return true;
}

bool CPreviewFrame::UndoEdit()
{
    if (m_edit == nullptr || m_planning || !m_edit->Undo()) {
        return false;
    }
    ShowEdits(m_selectedCut);
    return true;
}

bool CPreviewFrame::RedoEdit()
{
    if (m_edit == nullptr || m_planning || !m_edit->Redo()) {
        return false;
    }
    ShowEdits(m_selectedCut);
    return true;
}

bool CPreviewFrame::HasEdits() const
{
    // False before any plan exists, since there is no edit model yet.
    return m_edit != nullptr && m_edit->HasEdits();
}

bool CPreviewFrame::ConfirmDiscardEdits()
{
    // Without edits there is nothing to lose, so the user is not asked.
    if (!HasEdits()) {
        return true;
    }
    const loc::CLocalStrings& text = *m_strings;
    wxMessageDialog question(this, text.Get(kTextDiscardQuestion), text.Get(kTextProgramName),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    question.SetYesNoLabels(wxString(text.Get(kTextDiscard)), wxString(text.Get(kTextKeepEdits)));
    // Any answer but Yes, including closing the dialog, keeps the edits.
    if (question.ShowModal() != wxID_YES) {
        return false;
    }
    DiscardEdits();
    return true;
}

void CPreviewFrame::DiscardEdits()
{
    if (!HasEdits()) {
        return;
    }
    // Undoing every step brings the model back to the planned tracks. A fresh model built from
    // them then also clears the redo history, so HasEdits is false afterwards.
    while (m_edit->Undo()) {
    }
    m_edit = std::make_unique<CPlanEdit>(m_edit->GetTracks(), m_edited->GetFileStarts(), m_edited->GetDuration(),
                                         m_edited->MergesFiles());
    LogInfo(L"Preview: the edited cuts were discarded");
    ShowEdits(m_selectedCut);
}

void CPreviewFrame::ApplyEdits(TSplitRunSettings& settings) const
{
    // Hand edits take precedence over a loaded sheet's marks.
    if (HasEdits()) {
        m_edit->ApplyTo(settings);
    } else {
        ApplySheet(settings);
    }
}

bool CPreviewFrame::EditsBelongTo(const std::vector<std::wstring>& sources) const
{
    // The source lists must be equal entry by entry and in the same order.
    return m_edited != nullptr && m_edited->GetSources() == sources;
}

bool CPreviewFrame::HasOwnPlan() const
{
    return HasEdits() || m_sheet.has_value();
}

bool CPreviewFrame::OnEditKey(const wxKeyEvent& event)
{
    // Returning false lets OnCharHook handle the key instead.
    if (m_edited == nullptr || event.AltDown() || event.MetaDown()) {
        return false;
    }
    const int key = event.GetKeyCode();
    if (event.ControlDown()) {
        switch (key) {
        case 'Z':
            // Ctrl+Shift+Z redoes and Ctrl+Z undoes. The key counts as handled even when there is
            // nothing to undo or redo.
            return event.ShiftDown() ? (RedoEdit(), true) : (UndoEdit(), true);
        case 'Y':
            RedoEdit();
            return true;
        case WXK_LEFT:
        case WXK_RIGHT: {
            if (m_selectedCut < 0) {
                // With no cut selected, the key is still consumed, so it does nothing.
                return true;
            }
            const std::uint64_t at = m_edited->GetCutTime(m_selectedCut);
            const std::uint64_t step = event.ShiftDown() ? kLargeNudge : kNudge;
            // Left stops at zero rather than wrapping. Example: a cut at 500,000 moved by
            // 1,000,000 lands at 0. One step is 0.1 s, and 1 s with Shift.
            MoveCut(m_selectedCut, key == WXK_LEFT ? (at > step ? at - step : 0) : at + step, true);
            return true;
        }
        default:
            return false;
        }
    }
    // The zoom keys centre on the selected cut, or on the middle of the overview's visible span
    // when no cut is selected.
    const std::uint64_t centre = m_selectedCut >= 0 ? m_edited->GetCutTime(m_selectedCut)
                                                    : (m_overview->GetViewFrom() + m_overview->GetViewTo()) / 2;
    switch (key) {
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // Also never the main window's shortcut (remove the selected file),
        // which an unhandled key would reach.
        DeleteSelectedCut();
        return true;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
    // During playback, Shift makes the new cut exact.
    case 'A': {
        // At the playback position, else in the middle of the track after
        // the selected cut.
        if (m_player->IsPlaying()) {
            AddCut(m_player->GetPosition(), event.ShiftDown());
        } else if (m_edit->GetTrackCount() > 0) {
            // With no cut selected (-1), the middle of the first track is used, and the index is
            // clamped to the last track. Example: a track from 60 s to 120 s gets a cut at 90 s.
            const int track = std::clamp(m_selectedCut + 1, 0, m_edit->GetTrackCount() - 1);
            AddCut((m_edit->GetTrackStart(track) + m_edit->GetTrackEnd(track)) / 2, false);
        }
        return true;
    }
    case WXK_F2:
        // GetNextItem returns -1 when no row is selected, and AskTrackTitle ignores that.
        AskTrackTitle(static_cast<int>(m_tracks->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        return true;
    case '+':
    case '=':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        m_overview->ZoomBy(kZoomKeyStep, centre);
        return true;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        m_overview->ZoomBy(1.0 / kZoomKeyStep, centre);
        return true;
    default:
        return false;
    }
}

void CPreviewFrame::ShowCutMenu(std::uint64_t time, int cut)
{
    if (m_edit == nullptr || m_planning) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    // The items are numbered from 1 so that a dismissed menu, which returns wxID_NONE, falls to
    // the default case.
    enum EItem { EAdd = 1, EDelete, EUndo, ERedo };
    wxMenu menu;
    menu.Append(EAdd, text.Get(kTextAddCutHere));
    // Delete is offered only for a cut the model allows to move.
    if (cut >= 0 && m_edit->IsMovable(cut)) {
        menu.Append(EDelete, text.Get(kTextDeleteCut));
    }
    menu.AppendSeparator();
    menu.Append(EUndo, text.Get(kTextUndo))->Enable(m_edit->CanUndo());
    menu.Append(ERedo, text.Get(kTextRedo))->Enable(m_edit->CanRedo());
    switch (GetPopupMenuSelectionFromUser(menu)) {
    case EAdd:
        AddCut(time, false);
        break;
    case EDelete:
        // DeleteSelectedCut works on the selection, so the clicked cut is selected first.
        SelectCut(cut);
        DeleteSelectedCut();
        break;
    case EUndo:
        UndoEdit();
        break;
    case ERedo:
        RedoEdit();
        break;
    default:
        break;
    }
}

void CPreviewFrame::AskTrackTitle(int track)
{
    // Out-of-range rows are ignored, as is -1 from an empty selection.
    if (m_edit == nullptr || m_planning || track < 0 || track >= m_edit->GetTrackCount()) {
        return;
    }
    const loc::CLocalStrings& text = *m_strings;
    // The prompt shows the track number counted from 1, and the field starts with the current
    // title.
    wxTextEntryDialog dialog(this, loc::FormatText(text.Get(kTextTrackTitle), track + 1), text.Get(kTextRenameTrack),
                             m_edit->GetTitle(track));
    dialog.SetName("track_title");
    if (dialog.ShowModal() == wxID_OK) {
        // Cancelling the dialog leaves the title unchanged.
        RenameTrack(track, dialog.GetValue());
    }
}
