// Entry of every GUI test program. Listing the tests (gtest_discover_tests
// at build time) needs no display; running them starts wx's GTK
// application object once, before the first test.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "GuiTest.h"
#include "TestSupport.h"
#include "base/Log.h"

namespace {

bool g_guiAvailable = false;

class CGuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

class CGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            std::fprintf(stderr, "No DISPLAY: the GUI tests are skipped (run them under xvfb-run)\n");
            return;
        }
        // The simulated input is XTest's: GTK must talk X even in a Wayland
        // session. Without an accessibility bus GTK would wait for one;
        // a test that inspects the accessibility tree sets NO_AT_BRIDGE=0.
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 0);

        wxApp::SetInstance(new CGuiTestApp);
        static int argc = 1;
        static char name[] = "korvane-gui-test";
        static char* argv[] = {name, nullptr};
        if (!wxEntryStart(argc, argv)) {
            FAIL() << "DISPLAY is set to '" << display << "' but GTK cannot open it";
        }
        m_started = true;
        wxTheApp->CallOnInit();
        // Log messages to standard error, never in a message box that would
        // wait for a click.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        InstallWxAssertHandler();
        // Modal dialogs, timers and wxYield expect an active loop, as under
        // wxApp::OnRun.
        m_loop = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(m_loop.get());
        g_guiAvailable = true;
    }

    void TearDown() override
    {
        if (!m_started) {
            return;
        }
        if (g_guiAvailable) {
            const std::vector<wxWindow*> leftovers(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
            for (wxWindow* window : leftovers) {
                window->Destroy();
            }
            PumpEvents();
        }
        g_guiAvailable = false;
        wxEventLoopBase::SetActive(nullptr);
        m_loop.reset();
        wxEntryCleanup();
    }

private:
    bool m_started = false;
    std::unique_ptr<wxEventLoop> m_loop;
};

} // namespace

bool IsGuiAvailable()
{
    return g_guiAvailable;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    SetLogEcho(false);
    // Settings files, GTK's recent files and caches go to a directory of
    // this run, never to the user's. Declared first so it outlives wx.
    const CTempDir userDirectories;
    IsolateUserDirectories(userDirectories.Path());
    ::testing::AddGlobalTestEnvironment(new CGuiEnvironment);
    return RUN_ALL_TESTS();
}
