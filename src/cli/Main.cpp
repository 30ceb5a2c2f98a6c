// korvane-split: the headless command. Each mode is one flag plus the
// function that runs it; options are declared in one place, below.

#include <iostream>
#include <string>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "Version.h"
#include "app/Log.h"
#include "cli/CommandLine.h"
#include "cli/Scan.h"

namespace {

constexpr const char* kProgram = "korvane-split";

struct TOptions {
    bool scan = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
};

void DeclareOptions(CCommandLine& commandLine, TOptions& options)
{
    commandLine.AddFlag('s', "scan", "list what each FILE holds: frames, format, tags, skipped bytes, duration",
                        options.scan);
    commandLine.AddFlag('v', "verbose", "also write the log to standard error", options.verbose);
    commandLine.AddFlag('h', "help", "show this help and exit", options.help);
    commandLine.AddFlag('V', "version", "show the version and exit", options.version);
}

void PrintHelp(const CCommandLine& commandLine)
{
    fmt::print(std::cout,
               "Usage: {0} --scan FILE...\n"
               "\n"
               "Korvane splits long MP3 recordings of speech into shorter tracks without\n"
               "re-encoding. This command reads MP3 files frame by frame.\n"
               "\n"
               "Options:\n"
               "{1}"
               "\n"
               "Exit status: 0 on success, 1 if a file cannot be read or holds no MPEG\n"
               "audio frame, 2 for a usage error.\n",
               kProgram, commandLine.OptionHelp());
}

int UsageError(const std::string& message)
{
    fmt::print(std::cerr, "{}: {}\nTry '{} --help' for more information.\n", kProgram, message, kProgram);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    TOptions options;
    CCommandLine commandLine;
    DeclareOptions(commandLine, options);
    if (!commandLine.Parse(argc, argv)) {
        return UsageError(commandLine.Error());
    }
    if (options.help) {
        PrintHelp(commandLine);
        return 0;
    }
    if (options.version) {
        fmt::print(std::cout, "{} (Korvane) {}\n", kProgram, KORVANE_VERSION_FULL);
        return 0;
    }
    // The log's lines are for diagnosis; the reports are the output.
    SetLogEcho(options.verbose);

    if (options.scan) {
        if (commandLine.Operands().empty()) {
            return UsageError("--scan needs at least one FILE");
        }
        return RunScan(commandLine.Operands(), std::cout, std::cerr);
    }
    return UsageError(commandLine.Operands().empty() ? "no command given" : "no command given for the files (use --scan)");
}
