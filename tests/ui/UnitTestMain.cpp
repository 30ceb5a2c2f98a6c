// Entry of the GUI-side tests that need no display: wx is initialised as a
// console program (no GTK, no X server).

#include <cstdio>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "TestSupport.h"
#include "base/Log.h"

// Under LeakSanitizer: glibc's setlocale keeps the search path it builds
// from $LOCPATH, which only the system-language test sets.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    SetLogEcho(false);
    // Declared before wx so that it outlives it.
    const CTempDir userDirectories;
    IsolateUserDirectories(userDirectories.Path());
    const wxInitializer wx;
    if (!wx.IsOk()) {
        std::fprintf(stderr, "wxWidgets could not be initialised\n");
        return 1;
    }
    InstallWxAssertHandler();
    return RUN_ALL_TESTS();
}
