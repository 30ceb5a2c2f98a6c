/*
 * Turns each burst of user changes in one top-level window into a single callback from the event
 * loop. As a global event filter it sees every event first, keeps the change kinds whose source
 * control belongs to the watched window, and posts one CallAfter; m_queued holds off further posts
 * until that call runs.
 */
#include "ui/ChangeWatch.h"

#include <utility>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "ui/PageEvents.h"

namespace {

bool IsChange(wxEventType type)
{
    return type == wxEVT_CHECKBOX || type == wxEVT_CHOICE || type == wxEVT_RADIOBUTTON || type == wxEVT_SPINCTRL ||
           type == wxEVT_SPINCTRLDOUBLE || type == wxEVT_TEXT || type == wxEVT_COMBOBOX || type == wxEVT_SLIDER ||
           type == wxEVT_SCROLL_CHANGED || type == wxEVT_SCROLL_THUMBRELEASE || type == wxEVT_SCROLL_THUMBTRACK ||
           type == wxEVT_SCROLL_LINEUP || type == wxEVT_SCROLL_LINEDOWN || type == wxEVT_SCROLL_PAGEUP ||
           type == wxEVT_SCROLL_PAGEDOWN || type == wxEVT_SCROLL_TOP || type == wxEVT_SCROLL_BOTTOM ||
           type == EVT_FILE_LIST_CHANGED || type == EVT_OPTIONS_CHANGED;
}

} // namespace

CChangeWatch::CChangeWatch(wxWindow* window, std::function<void()> changed)
    : m_window(window), m_changed(std::move(changed))
{
    wxEvtHandler::AddFilter(this);
}

CChangeWatch::~CChangeWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

int CChangeWatch::FilterEvent(wxEvent& event)
{
    // While a call is pending, more changes fold into it.
    if (m_queued || !IsChange(event.GetEventType())) {
        return Event_Skip;
    }
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (source == nullptr || wxGetTopLevelParent(source) != m_window) {
        return Event_Skip;
    }
    m_queued = true;
    // After the change has been handled; the window outlives its queue.
    m_window->CallAfter([this] {
        // Cleared before the callback, so a change the callback itself makes posts a new call.
        m_queued = false;
        m_changed();
    });
    return Event_Skip;
}
