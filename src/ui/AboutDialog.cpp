/*
 * Builds a fixed dialog from localized strings picked by index: a bold heading, text lines
 * separated by empty rows, a bold hyperlink, a separator and one OK button. Sizers fit the dialog
 * to its content.
 */
#include "ui/AboutDialog.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "localization/LocalStrings.h"
#include "ui/HyperlinkCtrl.h"

CAboutDialog::CAboutDialog(const std::shared_ptr<loc::CLocalStrings>& strings, wxWindow* parent, wxWindowID id,
                           const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // strings must not be null, since it is dereferenced at once.
    const loc::CLocalStrings& text = *strings;
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags line = wxSizerFlags(0).Border(wxALL, 3);
    const wxSizerFlags blank = wxSizerFlags(0).Border(wxALL, 0);

    auto* name = new wxStaticText(this, wxID_ANY, "\n" + text.Get(0) + " " + text.Get(4) + "\n");
    name->SetFont(bold);
    inner->Add(name, line);
    inner->Add(new wxStaticText(this, wxID_ANY, text.Get(36) + ". " + text.Get(37) + "."), line);
    // An empty text with no border serves as a blank row between groups.
    inner->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), blank);
    inner->Add(new wxStaticText(this, wxID_ANY, text.Get(87)), line);
    inner->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), blank);
    inner->Add(new wxStaticText(this, wxID_ANY, text.Get(40)), line);
    auto* link = new korvane::CHyperlinkCtrl(this, wxID_ANY, text.Get(83));
    wxFont linkFont = link->GetFont();
    linkFont.SetWeight(wxFONTWEIGHT_BOLD);
    link->SetFont(linkFont);
    inner->Add(link, line);
    inner->Add(new wxStaticText(this, wxID_ANY, wxEmptyString), blank);

    outer->Add(inner, wxSizerFlags(1).Expand().Border(wxALL, 5));
    outer->Add(new wxStaticLine(this, wxID_ANY), wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT, 6));
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK));
    buttons->Realize();
    outer->Add(buttons, wxSizerFlags(0).CentreHorizontal().Border(wxALL, 5));
    SetSizer(outer);
    // Sizes the dialog to the sizer's minimum and makes that its minimum size, then centres it.
    outer->SetSizeHints(this);
    Centre(wxBOTH);
}
