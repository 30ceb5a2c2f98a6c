#include "ui/ToolBarStaticBox.h"

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(CToolBarStaticBox, wxControl)
    EVT_SIZE(CToolBarStaticBox::OnSize)
wxEND_EVENT_TABLE()

CToolBarStaticBox::CToolBarStaticBox(wxWindow* parent, const wxString& caption)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "control")
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_boxSizer = new wxStaticBoxSizer(wxHORIZONTAL, this, caption);

    // The caption's width, as a static text of the same font would need it.
    auto* measure = new wxStaticText(m_boxSizer->GetStaticBox(), wxID_ANY, caption, wxDefaultPosition,
                                     wxDefaultSize, 0, "staticText");
    m_boxSizer->Add(measure);
    const int captionWidth = m_boxSizer->GetMinSize().x;
    m_boxSizer->Detach(measure);
    measure->Destroy();

    // Only the width is fixed; the height is the items' own. (A toolbar that
    // shrinks taller controls to its row height would allow more, but GTK's
    // toolbar grows with them.)
    m_boxSizer->SetMinSize(wxSize(static_cast<int>(1.2 * captionWidth), -1));
    outer->Add(m_boxSizer, wxSizerFlags(0).Expand().Border(wxALL, 2));
    SetSizer(outer);
    m_laidOut = true;
    outer->Fit(this);
}

wxWindow* CToolBarStaticBox::GetItemParent() const
{
    return m_boxSizer->GetStaticBox();
}

void CToolBarStaticBox::AddItem(wxWindow* window, int border)
{
    auto* wrapper = new wxBoxSizer(wxVERTICAL);
    wrapper->Add(window, wxSizerFlags(0));
    m_boxSizer->Add(wrapper, wxSizerFlags(0).CentreVertical().Border(wxALL, border));
    GetSizer()->Fit(this);
    SetMinSize(GetSize());
}

void CToolBarStaticBox::OnSize(wxSizeEvent& event)
{
    if (m_laidOut) {
        Layout();
    }
    event.Skip();
}
