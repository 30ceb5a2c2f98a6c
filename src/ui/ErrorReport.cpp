#include "ui/ErrorReport.h"

#include <ctime>
#include <string>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "base/Log.h"
#include "base/Utf8.h"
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

    // No default directory: the dialog opens in the working directory, which
    // the program's file dialogs move to the folder last chosen
    // (wxFD_CHANGE_DIR), so it starts where the user last added or saved
    // files. Listed files keep absolute paths, so the move is harmless.
    std::wstring path;
    {
        wxFileDialog dialog(parent, strings.Get(kTextSaveLogTitle), wxEmptyString, ProposedNameNow(), L"*.log",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR, wxDefaultPosition, wxDefaultSize,
                            L"filedlg");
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
