#pragma once

#include <functional>

#include <wx/eventfilter.h>

class wxWindow;

// Hears every change a user makes to a control of one top-level window (a
// check box, a choice, a slider, a spin box, a text, the file list's and
// the options page's own events) and calls back once the change has been
// handled: once for a burst of them, from the event loop. The pages handle
// their controls' events without passing them on, so the watch is an event
// filter that sees them before anyone. GUI thread only; the callback must
// not outlive the window (the watch is a member of it).
class CChangeWatch : public wxEventFilter {
public:
    CChangeWatch(wxWindow* window, std::function<void()> changed);
    ~CChangeWatch() override;

    CChangeWatch(const CChangeWatch&) = delete;
    CChangeWatch& operator=(const CChangeWatch&) = delete;

    int FilterEvent(wxEvent& event) override;

private:
    wxWindow* m_window;
    std::function<void()> m_changed;
    bool m_queued = false;
};
