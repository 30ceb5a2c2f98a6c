// One notch of the mouse wheel through XTest, apart from the tests: the X
// headers define None and Bool, which GoogleTest's headers use as names.

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

void FakeWheelNotch(bool up)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    // Buttons 4 and 5 are the wheel turned up and down.
    const unsigned button = up ? 4 : 5;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}
