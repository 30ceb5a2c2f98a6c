// Entry of the desktop program: wx creates the application object and runs
// its start-up, main loop and exit.

#include "app/Korvane.h"

wxIMPLEMENT_APP(CKorvane);
