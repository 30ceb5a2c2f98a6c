#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/string.h>

class CKeyEventProcessor;
class CMainFrame;

namespace loc {
class CLocalStrings;
}

// Passes each key press and release once to the keyboard processor
// (OnKeyDown, OnKeyUp).
//
// Once: GTK offers a key that a control left unhandled to the control's
// parent widgets too, and wx then reports the same press again from the
// parent window (a key pressed on the notebook's tabs comes from the
// notebook, then from its parent panel, after the shortcut's modal dialog
// has closed). Without care a shortcut would act twice: two help windows,
// two files removed by one Delete. A repeat is recognised by its key code
// and X timestamp, compared with the last press (or release) passed on;
// events without a timestamp (made in code) are always passed on.
class CKeyEventRouter {
public:
    // Returns whether the event is a key-down or key-up event (passed on or
    // recognised as a repeat); other events are left alone. A null
    // processor takes nothing.
    bool Route(CKeyEventProcessor* processor, const wxEvent& event);

private:
    struct TKey {
        int keyCode = 0;
        long timestamp = 0;
    };
    TKey m_lastDown;
    TKey m_lastUp;
};

// The application object of the desktop program. It owns what lives for the
// whole process (the string catalog and the keyboard processor), opens the
// settings store, builds and shows the main frame and the splash, decides
// whether this run's settings are saved, hands the files named on the
// command line to the file list, and routes every key event that no window
// handled to the keyboard processor, so the shortcuts work whichever
// control has the focus. At exit it closes the settings store, which writes
// it. GUI thread only.
class CKorvane : public wxApp {
public:
    CKorvane();
    ~CKorvane() override;

    // Key-down and key-up events that reach the application (no window
    // handled them) go to the keyboard processor and stay unhandled, so the
    // focused control still gets its default behaviour. Every other event
    // takes wx's ordinary application path.
    bool ProcessEvent(wxEvent& event) override;

    // The arguments after the program name as the system gave them (bytes),
    // kept by main() before wx starts.
    static void KeepNativeArguments(std::vector<std::string> arguments);

    // Start() with the command-line arguments after the program name, each
    // a path in its native bytes (base/Utf8.h) where it was kept.
    bool OnInit() override;
    int OnExit() override;

    // The start-up, in this order: catalog in the system's language,
    // keyboard processor, settings store, then the stored language choice
    // ("/Options/Language") applied to the catalog, the main frame (centred,
    // shown, top window), the splash (modal), the "/Options/SaveSettings"
    // switch, and each argument handed to the file list in order, relative
    // paths made absolute (the file list keeps the MP3 files). Never fails.
    // An argument is a path in the program's wide form (base/Utf8.h).
    bool Start(const std::vector<wxString>& arguments);

    // The main frame while it exists (the top window), else nullptr.
    CMainFrame* GetMainFrame() const;

private:
    std::shared_ptr<loc::CLocalStrings> m_strings;
    std::shared_ptr<CKeyEventProcessor> m_keyProcessor;
    CKeyEventRouter m_keyRouter;
};

// The file arguments among the native ones, in the program's path form.
// wx's argv lacks GTK's own options (taken out by gtk_init) and any argument
// its locale conversion failed on, and holds the others converted. GTK's
// options and their values are ASCII, so a native argument with other bytes
// is a file whatever wx made of it; an ASCII one is a file when wx still has
// it (in order), else it was GTK's.
std::vector<std::wstring> NativeFileArguments(const std::vector<std::string>& native,
                                              const std::vector<wxString>& fromWx);

wxDECLARE_APP(CKorvane);
