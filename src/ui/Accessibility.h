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

// A text a screen reader adds after the name and the value, for a control
// whose value alone says little: a slider reports its position ("17"), the
// description what it means ("10 min"). Set it again whenever it changes.
void SetAccessibleDescription(wxWindow* window, const wxString& description);

// The name and description as assistive technology reads them; empty when
// there is none. For tests.
wxString GetAccessibleName(const wxWindow* window);
wxString GetAccessibleDescription(const wxWindow* window);
