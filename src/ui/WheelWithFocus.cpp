/*
 * Binds a wheel handler that lets the event through only to a focused control, and otherwise turns
 * vertical wheel turns into scrolling of the given page.
 */
#include "ui/WheelWithFocus.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

void TakeWheelOnlyWithFocus(wxWindow* control, wxScrollHelper* page)
{
    control->Bind(wxEVT_MOUSEWHEEL, [control, page](wxMouseEvent& event) {
        if (wxWindow::FindFocus() == control) {
            event.Skip();
            return;
        }
        // Not skipped: GTK's own handling, which would move the value, does
        // not run.
        if (page == nullptr || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
            return;
        }
        int x = 0;
        int y = 0;
        page->GetViewStart(&x, &y);
        // Rotation 120, delta 120, 3 lines per action gives 3 steps, upward. A smaller rotation of
        // 60 truncates to 0. std::max guards against a delta of zero.
        const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta()) * event.GetLinesPerAction();
        page->Scroll(x, std::max(0, y - steps));
    });
}
