// Entry of the desktop program: wx creates the application object and runs
// its start-up, main loop and exit. The arguments are kept as the system
// gave them first: wx converts them with the locale's charset and drops any
// that do not convert, such as a Latin-1 file name in a UTF-8 locale.

#include <string>
#include <vector>

#include "app/Korvane.h"

wxIMPLEMENT_APP_NO_MAIN(CKorvane);

int main(int argc, char** argv)
{
    std::vector<std::string> native;
    for (int i = 1; i < argc; ++i) {
        native.emplace_back(argv[i]);
    }
    CKorvane::KeepNativeArguments(std::move(native));
    return wxEntry(argc, argv);
}
