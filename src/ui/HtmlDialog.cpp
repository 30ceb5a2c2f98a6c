#include "ui/HtmlDialog.h"

#include <fmt/format.h>
#include <fmt/xchar.h>
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/html/htmlcell.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "ui/HtmlWindow.h"

wxBEGIN_EVENT_TABLE(CHtmlDialog, wxDialog)
    EVT_MENU(CHtmlDialog::IdSelectAll, CHtmlDialog::OnSelectAll)
wxEND_EVENT_TABLE()

std::wstring ColourToHex(const wxColour& colour)
{
    return fmt::format(L"{:02X}{:02X}{:02X}", colour.Red(), colour.Green(), colour.Blue());
}

wxString CHtmlDialog::ComposePage(const wxString& html, const wxColour& background, const wxColour& foreground)
{
    const wxString text = ColourToHex(foreground);
    return "<html><body bgcolor=\"#" + wxString(ColourToHex(background)) + "\" text=\"#" + text + "\" link=\"#" +
           text + "\" >" + html + "</html>";
}

CHtmlDialog::CHtmlDialog(const wxString& html, wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_view = new CHtmlWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxHW_SCROLLBAR_AUTO);
    m_view->SetPage(ComposePage(html, GetBackgroundColour(), GetForegroundColour()));
    // As wide as the laid-out page, as high as the dialog: the dialog is
    // fitted around it below.
    const int pageWidth = m_view->GetInternalRepresentation()->GetWidth();
    m_view->SetSize(pageWidth, GetClientSize().y);
    m_view->SetMinSize(m_view->GetSize());

    sizer->Add(m_view, wxSizerFlags(1).Expand().Border(wxALL, 10));
    sizer->Add(new wxStaticLine(this, wxID_ANY), wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT, 10));
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags(0).CentreHorizontal().Border(wxALL, 3));
    SetSizer(sizer);
    const wxSize fitted = sizer->Fit(this);
    // Fitted at the size asked for; the user may still make it smaller
    // (SetSizeHints also shrinks the dialog to its minimum, hence the
    // size is set again).
    m_view->SetMinSize(FromDIP(wxSize(240, 160)));
    sizer->SetSizeHints(this);
    // The borders and the button row come on top of the page; never larger
    // than asked for, so that a caller that keeps the size within the
    // screen's work area and a readable width gets that.
    wxSize final = fitted;
    if (size.IsFullySpecified()) {
        final.DecTo(size);
    }
    SetSize(final);
    Centre(wxBOTH);
    m_view->SetFocus();

    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_CTRL, 'A', IdSelectAll);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
}

void CHtmlDialog::OnSelectAll(wxCommandEvent& /*event*/)
{
    m_view->SelectAll();
}
