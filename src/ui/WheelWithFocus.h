#pragma once

class wxScrollHelper;
class wxWindow;

// Lets the mouse wheel change a control (a slider, a choice, a spin box)
// only while the control has the keyboard focus. Turned over the control
// without focus, the wheel scrolls `page` (when one is given) as it does over
// the page's empty parts, so that scrolling a page cannot move a value by
// accident on the way. GUI thread only; the binding lives as long as the
// control.
void TakeWheelOnlyWithFocus(wxWindow* control, wxScrollHelper* page);
