// The preview's plans as CUE sheets: Save Plan writes the plan shown (with
// its edits), Open Plan plans anew at the marks of a sheet, which then stay
// the cuts (of the preview and of the split) until another sheet is opened
// or the list of files changes.

#include <utility>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

#include "base/Log.h"
#include "engine/SplitPreview.h"
#include "localization/LocalStrings.h"
#include "metadata/CueSheet.h"
#include "plan/PlanSheet.h"
#include "ui/PreviewFrame.h"
#include "ui/Settings.h"
#include "ui/ToolkitPath.h"

namespace {

enum ETextId : int {
    kTextSavePlan = 534,      // "Save Plan…"
    kTextOpenPlan = 535,      // "Open Plan…"
    kTextCueSheets = 538,     // "CUE sheets"
    kTextNotSaved = 539,      // "The plan could not be saved: %s"
    kTextNotRead = 540,       // "The CUE sheet %s could not be read: %s"
    kTextNotListed = 541,     // "The CUE sheet %s names the file \"%s\", which is not in the list of files. ..."
    kTextSaved = 542,         // "The plan was saved as %s."
    kTextFollowsSheet = 543,  // "The cuts follow the CUE sheet %s."
};

// The folder of the last sheet saved or opened in this session, else the
// one the settings remember.
wxString& PlanFolder()
{
    static wxString folder;
    return folder;
}

wxString StartFolder()
{
    if (PlanFolder().empty()) {
        PlanFolder() = settings::Read(settings::kPreviewPlanDirectory, wxStandardPaths::Get().GetDocumentsDir().ToStdWstring());
    }
    return PlanFolder();
}

void RememberFolder(const std::wstring& path)
{
    const std::wstring::size_type slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos) {
        return;
    }
    PlanFolder() = ToolkitFromPath(path.substr(0, slash));
    if (settings::HasStore()) {
        settings::Write(settings::kPreviewPlanDirectory, PlanFolder().ToStdWstring());
    }
}

} // namespace

void CPreviewFrame::ShowPlanNote(const wxString& note)
{
    m_planNote->SetLabel(note);
    m_planNote->SetToolTip(note);
    m_planNote->GetParent()->Layout();
}

bool CPreviewFrame::SavePlan(const std::wstring& path)
{
    if (m_preview == nullptr || m_planStatus != ETaskOk || m_preview->GetTracks().empty()) {
        return false;
    }
    const std::string text =
        FormatPlanCueSheet(m_preview->GetTracks(), m_preview->GetSources(), m_preview->GetFileStarts(),
                           m_plannedSettings.tagOptions.album, m_plannedSettings.tagOptions.artist);
    std::wstring reason;
    if (!WriteTextFile(path, text, reason)) {
        LogWarn(L"Preview: the plan could not be saved as {}: {}", path, reason);
        ShowPlanNote(loc::FormatText(m_strings->Get(kTextNotSaved), reason));
        return false;
    }
    LogInfo(L"Preview: plan saved as {}", path);
    ShowPlanNote(loc::FormatText(m_strings->Get(kTextSaved), path));
    return true;
}

bool CPreviewFrame::OpenPlan(const std::wstring& path)
{
    TCueSheet sheet;
    std::wstring reason;
    if (!ReadCueSheetFile(path, sheet, reason)) {
        LogWarn(L"Preview: the CUE sheet {} could not be read: {}", path, reason);
        ShowPlanNote(loc::FormatText(m_strings->Get(kTextNotRead), path, reason));
        return false;
    }
    const std::vector<std::wstring> sources = m_settings().sourcePaths;
    TPlanMarks marks = MarksOfCueSheet(sheet, sources);
    if (!marks.error.empty()) {
        LogWarn(L"Preview: the CUE sheet {} names {}, which is not listed", path, marks.error);
        ShowPlanNote(loc::FormatText(m_strings->Get(kTextNotListed), path, marks.error));
        return false;
    }
    for (const std::wstring& problem : marks.problems) {
        LogWarn(L"{}: {}", path, problem);
    }
    m_sheet = TOpenedSheet{path, sources, std::move(marks.marks)};
    Replan();
    return true;
}

bool CPreviewFrame::ApplySheet(TSplitRunSettings& settings) const
{
    if (!m_sheet || settings.sourcePaths != m_sheet->sources) {
        return false;
    }
    // The sheet's marks are the only cuts, as `korvane-split --cue` makes them.
    settings.chapterMarks = m_sheet->marks;
    settings.splitAtChapters = true;
    settings.splitLongChapters = false;
    settings.findChapters = false;
    return true;
}

void CPreviewFrame::OnSavePlan(wxCommandEvent& /*event*/)
{
    const loc::CLocalStrings& text = *m_strings;
    wxFileDialog dialog(this, text.Get(kTextSavePlan), StartFolder(), wxEmptyString,
                        text.Get(kTextCueSheets) + " (*.cue)|*.cue", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    std::wstring path = PathFromToolkit(dialog.GetPath());
    if (path.size() < 4 || path.substr(path.size() - 4) != L".cue") {
        path += L".cue";
    }
    RememberFolder(path);
    SavePlan(path);
}

void CPreviewFrame::OnOpenPlan(wxCommandEvent& /*event*/)
{
    const loc::CLocalStrings& text = *m_strings;
    wxFileDialog dialog(this, text.Get(kTextOpenPlan), StartFolder(), wxEmptyString,
                        text.Get(kTextCueSheets) + " (*.cue)|*.cue", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || !ConfirmDiscardEdits()) {
        return;
    }
    const std::wstring path = PathFromToolkit(dialog.GetPath());
    RememberFolder(path);
    OpenPlan(path);
}

wxString CPreviewFrame::SheetNote() const
{
    return m_sheet ? loc::FormatText(m_strings->Get(kTextFollowsSheet), m_sheet->path) : wxString();
}
