#include "ui/KeyEventProcessor.h"

#include <utility>

#include "base/Log.h"

CKeyEventHandler::CKeyEventHandler(bool ctrl, int keyCode)
    : m_ctrl(ctrl)
    , m_keyCode(keyCode)
{
}

void CKeyEventHandler::SetCallback(TCallback callback)
{
    m_callback = std::move(callback);
}

std::shared_ptr<CKeyEventHandler> CKeyEventProcessor::AddHandler(bool ctrl, int keyCode)
{
    auto handler = std::make_shared<CKeyEventHandler>(ctrl, keyCode);
    m_handlers.push_back(handler);
    return handler;
}

bool CKeyEventProcessor::OnKeyDown(int keyCode)
{
    if (keyCode == KeyCtrl) {
        m_ctrlDown = true;
        LogDebug(L"KeyEventProcessor: ctrl key down");
        return false;
    }

    for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        // Held for the callback's run, so a callback may drop its own
        // handler (or the owner of all of them) safely.
        const std::shared_ptr<CKeyEventHandler> handler = it->lock();
        if (!handler) {
            it = m_handlers.erase(it);
            continue;
        }
        ++it;
        if (handler->NeedsCtrl() != m_ctrlDown || handler->GetKeyCode() != keyCode) {
            continue;
        }
        if (m_ctrlDown) {
            LogDebug(L"KeyEventProcessor: Ctrl-{} (Code: {})", static_cast<wchar_t>(keyCode), keyCode);
        } else {
            LogDebug(L"KeyEventProcessor: {} (Code: {})", static_cast<wchar_t>(keyCode), keyCode);
        }
        if (!handler->HasCallback()) {
            continue;
        }
        m_ctrlDown = false;
        // A copy: the callback may replace its own handler's callback, and
        // it may open a modal dialog whose key events come back in here.
        const CKeyEventHandler::TCallback callback = handler->GetCallback();
        callback();
        return true;
    }
    return false;
}

bool CKeyEventProcessor::OnKeyUp(int keyCode)
{
    if (keyCode == KeyCtrl) {
        m_ctrlDown = false;
        LogDebug(L"KeyEventProcessor: ctrl key up");
    }
    return false;
}
