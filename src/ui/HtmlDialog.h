#pragma once

#include <string>

#include <wx/colour.h>
#include <wx/dialog.h>

class CHtmlWindow;
class wxCommandEvent;

// A resizable modal window showing an HTML text as the body of a page drawn
// in the dialog's own colours (so it follows a dark desktop theme), with an
// OK button. The help page is shown in it. Ctrl+A selects the whole page.
class CHtmlDialog : public wxDialog {
public:
    // The menu command Ctrl+A sends.
    static constexpr int IdSelectAll = 1;

    CHtmlDialog(const wxString& html, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    CHtmlWindow* GetView() const { return m_view; }

    // The page around the text: body background, text and link colours,
    // no closing body tag.
    static wxString ComposePage(const wxString& html, const wxColour& background, const wxColour& foreground);

private:
    void OnSelectAll(wxCommandEvent& event);

    CHtmlWindow* m_view = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Red, green and blue as six upper-case hexadecimal digits ("0AC8FF"), the
// form of an HTML colour without its "#".
std::wstring ColourToHex(const wxColour& colour);
