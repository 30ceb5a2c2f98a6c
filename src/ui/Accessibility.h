#pragma once

#include <wx/string.h>

class wxWindow;

// Screen readers learn what a control is from its accessible name. On GTK,
// wxWidgets passes the visible label of buttons, check boxes and radio
// buttons to the accessibility tree (ATK, read through AT-SPI), but a
// picture-only button, a text field, a slider, a choice or a list has no
// label of its own there, and a wx label or tooltip does not reach it. This
// sets the name directly on the control's ATK object, and for controls that
// GTK wraps in a scrolled window (list box, multi-line text) on the inner
// widget too, which is the one that takes the focus.
//
// Call it once the control is created. GUI thread only. Does nothing on
// other toolkits.
void SetAccessibleName(wxWindow* window, const wxString& name);

// The name set above (or the toolkit's own), as assistive technology reads
// it; empty when there is none. For tests.
wxString GetAccessibleName(const wxWindow* window);
