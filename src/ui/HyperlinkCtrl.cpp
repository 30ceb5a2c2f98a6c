/*
 * A static text acting as a web link: the constructor gives it the link colour, underline and hand
 * cursor from the member defaults, a left release opens m_url through LaunchBrowser, and a right
 * release pops up a Copy menu whose command puts the address on the clipboard.
 */
#include "ui/HyperlinkCtrl.h"

#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace korvane {

wxBEGIN_EVENT_TABLE(CHyperlinkCtrl, wxStaticText)
    EVT_MOUSE_EVENTS(CHyperlinkCtrl::OnMouseEvent)
    EVT_MENU(CHyperlinkCtrl::IdCopyUrl, CHyperlinkCtrl::OnCopyUrl)
wxEND_EVENT_TABLE()

CHyperlinkCtrl::CHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name, const wxString& url)
    : wxStaticText(parent, id, label, pos, size, style, name)
    , m_url(url.empty() ? label : url)
    , m_linkColour(wxTheColourDatabase->Find("BLUE"))
    , m_visitedColour(wxTheColourDatabase->Find("VIOLET"))
    , m_rolloverColour(wxTheColourDatabase->Find("BLUE"))
    , m_cursor(wxCURSOR_HAND)
{
    SetToolTip(m_url);
    SetForegroundColour(m_linkColour);
    wxFont font = GetFont();
    // With the declared defaults the font is underlined and of normal weight.
    font.SetUnderlined(m_underlineLink);
    if (m_bold) {
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    SetFont(font);
    SetCursor(m_cursor);
}

bool CHyperlinkCtrl::LaunchBrowser(wxWindow* parent, const wxString& url, const wxString& browser, bool reportErrors,
                                   bool sameWindow)
{
    bool launched = false;
    {
        // The launcher's own messages would come in a box of their own;
        // the user gets ours below instead.
        const wxLogNull noLog;
        if (browser.empty()) {
            launched = wxLaunchDefaultBrowser(url, sameWindow ? 0 : wxBROWSER_NEW_WINDOW);
        } else {
            // The program and the address as separate arguments: nothing in
            // the address is ever read by a shell.
            const wchar_t* const argv[] = {browser.wc_str(), url.wc_str(), nullptr};
            // With wxEXEC_ASYNC, wxExecute returns the new process id, or 0 when the program
            // cannot be started.
            launched = wxExecute(argv, wxEXEC_ASYNC) > 0;
        }
    }
    if (!launched && reportErrors) {
        wxMessageBox("Unable to launch default browser.", "Hyperlink Error", wxOK | wxICON_ERROR | wxCENTRE, parent);
    }
    return launched;
}

void CHyperlinkCtrl::OnMouseEvent(wxMouseEvent& event)
{
    if (event.Entering()) {
        SetCursor(m_cursor);
    } else if (event.Leaving()) {
        SetCursor(*wxSTANDARD_CURSOR);
    } else if (event.LeftUp()) {
        if (m_openOnClick) {
            LaunchBrowser(this, m_url, m_browser, m_reportErrors, m_sameWindowIfPossible);
        }
        // Set even when opening is off or fails; no colour changes here on it.
        m_visited = true;
    } else if (event.RightUp() && m_popupMenuEnabled) {
        // On the stack: PopupMenu returns only after the menu closes, and Copy reaches OnCopyUrl
        // through the event table.
        wxMenu menu;
        menu.Append(IdCopyUrl, "Copy");
        PopupMenu(&menu, event.GetPosition());
    }
    // Skipped in every case, so the static text's own mouse handling still runs.
    event.Skip();
}

void CHyperlinkCtrl::OnCopyUrl(wxCommandEvent& /*event*/)
{
    // The clipboard proper (Ctrl+V), not the primary selection.
    wxTheClipboard->UsePrimarySelection(false);
    // A clipboard that cannot be opened copies nothing and shows no message.
    if (!wxTheClipboard->Open()) {
        return;
    }
    wxTheClipboard->SetData(new wxTextDataObject(m_url));
    wxTheClipboard->Close();
}

} // namespace korvane
