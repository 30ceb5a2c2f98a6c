#pragma once

#include <wx/control.h>

class wxSizeEvent;
class wxStaticBoxSizer;

// A captioned frame that groups a few controls inside the main frame's
// toolbar (the track-length slider and its label). The toolbar takes it as
// one control. At least 1.2 times as wide as its caption, so the caption is
// never cut.
class CToolBarStaticBox : public wxControl {
public:
    CToolBarStaticBox(wxWindow* parent, const wxString& caption);

    // The parent for the items' windows: the frame drawn around them.
    wxWindow* GetItemParent() const;

    // Adds a child window of GetItemParent() at the end of the row, with the given
    // border on all sides, centred vertically.
    void AddItem(wxWindow* window, int border);

private:
    void OnSize(wxSizeEvent& event);

    wxStaticBoxSizer* m_boxSizer = nullptr;
    bool m_laidOut = false;

    wxDECLARE_EVENT_TABLE();
};
