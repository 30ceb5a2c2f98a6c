#pragma once

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/stattext.h>

class wxCommandEvent;
class wxMouseEvent;

namespace korvane {

// The about box's link to our web site: a static text drawn as a link that
// opens its address in the desktop's browser on a left click and offers to
// copy the address on a right click. Not the toolkit's wxHyperlinkCtrl: with
// rollover off, the look set at construction (link colour, underlined,
// hand cursor) never changes, also after a visit.
class CHyperlinkCtrl : public wxStaticText {
public:
    // Id of the popup menu's "Copy" item.
    static constexpr int IdCopyUrl = 1000;

    // url: the address opened on a click; the label when empty. The address
    // is also the tooltip.
    CHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr,
                   const wxString& url = wxEmptyString);

    const wxString& GetUrl() const { return m_url; }
    bool IsVisited() const { return m_visited; }

    // Opens url: with the desktop's default browser when browser is empty,
    // otherwise by starting that program with the address as its one
    // argument (never through a shell). wx's own error logging is off for
    // the call. With reportErrors, a failure is shown in a message box
    // "Hyperlink Error". Returns whether the browser could be started.
    // sameWindow asks to reuse a browser window where the launcher can.
    static bool LaunchBrowser(wxWindow* parent, const wxString& url, const wxString& browser, bool reportErrors,
                              bool sameWindow);

private:
    void OnMouseEvent(wxMouseEvent& event);
    void OnCopyUrl(wxCommandEvent& event);

    wxString m_url;
    wxString m_browser;  // empty: the desktop's default browser
    wxColour m_linkColour;
    wxColour m_visitedColour;
    wxColour m_rolloverColour;
    wxCursor m_cursor;
    bool m_underlineLink = true;
    bool m_underlineRollover = true;
    bool m_underlineVisited = true;
    bool m_rolloverEnabled = false;
    bool m_visited = false;
    bool m_bold = false;
    bool m_reportErrors = true;
    bool m_openOnClick = true;
    bool m_popupMenuEnabled = true;
    bool m_sameWindowIfPossible = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace korvane
