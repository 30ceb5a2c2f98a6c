/*
 * Base fixture and event-loop helpers for GUI tests. SetUp skips a test when no GUI is available.
 * TearDown destroys any top-level window still open and pumps events so the deferred destruction
 * completes. WaitFor polls a condition between pump rounds until a timeout.
 */
#include "GuiTest.h"

#include <vector>

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

void CGuiTest::SetUp()
{
    KORVANE_REQUIRE_GUI();
}

void CGuiTest::TearDown()
{
    if (!IsGuiAvailable()) {
        return;
    }
    // The list is copied first so that destroying windows does not disturb the iteration over the
    // global list.
    const std::vector<wxWindow*> leftovers(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
    for (wxWindow* window : leftovers) {
        window->Destroy();
    }
    PumpEvents();
}

void PumpEvents()
{
    // Bounded: a control that keeps asking for idle events must not hang
    // the test.
    for (int round = 0; round < 100; ++round) {
        wxTheApp->Yield(false);
        if (!wxTheApp->Pending() && !wxTheApp->HasPendingEvents() && !wxTheApp->ProcessIdle()) {
            break;
        }
    }
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const wxStopWatch watch;
    while (!condition()) {
        // Returns false once more than timeoutMs has passed with the condition still false.
        if (watch.Time() > timeoutMs) {
            return false;
        }
        PumpEvents();
        wxMilliSleep(2);
    }
    return true;
}
