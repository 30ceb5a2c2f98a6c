#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>

// Program-wide keyboard shortcuts. The application object feeds the
// processor every key event that no window handled; the processor runs the
// callback of the first registered handler that matches. GUI thread only.
//
// Key codes are wxWidgets' (WXK_*): letters as their upper-case ASCII code.

// One shortcut. Owned by whoever registered it (the main frame keeps its
// four); dropping the last reference unregisters it.
class CKeyEventHandler {
public:
    using TCallback = std::function<void()>;

    CKeyEventHandler(bool ctrl, int keyCode);

    // Replaces the callback; an empty one makes the shortcut match without
    // acting, and the search goes on to later handlers.
    void SetCallback(TCallback callback);

    bool NeedsCtrl() const { return m_ctrl; }
    int GetKeyCode() const { return m_keyCode; }
    bool HasCallback() const { return static_cast<bool>(m_callback); }
    const TCallback& GetCallback() const { return m_callback; }

private:
    bool m_ctrl;
    int m_keyCode;
    TCallback m_callback;
};

class CKeyEventProcessor {
public:
    static constexpr int KeyCtrl = 308;     // WXK_CONTROL
    static constexpr int KeyDelete = 127;   // WXK_DELETE
    static constexpr int KeyF1 = 340;       // WXK_F1

    // Registers a shortcut at the end of the list, with an empty callback.
    // The processor keeps only a weak reference: the caller owns the handler.
    std::shared_ptr<CKeyEventHandler> AddHandler(bool ctrl, int keyCode);

    // A key went down. The Ctrl key itself only marks Ctrl as held. Any
    // other key runs the callback of the first handler, in registration
    // order, whose Ctrl flag equals the held state and whose key code is
    // the key's; then Ctrl counts as released until its next key-down
    // (auto-repeat of a held Ctrl provides one). Returns whether a callback
    // ran. Handlers whose owner let them go are dropped on the way.
    bool OnKeyDown(int keyCode);

    // A key went up; releasing Ctrl clears the held state. Always false.
    bool OnKeyUp(int keyCode);

    // Registered entries, including released ones that no key-down search
    // has met yet.
    std::size_t GetHandlerCount() const { return m_handlers.size(); }

private:
    // From the Ctrl key's own down and up events, not from the modifier
    // state of other key events; a focus change does not reset it.
    bool m_ctrlDown = false;
    std::list<std::weak_ptr<CKeyEventHandler>> m_handlers;
};
