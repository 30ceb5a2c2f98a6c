#pragma once

#include <functional>

#include <gtest/gtest.h>

// The harness of the GUI tests (korvane_add_gui_test in CMakeLists.txt):
// its main starts wx's GTK application object once per test program when a
// display exists, so tests can build real windows, drive them with
// wxUIActionSimulator or with the events the controls send, and check.
// scripts/test.sh runs ctest under xvfb-run, which provides the display.

// Whether the program has a display and wx's GUI is initialised.
bool IsGuiAvailable();

// Base fixture of GUI tests. Skips the test when there is no display, and
// destroys the top-level windows a test leaves behind.
class CGuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// For a plain TEST() that needs windows: skips it without a display.
#define KORVANE_REQUIRE_GUI()                                                                        \
    do {                                                                                             \
        if (!IsGuiAvailable()) {                                                                     \
            GTEST_SKIP() << "No display (DISPLAY is not set): GUI tests need an X server; run them " \
                            "under xvfb-run as scripts/test.sh does";                               \
        }                                                                                            \
    } while (false)

// Handles what is waiting: X events, wx's queued events (CallAfter,
// QueueEvent), idle handlers and windows destroyed with Destroy().
void PumpEvents();

// Lets events flow until condition() holds; false if it still does not
// after timeoutMs. The limit only keeps a broken test from hanging (it is
// generous for a loaded machine and a sanitizer build): the X server
// answers in its own time, so tests wait for the state they need instead
// of assuming a delay.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
