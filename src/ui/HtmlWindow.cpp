/*
 * Sends http and https links from the view to the desktop browser; every other link the view
 * follows itself.
 */
#include "ui/HtmlWindow.h"

#include <wx/utils.h>

bool CHtmlWindow::OpensInBrowser(const wxString& href)
{
    return href.StartsWith("http://") || href.StartsWith("https://");
}

void CHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    if (OpensInBrowser(link.GetHref())) {
        wxLaunchDefaultBrowser(link.GetHref());
        return;
    }
    wxHtmlWindow::OnLinkClicked(link);
}
