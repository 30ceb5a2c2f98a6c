#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>

class wxWindow;

// Answers the modal dialogs the code under test opens, instead of a user:
// while it exists, every dialog for which `answer` returns an id other than
// wxID_NONE is not shown and ShowModal returns that id; wxID_NONE lets the
// dialog run as usual. Records the class of every dialog it answered (wx
// class name, e.g. "wxFileDialog", or "CHtmlDialog" for ours).
class CDialogInterceptor : public wxModalDialogHook {
public:
    using TAnswer = std::function<int(wxDialog&)>;

    explicit CDialogInterceptor(TAnswer answer);
    ~CDialogInterceptor() override;

    const std::vector<std::string>& Answered() const { return m_answered; }
    int Count(const std::string& className) const;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    TAnswer m_answer;
    std::vector<std::string> m_answered;
};

// "CHtmlDialog", "CAboutDialog", "wxFileDialog", ... for a dialog.
std::string DialogClass(const wxDialog& dialog);

// The first window below `root` (depth first) of type T, or nullptr.
template <typename T>
T* FindChild(wxWindow* root)
{
    for (wxWindow* child : root->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* found = FindChild<T>(child)) {
            return found;
        }
    }
    return nullptr;
}
