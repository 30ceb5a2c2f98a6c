// korvane-split: the headless command. Each mode is one flag plus the
// function that runs it; options are declared in one place, below.

#include <unistd.h>

#include <iostream>
#include <string>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "Version.h"
#include "base/Log.h"
#include "cli/CommandLine.h"
#include "cli/LibraryCommand.h"
#include "cli/Scan.h"
#include "cli/SplitCommand.h"
#include "localization/LocalStrings.h"

namespace {

// The name that starts every message this file prints, so errors read "korvane-split: ...".
constexpr const char* kProgram = "korvane-split";

// Holds every mode's options. The parser fills them through the references that DeclareOptions
// hands it. The split and library parts are declared by their own modules.
struct TOptions {
    bool scan = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
    TSplitCommandOptions split;
    TLibraryCommandOptions library;
};

// All options of all modes are declared on one command line, so a single Parse accepts any mix of
// them. Which mode runs is decided afterwards in main, from the flags that were set.
void DeclareOptions(CCommandLine& commandLine, TOptions& options)
{
    DeclareSplitOptions(commandLine, options.split);
    DeclareLibraryOptions(commandLine, options.library);
    commandLine.AddFlag('s', "scan", "list what each FILE holds instead of splitting: frames, format, tags, "
                        "skipped bytes, duration",
                        options.scan);
    commandLine.AddFlag('v', "verbose", "also write the log to standard error", options.verbose);
    commandLine.AddFlag('h', "help", "show this help and exit", options.help);
    commandLine.AddFlag('V', "version", "show the version and exit", options.version);
}

void PrintHelp(const CCommandLine& commandLine)
{
    fmt::print(std::cout,
               "Usage: {0} [OPTIONS] FILE...\n"
               "       {0} [OPTIONS] --library SRC -o DEST\n"
               "       {0} --scan FILE...\n"
               "\n"
               "Korvane splits long MP3 recordings of speech into shorter tracks without\n"
               "re-encoding: every frame is copied as it is. The FILEs form one book; they\n"
               "are split in the natural order of their names (\"Part 2\" before \"Part 10\")\n"
               "into numbered tracks (\"Track 001.mp3\", ...), each cut placed in a pause once\n"
               "the track length is reached.\n"
               "\n"
               "With --library every folder under SRC that holds MP3 files is one book, split\n"
               "into DEST/<its path under SRC> with its own album, author, cover and chapters,\n"
               "several books at once (-j). A book split before with the same sources and\n"
               "options is skipped (a \".korvane-run\" file in its folder records the run); a\n"
               "book that fails or is stopped leaves no track. Exit status 8: some books failed.\n"
               "\n"
               "Options:\n"
               "{1}"
               "\n"
               "{2}"
               "With --scan the exit status is 0, or 1 if a file cannot be read or holds no\n"
               "MPEG audio frame.\n",
               kProgram, commandLine.OptionHelp(), SplitHelpNotes());
}

// Returns 2, the usage-error status that the help text lists.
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
    // A parse failure, such as an unknown option or a missing value, ends the run before anything
    // else, even when --help was also given.
    if (!commandLine.Parse(argc, argv)) {
        return UsageError(commandLine.Error());
    }
    // Help is checked before version, so "-h -V" prints only the help.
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

    // --scan is tested before --library, so with both the files are scanned and the library
    // options are ignored. The scan path needs no string catalog.
    if (options.scan) {
        if (commandLine.Operands().empty()) {
            return UsageError("--scan needs at least one FILE");
        }
        return RunScan(commandLine.Operands(), std::cout, std::cerr);
    }

    // The command speaks English: the messages are the catalog's English texts.
    const loc::CLocalStrings strings("en");
    // WasGiven is used, not a non-empty value, so "--library ''" still enters library mode, where
    // RunLibraryCommand judges the value.
    if (commandLine.WasGiven("library")) {
        return RunLibraryCommand(options.library, options.split, commandLine, strings, std::cout, std::cerr);
    }
    // --jobs matters only in library mode. Rejecting it here stops a single-book run from ignoring
    // it without a word.
    if (commandLine.WasGiven("jobs")) {
        return UsageError("--jobs needs --library");
    }
    TSplitRunSettings settings;
    const std::string error =
        MakeSplitRunSettings(options.split, commandLine, commandLine.Operands(), strings, settings);
    if (!error.empty()) {
        return UsageError(error);
    }
    // PreparePlan may load a --cue sheet and snap marks into settings, so it must run before
    // RunSplitCommand reads them.
    const int prepared = PreparePlan(options.split, settings, options.split.quiet, std::cout, std::cerr);
    if (prepared != EExitOk) {
        return prepared;
    }
    TSplitRunResult result;
    // The progress bar is drawn only when standard error is a terminal, so redirected output gets
    // no carriage-return redraws.
    const int status = RunSplitCommand(settings, strings, options.split.quiet, ::isatty(STDERR_FILENO) == 1,
                                       std::cout, std::cerr, options.split.overwrite, &result);
    if (status != EExitOk) {
        return status;
    }
    // The CUE plan is written only after a successful run, from the tracks that run reported. A
    // failure to write it changes the exit status even though the tracks are written.
    return SavePlan(options.split, settings, result, std::cerr);
}
