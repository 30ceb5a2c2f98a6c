// Entry of the desktop program: wx creates the application object and runs
// its start-up, main loop and exit. The arguments are kept as the system
// gave them first: wx converts them with the locale's charset, and drops any
// that do not convert (a Latin-1 file name in a UTF-8 locale) with a warning
// that the file is ignored. wx and GTK get only the ASCII arguments, which
// hold GTK's own options; the program takes its files from the kept ones
// (NativeFileArguments).

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Korvane.h"

wxIMPLEMENT_APP_NO_MAIN(CKorvane);

int main(int argc, char** argv)
{
    std::vector<std::string> native;
    std::vector<char*> forWx;
    if (argc > 0) {
        forWx.push_back(argv[0]);
    }
    for (int i = 1; i < argc; ++i) {
        native.emplace_back(argv[i]);
        const std::string_view argument = argv[i];
        const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
        if (std::all_of(argument.begin(), argument.end(), ascii)) {
            forWx.push_back(argv[i]);
        }
    }
    CKorvane::KeepNativeArguments(std::move(native));
    int wxArgc = static_cast<int>(forWx.size());
    forWx.push_back(nullptr);
    return wxEntry(wxArgc, forWx.data());
}
