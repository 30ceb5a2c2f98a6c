/*
 * Implements the modal-dialog hook that tests use to answer dialogs in place of a user, recording
 * the class of each answered dialog by the name DialogClass gives.
 */
#include "ShellTestSupport.h"

#include <algorithm>

#include <wx/filedlg.h>

#include "ui/AboutDialog.h"
#include "ui/HtmlDialog.h"
#include "ui/SplashDialog.h"

// Registering here makes wx pass every ShowModal through Enter for as long as this object lives.
CDialogInterceptor::CDialogInterceptor(TAnswer answer)
    : m_answer(std::move(answer))
{
    Register();
}

CDialogInterceptor::~CDialogInterceptor()
{
    Unregister();
}

int CDialogInterceptor::Count(const std::string& className) const
{
    return static_cast<int>(std::count(m_answered.begin(), m_answered.end(), className));
}

// Only answered dialogs are recorded; wxID_NONE lets the dialog run normally and leaves it out of
// Answered and Count.
int CDialogInterceptor::Enter(wxDialog* dialog)
{
    const int id = m_answer(*dialog);
    if (id != wxID_NONE) {
        m_answered.push_back(DialogClass(*dialog));
    }
    return id;
}

void CDialogInterceptor::Exit(wxDialog* /*dialog*/)
{
}

std::string DialogClass(const wxDialog& dialog)
{
    if (dynamic_cast<const CHtmlDialog*>(&dialog) != nullptr) {
        return "CHtmlDialog";
    }
    if (dynamic_cast<const CAboutDialog*>(&dialog) != nullptr) {
        return "CAboutDialog";
    }
    if (dynamic_cast<const CSplashDialog*>(&dialog) != nullptr) {
        return "CSplashDialog";
    }
    if (dynamic_cast<const wxFileDialog*>(&dialog) != nullptr) {
        return "wxFileDialog";
    }
    // Dialogs of other types are named by their wx class info.
    return wxString(dialog.GetClassInfo()->GetClassName()).ToStdString();
}
