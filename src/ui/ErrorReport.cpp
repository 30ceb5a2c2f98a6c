#include "ui/ErrorReport.h"

#include <ctime>
#include <string>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "app/Log.h"
#include "app/Utf8.h"
#include "engine/ErrorReportWriter.h"
#include "localization/LocalStrings.h"

namespace {

// Catalog texts.
constexpr int kTextProgramName = 0;
constexpr int kTextVersionFull = 4;
constexpr int kTextSaveLogQuestion = 79;  // "Would you like to save the log file?"
constexpr int kTextSaveLogTitle = 80;     // "Save log file"

std::wstring ProposedNameNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ProposeErrorReportName(local);
}

} // namespace

void CreateErrorReport(wxWindow* parent, const loc::CLocalStrings& strings)
{
    LogDebug(L"CreateErrorReport");
    LogInfo(L"Creating error report for {} {}", strings.Get(kTextProgramName), strings.Get(kTextVersionFull));

    if (wxMessageBox(strings.Get(kTextSaveLogQuestion), strings.Get(kTextProgramName), wxYES_NO | wxICON_QUESTION,
                     parent) != wxYES) {
        return;
    }

    // No default directory: the toolkit starts in the folder it last used.
    // The process's working directory stays as it is (no wxFD_CHANGE_DIR):
    // files listed with relative paths from the command line must still
    // name the same files in the next run.
    std::wstring path;
    {
        wxFileDialog dialog(parent, strings.Get(kTextSaveLogTitle), wxEmptyString, ProposedNameNow(), L"*.log",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, L"filedlg");
        // GTK's dialog ignores the name given above.
        dialog.SetName(L"filedlg");
        if (dialog.ShowModal() != wxID_OK) {
            return;
        }
        path = dialog.GetPath().ToStdWstring();
    }
    // A failure is not shown: the report has no message of its own, and the
    // log buffer stays for another attempt.
    SaveLogAsErrorReport(PathFromWide(path));
}
