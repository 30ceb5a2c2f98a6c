#pragma once

#include <wx/html/htmlwin.h>

// The view of the help dialog: an HTML window whose web links open in the
// desktop's browser instead of in the view, which cannot show web pages.
class CHtmlWindow : public wxHtmlWindow {
public:
    using wxHtmlWindow::wxHtmlWindow;

    // Whether a link target goes to the browser: "http://" and "https://"
    // addresses (our own site is https). Anything else (anchors, local
    // pages) is followed by the view as usual.
    static bool OpensInBrowser(const wxString& href);

protected:
    // A failing launcher reports through wx's own error message; the dialog
    // stays open.
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};
