// Entry of the application tests: the real application object CKorvane is
// wx's application, so key events that no window handles reach its event
// processing as they do in the program. The tests call its start-up with
// their own arguments, close the main frame and run its exit step.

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
#include "app/Korvane.h"
#include "base/Log.h"

namespace {

bool g_guiAvailable = false;

class CAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            std::fprintf(stderr, "No DISPLAY: the application tests are skipped (run them under xvfb-run)\n");
            return;
        }
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 0);

        wxApp::SetInstance(new CKorvane);
        static int argc = 1;
        static char name[] = "korvane";
        static char* argv[] = {name, nullptr};
        if (!wxEntryStart(argc, argv)) {
            FAIL() << "DISPLAY is set to '" << display << "' but GTK cannot open it";
        }
        m_started = true;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        InstallWxAssertHandler();
        m_loop = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(m_loop.get());
        g_guiAvailable = true;
    }

    void TearDown() override
    {
        if (!m_started) {
            return;
        }
        const std::vector<wxWindow*> leftovers(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        for (wxWindow* window : leftovers) {
            window->Destroy();
        }
        PumpEvents();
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
    const CTempDir userDirectories;
    IsolateUserDirectories(userDirectories.Path());
    ::testing::AddGlobalTestEnvironment(new CAppEnvironment);
    return RUN_ALL_TESTS();
}
