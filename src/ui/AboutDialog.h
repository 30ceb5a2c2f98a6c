#pragma once

#include <memory>

#include <wx/dialog.h>

namespace loc {
class CLocalStrings;
}

// The about box: name and full version, rights notice, translation credit
// and a link to our web site, with an OK button. Not resizable. Everything
// is placed while it is built; it keeps no data of its own.
class CAboutDialog : public wxDialog {
public:
    CAboutDialog(const std::shared_ptr<loc::CLocalStrings>& strings, wxWindow* parent, wxWindowID id,
                 const wxString& title, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
};
